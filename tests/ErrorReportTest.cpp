#include "Support.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Handlers.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Thrower : public QObject {
public:
    int calls = 0;
    void Fail()
    {
        ++calls;
        throw pw::FileCreateError(QStringLiteral("/nowhere/home.bmp"));
    }
};

TEST(DefaultReport, AFailureLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    QPushButton button(QStringLiteral("Go"));
    Thrower receiver;
    pw::connectHandler(&button, &QPushButton::clicked, &receiver, &Thrower::Fail);
    button.show();

    for (int round = 1; round <= 2; ++round) {
        pw::MessageBox::clearLastShown();
        pw::MessageBox::setNextAnswer(QMessageBox::Ok);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(receiver.calls, round);
        const auto shown = pw::MessageBox::lastShown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->caption, QStringLiteral("Paneweaver"));
        EXPECT_EQ(shown->text, QStringLiteral("Cannot create file /nowhere/home.bmp."));
        EXPECT_EQ(shown->icon, QMessageBox::Critical);
        EXPECT_FALSE(button.isDown());
    }
}

TEST(DefaultReport, CatchesWhatLeavesAnEventOfTheProgramsOwnWidgets)
{
    class Failing : public QWidget {
    protected:
        void keyPressEvent(QKeyEvent*) override { throw pw::FileWriteError(); }
    } widget;
    widget.show();
    pw::MessageBox::clearLastShown();
    pw::MessageBox::setNextAnswer(QMessageBox::Ok);
    QTest::keyClick(&widget, Qt::Key_A);
    ASSERT_TRUE(pw::MessageBox::lastShown());
    EXPECT_EQ(pw::MessageBox::lastShown()->text, QStringLiteral("Stream write error."));
}

TEST(MessageBoxes, AreModalBoxesWithOneOkAnsweringEnterAndEscape)
{
    const auto box = pw::MessageBox::create(QStringLiteral("Error"), QStringLiteral("You must place at least 1 tab"),
                                            QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box->text(), QStringLiteral("You must place at least 1 tab"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

} // namespace
