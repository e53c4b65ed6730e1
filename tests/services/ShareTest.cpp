/*
 * Drives sharing from the button press to the recorded result, with a HeadlessShare standing where
 * the platform's share target would be. GameManager::Share deletes the old picture, asks for a
 * capture and hands text and image to the target some frames later, so the tests step frames one
 * by one and look in between. The share window then works from the same record. Further tests
 * cover the links: which addresses may be opened and what absent settings give.
 */
#include "platform/share/HeadlessShare.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/LinkSettings.h"
#include "services/ShareSheet.h"
#include "tests/scene/GameFixture.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;

namespace {
// A recording share target for one test, installed before the scene is built so its sheet listens.
HeadlessShare& freshShare() {
    // The reference is taken before the move because install takes over the pointer. The object
    // itself does not move, so the reference holds for as long as the service keeps this target.
    auto owned = std::make_unique<HeadlessShare>();
    HeadlessShare& s = *owned;
    ShareService::install(std::move(owned));
    return s;
}
} // namespace

TEST(Share, TheTextBoastsTheReincarnationsInSixLinesByteForByte) {
    // The escapes pin the exact bytes whatever encoding the source file is read in. Each store
    // line ends in a space before its CRLF, and the last line has no line break.
    EXPECT_EQ(GameManager::shareText(0, "https://i.example/a", "https://g.example/b"),
              "Velmaris\xE3\x80\x8EOrvane\xE3\x80\x8F\r\n"
              "0\xE5\x9B\x9E\xE8\xBB\xA2\xE7\x94\x9F\xE3\x81\x97\xE3\x81\x9F\xE3\x82\x88\xEF\xBC\x81\r\n"
              "\r\n"
              "iOS:https://i.example/a \r\n"
              "Android:https://g.example/b \r\n"
              "#Orvane");
    const std::string twelve = GameManager::shareText(12, "I", "A");
    EXPECT_EQ(twelve, "Velmaris『Orvane』\r\n12回転生したよ！\r\n\r\niOS:I \r\nAndroid:A \r\n#Orvane");
}

TEST(Share, TheOldPictureGoesFirstAndTheShareWaitsForTheNewCapture) {
    HeadlessShare& target = freshShare();
    GameFixture g;
    g.frames(1);
    g.manager().tensei_num = 12;
    const fs::path image = g.dataDir() / "image.png";
    // Plain text instead of a picture, so the signature check further down can tell a new capture
    // from this file left in place.
    std::ofstream(image, std::ios::binary) << "an earlier moment";

    g.manager().Share();
    EXPECT_FALSE(fs::exists(image)) << "the old picture is deleted before the capture is asked for";
    EXPECT_EQ(target.shareCount(), 0);
    g.frames(1); // the capture lands at the end of this frame, after the routine looked
    EXPECT_TRUE(fs::exists(image));
    EXPECT_EQ(target.shareCount(), 0);
    g.manager().Share(); // a second press while one is on its way adds nothing
    g.frames(1);
    ASSERT_EQ(target.shareCount(), 1);
    // Extra frames give a wrongly queued second press time to show up as a second share.
    g.frames(3);
    EXPECT_EQ(target.shareCount(), 1);

    const ShareRecord& r = *target.lastShare();
    EXPECT_EQ(r.image_path, image.string());
    EXPECT_EQ(r.link, "");
    const LinkSettings links = LinkSettings::load();
    EXPECT_EQ(r.text, GameManager::shareText(12, links.ios_store_url, links.android_store_url));
    EXPECT_NE(links.ios_store_url, "");
    std::ifstream in(image, std::ios::binary);
    // A PNG file starts with one non-letter byte followed by the letters PNG, hence the comparison
    // from offset 1. The zeros make a file that is too short compare unequal instead of reading
    // leftovers.
    char sig[4] = {};
    in.read(sig, 4);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG") << "the new capture, not the old file";

    // The sheet shows what was shared; its buttons copy the text again and open the folder.
    GameObject* sheet = g.scene().Find("ShareWindow");
    ASSERT_TRUE(sheet && sheet->activeInHierarchy());
    EXPECT_EQ(sheet->Find("Text")->GetComponent<Text>()->getText(), r.text);
    // Emptied first, so that the text found afterwards can only have come from the button.
    target.clipboard.clear();
    sheet->Find("CopyAgain")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(target.clipboard, r.text);
    sheet->Find("OpenFolder")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(target.last_folder, g.dataDir().string());
}

TEST(Share, AnOldPictureThatCannotBeDeletedSharesNothing) {
    HeadlessShare& target = freshShare();
    GameFixture g;
    g.frames(1);
    // A folder in the picture's place, with something in it: it cannot be removed as a file.
    fs::create_directories(g.dataDir() / "image.png" / "inside");
    g.manager().Share();
    // A normal share is through after two frames, so five are enough to show that none is coming.
    g.frames(5);
    EXPECT_EQ(target.shareCount(), 0);
    // The failing path has to clear this flag too; if it stayed set, later presses would count as
    // a second press during a share and add nothing.
    EXPECT_FALSE(g.manager().isSharing()) << "a later press may try again";
}

TEST(Share, ThePrivacyPolicyOpensItsHttpsAddressFromTheSettings) {
    HeadlessShare& target = freshShare();
    GameFixture g;
    g.frames(1);
    g.scene().Find("OptionTab")->GetComponent<Button>()->Press(); // the button stands in the options window
    g.scene().Find("PrivacyPolicyButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(target.last_url, LinkSettings::load().privacy_policy_url);
    // Searching backwards from position 0 can match only at the very start, so 0 means the address
    // begins with the scheme.
    EXPECT_EQ(target.last_url.rfind("https://", 0), 0u);
    EXPECT_NE(target.last_url.find("/policies_privacy/"), std::string::npos);
}

TEST(Share, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    // Naming Case on the first entry fixes the list's element type, and the rest can be plain
    // braces. A web scheme alone is not enough: an empty host, a host that begins with a dash, and
    // a space or line break in the path are refused as well.
    for (auto [url, web] : {Case{"https://velmaris.example/policies_privacy/", true},
                            {"http://velmaris.example/", true},
                            {"file:///etc/passwd", false},
                            {"javascript:alert(1)", false},
                            {"--help", false},
                            {"https://", false},
                            {"https://-x.example/", false},
                            {"https://a.example/ b", false},
                            {"https://a.example/\n--x", false},
                            {"", false}}) {
        EXPECT_EQ(ShareService::isWebAddress(url), web) << url;
        // A new target for each address, so a refused one is seen as an empty last_url and not as
        // the address opened before it.
        HeadlessShare s;
        s.openURL(url);
        EXPECT_EQ(s.last_url, web ? url : "") << url;
    }
}

TEST(Share, MissingLinkSettingsLeaveTheLinksEmpty) {
    // A link that is absent and a text that is no JSON at all both end as empty strings, so
    // callers have one case to handle.
    const LinkSettings s = LinkSettings::parse(R"({"ios_store_url": "https://i.example/"})", "test");
    EXPECT_EQ(s.ios_store_url, "https://i.example/");
    EXPECT_EQ(s.android_store_url, "");
    EXPECT_EQ(s.privacy_policy_url, "");
    EXPECT_EQ(LinkSettings::parse("not json", "test").ios_store_url, "");
}
