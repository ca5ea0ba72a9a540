#include "app/Startup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // ctest learns the tests' names from this list, without an application object.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const auto app = pw::startOffscreen(argv[0]);
    return RUN_ALL_TESTS();
}
