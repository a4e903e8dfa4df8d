/*
 * Holds settings as a map of keys, each with its own map of names to text, and turns that into
 * lines of text and back. Parse and Format are a pair: a value is escaped on its way out and
 * unescaped on its way in, so it always fits on one line. The number methods are layers over Read
 * and Write, and numbers are stored as text. ReadSettingsFile and WriteSettingsFile move the
 * shared settingsStore from and to the disk, and changes made in between stay in memory until the
 * latter is called.
 */
#include "platform/settings_store.h"

#include "base/file_io.h"
#include "base/text.h"

#include <QStandardPaths>
#include <charconv>
#include <filesystem>

namespace vorlen {
namespace {

constexpr std::string_view SettingsFileName = "settings.ini";
constexpr size_t LargestSettingsFile = size_t{1} << 20;

// A path may hold any character, and a line end in one must not start a setting of its own.
constexpr std::string_view EscapedCharacters = "\\\n\r";
// Each letter has the index of the character it stands for, so both strings must keep the same
// length and order.
constexpr std::string_view EscapeLetters = "\\nr";

std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (const size_t index = EscapedCharacters.find(c); index != std::string_view::npos)
            escaped += {'\\', EscapeLetters[index]};
        else
            escaped += c;
    }
    return escaped;
}

std::string Unescape(std::string_view escaped) {
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        // A backslash at the very end, or before a character not in EscapeLetters, is kept as it
        // stands, so a hand-typed C:\games survives.
        const bool isEscape = escaped[i] == '\\' && i + 1 < escaped.size();
        if (const size_t index = isEscape ? EscapeLetters.find(escaped[i + 1]) : std::string_view::npos;
            index != std::string_view::npos) {
            text += EscapedCharacters[index];
            ++i;
        } else {
            text += escaped[i];
        }
    }
    return text;
}

/// Removes and returns the text up to the next separator.
std::string_view TakeUpTo(char separator, std::string_view& text) {
    const std::string_view piece = text.substr(0, text.find(separator));
    // Without a separator the piece is the whole text, and the minimum keeps the removal from
    // running past its end. With '=', "a=b=c" gives "a" and leaves "b=c".
    text.remove_prefix(std::min(piece.size() + 1, text.size()));
    return piece;
}

// The root A\B holds A\B and A\B\C but not A\Bc. The sizes are compared first, so that the index
// stays within the key.
bool IsInTree(std::string_view key, std::string_view root) {
    return key.starts_with(root) && (key.size() == root.size() || key[root.size()] == '\\');
}

} // namespace

SettingsStore SettingsStore::Parse(std::string_view text) {
    SettingsStore store;
    // Stays null until the first header, so values before it are dropped. A repeated header goes
    // on filling the same key, and for a repeated name the last value wins.
    Values* values = nullptr;
    while (!text.empty()) {
        std::string_view line = TakeUpTo('\n', text);
        // Takes off the carriage return of a CRLF line end. One that belongs to a value was
        // written as an escape and is not touched.
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        if (line.starts_with('[') && line.ends_with(']')) {
            values = &store.keys_[std::string(line.substr(1, line.size() - 2))];
        } else if (values && !line.starts_with('[') && line.find('=') != std::string_view::npos) {
            // TakeUpTo also shortens the line to what follows the first '=', so the name must be
            // taken before the value. The value may itself contain '='.
            const std::string name(TakeUpTo('=', line));
            (*values)[name] = Unescape(line);
        }
    }
    return store;
}

std::string SettingsStore::Format() const {
    std::string text;
    for (const auto& [key, values] : keys_) {
        text += (text.empty() ? "[" : "\n[") + key + "]\n";
        for (const auto& [name, value] : values)
            text += name + '=' + Escape(value) + '\n';
    }
    return text;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return std::ranges::any_of(keys_, [key](const auto& entry) { return IsInTree(entry.first, key); });
}

void SettingsStore::DeleteTree(std::string_view key) {
    std::erase_if(keys_, [key](const auto& entry) { return IsInTree(entry.first, key); });
}

std::optional<std::string> SettingsStore::Read(std::string_view key, std::string_view name) const {
    if (const auto values = keys_.find(key); values != keys_.end())
        if (const auto value = values->second.find(name); value != values->second.end())
            return value->second;
    return std::nullopt;
}

std::optional<s64> SettingsStore::ReadNumber(std::string_view key, std::string_view name) const {
    const auto numbers = ReadNumbers(key, name, 1);
    return numbers ? std::optional(numbers->front()) : std::nullopt;
}

std::optional<std::vector<s64>> SettingsStore::ReadNumbers(std::string_view key, std::string_view name,
                                                           size_t count) const {
    // A missing value counts as empty text, which has no numbers and so fails for any count but 0.
    const std::string text = Read(key, name).value_or("");
    std::vector<s64> numbers;
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view word = TakeUpTo(' ', rest);
        if (word.empty())
            continue;
        const char* const last = word.data() + word.size();
        // A word must be used up to its end: "12x" fails, as does a number too large for s64, and
        // one bad word rejects the whole list.
        if (const auto [end, error] = std::from_chars(word.data(), last, numbers.emplace_back());
            error != std::errc{} || end != last)
            return std::nullopt;
    }
    return numbers.size() == count ? std::optional(numbers) : std::nullopt;
}

void SettingsStore::Write(std::string_view key, std::string_view name, std::string_view text) {
    keys_[std::string(key)][std::string(name)] = text;
}

void SettingsStore::WriteNumber(std::string_view key, std::string_view name, s64 number) {
    WriteNumbers(key, name, {number});
}

void SettingsStore::WriteNumbers(std::string_view key, std::string_view name, const std::vector<s64>& numbers) {
    std::string text;
    for (const s64 number : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    Write(key, name, text);
}

// The key stays even when its last value goes, so HasKey still finds it.
void SettingsStore::Remove(std::string_view key, std::string_view name) {
    if (const auto values = keys_.find(key); values != keys_.end())
        values->second.erase(std::string(name));
}

std::string SettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() + "/vorlen";
}

std::string SettingsFilePath() { return (SettingsFolder() + '/').append(SettingsFileName); }

void ReadSettingsFile() {
    const auto bytes = ReadFileStart(SettingsFilePath(), LargestSettingsFile);
    // Replaces the whole store, so changes not yet written are lost.
    settingsStore = bytes ? SettingsStore::Parse(AsText(*bytes)) : SettingsStore{};
}

void WriteSettingsFile() {
    if (!WriteSupportFile(SettingsFileName, settingsStore.Format()))
        ReportFailedWrite((SettingsFolder() + '/').append(SettingsFileName));
}

bool WriteSupportFile(std::string_view name, std::string_view text) {
    const std::filesystem::path folder = SettingsFolder();
    std::error_code error;
    // With an error code the call does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    return !error && WriteFileSafely(folder / name, text);
}

std::optional<std::string> FindSupportFile(std::string_view name) {
    for (const std::string& folder : {std::string("."), SettingsFolder()})
        if (auto path = FindFileIgnoringCase((folder + '/').append(name)))
            return path;
    return std::nullopt;
}

} // namespace vorlen
