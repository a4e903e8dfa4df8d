/*
 * Keeps the list of file name extensions that count as ROMs. ReadValidExt() loads it from a
 * support file, or writes and reads a default one, and stores the parsed entries in validExtList.
 * MatchValidExt() searches that list, so until it is filled no name matches.
 */
#include "frontend/dialogs/valid_ext.h"

#include "base/file_io.h"
#include "base/text.h"
#include "platform/settings_store.h"

#include <sys/stat.h>

namespace vorlen {
namespace {

constexpr std::string_view FileName = "Valid.Ext";
constexpr size_t LongestLine = 261;
constexpr std::string_view DefaultValidExt = "N\r\nsmcN\r\nzipY\r\ngzY\r\nswcN\r\nfigN\r\n058N\r\n078N\r\n"
                                             "japN\r\nusaN\r\n048N\r\neurN\r\nsfcN\r\n1N\r\nmgdN\r\nufoN\r\n"
                                             "binN\r\ngd3N\r\nmghN\r\ngd7N\r\nausN\r\ndx2N\r\naN\r\njmaY";

/// The file in the settings folder, which is made if need be.
std::optional<std::vector<u8>> ReadOrWriteDefaultValidExt() {
    const std::string path = (SettingsFolder() + '/').append(FileName);
    // The new file is made read-only for everyone, its owner included.
    if (!FileExists(path) && WriteSupportFile(FileName, DefaultValidExt))
        chmod(path.c_str(), S_IRUSR | S_IRGRP | S_IROTH);
    return ReadWholeFile(path);
}

} // namespace

std::vector<ValidExtEntry> ParseValidExt(std::string_view text) {
    std::vector<ValidExtEntry> entries;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        // The last character is the flag for compressed files and the rest is the extension:
        // "zipY" gives "zip" and true, while a lone "N" gives an empty extension. The pair \r\n
        // leaves an empty line between its halves, which is skipped.
        if (const auto line = text.substr(0, std::min(end, LongestLine)); !line.empty())
            entries.push_back({std::string(line.substr(0, line.size() - 1)), ToLowerAscii(line.back()) == 'y'});
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return entries;
}

bool ReadValidExt() {
    const auto path = FindSupportFile(FileName);
    auto bytes = path ? ReadWholeFile(*path) : std::nullopt;
    if (!bytes)
        bytes = ReadOrWriteDefaultValidExt();
    // The list is replaced even when nothing could be read, and is then empty.
    validExtList = ParseValidExt(bytes ? AsText(*bytes) : "");
    return bytes.has_value();
}

std::optional<ValidExtEntry> MatchValidExt(std::string_view name) {
    // The first matching entry wins. An empty extension stands for names without a dot.
    for (const ValidExtEntry& entry : validExtList)
        if (entry.Extension.empty() ? name.find('.') == name.npos : EndsWithIgnoringCase(name, '.' + entry.Extension))
            return entry;
    return std::nullopt;
}

} // namespace vorlen
