#include "BatchRun.h"

#include "app/Identity.h"
#include "core/Exceptions.h"
#include "generate/GenerationRun.h"
#include "generate/PaintedWindow.h"
#include "generate/SiteFile.h"
#include "io/FileName.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace pw::batch {

namespace {

class Reporter {
public:
    explicit Reporter(std::ostream& err) : m_err(err) {}
    // File names are printed as the bytes the system holds, as other command-line tools print them.
    void say(const QString& text) { m_err << kProgram << ": " << encodeFileName(text).toStdString() << '\n'; }
    void sayFailure(const std::exception& failure)
    {
        const FailureReport report = describeFailure(failure);
        say(report.text);
        if (!report.detail.isEmpty())
            say(report.detail);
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
    if (::access(encodeFileName(folder).constData(), X_OK) != 0)
        return named
               + QStringLiteral(": the folder cannot be entered (%1)")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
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

// The site that --site names, or a new one.
Site recordedSite(const BatchOptions& options)
{
    Site site;
    if (!options.site.isEmpty()) {
        const SiteLocation location = locateSite(options.site);
        if (!location.exists)
            throw SiteFileError(
                QStringLiteral("--site %1: holds no site file (%2)").arg(options.site, QLatin1String(kSiteFileName)));
        site = loadSiteFile(location.file);
    }
    return site;
}

// The folder the set is written to, as the options name it.
QString destinationOf(const BatchOptions& options)
{
    if (!options.site.isEmpty())
        return locateSite(options.site).folder;
    if (!options.out.isEmpty())
        return options.out;
    try {
        return currentFolder();
    } catch (const InOutError& e) {
        throw Refusal(QStringLiteral("the working folder cannot be used (%1): give --out FOLDER")
                          .arg(QString::fromLocal8Bit(std::strerror(e.code()))));
    }
}

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    Reporter reporter(err);
    // --site names a folder, or the site file in one.
    const bool namesFolder = !options.site.isEmpty() && !options.site.endsWith(QLatin1String(kSiteFileName));
    const QString folderGiven = namesFolder ? options.site : options.out;
    if (!folderGiven.isEmpty()) {
        if (const QString problem = outFolderProblem(folderGiven, namesFolder ? "--site" : "--out");
            !problem.isEmpty()) {
            reporter.say(problem);
            return 1;
        }
    }

    GenerationResult result;
    try {
        const QString destination = destinationOf(options);
        Site site = recordedSite(options);
        // A rename the site does not allow is the command line's fault: nothing is written.
        if (const std::optional<RenameError> error = renameTabs(site, options.renames)) {
            reportUsageError(err, error->reason);
            return 2;
        }
        site.take(options.given, options.fields);
        // The folder as an absolute path, each file listed under it: one that cannot be entered
        // fails here, before the run.
        const QString folder = absoluteFolderPath(destination);
        checkCanEnter(folder);
        PaintedWindow window(site, programIcon());
        // Template pages: --fresh replaces the edits outside the cells too.
        result = runGeneration(site, folder, window,
                               {.keepContent = !options.fresh, .replaceEdits = options.replaceEdits || options.fresh});
    } catch (const std::exception& e) {
        reporter.sayFailure(e);
        if (dynamic_cast<const PageEditedError*>(&e))
            reporter.say(QStringLiteral("give --replace-edits to replace the changes (the cells are kept)"));
        return 1;
    }

    int status = 0;
    if (!options.quiet && !listFiles(out, result.written)) {
        reporter.say(QStringLiteral("cannot write the list of files written: %1")
                         .arg(errno ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("output failed")));
        status = 1;
    }
    for (const QString& warning : result.warnings)
        reporter.say(warning);
    return status;
}

} // namespace pw::batch
