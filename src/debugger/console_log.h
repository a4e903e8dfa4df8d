#pragma once

#include "base/types.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vorlen {

/// The text of the Debug Console's pane. Positions count from the first character ever appended, so they stay good
/// when old text is dropped.
class ConsoleLog {
public:
    /// Of a text that would take the log beyond this, the end is lost.
    static constexpr size_t Capacity = 0xFFFFFF;
    /// An append to a log longer than Limit first takes Trim characters off its front.
    static constexpr size_t Limit = 0x7FFFFF;
    static constexpr size_t Trim = 0x1FFFFF;

    void Append(std::string_view text) {
        if (text_.size() > Limit)
            Drop(Trim);
        text_ += text.substr(0, Capacity - text_.size());
    }

    void Clear() { Drop(text_.size()); }

    size_t Begin() const { return dropped_; }
    size_t End() const { return dropped_ + text_.size(); }
    std::string_view Text() const { return text_; }

    /// What is left of the text between two positions.
    std::string_view Between(size_t begin, size_t end) const {
        const auto index = [&](size_t position) { return std::min(std::max(position, Begin()), End()) - dropped_; };
        return Text().substr(index(begin), index(end) - index(begin));
    }

private:
    void Drop(size_t count) {
        text_.erase(0, count);
        dropped_ += count;
    }

    std::string text_;
    size_t dropped_ = 0;
};

inline ConsoleLog consoleLog;

} // namespace vorlen
