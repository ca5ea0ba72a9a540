#include "BatchRun.h"

#include "platform/Exceptions.h"
#include "platform/FileName.h"
#include "ui/MainWindow.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sys/stat.h>

namespace pw::batch {

namespace {

class Reporter {
public:
    explicit Reporter(std::ostream& err) : m_err(err) {}
    // File names are printed as the bytes the system holds, as other command-line tools print them.
    void say(const QString& text) { m_err << "paneweaver-batch: " << encodeFileName(text).toStdString() << '\n'; }
    void sayFailure(const QString& message, const QString& detail)
    {
        say(message);
        if (!detail.isEmpty())
            say(detail);
    }

private:
    std::ostream& m_err;
};

// Why --out cannot be the destination; empty when it can.
QString outFolderProblem(const QString& out)
{
    struct stat st {};
    if (::stat(encodeFileName(out).constData(), &st) != 0)
        return errno == ENOENT ? QStringLiteral("--out %1: no such folder").arg(out)
                               : QStringLiteral("--out %1: %2").arg(out, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("--out %1: not a folder").arg(out);
    return {};
}

// Lists the paths, one a line. False when the output failed; errno then tells why, where the
// system said.
bool listFiles(std::ostream& out, const QStringList& paths)
{
    // Failed before anything was written: the program was given no standard output.
    if (!out) {
        errno = EBADF;
        return false;
    }
    errno = 0;
    for (const QString& path : paths)
        out << encodeFileName(path).toStdString() << '\n';
    out.flush();
    return bool(out);
}

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    Reporter reporter(err);
    if (!options.out.isEmpty()) {
        if (const QString problem = outFolderProblem(options.out); !problem.isEmpty()) {
            reporter.say(problem);
            return 1;
        }
    }

    QString destination = options.out;
    if (destination.isEmpty()) {
        try {
            destination = currentFolder();
        } catch (const InOutError& e) {
            reporter.say(QStringLiteral("the working folder cannot be used (%1): give --out FOLDER")
                             .arg(QString::fromLocal8Bit(std::strerror(e.code()))));
            return 1;
        }
    }

    GenerationResult result;
    MainWindow window;
    window.show();
    try {
        window.setDestination(destination);
        for (const QString& name : options.tabs)
            window.addTab(name);
        if (options.titleGiven)
            window.setPageTitle(options.title);
        window.resize(options.size);
        result = window.generate({.altText = options.alt, .gif = options.gif, .keepContent = !options.fresh});
    } catch (const Exception& e) {
        reporter.sayFailure(e.message() + u'.', e.detail());
        return 1;
    }

    int status = 0;
    if (!options.quiet && !listFiles(out, result.written)) {
        reporter.say(QStringLiteral("cannot write the list of files written: %1")
                         .arg(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("output failed")));
        status = 1;
    }
    if (result.failure) {
        const bool refused = result.failure->kind == GenerationFailure::Kind::Refused;
        reporter.sayFailure(result.failure->message + (refused ? QString() : QStringLiteral(".")),
                            result.failure->detail);
        return 1;
    }
    for (const QString& warning : result.warnings)
        reporter.say(warning);
    return status;
}

} // namespace pw::batch
