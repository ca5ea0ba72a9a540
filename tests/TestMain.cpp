#ifdef PANEWEAVER_TEST_WIDGETS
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef PANEWEAVER_TEST_WIDGETS
    const auto app = std::make_unique<pw::Application>(argv[0]);
#else
    int appArgc = 1;
    const auto app = std::make_unique<QGuiApplication>(appArgc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Paneweaver"));
    return RUN_ALL_TESTS();
}
