/*
 * Shows a modal dialog with a list of compressors and a quality setting, and returns the choice.
 * The list holds only what AvailableAviCompressors reports, and the quality field is enabled only
 * while Motion JPEG is selected. Everything is read from the controls after the dialog has been
 * accepted.
 */
#include "platform/avi/compressor_dialog.h"

#include "platform/dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace vorlen {
namespace {

/// In the order of AviCompressor.
constexpr const char* CompressorNames[] = {"Uncompressed", "Lossless (FFV1)", "Motion JPEG"};

} // namespace

std::optional<AviCompression> ChooseAviCompression(QWidget* owner) {
    Dialog dialog(owner, {.Caption = "Video Compression"});

    auto* compressor = new QComboBox;
    compressor->setMinimumContentsLength(24); // or the dialog is too narrow for its own title
    // The value is stored with each entry because rows can shift: without the lossless encoder,
    // Motion JPEG is in row 1 but its value is still 2.
    for (const AviCompressor available : AvailableAviCompressors())
        compressor->addItem(CompressorNames[static_cast<int>(available)], static_cast<int>(available));
    const auto chosen = [compressor] { return static_cast<AviCompressor>(compressor->currentData().toInt()); };

    auto* quality = new QSpinBox;
    quality->setRange(1, 100);
    quality->setSuffix(" %");
    quality->setValue(AviCompression{}.Quality);
    const auto enableQuality = [=] { quality->setEnabled(chosen() == AviCompressor::MotionJpeg); };
    // Called once by hand, since the first entry was selected before the signal was connected.
    enableQuality();
    QObject::connect(compressor, &QComboBox::currentIndexChanged, enableQuality);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The layout gives the controls to the dialog as their parent, which deletes them.
    auto* form = new QFormLayout(&dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("&Compressor:", compressor);
    form->addRow("&Quality:", quality);
    form->addRow(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The quality is returned even when its field is disabled.
    return AviCompression{chosen(), quality->value()};
}

} // namespace vorlen
