/*
 * Lists the display modes to offer, checks a mode against that list and reports the desktop's
 * colour depth. Everything is worked out from the primary screen on each call, so the answers
 * follow a change of screen.
 */
#include "platform/display/display_mode.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace vorlen {
namespace {

constexpr QSize UsualSizes[] = {{320, 240},  {400, 300},  {512, 384},  {640, 400},   {640, 480},   {800, 600},
                                {1024, 768}, {1280, 720}, {1280, 960}, {1280, 1024}, {1600, 1200}, {1920, 1080}};
constexpr QSize AlwaysOffered{640, 480};
constexpr int Depths[] = {8, 15, 16, 24, 32};

} // namespace

std::vector<DisplayMode> ListDisplayModes() {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Takes the larger of each dimension, so 640 by 480 is offered even on a smaller screen. On a
    // screen of 1366 by 768, 1280 by 720 fits but 1280 by 960 is too tall.
    const QSize largest = screen.expandedTo(AlwaysOffered);

    std::vector<QSize> sizes;
    for (const QSize size : UsualSizes)
        if (size != screen && size.boundedTo(largest) == size)
            sizes.push_back(size);
    // The loop leaves out the screen's own size, so it appears once, at the end.
    sizes.push_back(screen);

    std::vector<DisplayMode> modes;
    for (const QSize size : sizes)
        for (const int depth : Depths)
            modes.push_back({size.width(), size.height(), depth});
    return modes;
}

bool IsDisplayModeUsable(const DisplayMode& mode) { return std::ranges::count(ListDisplayModes(), mode) != 0; }

int DesktopDepth() {
    const int depth = QGuiApplication::primaryScreen()->depth();
    // A desktop of 24 colour bits keeps each pixel in 32.
    return depth == 8 || depth == 15 || depth == 16 ? depth : 32;
}

} // namespace vorlen
