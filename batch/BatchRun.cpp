#include "BatchRun.h"

#include "GifWriter.h"
#include "generate/GenerationRun.h"
#include "generate/PageWriter.h"
#include "platform/DirectoryListBox.h"
#include "platform/Edit.h"
#include "platform/Exceptions.h"
#include "platform/FileStore.h"
#include "platform/MessageBox.h"
#include "ui/FormTemplateWindow.h"
#include "ui/PaneweaverHelp.h"
#include "ui/PaneweaverUnit.h"

#include <QFileInfo>

#include <memory>
#include <ostream>

namespace pw::batch {

namespace {

// What the batch program says of itself; errors go to err as the desktop program shows them.
class Reporter {
public:
    Reporter(std::ostream& out, std::ostream& err, bool quiet) : m_out(out), m_err(err), m_quiet(quiet) {}
    ~Reporter()
    {
        setFileWriteListener({});
        MessageBox::setPresenter({});
    }

    void start()
    {
        setFileWriteListener([this](const QString& path) {
            m_written.append(path);
            if (!m_quiet)
                m_out << path.toStdString() << '\n' << std::flush;
        });
        MessageBox::setPresenter([this](const MessageBox::Shown& shown) {
            error(shown.text);
            return QMessageBox::Ok;
        });
    }
    void error(const QString& text)
    {
        m_failed = true;
        m_err << "paneweaver-batch: " << text.toStdString() << '\n';
    }
    void note(const QString& text) { m_err << "paneweaver-batch: " << text.toStdString() << '\n'; }
    bool failed() const { return m_failed; }
    const QStringList& written() const { return m_written; }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_quiet;
    bool m_failed = false;
    QStringList m_written;
};

void typeTitle(TForm1& form, const QString& title)
{
    form.Edit2->clear();
    form.Edit2->insert(title);
}

void addTabs(TForm1& form, const QStringList& names)
{
    for (const QString& name : names) {
        form.Edit1->setText(name);
        form.Button1Click();
    }
}

void generate(TForm1& form, bool altText)
{
    if (!altText) {
        form.Button4Click();
        return;
    }
    FormTemplateWindow window(form);
    runGeneration(window, [&window](int index, const Bitmap& strip, const QStringList& tabs) {
        writeTabPage(window, index, strip, tabs, {.altText = true});
    });
}

void writeGifs(const QStringList& written, Reporter& reporter)
{
    QStringList bitmaps;
    for (const QString& path : written)
        if (path.endsWith(QStringLiteral(".bmp")) && !bitmaps.contains(path))
            bitmaps.append(path);
    for (const QString& bmp : bitmaps) {
        const QImage image(bmp, "BMP");
        if (image.isNull())
            throw Exception(QStringLiteral("Cannot read %1").arg(bmp));
        const GifEncoding gif = encodeGif(image);
        const QString path = bmp.left(bmp.size() - 4) + QStringLiteral(".gif");
        if (gif.quantised)
            reporter.note(QStringLiteral("%1 has more than 256 colours; its GIF approximates them (median cut)")
                              .arg(QFileInfo(path).fileName()));
        writeWholeFile(path, gif.bytes);
    }
}

} // namespace

int runBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    Reporter reporter(out, err, options.quiet);
    auto form = std::make_unique<TForm1>();
    new TForm2(form.get());
    form->show();
    try {
        if (!options.out.isEmpty())
            form->DirectoryListBox1->setDirectory(options.out);
        addTabs(*form, options.tabs);
        if (options.titleGiven)
            typeTitle(*form, options.title);
        form->resize(options.size);
        reporter.start();
        generate(*form, options.alt);
        if (options.gif && !reporter.failed())
            writeGifs(reporter.written(), reporter);
    } catch (const Exception& e) {
        reporter.error(e.message() + u'.');
    } catch (const std::exception& e) {
        reporter.error(QString::fromLocal8Bit(e.what()) + u'.');
    }
    return reporter.failed() ? 1 : 0;
}

} // namespace pw::batch
