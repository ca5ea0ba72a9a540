/*
 * Checks how failures reach the user and how the message boxes answer keys. An exception thrown in
 * a slot joined by connectHandler ends in a recorded message box and the program continues,
 * whereas one that leaves a widget's event handler ends the process. The box tests build boxes
 * through create and inspect them or press keys on them directly. Since the last message and the
 * next answer are shared state, they are reset before each click.
 */
#include "widgets/ErrorReport.h"

#include "Support.h"
#include "core/Exceptions.h"
#include "widgets/Application.h"
#include "widgets/Handlers.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The counter goes up before the throw, so it shows that the handler ran even though it never
// returns normally.
class Thrower : public QObject {
public:
    int calls = 0;
    void Fail()
    {
        ++calls;
        throw pw::FileError(pw::FileError::Create, QStringLiteral("/nowhere/home.bmp"));
    }
};

TEST(DefaultReport, AFailureLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    QPushButton button(QStringLiteral("Go"));
    Thrower receiver;
    pw::connectHandler(&button, &QPushButton::clicked, &receiver, &Thrower::Fail);
    button.show();

    // The second round proves that the first failure left the connection and the button working.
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
        // The exception must not cut short the button's own release handling, or it would stay
        // pressed.
        EXPECT_FALSE(button.isDown());
    }
}

// A failure that a widget's own event handler lets out is not shown as if the program could go
// on: it is named on stderr and the program ends. In the program it leaves main(), and the runtime
// calls std::terminate() with it; here the catch-all does what the runtime would.
TEST(DefaultReport, AFailureThatEscapesEveryHandlerEndsTheProgramNamingIt)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    class Failing : public QWidget {
    protected:
        void keyPressEvent(QKeyEvent*) override { throw pw::FileError(pw::FileError::Write); }
    };
    const auto pressKey = [] {
        Failing widget;
        widget.show();
        try {
            QTest::keyClick(&widget, Qt::Key_A);
        } catch (...) {
            // Called inside the catch block so that the exception is still the current one and a
            // terminate handler can name it.
            std::terminate();
        }
    };
    EXPECT_DEATH(pressKey(), "Paneweaver: a failure escaped its handler: Stream write error");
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
    // With plain text, characters such as < in a path or message are shown and not read as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

// A question whose Yes loses something says No by default: Enter and Escape both answer No.
TEST(MessageBoxes, AQuestionAnswersItsDefaultToEnterAndNoToEscape)
{
    for (const auto defaultButton : {QMessageBox::Yes, QMessageBox::No}) {
        for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << "default " << defaultButton << ", key " << key);
            const auto box = pw::MessageBox::create(QStringLiteral("Paneweaver"), QStringLiteral("Replace them?"),
                                                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                                    defaultButton);
            // show returns at once, unlike exec, so the key can be sent from here.
            box->show();
            QTest::keyClick(box.get(), key);
            // With Yes as default, Return and Enter give Yes and Escape gives No; with No as
            // default all three give No.
            const QMessageBox::StandardButton expected = key == Qt::Key_Escape ? QMessageBox::No : defaultButton;
            EXPECT_EQ(box->standardButton(box->clickedButton()), expected);
        }
    }
}

} // namespace
