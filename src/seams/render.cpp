/*
 * Gives the renderer's functions empty bodies; InitRenderer returns true, so callers that test it
 * carry on.
 */
#include "render/renderer.h"
#include "render/tile_cache.h"

namespace vorlen {

bool InitRenderer() { return true; }
void ResetRenderer() {}
void BeginFrameRender() {}
void CaptureLineState(int) {}
void RenderPendingLines() {}
void EndFrameRender() {}
void InvalidateTilesAt(u16) {}
void InvalidateAllTiles() {}

} // namespace vorlen
