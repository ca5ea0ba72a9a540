/*
 * Lays out a fixed-size window with a read-only text field above an Ok button and colours both
 * from a palette that can be replaced later. The constructor makes the field before it calls
 * setColors(), because that method finds the field by its object name. The text comes from
 * helpLines(), which is static and needs no window.
 */
#include "HelpWindow.h"

#include "config-paneweaver.h"
#include "generate/ProjectAddresses.h"
#include "widgets/PushButton.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace pw {

// CustomizeWindowHint switches off the default title bar hints, so the title and the close button
// have to be asked for by name.
HelpWindow::HelpWindow(const ClassicPalette& colors, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Help"));
    setFixedSize(325, 203);
    move(218, 234);

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("helpText"));
    text->setGeometry(0, 0, 325, 169);
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WordWrap);
    // With both scroll bars off, nothing shows that text runs on below the field's 169 pixels;
    // added lines have to fit.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->document()->setDocumentMargin(0);
    text->setPlainText(helpLines().join(u'\n'));
    // A screen reader reads the text as it reads any read-only text field.
    text->setAccessibleName(QStringLiteral("Help text"));

    auto* okButton = new PushButton(QStringLiteral("Ok"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // Centred: (325 - 75) / 2 = 125. Its top row, 168, is also the field's last row, and the
    // button, made later, lies above the field there.
    okButton->setGeometry(125, 168, 75, 25);

    // The field was made first and would come first in the Tab order; this puts the button before
    // it.
    setTabOrder(okButton, text);
    okButton->setFocus(Qt::OtherFocusReason);
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);
    setColors(colors);
}

void HelpWindow::setColors(const ClassicPalette& colors)
{
    setPalette(toQPalette(colors));
    // The text field shows the face, as the window's labels do, not a field's white.
    auto* text = findChild<QPlainTextEdit*>(QStringLiteral("helpText"));
    // Copied after the window's palette is set, so that the field starts from the colours it
    // inherits and differs in Base alone.
    QPalette textPalette = text->palette();
    textPalette.setColor(QPalette::Base, colors.face);
    text->setPalette(textPalette);
}

// An empty string stands for a blank line. The constructor joins the entries with newlines, so
// word wrap acts only on an entry wider than the field.
QStringList HelpWindow::helpLines()
{
    return {
        QStringLiteral("Paneweaver v%1").arg(QLatin1String(config::kVersion)),
        QString(),
        QStringLiteral("This program will generate a squeletton  HTML code & images to"),
        QStringLiteral("create window-style menu. Just select the directory in which you"),
        QStringLiteral("want the files to be generated and then add the menu items you"),
        QStringLiteral("want. Click on generate and it will create as many .bmp & .html as"),
        QStringLiteral("you have tabs, with a .gif beside every .bmp: the pages show at"),
        QStringLiteral("once. The site is kept in paneweaver.json in that directory."),
        QString(),
        QStringLiteral("Get the latest version at "),
        QString::fromLatin1(addresses::kWebAddress),
        QStringLiteral("You can reach me at %1.").arg(QString::fromLatin1(addresses::kContactAddress)),
        QString(),
    };
}

} // namespace pw
