#pragma once

#include "base/types.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

/// Named text values, grouped under keys, as a file that a person can read and edit:
///
///     [Software\Emulators\Vorlen]
///     Last Directory=/home/me/games
///
/// Backslashes in a key make a tree of keys.
class SettingsStore {
public:
    /// Lines that make no sense are passed over, so that a damaged file gives whatever is left in it.
    static SettingsStore Parse(std::string_view text);
    std::string Format() const;

    bool HasKey(std::string_view key) const;
    /// Removes a key with its values and all keys below it.
    void DeleteTree(std::string_view key);

    std::optional<std::string> Read(std::string_view key, std::string_view name) const;
    /// A value that is one decimal number and nothing else.
    std::optional<s64> ReadNumber(std::string_view key, std::string_view name) const;
    /// A value that is exactly `count` decimal numbers with spaces between them.
    std::optional<std::vector<s64>> ReadNumbers(std::string_view key, std::string_view name, size_t count) const;

    void Write(std::string_view key, std::string_view name, std::string_view text);
    void WriteNumber(std::string_view key, std::string_view name, s64 number);
    void WriteNumbers(std::string_view key, std::string_view name, const std::vector<s64>& numbers);
    void Remove(std::string_view key, std::string_view name);

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    std::map<std::string, Values, std::less<>> keys_;
};

/// The user's settings. They are read at start-up and written at exit.
inline SettingsStore settingsStore;

/// $XDG_CONFIG_HOME/vorlen, which need not exist yet.
std::string SettingsFolder();
std::string SettingsFilePath();

/// A missing or unreadable file gives an empty store.
void ReadSettingsFile();
void WriteSettingsFile();

/// Writes a file into the settings folder, making the folder if need be.
bool WriteSupportFile(std::string_view name, std::string_view text);
/// The path of an optional file that is looked for in the current folder and then in the settings folder.
std::optional<std::string> FindSupportFile(std::string_view name);

} // namespace vorlen
