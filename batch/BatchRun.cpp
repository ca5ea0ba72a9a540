#include "BatchRun.h"

#include "platform/Exceptions.h"
#include "ui/MainWindow.h"

#include <QDir>

#include <ostream>

namespace pw::batch {

namespace {

class Reporter {
public:
    explicit Reporter(std::ostream& err) : m_err(err) {}
    void say(const QString& text) { m_err << "paneweaver-batch: " << text.toStdString() << '\n'; }

private:
    std::ostream& m_err;
};

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    Reporter reporter(err);
    MainWindow window;
    window.show();
    const auto list = [&](const QStringList& paths) {
        if (!options.quiet)
            for (const QString& path : paths)
                out << path.toStdString() << '\n' << std::flush;
    };
    try {
        window.setDestination(options.out.isEmpty() ? QDir::currentPath() : options.out);
        for (const QString& name : options.tabs)
            window.addTab(name);
        if (options.titleGiven)
            window.setPageTitle(options.title);
        window.resize(options.size);
        const GenerationResult result =
            window.generate({.altText = options.alt, .gif = options.gif, .keepContent = !options.fresh});
        list(result.written);
        if (result.failure) {
            const bool refused = result.failure->kind == GenerationFailure::Kind::Refused;
            reporter.say(result.failure->message + (refused ? QString() : QStringLiteral(".")));
            return 1;
        }
        for (const QString& warning : result.warnings)
            reporter.say(warning);
    } catch (const Exception& e) {
        reporter.say(e.message() + u'.');
        return 1;
    } catch (const std::exception& e) {
        reporter.say(QString::fromLocal8Bit(e.what()) + u'.');
        return 1;
    }
    return 0;
}

} // namespace pw::batch
