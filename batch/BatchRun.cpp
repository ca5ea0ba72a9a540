#include "BatchRun.h"

#include "GifWriter.h"
#include "platform/Exceptions.h"
#include "platform/FileStore.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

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

// Writes a GIF beside every bitmap written, in the order the bitmaps were written; returns the
// GIFs' paths.
QStringList writeGifs(const QStringList& written, Reporter& reporter)
{
    QStringList bitmaps;
    for (const QString& path : written)
        if (path.endsWith(QStringLiteral(".bmp")) && !bitmaps.contains(path))
            bitmaps.append(path);
    QStringList gifs;
    for (const QString& bmp : bitmaps) {
        const QImage image(bmp, "BMP");
        if (image.isNull())
            throw Exception(QStringLiteral("Cannot read %1").arg(bmp));
        const GifEncoding gif = encodeGif(image);
        const QString path = bmp.left(bmp.size() - 4) + QStringLiteral(".gif");
        if (gif.quantised)
            reporter.say(QStringLiteral("%1 has more than 256 colours; its GIF approximates them (median cut)")
                             .arg(QFileInfo(path).fileName()));
        writeWholeFile(path, gif.bytes);
        gifs.append(path);
    }
    return gifs;
}

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    Reporter reporter(err);
    MainWindow window;
    window.show();
    QStringList written;
    const auto list = [&](const QStringList& paths) {
        written += paths;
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
        const GenerationResult result = window.generate({.altText = options.alt});
        list(result.written);
        if (result.failure) {
            const bool refused = result.failure->kind == GenerationFailure::Kind::Refused;
            reporter.say(result.failure->message + (refused ? QString() : QStringLiteral(".")));
            return 1;
        }
        if (options.gif)
            list(writeGifs(written, reporter));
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
