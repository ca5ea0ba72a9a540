#include "app/Startup.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pw::Application app(argv[0]);
    prepareApplication();
    return RUN_ALL_TESTS();
}
