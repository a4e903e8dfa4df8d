#pragma once

#include "platform/avi/avi_file.h"

class QWidget;

namespace vorlen {

/// Asks how a recording is to be compressed; nothing if the user cancels.
std::optional<AviCompression> ChooseAviCompression(QWidget* owner);

} // namespace vorlen
