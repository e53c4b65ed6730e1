#include "platform/core/Paths.h"
#include <filesystem>
#include <gtest/gtest.h>

// Asset and save paths are joined as plain strings; they must read exactly as the filesystem library
// would have joined them, or pictures, sounds and saves are looked for in the wrong place.
TEST(Paths, JoinReadsAsTheFilesystemLibraryJoins) {
    struct Case {
        const char* dir;
        const char* name;
    };
    const Case cases[] = {{"assets", "sprites"},
                          {"assets/", "sprites"},
                          {"/abs/dir", "a b/c.png"},
                          {"assets", "/etc/hosts"},
                          {"assets", ""},
                          {"/", "x"},
                          {"a//", "b"},
                          {".", "save.kvf"}};
    for (const auto& c : cases)
        EXPECT_EQ(Paths::join(c.dir, c.name), (std::filesystem::path(c.dir) / c.name).string())
            << c.dir << " + " << c.name;
    EXPECT_EQ(Paths::join("", "alone"), "alone");
}
