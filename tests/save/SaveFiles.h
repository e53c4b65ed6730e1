#pragma once
// Save folders in tests: what a session left on disk, handed to the next session (a restart), and the
// values inside one file.
#include "platform/storage/KeyValueFile.h"
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace savefiles {

// Every file of a folder but the log, by name.
using Files = std::map<std::string, std::string>;

inline std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline Files take(const std::filesystem::path& dir) {
    Files f;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "orvane.log")
            f[e.path().filename().string()] = read(e.path());
    return f;
}

inline void put(const std::filesystem::path& dir, const Files& files) {
    for (const auto& [name, bytes] : files)
        write(dir / name, bytes);
}

// The values of a save file on disk (an empty file when it cannot be read).
inline KeyValueFile values(const std::filesystem::path& p) {
    auto d = KeyValueFile::decode(read(p));
    return d.file ? *d.file : KeyValueFile();
}

// Writes a well-formed save file holding `f`'s values.
inline void store(const std::filesystem::path& p, const KeyValueFile& f) {
    write(p, f.encode());
}

// Names of the files kept aside as unreadable.
inline std::vector<std::string> keptAside(const std::filesystem::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            v.push_back(e.path().filename().string());
    return v;
}

} // namespace savefiles
