#pragma once

#include <filesystem>
#include <string>

namespace roots {

// A path given as UTF-8, whatever the system's narrow encoding (Windows' ANSI code page cannot name every folder).
inline std::filesystem::path utf8_path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace roots
