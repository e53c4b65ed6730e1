/*
 * Makes a uniquely named folder on construction and deletes it on destruction, so its lifetime is
 * that of the object. Copying is disabled because two copies would both remove the same folder.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "test") {
        std::string templ = (std::filesystem::temp_directory_path() / ("orvane-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        // mkdtemp has replaced the X's in place, so templ now holds the real name.
        path_ = templ;
    }
    ~TempFolder() {
        // With an error code remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
