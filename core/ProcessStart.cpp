#include "core/ProcessStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <exception>
#include <malloc.h>
#include <pwd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace pw {

namespace {

// Qt keeps references to these for the application's whole life.
int g_argc = 1;
char* g_argv[2] = {nullptr, nullptr};

// Without XDG_RUNTIME_DIR (root shells, cron, CI) Qt falls back to a runtime folder of its own
// and warns about it on every start. Naming that same folder beforehand keeps the programs quiet;
// Qt still creates it and checks its owner and permissions as it does for any runtime folder.
void nameRuntimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = ::getpwuid(::geteuid());
    if (!user)
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

// Joined at the latest when the program ends, whatever way it leaves the application object.
std::jthread g_fontConfigLoad;

// Fontconfig reads its configuration and caches the first time Qt asks it for fonts: milliseconds
// after the application object is made and before the first window can be drawn. Started on a
// thread of its own before the application object, that reading is done by then. Fontconfig is
// reached through the symbol Qt's own libraries bring along, so the build needs none of its files;
// where Qt draws without it, nothing is started.
void startLoadingFontConfig()
{
    using FcInitFunction = int (*)();
    const auto fcInit = reinterpret_cast<FcInitFunction>(::dlsym(RTLD_DEFAULT, "FcInit"));
    if (!fcInit)
        return;
    try {
        g_fontConfigLoad = std::jthread(fcInit);
    } catch (const std::system_error&) {
        // Without a thread Qt loads it when it needs it, as it always would.
    }
}

// A run captures a picture of the window for every file it encodes and hands it to another thread,
// which frees it. With glibc's own thresholds the freed space at the heap's top went back to the
// system after most pictures, and the next one faulted it in again, page by page: a tenth of a
// 10-tab run. Freed memory is kept up to these sizes instead (setting either stops glibc adjusting
// both).
void keepFreedMemory()
{
#ifdef __GLIBC__
    constexpr int kMapThreshold = 32 << 20, kTrimThreshold = 64 << 20;
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

// A failure that no handler caught has left the program's state undefined: it is named on stderr,
// and the program ends as it would without this.
void endOnEscapedFailure()
{
    static const std::terminate_handler previous = std::get_terminate();
    std::set_terminate([] {
        if (const std::exception_ptr escaped = std::current_exception()) {
            try {
                std::rethrow_exception(escaped);
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "%s: a failure escaped its handler: %s\n",
                             qPrintable(QCoreApplication::applicationName()), failure.what());
            } catch (...) {
                std::fprintf(stderr, "%s: a failure escaped its handler\n",
                             qPrintable(QCoreApplication::applicationName()));
            }
        }
        previous();
    });
}

} // namespace

int& prepareProcess(const char* programPath)
{
    keepFreedMemory();
    nameRuntimeFolder();
    startLoadingFontConfig();
    endOnEscapedFailure();
    g_argv[0] = const_cast<char*>(programPath);
    return g_argc;
}

char** qtArguments() { return g_argv; }

void finishProcessStart()
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (g_fontConfigLoad.joinable())
        g_fontConfigLoad.join();
}

} // namespace pw
