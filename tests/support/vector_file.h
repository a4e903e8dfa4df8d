#pragma once

#include <nlohmann/json.hpp>
#include <zlib.h>

namespace vorlen {

/// The cases in one ".json.gz" file of published CPU vectors.
inline nlohmann::json ReadVectorFile(const std::string& path) {
    std::string text;
    gzFile file = gzopen(path.c_str(), "rb");
    char chunk[0x10000];
    for (int size = 0; (size = gzread(file, chunk, sizeof chunk)) > 0;)
        text.append(chunk, size);
    gzclose(file);
    return nlohmann::json::parse(text);
}

} // namespace vorlen
