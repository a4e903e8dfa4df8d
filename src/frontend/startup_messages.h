/*
 * Gives the texts for a failed display mode and a failed frame timer in the language that
 * frontEndState holds.
 */
#pragma once

#include "frontend/front_end_state.h"

#include <string_view>

namespace vorlen {

/// The only texts besides the menus that are translated.
struct StartupMessageTexts {
    std::string_view DisplayModeFailed;
    std::string_view FrameTimerFailed;
};

/// In the current language.
inline StartupMessageTexts StartupMessages() {
    // Looked up at each call, so a change of language shows at the next one. The views point to
    // literals and stay valid.
    if (frontEndState.Language == MenuLanguage::Dutch)
        return {"Er is een fout opgetreden tijdens het verander van scherm modus!",
                "Er is een fout opgetreden tijdens het initializeren van de frame timer, kies NIET de automatische "
                "framerate optie want dan zal Vorlen crashen!"};
    return {"DirectDraw failed to set the selected display mode!",
            "The frame timer failed to initialize, please do NOT select the automatic framerate option or Vorlen will "
            "crash!"};
}

} // namespace vorlen
