/*
 * Gives the rest of the program its access to the machine through one object that implements the
 * Host interface. The object has no state of its own: it mainly passes calls on to the video,
 * sound, input, message box and console code. It is built at the first request, and later callers
 * get a reference to the same one.
 */
#include "frontend/desktop_host.h"

#include "base/overlay_message.h"
#include "debugger/ui/debug_console.h"
#include "frontend/frame_pacing.h"
#include "frontend/input/host_input.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/frame_presenter.h"
#include "platform/message_boxes.h"

namespace vorlen {
namespace {

class DesktopHost final : public Host {
public:
    // The vorlen:: prefix is needed wherever a member and the free function behind it share a
    // name. Without it the member would call itself without end.
    ScreenBuffer PrepareRenderTarget() override { return vorlen::PrepareRenderTarget(); }
    void ApplyPalette() override { SetDirectDrawPalette(); }
    void PresentFrame(const FrameView& frame) override { vorlen::PresentFrame(frame); }
    void DecideFrameSkip() override { vorlen::DecideFrameSkip(IsBehindSchedule()); }

    void CatchUpSoundSamples() override { vorlen::CatchUpSoundSamples(); }

    JoypadWords PollJoysticksAndKeys() override { return vorlen::PollJoysticksAndKeys(); }
    PointerState ReadPointer() override { return hostInput.Pointer; }

    bool AskYesNo(MessageIcon icon, std::string_view caption, std::string_view question) override {
        return AskYesNoBox(caption, question, icon);
    }

    void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) override {
        ShowMessageBox(icon, caption, text);
    }

    /// A status line is news of the moment. Unlike a trace, it is not kept for a console that opens later.
    void ShowStatusMessage(std::string_view text) override {
        SetOverlayMessage({});
        if (DebugConsoleExists())
            AppendConsoleText(std::string(text) + "\n");
    }

    void AppendConsoleText(std::string_view text) override { vorlen::AppendConsoleText(text); }
};

} // namespace

Host& GetDesktopHost() {
    static DesktopHost desktopHost;
    return desktopHost;
}

} // namespace vorlen
