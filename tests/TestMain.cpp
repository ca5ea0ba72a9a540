// The tests' main: an application object of the level the tests need, off-screen. Tests of the
// windows start as the program does; tests of widgets get the widgets' application; the rest a
// QGuiApplication.
#if defined(PANEWEAVER_TEST_STARTUP)
#include "app/Startup.h"
#elif defined(PANEWEAVER_TEST_WIDGETS)
#include "widgets/Application.h"
#else
#include <QGuiApplication>
#endif

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // ctest learns the tests' names from this list, without an application object.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
#if defined(PANEWEAVER_TEST_STARTUP)
    const auto app = pw::startOffscreen(argv[0]);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#if defined(PANEWEAVER_TEST_WIDGETS)
    const auto app = std::make_unique<pw::Application>(argv[0]);
#else
    int appArgc = 1;
    const auto app = std::make_unique<QGuiApplication>(appArgc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Paneweaver"));
#endif
    return RUN_ALL_TESTS();
}
