/*
 * Compares text without regard to ASCII letter case, independent of the locale, and views text as
 * bytes or bytes as text without copying.
 */
#pragma once

#include "base/types.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace vorlen {

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ToLowerAscii, ToLowerAscii);
}

constexpr bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // The size check must come first: with a longer ending the subtraction would wrap round and
    // substr would throw.
    return text.size() >= end.size() && EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

/// False for the second and later bytes of a character.
constexpr bool StartsUtf8Character(char c) { return (c & 0xC0) != 0x80; }

// The span owns nothing, so the text must outlive it.
inline std::span<const u8> AsBytes(std::string_view text) {
    return {reinterpret_cast<const u8*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const u8> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace vorlen
