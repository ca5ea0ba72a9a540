#include "BatchRun.h"

#include "core/Exceptions.h"
#include "io/FileName.h"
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

// Why the folder given with the option cannot be the destination; empty when it can.
QString outFolderProblem(const QString& folder, const char* option)
{
    const QString named = QStringLiteral("%1 %2").arg(QLatin1String(option), folder);
    struct stat st {};
    if (::stat(encodeFileName(folder).constData(), &st) != 0)
        return errno == ENOENT ? named + QStringLiteral(": no such folder")
                               : named + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return named + QStringLiteral(": not a folder");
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
    const QString folderGiven = options.site.isEmpty() ? options.out : options.site;
    if (!folderGiven.isEmpty()) {
        if (const QString problem = outFolderProblem(folderGiven, options.site.isEmpty() ? "--out" : "--site");
            !problem.isEmpty()) {
            reporter.say(problem);
            return 1;
        }
    }

    QString destination = folderGiven;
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
        if (!options.site.isEmpty())
            window.openSite(options.site);
        if (!options.tabs.isEmpty()) {
            window.clearTabs();
            for (const QString& name : options.tabs)
                window.addTab(name);
        }
        if (options.title)
            window.setPageTitle(*options.title);
        if (options.size)
            window.resize(*options.size);
        PageOptions pageOptions = window.pageOptions();
        pageOptions.altText = options.alt.value_or(pageOptions.altText);
        pageOptions.gif = options.gif.value_or(pageOptions.gif);
        pageOptions.form = options.pages.value_or(pageOptions.form);
        pageOptions.language = options.lang.value_or(pageOptions.language);
        pageOptions.keepContent = !options.fresh;
        result = window.generate(pageOptions);
    } catch (const Exception& e) {
        reporter.sayFailure(failureText(e), e.detail());
        return 1;
    }

    int status = 0;
    if (!options.quiet && !listFiles(out, result.written)) {
        reporter.say(QStringLiteral("cannot write the list of files written: %1")
                         .arg(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("output failed")));
        status = 1;
    }
    if (result.failure) {
        reporter.sayFailure(result.failure->text, result.failure->detail);
        return 1;
    }
    for (const QString& warning : result.warnings)
        reporter.say(warning);
    return status;
}

} // namespace pw::batch
