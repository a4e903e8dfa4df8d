/*
 * Checks on real Qt widgets which keys close a dialog, and that a picture from the settings folder
 * is drawn behind it.
 */
#include "platform/dialog.h"

#include "platform/qt_text.h"
#include "platform/settings_store.h"

#include <QPushButton>
#include <QtTest/qtestkeyboard.h>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(Dialog, EnterAndEscapeAreSwallowedOnlyOnRequest) {
    for (const bool swallow : {false, true}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
            Dialog dialog(nullptr, {.Caption = "Test", .SwallowEnterAndEscape = swallow});
            // Declared after the dialog, so it is destroyed first and its parent does not delete
            // an object on the stack.
            QPushButton ok("OK", &dialog);
            QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            dialog.show();
            QTest::keyClick(&ok, key);
            EXPECT_EQ(dialog.isVisible(), swallow && key != Qt::Key_Space) << key;
        }
    }
}

TEST(Dialog, APictureInTheSettingsFolderFillsTheBackground) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(WriteSupportFile("back.bmp", ""));
    ASSERT_TRUE(picture.save(ToQString(SettingsFolder() + "/back.bmp")));

    // The name differs from the file's in case, and the picture is only 2 by 2, so red at (199,
    // 99) needs it stretched or repeated.
    Dialog dialog(nullptr, {.Caption = "Test", .Picture = "Back.bmp"});
    dialog.resize(200, 100);
    EXPECT_EQ(dialog.grab().toImage().pixelColor(199, 99), QColor(Qt::red));
}

} // namespace
} // namespace vorlen
