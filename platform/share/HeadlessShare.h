#pragma once
#include "platform/share/ShareService.h"
#include <string>

// No desktop to hand things to: every call is recorded, nothing leaves the process.
class HeadlessShare : public ShareService {
public:
    void share(const std::string& text, const std::string& link, const std::string& imagePath) override;
    void openURL(const std::string& url) override;
    void copyText(const std::string& text) override { clipboard = text; }
    void openFolder(const std::string& path) override { last_folder = path; }

    std::string last_url; // the last address that would have been opened
    std::string clipboard;
    std::string last_folder;
};
