#pragma once

#include "frontend/video/output_methods.h"
#include "support/sound_recorder.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

#include <optional>

namespace vorlen {

/// A cartridge of tests/roms, and how it is run.
struct Scene {
    std::string_view Name;
    std::string_view Cartridge;
    bool Drawn = true;
    bool Breakpoints = false;
    bool Traced = false;
    std::optional<OutputKind> Filter; ///< measured alone, without the machine that feeds it
};

std::span<const Scene> Scenes();

/// A machine that has played a scene past its start-up.
class ScenePlayer {
public:
    explicit ScenePlayer(const Scene& scene);
    ~ScenePlayer();

    /// What has to happen before each frame but is not the scene's to pay for.
    void PrepareFrame();
    /// The instruction count is collected inside this function, which tests/bench/run knows by name.
    [[gnu::noinline]] void PlayMeasuredFrame();

    size_t CountTracedLines() const;

private:
    void RunMachine();

    const Scene& scene_;
    TempFolder folder_;
    TestHost host_;
    SoundRecorder sound_{false};
    Picture picture_;
    Picture previous_;
    Surface surface_{MaxFrameWidth, MaxFrameHeight, FormatOfDepth(16)};
};

} // namespace vorlen
