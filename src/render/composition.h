#pragma once

namespace vorlen::render {

/// Draws the batch that RenderTarget describes: the sub screen, the main screen's layers and the back colour.
void ComposePendingLines();

} // namespace vorlen::render
