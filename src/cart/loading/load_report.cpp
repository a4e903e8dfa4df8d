/*
 * Stores a load's finding in two forms at once, a 16-bit overlay pixel and a 0x00BBGGRR text
 * value, so that the message and the information text match.
 */
#include "cart/loading/load_report.h"

#include "base/emulator_settings.h"
#include "render/pixel_format.h"

namespace vorlen {

void ShowReportColour(ReportColour colour) {
    const auto show = [](u16 overlay, u32 info) {
        emulatorSettings.OverlayTextColour = overlay;
        infoTextColour = info;
    };
    switch (colour) {
    case ReportColour::White: return show(0xFFFF, NoInfoTextColour);
    case ReportColour::Green: return show(BuildPixel(0, 31, 0), 0x00FF00);
    // Blue is the high byte of the second value: cyan is 0xFFFF00, yellow 0x00FFFF.
    case ReportColour::Cyan: return show(BuildPixel(0, 31, 31), 0xFFFF00);
    case ReportColour::Orange: return show(BuildPixel(31, 14, 6), 0x1977FF);
    case ReportColour::Yellow: return show(BuildPixel(31, 31, 0), 0x00FFFF);
    case ReportColour::Red: return show(BuildPixel(31, 0, 0), 0x0000FF);
    }
}

} // namespace vorlen
