#pragma once

#include "render/render_frame_state.h"

// The picture is drawn late and in batches: lines pile up until a register write would change how they look.
namespace vorlen {

/// Builds the tables for the selected pixel format. Called at start-up and after every display change.
bool InitRenderer();

/// The renderer's share of a machine reset; the picture unit's registers and CGRAM have been reset already.
void ResetRenderer();

void BeginFrameRender();
/// Notes the scroll and mode 7 registers as a line is shown, so that writing them does not end a batch.
void CaptureLineState(int line);
void RenderPendingLines();
/// Draws the last batch and the overlays and presents the frame, if this one is drawn.
void EndFrameRender();

/// Called before a write that changes the picture.
inline void FlushRenderForPortWrite() {
    if (renderFrameState.RenderPreviousLine != renderFrameState.RenderCurrentLine)
        RenderPendingLines();
}

} // namespace vorlen
