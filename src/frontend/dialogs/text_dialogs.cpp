// The dialogs that only show a text: ROM information and About.

#include "base/bits.h"
#include "cart/loading/load_report.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/dialogs/rom_information.h"
#include "frontend/version.h"

#include <QPlainTextEdit>

namespace vorlen {
namespace {

// RunAboutDialog() puts the version in place of %1, so the marker has to stay in the text.
constexpr const char* AboutText = "Vorlen %1\n"
                                  "\n"
                                  "A Super Nintendo emulator with a built-in debugger,\n"
                                  "for people who study, trace and patch games.\n"
                                  "\n"
                                  "It uses these libraries, each under its own licence:\n"
                                  "Qt, SDL, FFmpeg, zlib, minizip, liblzma, libpng and fmt.\n"
                                  "\n"
                                  "Vorlen is not made or endorsed by Nintendo.";

/// Shows a text that can be copied, with room for all of its lines and one more, since a long path wraps.
void RunTextDialog(const DialogOptions& options, const QString& text, const QPalette& colours = {}) {
    FormDialog dialog(options);
    auto* box = new QPlainTextEdit(text);
    box->setReadOnly(true);
    box->setPalette(colours);
    // Measuring the font makes the box fit the text whatever font the user's desktop sets.
    const QFontMetrics font = box->fontMetrics();
    // The width is 62 average characters. For the height, a text of 17 lines has 16 newlines and
    // gets 19 line heights, each a pixel more than the font's spacing.
    box->setMinimumSize(font.averageCharWidth() * 62,
                        (font.lineSpacing() + 1) * static_cast<int>(text.count('\n') + 3));
    dialog.Run({box, Row({Gap, dialog.OkButton(), Gap})});
}

} // namespace

void RunRomInfoDialog() {
    QPalette colours;
    // Red is in the lowest byte, then green, then blue, so 0x0000FF gives red text. The background
    // turns black only along with a chosen colour; with NoInfoTextColour the palette stays
    // untouched and the usual colours apply.
    if (const u32 colour = infoTextColour; colour != NoInfoTextColour) {
        colours.setColor(QPalette::Text, qRgb(LowByte(colour), LowByte(colour >> 8), LowByte(colour >> 16)));
        colours.setColor(QPalette::Base, Qt::black);
    }
    RunTextDialog({.Caption = "Rom Info", .Picture = "Lurvin.bmp"}, ToQString(RomInformationText()), colours);
}

void RunAboutDialog() {
    RunTextDialog({.Caption = "About Vorlen", .SwallowEnterAndEscape = true},
                  QString(AboutText).arg(ToQString(VersionText)));
}

} // namespace vorlen
