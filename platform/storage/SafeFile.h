#pragma once
#include <string>
#include <string_view>

// Writing files without trusting what already lies in the folder: temporaries get names no one else
// uses and are created exclusively, never through a symbolic link planted at that name.
class SafeFile {
public:
    // Creates "<target>.tmp-<pid>-<n>" exclusively (no link followed, none written through); the open
    // descriptor, or -1 with the reason in `error`. `tmpPath` gets the name.
    static int createTemp(const std::string& target, std::string& tmpPath, std::string& error);
    // Writes all of `bytes` to a new temporary beside `target`, syncs it when asked, and renames it over
    // `target`. A failure leaves `target` as it was and removes the temporary.
    static bool replace(const std::string& target, std::string_view bytes, bool sync, std::string& error);
    // Writes the bytes to a new exclusive temporary and leaves it there; for callers that rename it
    // themselves. False (nothing left behind) on failure.
    static bool writeTemp(const std::string& target, std::string_view bytes, bool sync, std::string& tmpPath,
                          std::string& error);
    // Whether a name is one of the temporaries createTemp makes for `base` (a file name, no folder).
    static bool isTempOf(std::string_view fileName, std::string_view base);
};
