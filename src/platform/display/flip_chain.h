#pragma once

#include "platform/display/surface.h"

namespace vorlen {

/// The surface on show and those that take turns with it. Each keeps its contents between its turns.
class FlipChain {
public:
    static constexpr int MaxBuffers = 3;

    FlipChain() = default;
    FlipChain(int width, int height, const SurfaceFormat& format, int bufferCount)
        : buffers_(bufferCount, Surface(width, height, format)) {}

    int BufferCount() const { return static_cast<int>(buffers_.size()); }
    const Surface& Front() const { return buffers_[front_]; }
    /// The one that the next flip shows: the front itself if it is alone.
    int BackIndex() const { return (front_ + 1) % BufferCount(); }
    Surface& Back() { return buffers_[BackIndex()]; }
    void Flip() { front_ = BackIndex(); }

    void Clear() {
        for (Surface& buffer : buffers_)
            buffer.Clear(buffer.Bounds());
    }

private:
    std::vector<Surface> buffers_{1};
    int front_ = 0;
};

} // namespace vorlen
