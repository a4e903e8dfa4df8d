// The entry point of the tests that open widgets. They need no screen and leave the user's settings alone.

#include "support/temp_folder.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    const vorlen::TempFolder home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), true);
    setenv("XDG_RUNTIME_DIR", home.Path().c_str(), true);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", true);
    setenv("QT_QPA_PLATFORM", "offscreen", false);
    setenv("SDL_AUDIODRIVER", "dummy", false);

    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
