/*
 * Runs all the tests while a headless GUI application object stays alive.
 */
#include <gtest/gtest.h>

#include "drawing/GuiApplication.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto app = rigmere::makeHeadlessGuiApplication(argc, argv);
    return RUN_ALL_TESTS();
}
