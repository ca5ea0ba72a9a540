#include "Support.h"
#include "widgets/ClassicWindow.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }

namespace {

// Sizes that reach the window from outside (the platform window resized directly, as a program
// does on a desktop without a window manager) and the size the window settles at.
TEST(ClassicWindowSize, ASizeFromOutsideGoesBackWithinTheLimits)
{
    pw::ClassicWindow form;
    form.resize(485, 308);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<QSize> told;
    QObject::connect(&form, &pw::ClassicWindow::resized, [&] { told.append(form.size()); });

    const struct {
        QSize given, expected;
    } cases[] = {
        {{10, 10}, pw::FrameGeometry::kMinimumSize},
        {{100, 400}, {160, 400}},
        {{9000, 9000}, pw::FrameGeometry::kMaximumSize},
        {{20000, 300}, {8192, 300}},
        {{640, 480}, {640, 480}},
    };
    for (const auto& c : cases) {
        told.clear();
        form.windowHandle()->resize(c.given);
        const bool settled =
            QTest::qWaitFor([&] { return form.size() == c.expected && form.windowHandle()->size() == c.expected; });
        EXPECT_TRUE(settled) << "given " << c.given.width() << "x" << c.given.height() << ", the window is "
                             << form.width() << "x" << form.height();
        EXPECT_EQ(form.clientArea()->geometry(), form.frame().clientRect());
        EXPECT_EQ(told, QList<QSize>{c.expected}) << "resized() tells only sizes within the limits";
    }
}

} // namespace
