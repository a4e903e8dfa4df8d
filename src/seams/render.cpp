#include "render/pixel_format.h"
#include "render/renderer.h"
#include "render/screen_colours.h"
#include "render/tile_cache.h"

namespace vorlen {

bool InitRenderer() { return true; }
void ResetRenderer() {}
void BeginFrameRender() {}
void CaptureLineState(int) {}
void RenderPendingLines() {}
void EndFrameRender() {}
void RebuildScreenColours() {}
void UpdateScreenColour(u8) {}
bool SelectPixelFormat(PixelLayout) { return true; }
u16 BuildPixel(u32, u32, u32) { return 0; }
Colour SplitPixel(u16) { return {}; }
void InvalidateTilesAt(u16) {}
void InvalidateAllTiles() {}

} // namespace vorlen
