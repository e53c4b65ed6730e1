/*
 * Runs the pack generator into throwaway folders and inspects the files it leaves and the success
 * flag it returns. The four strings passed to generate() are, in order, the output folder, a
 * category, a folder for contact sheets and a folder with artists' files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "content/ContentManifest.h"
#include "content/ContentPack.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just as an empty file does. Two missing
// files would therefore compare equal, which is why the comparison of two packs first asserts that
// the bytes are not empty.
std::vector<char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Picks a path and clears leftovers from it, but does not create the folder; the destructor
// removes the whole tree. The tag keeps the folders of one test apart, and the process id keeps
// apart test runs going on at the same time.
struct TempDir {
    fs::path path;
    explicit TempDir(const char* tag) {
        path = fs::temp_directory_path() /
               (std::string("orvane-content-") + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The same generators give the same bytes: the pack is made twice and compared file by file.
TEST(ContentPack, SameSeedsGiveTheSameBytes) {
    TempDir a("a"), b("b");
    ASSERT_TRUE(content::ContentPack::generate({a.path.string(), "", "", ""}));
    ASSERT_TRUE(content::ContentPack::generate({b.path.string(), "", "", ""}));
    size_t files = 0;
    for (const ContentAsset& asset : ContentManifest::all()) {
        const auto x = bytesOf(a.path / asset.path()), y = bytesOf(b.path / asset.path());
        ASSERT_FALSE(x.empty()) << asset.name;
        EXPECT_TRUE(x == y) << asset.name << " differs between two runs";
        ++files;
    }
    EXPECT_EQ(files, ContentManifest::all().size());
}

TEST(ContentPack, OneCategoryAloneAndContactSheets) {
    TempDir out("only"), sheets("sheets");
    ASSERT_TRUE(content::ContentPack::generate({out.path.string(), "stage", sheets.path.string(), ""}));
    EXPECT_TRUE(fs::exists(out.path / "sprites/stage/bg_0.png"));
    EXPECT_FALSE(fs::exists(out.path / "sprites/chara"));
    EXPECT_TRUE(fs::exists(sheets.path / "stage.png"));
}

TEST(ContentPack, AnArtistsFileReplacesTheGeneratedOne) {
    TempDir out("out"), art("art");
    fs::create_directories(art.path / "sprites/stage");
    // These bytes are not a PNG at all, so finding them unchanged in the output shows that the
    // file is taken over without being decoded.
    std::ofstream(art.path / "sprites/stage/bg_1.png", std::ios::binary) << "hand-painted";
    ASSERT_TRUE(content::ContentPack::generate({out.path.string(), "stage", "", art.path.string()}));
    const auto replaced = bytesOf(out.path / "sprites/stage/bg_1.png");
    EXPECT_EQ(std::string(replaced.begin(), replaced.end()), "hand-painted");
    // bg_0 has no counterpart in the art folder, so it must still come from the generator.
    EXPECT_GT(bytesOf(out.path / "sprites/stage/bg_0.png").size(), 1000u);
}

TEST(ContentPack, ReportsFailureInsteadOfPretending) {
    // An unknown category, and an output folder that cannot be created (a file is in the way).
    TempDir blocker("blocked");
    EXPECT_FALSE(content::ContentPack::generate({blocker.path.string(), "portraits", "", ""}));
    // The folder has to exist before a file can be put in it, and the refused call above need not
    // have made it.
    fs::create_directories(blocker.path);
    std::ofstream(blocker.path / "sprites") << "not a folder";
    EXPECT_FALSE(content::ContentPack::generate({blocker.path.string(), "icon", "", ""}));
}

} // namespace
