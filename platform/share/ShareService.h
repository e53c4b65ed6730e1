#pragma once
#include <functional>
#include <memory>
#include <string>

// What one share handed over, and where the target kept it.
struct ShareRecord {
    std::string text;
    std::string link;
    std::string image_path; // the picture as the game captured it
    // Where the target kept its own copies (empty when it keeps none).
    std::string saved_image;
    std::string saved_text;
};

// The device's share function and the links that leave the game: a text, a link and a picture handed
// to whatever the platform offers; an address opened in the browser. One target is installed at a time;
// without one, a recording target stands in (headless runs and tests).
class ShareService {
public:
    virtual ~ShareService() = default;

    virtual void share(const std::string& text, const std::string& link, const std::string& imagePath) = 0;
    // Opens a web address in the system browser; only http and https addresses are opened.
    virtual void openURL(const std::string& url) = 0;
    virtual void copyText(const std::string& text) = 0;
    // Shows a folder in the desktop's file manager.
    virtual void openFolder(const std::string& path) = 0;

    const ShareRecord* lastShare() const { return has_last_ ? &last_ : nullptr; }
    int shareCount() const { return shares_; }

    // Told of every share once the target has done its part (the game shows it on a sheet).
    using Listener = std::function<void(const ShareRecord&)>;
    void setListener(Listener l) { listener_ = std::move(l); }

    static ShareService& current();
    static void install(std::unique_ptr<ShareService> target);
    // True for the web addresses the game opens: http:// or https:// followed by a host, and no
    // control characters or spaces.
    static bool isWebAddress(const std::string& url);

protected:
    void shared(ShareRecord r);

private:
    ShareRecord last_;
    bool has_last_ = false;
    int shares_ = 0;
    Listener listener_;
};
