// GCC 12 with the sanitizers warns falsely inside <regex> (std::function maybe uninitialized).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "platform/share/DesktopShare.h"
#include "tests/platform/TempFolder.h"
#include <SDL.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// "2026-12-24_21-05-09" (optionally "_2", "_3", …) followed by ".png" or ".txt".
bool stampedName(const std::string& n) {
    // Each d stands for one digit and any other character for itself, 19 characters in all. The
    // length check adds four for the extension, which keeps the substr calls below in range.
    const std::string form = "dddd-dd-dd_dd-dd-dd";
    if (n.size() < form.size() + 4) return false;
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(n[i])) : n[i] != form[i]) return false;
    const std::string ext = n.substr(n.size() - 4);
    if (ext != ".png" && ext != ".txt") return false;
    // What stands between the stamp and the extension. It is empty for a plain name; a name of 25
    // characters leaves 25 - 4 - 19 = 2, such as "_2".
    const std::string rest = n.substr(form.size(), n.size() - 4 - form.size());
    if (rest.empty()) return true;
    if (rest[0] != '_' || rest.size() < 2) return false;
    for (size_t i = 1; i < rest.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
    return true;
}

std::string readAll(const fs::path& p) {
    // Binary mode keeps \r\n as it is, so the shared text can be compared byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

TEST(DesktopShare, KeepsThePictureAndTheTextUnderTheDateAndTimeAndPutsTheTextOnTheClipboard) {
    TempFolder tmp("desktop-share");
    const fs::path image = tmp.path() / "image.png";
    std::ofstream(image, std::ios::binary) << "\x89PNG picture bytes";
    const std::string text = "Velmaris『Orvane』\r\n3回転生したよ！\r\n\r\niOS:x \r\nAndroid:y \r\n#Orvane";

    // The clipboard needs a video subsystem; the offscreen one has none of its own, SDL keeps the text.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without a video subsystem only the clipboard checks are skipped; the files are still tested.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

    DesktopShare share((tmp.path() / "share").string());
    int heard = 0;
    share.setListener([&](const ShareRecord&) { ++heard; });
    share.share(text, "", image.string());
    share.share(text, "", image.string()); // the same second: both are kept
    EXPECT_EQ(heard, 2);

    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(tmp.path() / "share"))
        names.insert(e.path().filename().string());
    // Two shares with a picture and a text each make four files. If the second had overwritten the
    // first, two would be left.
    ASSERT_EQ(names.size(), 4u);
    for (const std::string& n : names)
        EXPECT_TRUE(stampedName(n)) << n;

    const ShareRecord& r = *share.lastShare();
    EXPECT_EQ(readAll(r.saved_image), readAll(image));
    EXPECT_EQ(readAll(r.saved_text), text);
    EXPECT_EQ(fs::path(r.saved_image).parent_path(), tmp.path() / "share");
    if (video) {
        EXPECT_TRUE(share.clipboardSet());
        char* clip = SDL_GetClipboardText();
        EXPECT_EQ(std::string(clip ? clip : ""), text);
        // SDL returns an allocated copy that the caller must release with SDL_free.
        SDL_free(clip);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

TEST(DesktopShare, AMissingPictureStillKeepsTheTextAndTellsTheSheet) {
    TempFolder tmp("desktop-share");
    DesktopShare share((tmp.path() / "share").string());
    share.share("text", "", (tmp.path() / "none.png").string());
    ASSERT_NE(share.lastShare(), nullptr);
    // An empty path in the record marks that no picture was kept; the share itself still counts
    // and its text is written.
    EXPECT_EQ(share.lastShare()->saved_image, "");
    EXPECT_EQ(readAll(share.lastShare()->saved_text), "text");
}
