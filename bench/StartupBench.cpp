// Start to first paint: the program's window against a bare QWidget of the same size, each started
// as a fresh process of this executable, on the offscreen platform and, where xvfb-run is
// installed, on an X server. A run is timed by this process from just before it starts the child
// to the line the child writes right after its first window's first paint has been flushed.
//
// Usage: paneweaver-startup-bench [--runs N]
#include "app/Startup.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kDefaultRuns = 15;
// Runs before the timed ones, left out: they fill the disk cache and the UI face's cache.
constexpr int kWarmUpRuns = 2;
constexpr double kGoal = 1.1;
// A child that did not paint is started again this often (an X server under load has refused a
// connection now and then) before the benchmark gives up.
constexpr int kRetries = 2;
constexpr char kPaintedLine[] = "painted\n";

// ---- In the child: report the first paint and end.

bool g_reportFirstPaint = false;

class FirstPaintProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            m_seen = true;
            // The window's paint event comes first; the children are painted and the whole is
            // flushed in the same pass, before the event loop takes the next timer.
            QTimer::singleShot(0, [] {
                (void)!::write(STDOUT_FILENO, kPaintedLine, sizeof kPaintedLine - 1);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// Runs whenever an application object is made: in the program's own start-up as in the bare one.
void watchFirstPaint()
{
    if (g_reportFirstPaint)
        qApp->installEventFilter(new FirstPaintProbe(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int runBareWindow(const char* programPath)
{
    int argc = 1;
    char* argv[] = {const_cast<char*>(programPath), nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.resize(pw::kDefaultWindowSize);
    window.show();
    return QApplication::exec();
}

// ---- In the parent: start children and time them.

struct Child {
    const char* mode;
    std::string platform;
    std::string cacheHome;
};

std::string selfPath()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

// Runs a program with this process's output and waits for it; its exit status, or -1.
int runAndWait(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct Timing {
    double wallMs = -1; // negative when the child ended without its line
    double cpuMs = 0;   // user and system time the child took, up to its end right after the line
    int status = 0;     // how the child ended, as waitpid says
};

// Times one child from just before it is started to its line.
Timing timeChild(const Child& child, const std::string& errorFile)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 && std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0)
            env.emplace_back(*e);
    env.push_back("QT_QPA_PLATFORM=" + child.platform);
    env.push_back("XDG_CACHE_HOME=" + child.cacheHome);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string self = selfPath();
    std::string modeArg = std::string("--child=") + child.mode;
    char* argv[] = {const_cast<char*>(self.c_str()), modeArg.data(), nullptr};

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return {};
    }
    std::string got;
    char buffer[64];
    ssize_t n = 0;
    while (got.find('\n') == std::string::npos && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, std::size_t(n));
    const auto end = std::chrono::steady_clock::now();
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (got != kPaintedLine)
        return {.status = status};
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {std::chrono::duration<double, std::milli>(end - start).count(), ms(usage.ru_utime) + ms(usage.ru_stime),
            status};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    const char* label;
    Child child;
    bool freshCache; // an empty cache folder for every run: a first start
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

// Times every series in turn, run after run, so that a change in the machine's load meets them
// alike. Returns false, having printed the child's messages, when a child did not paint.
bool measure(std::vector<Series>& series, int runs, const std::string& scratch)
{
    const std::string errorFile = scratch + "/child-stderr";
    for (int run = 0; run < kWarmUpRuns + runs; ++run) {
        for (Series& s : series) {
            if (s.freshCache) {
                s.child.cacheHome = scratch + "/cache-" + std::to_string(run);
                QDir().mkpath(QString::fromStdString(s.child.cacheHome));
            }
            Timing t = timeChild(s.child, errorFile);
            for (int retry = 0; t.wallMs < 0 && retry < kRetries; ++retry) {
                if (WIFSIGNALED(t.status))
                    std::fprintf(stderr, "%s on %s did not paint: ended by signal %d; it said:\n", s.label,
                                 s.child.platform.c_str(), WTERMSIG(t.status));
                else
                    std::fprintf(stderr, "%s on %s did not paint: exit status %d; it said:\n", s.label,
                                 s.child.platform.c_str(), WEXITSTATUS(t.status));
                if (FILE* f = std::fopen(errorFile.c_str(), "r")) {
                    char line[512];
                    while (std::fgets(line, sizeof line, f))
                        std::fputs(line, stderr);
                    std::fclose(f);
                }
                t = timeChild(s.child, errorFile);
            }
            if (t.wallMs < 0)
                return false;
            if (run >= kWarmUpRuns) {
                s.wallMs.push_back(t.wallMs);
                s.cpuMs.push_back(t.cpuMs);
            }
        }
    }
    return true;
}

int benchPlatform(const std::string& platform, int runs)
{
    const QTemporaryDir scratchDir;
    if (!scratchDir.isValid()) {
        std::fprintf(stderr, "paneweaver-startup-bench: no temporary folder: %s\n",
                     qPrintable(scratchDir.errorString()));
        return 1;
    }
    const std::string scratch = scratchDir.path().toStdString();
    // The window lists its start folder: the same empty one every run.
    const std::string startFolder = scratch + "/start";
    const std::string cacheHome = scratch + "/cache";
    QDir().mkpath(QString::fromStdString(startFolder));
    QDir().mkpath(QString::fromStdString(cacheHome));
    if (::chdir(startFolder.c_str()) != 0) {
        std::perror("paneweaver-startup-bench: start folder");
        return 1;
    }

    std::vector<Series> series{
        {"main window", {"window", platform, cacheHome}, false, {}, {}},
        {"bare QWidget", {"bare", platform, cacheHome}, false, {}, {}},
        {"main window, empty cache", {"window", platform, cacheHome}, true, {}, {}},
    };
    const bool ok = measure(series, runs, scratch);
    (void)!::chdir("/");
    if (!ok)
        return 1;

    const Series &window = series[0], &bare = series[1], &first = series[2];
    const double windowMs = median(window.wallMs), bareMs = median(bare.wallMs), firstMs = median(first.wallMs);
    const double windowCpu = median(window.cpuMs), bareCpu = median(bare.cpuMs), firstCpu = median(first.cpuMs);
    std::printf("\nstart to first paint, %s, %d x %d, median of %d fresh processes each\n", platform.c_str(),
                pw::kDefaultWindowSize.width(), pw::kDefaultWindowSize.height(), runs);
    std::printf("                               wall clock   processor time\n");
    std::printf("  main window:                %7.1f ms     %7.1f ms\n", windowMs, windowCpu);
    std::printf("  bare QWidget:               %7.1f ms     %7.1f ms\n", bareMs, bareCpu);
    std::printf("  first start (empty cache):  %7.1f ms     %7.1f ms\n", firstMs, firstCpu);
    std::printf("  main window / bare QWidget: %7.2f        %7.2f     (goal: wall clock at most %.1f)\n",
                windowMs / bareMs, windowCpu / bareCpu, kGoal);
    std::printf("  first start / bare QWidget: %7.2f        %7.2f\n", firstMs / bareMs, firstCpu / bareCpu);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = kDefaultRuns;
    bool underX = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0) {
            g_reportFirstPaint = true;
            return std::strcmp(argv[i] + 8, "bare") == 0 ? runBareWindow(argv[0]) : pw::runPaneweaver(argv[0]);
        }
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--under-x") == 0) {
            underX = true;
        } else {
            std::fprintf(stderr, "usage: paneweaver-startup-bench [--runs N]\n");
            return 2;
        }
    }
    if (underX)
        return benchPlatform("xcb", runs);

    int status = benchPlatform("offscreen", runs);
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        std::printf("\nxvfb-run not found: no figures on an X server\n");
        return status;
    }
    std::fflush(stdout);
    if (runAndWait({xvfbRun.toStdString(), "-a", "-s", "-screen 0 1024x768x24", selfPath(), "--under-x", "--runs",
                    std::to_string(runs)})
        != 0)
        status = 1;
    return status;
}
