#pragma once
#include <string>

// Where the packaged (read-only) assets and the writable data live.
class Paths {
public:
    // The assets folder: set on the command line, or ORVANE_ASSETS, or `assets` beside the executable.
    static const std::string& assets();
    static void setAssets(std::string dir);
    // The data folder: set on the command line, or $XDG_DATA_HOME/orvane, or ~/.local/share/orvane.
    // Created on first use.
    static const std::string& data();
    static void setData(std::string dir);
    static std::string join(const std::string& dir, const std::string& name);
    static std::string executableDir();
};
