#include "BatchOptions.h"
#include "BatchRun.h"
#include "app/Identity.h"
#include "config-paneweaver.h"
#include "io/FileName.h"
#include "look/ColorScheme.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace {

// Whatever was written to standard output reached it; says why not on stderr.
int flushed(int status)
{
    errno = 0;
    std::cout.flush();
    if (std::cout)
        return status;
    std::cerr << pw::batch::kProgram
              << ": cannot write to standard output: " << (errno ? std::strerror(errno) : "output failed") << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that closes our standard output early (`| head -1`) makes a write fail with EPIPE,
    // reported like any other failed write, instead of ending the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    // A closed standard output would be given to the next file the program opens, and the file
    // list written into that file: hold its place, and let the list fail instead.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF
        && ::open("/dev/null", O_WRONLY | O_CLOEXEC) == STDOUT_FILENO) {
        std::cout.setstate(std::ios::badbit);
        errno = EBADF;
    }

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(pw::decodeFileName(argv[i]));
    const pw::batch::ParsedArguments parsed = pw::batch::parseArguments(args);

    if (std::holds_alternative<pw::batch::HelpRequest>(parsed)) {
        std::cout << pw::batch::usageText().toStdString();
        return flushed(0);
    }
    if (std::holds_alternative<pw::batch::VersionRequest>(parsed)) {
        std::cout << pw::batch::kProgram << ' ' << pw::config::kVersion << "\n";
        return flushed(0);
    }
    if (std::holds_alternative<pw::batch::ListColorsRequest>(parsed)) {
        for (const QString& name : pw::builtInSchemeNames())
            std::cout << name.toStdString() << '\n';
        return flushed(0);
    }
    if (const auto* e = std::get_if<pw::batch::UsageError>(&parsed)) {
        pw::batch::reportUsageError(std::cerr, e->reason);
        return 2;
    }

    // No display is needed, nor widgets: the window is painted from the site.
    const auto app = pw::startWithoutWidgets(argv[0]);
    return pw::batch::runBatch(std::get<pw::batch::BatchOptions>(parsed), std::cout, std::cerr);
}
