#include "HelpWindow.h"

#include "config-paneweaver.h"
#include "generate/Settings.h"
#include "platform/ClassicPalette.h"
#include "platform/PushButton.h"

#include <QPlainTextEdit>
#include <QPushButton>

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Help"));
    setFixedSize(325, 203);
    move(218, 234);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("helpText"));
    m_text->setGeometry(0, 0, 325, 169);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WordWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->document()->setDocumentMargin(0);
    QPalette textPalette = m_text->palette();
    textPalette.setColor(QPalette::Base, pw::classicPalette().face);
    m_text->setPalette(textPalette);
    m_text->setPlainText(helpLines().join(u'\n'));

    m_okButton = new pw::PushButton(QStringLiteral("Ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(125, 168, 75, 25);

    setTabOrder(m_okButton, m_text);
    m_okButton->setFocus(Qt::OtherFocusReason);
    connect(m_okButton, &QPushButton::clicked, this, &QWidget::close);
}

QStringList HelpWindow::helpLines()
{
    return {
        QStringLiteral("Paneweaver v%1").arg(QLatin1String(pw::config::kVersion)),
        QString(),
        QStringLiteral("This program will generate a squeletton  HTML code & images to"),
        QStringLiteral("create window-style menu. Just select the directory in which you"),
        QStringLiteral("want the files to be generated and then add the menu items you"),
        QStringLiteral("want. Click on generate and it will create as many .bmp & .html as"),
        QStringLiteral("you have tabs, with a .gif beside every .bmp: the pages show at"),
        QStringLiteral("once. The site is kept in paneweaver.json in that directory."),
        QString(),
        QStringLiteral("Get the latest version at "),
        QString::fromLatin1(pw::settings::kWebAddress),
        QStringLiteral("You can reach me at %1.").arg(QString::fromLatin1(pw::settings::kContactAddress)),
        QString(),
    };
}
