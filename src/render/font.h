#pragma once

#include "base/types.h"

namespace vorlen::render {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;

constexpr bool HasGlyph(u8 character) { return character >= 32 && character < 128; }

/// The character must have a glyph.
bool GlyphHasDot(u8 character, int x, int y);

} // namespace vorlen::render
