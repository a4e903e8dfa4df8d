// Times every scene. With "--play SCENE" it plays one for callgrind instead, and prints what to divide the count by.

#include "bench/scenes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr double FramesPerSecond = 60;

void Time(benchmark::State& state, const Scene& scene) {
    // Built once outside the loop, so the start-up frames are not timed.
    ScenePlayer player(scene);
    for ([[maybe_unused]] const auto frame : state) {
        state.PauseTiming();
        player.PrepareFrame();
        state.ResumeTiming();
        player.PlayMeasuredFrame();
    }
    // A rate counter is divided by the measured time: 120 frames in half a second give 120 / 60 /
    // 0.5, four times real time.
    state.counters["x real time"] = {static_cast<double>(state.iterations()) / FramesPerSecond,
                                     benchmark::Counter::kIsRate};
}

int Play(std::string_view name) {
    constexpr int Frames = 30;
    const auto scene = std::ranges::find(Scenes(), name, &Scene::Name);
    if (scene == Scenes().end())
        return 1;
    ScenePlayer player(*scene);
    for (int frame = 0; frame < Frames; ++frame) {
        player.PrepareFrame();
        player.PlayMeasuredFrame();
    }
    // The cost of a traced scene goes by the lines it writes, so their number is the divisor;
    // otherwise it is the 30 frames.
    fmt::print("{} {}\n", scene->Traced ? player.CountTracedLines() : Frames, scene->Traced ? "line" : "frame");
    return 0;
}

} // namespace
} // namespace vorlen

int main(int argc, char** argv) {
    if (argc == 3 && argv[1] == std::string_view("--play"))
        return vorlen::Play(argv[2]);

    for (const vorlen::Scene& scene : vorlen::Scenes())
        benchmark::RegisterBenchmark(std::string(scene.Name).c_str(), vorlen::Time, scene)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    // Bad arguments end the program before a benchmark runs, and a filter that matches no scene
    // counts as a failure too.
    return benchmark::ReportUnrecognizedArguments(argc, argv) || benchmark::RunSpecifiedBenchmarks() == 0;
}
