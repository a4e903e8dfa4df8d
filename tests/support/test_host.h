#pragma once

#include "base/host.h"

#include <string>
#include <vector>

namespace vorlen {

/// A host with no window: it keeps the last frame and everything that it is told, and answers as it was set to.
/// Making one gives an empty machine with default settings.
class TestHost : public Host {
public:
    TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;
    ~TestHost() override;

    /// Gives the default settings again, and clears the records that outlive a change of cartridge.
    static void ForgetMachineRecords();

    // What the machine is given
    JoypadWords Pads{0x80000000};
    PointerState Pointer;
    bool Answer = true;
    bool DrawFrames = true;

    // What it gave
    FrameView LastFrame;
    int FramesPresented = 0;
    std::string ConsoleText;
    std::vector<std::string> Questions;
    std::vector<std::string> Errors; ///< the text of every box with only an OK button
    std::vector<MessageIcon> Icons;  ///< of every box and question, in turn
    std::vector<std::string> StatusMessages;

    /// A pixel of the last frame: a value of the selected format, or a palette index.
    u16 Pixel(int x, int y) const;
    u32 FrameCrc() const;

    ScreenBuffer PrepareRenderTarget() override;
    void ApplyPalette() override {}
    void PresentFrame(const FrameView& frame) override;
    void DecideFrameSkip() override;
    void CatchUpSoundSamples() override {}
    JoypadWords PollJoysticksAndKeys() override { return Pads; }
    PointerState ReadPointer() override { return Pointer; }
    bool AskYesNo(MessageIcon icon, std::string_view caption, std::string_view question) override;
    void ShowMessage(MessageIcon icon, std::string_view, std::string_view text) override {
        Icons.push_back(icon);
        Errors.emplace_back(text);
    }
    void ShowStatusMessage(std::string_view text) override { StatusMessages.emplace_back(text); }
    void AppendConsoleText(std::string_view text) override { ConsoleText += text; }

private:
    // Frames go to the two screens in turn, so that the last one stays whole while the next is drawn.
    std::array<std::vector<u8>, 2> screens_;
};

} // namespace vorlen
