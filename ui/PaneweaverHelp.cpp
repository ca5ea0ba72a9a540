/*
 * Builds a fixed-size help window holding a read-only text and an "Ok" button, all placed by pixel
 * positions. The constructor records the window in Form2, and both the button's handler and the
 * main form reach it through that pointer, so a TForm2 must be built before either runs.
 */
#include "PaneweaverHelp.h"

#include "generate/Settings.h"
#include "platform/ClassicPalette.h"
#include "platform/Handlers.h"

#include <QPlainTextEdit>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    Form2 = this;
    setWindowTitle(QStringLiteral("Help"));
    setFixedSize(325, 203);
    move(218, 234);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 0, 325, 169);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WordWrap);
    // With both bars off and the text wrapped to the widget's width, the window keeps one plain
    // sheet of text.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(0);
    QPalette memoPalette = Memo1->palette();
    // Base is the background of a text widget; using the face colour makes the memo blend into the
    // window.
    memoPalette.setColor(QPalette::Base, pw::classicPalette().face);
    Memo1->setPalette(memoPalette);
    Memo1->setPlainText(helpLines().join(u'\n'));

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    // Centred across the window: (325 - 75) / 2 = 125.
    Button1->setGeometry(125, 168, 75, 25);

    setTabOrder(Button1, Memo1);
    Button1->setFocus(Qt::OtherFocusReason);
    pw::connectHandler(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

QStringList TForm2::helpLines()
{
    // The constructor joins these with newlines, so an empty string gives a blank line and the
    // last one ends the text with a newline.
    return {
        QStringLiteral("Paneweaver v1.1"),
        QString(),
        QStringLiteral("This program will generate a squeletton  HTML code & images to"),
        QStringLiteral("create window-style menu. Just select the directory in which you"),
        QStringLiteral("want the files to be generated and then add the menu items you"),
        QStringLiteral("want. Click on generate and it will create as many .bmp & .html as"),
        QStringLiteral("you have tabs. To use it, just convert the .bmp in .gif or .jpg"),
        QStringLiteral("(PaintShop Pro's batch convert is perfect for this)."),
        QString(),
        QStringLiteral("Get the latest version at "),
        QString::fromLatin1(pw::settings::kWebAddress),
        QStringLiteral("You can reach me at %1.").arg(QString::fromLatin1(pw::settings::kContactAddress)),
        QString(),
    };
}

void TForm2::Button1Click() { Form2->close(); }
