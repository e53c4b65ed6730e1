#pragma once
#include "platform/share/ShareService.h"
#include <string>

// A desktop has no share sheet of its own: the picture and the text are kept in the data folder's
// share/ folder under the date and time, the text goes on the clipboard, and the game shows its own
// sheet (the listener) from which the player can copy the text again or open the folder.
class DesktopShare : public ShareService {
public:
    // `folder`: where the copies go (the data folder's share/ when empty).
    explicit DesktopShare(std::string folder = {});

    void share(const std::string& text, const std::string& link, const std::string& imagePath) override;
    void openURL(const std::string& url) override;
    void copyText(const std::string& text) override;
    void openFolder(const std::string& path) override;

    const std::string& folder();
    // The clipboard holds this text now (false without a video subsystem or when SDL refused).
    bool clipboardSet() const { return clipboard_set_; }

private:
    std::string folder_;
    bool clipboard_set_ = false;
};
