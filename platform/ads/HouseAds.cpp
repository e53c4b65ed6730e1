/*
 * Serves ads from the game's own views. Each banner, interstitial and video owns an AdLoader,
 * registers it in loaders_ and starts its loads through beginLoad, which sets their due time on
 * the unscaled clock. Each update lets due loads answer on their worker threads, then refreshes
 * the banners on the calling thread. The ad objects keep a reference to HouseAds and unregister
 * themselves when destroyed, so it must outlive them.
 */
#include "platform/ads/HouseAds.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <fstream>

namespace {
// Reads every file of a creative through; false when one is missing or empty.
bool creativeThere(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
        std::ifstream in(f, std::ios::binary);
        char c;
        if (!in || !in.get(c)) return false;
    }
    return true;
}
} // namespace

class HouseAds::Banner : public AdBanner {
public:
    Banner(HouseAds& owner, float height) : owner_(owner), height_(height) {
        owner_.loaders_.push_back(&loader_);
        owner_.banners_.push_back(this);
    }
    ~Banner() override {
        // Both lists hold raw pointers into this banner, so its entries must go before it does.
        auto& b = owner_.banners_;
        b.erase(std::remove(b.begin(), b.end(), this), b.end());
        auto& l = owner_.loaders_;
        l.erase(std::remove(l.begin(), l.end(), &loader_), l.end());
        loader_.cancelAll(); // the views may be gone already: the scene is being taken down
    }
    void load() override {
        if (!owner_.loadsAnything()) return;
        // The answer runs on the worker, so it only sets the atomic flag and leaves the views to
        // refresh. A failed reload does not take down a banner already shown.
        owner_.beginLoad(loader_, HouseAdViews::Kind::Banner, [this](bool ok) { loaded_ = ok; });
    }
    void hide() override {
        // Remembered even when nothing is showing yet, so a load that finishes later does not
        // bring the banner up before show is called.
        hidden_ = true;
        if (shown_ && owner_.views_) owner_.views_->hideBanner();
        shown_ = false;
    }
    void show() override {
        hidden_ = false;
        refresh();
    }
    bool isShown() const override { return shown_; }
    // Main loop, after the loads have answered: a loaded banner shows unless hidden.
    void refresh() {
        // Testing shown_ keeps the refresh of every frame from calling showBanner again.
        if (loaded_ && !hidden_ && !shown_ && owner_.views_) {
            owner_.views_->showBanner(height_);
            shown_ = true;
        }
    }

private:
    HouseAds& owner_;
    float height_;
    AdLoader loader_;
    std::atomic<bool> loaded_{false};
    bool hidden_ = false;
    bool shown_ = false;
};

class HouseAds::Interstitial : public AdInterstitial {
public:
    explicit Interstitial(HouseAds& owner) : owner_(owner) { owner_.loaders_.push_back(&loader_); }
    ~Interstitial() override { destroy(); }
    void load() override {
        // A load refused here raises no failure event, so a listener waiting for one hears
        // nothing.
        if (destroyed_ || !owner_.loadsAnything()) return;
        // A new load gives up the one already held: isLoaded stays false until an answer succeeds.
        loaded_ = false;
        owner_.beginLoad(loader_, HouseAdViews::Kind::Interstitial, [this](bool ok) {
            loaded_ = ok;
            if (!ok && onAdFailedToLoad) onAdFailedToLoad();
        });
    }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        if (!isLoaded() || !owner_.views_) return;
        loaded_ = false; // one showing per load
        // The view keeps a copy of the handler rather than a pointer to this object, which may be
        // destroyed while the card is still up.
        auto closed = onAdClosed;
        owner_.views_->showInterstitial(owner_.settings_.interstitialCloseDelay, [closed] {
            if (closed) closed();
        });
    }
    void destroy() override {
        // Makes a second call harmless, as when the destructor follows an explicit destroy.
        if (destroyed_) return;
        destroyed_ = true;
        auto& l = owner_.loaders_;
        l.erase(std::remove(l.begin(), l.end(), &loader_), l.end());
        // Joins the workers, whose answers capture this object, before its members go away.
        loader_.cancelAll();
        loaded_ = false;
    }

private:
    HouseAds& owner_;
    AdLoader loader_;
    std::atomic<bool> loaded_{false};
    bool destroyed_ = false;
};

class HouseAds::Video : public AdRewardedVideo {
public:
    explicit Video(HouseAds& owner) : owner_(owner) { owner_.loaders_.push_back(&loader_); }
    ~Video() override {
        auto& l = owner_.loaders_;
        l.erase(std::remove(l.begin(), l.end(), &loader_), l.end());
        loader_.cancelAll();
    }
    void load(const std::string&) override {
        // A video that is ready or still loading is kept and the call ignored. AdLoader takes a
        // due job off its list before the answer runs, so a failure handler can call load again
        // straight away.
        if (!owner_.loadsAnything() || loaded_ || loader_.busy()) return;
        owner_.beginLoad(loader_, HouseAdViews::Kind::Video, [this](bool ok) {
            loaded_ = ok;
            if (!ok && onAdFailedToLoad) onAdFailedToLoad();
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // Without views nothing is shown and the loaded video is kept for later.
        if (!loaded_ || !owner_.views_) return;
        loaded_ = false;
        // The handlers as they are now: a video is one showing.
        auto rewarded = onAdRewarded;
        auto closed = onAdClosed;
        owner_.views_->showVideo(
            owner_.settings_.videoSeconds,
            [rewarded] {
                if (rewarded) rewarded();
            },
            [closed] {
                if (closed) closed();
            });
    }

private:
    HouseAds& owner_;
    AdLoader loader_;
    std::atomic<bool> loaded_{false};
};

// The parameter is moved into settings_, so reachable_ reads the mode from the member; settings_
// must therefore be declared before it.
HouseAds::HouseAds(AdSettings settings, HouseAdViews* views)
    : settings_(std::move(settings)), views_(views), reachable_(settings_.mode != AdSettings::Mode::Offline) {
    video_ = std::make_unique<Video>(*this);
}

HouseAds::~HouseAds() {
    // The video unregisters its loader from loaders_, so it has to go while that list still
    // exists.
    video_.reset();
}

void HouseAds::start(const std::string& appId) {
    app_id_ = appId;
    Log::info(std::string("ads: house ads (") + AdSettings::modeName(settings_.mode) + ") for " +
              (appId.empty() ? std::string("no application id") : appId));
}

std::unique_ptr<AdBanner> HouseAds::createBanner(const std::string&, float height) {
    return std::make_unique<Banner>(*this, height);
}

std::unique_ptr<AdInterstitial> HouseAds::createInterstitial(const std::string&) {
    return std::make_unique<Interstitial>(*this);
}

AdRewardedVideo& HouseAds::rewardedVideo() {
    return *video_;
}

bool HouseAds::isNetworkReachable() const {
    return reachable_;
}

void HouseAds::beginLoad(AdLoader& loader, HouseAdViews::Kind kind, std::function<void(bool)> answer) {
    ++loads_started_;
    // With no views the file list is empty, which creativeThere accepts, so the load succeeds
    // whenever the network counts as reachable.
    std::vector<std::string> files = views_ ? views_->creativeFiles(kind) : std::vector<std::string>{};
    const bool online = isNetworkReachable();
    // At 10 s with a delay of 2 s, the load answers in the first update at 12 s or later. The
    // worker gets its own file list and the reachability as it was at the start.
    loader.start(
        Time::unscaledTimeAsDouble() + settings_.loadDelay,
        [files = std::move(files), online] { return online && creativeThere(files); }, std::move(answer));
}

void HouseAds::update() {
    const double now = Time::unscaledTimeAsDouble();
    // A copy: an answer never adds or removes a loader, but a listener on this loop might. The copy's
    // buffer is kept from frame to frame (a nested update makes its own).
    const bool outer = !updating_;
    std::vector<AdLoader*> nested;
    std::vector<AdLoader*>& loaders = outer ? updating_loaders_ : nested;
    loaders.assign(loaders_.begin(), loaders_.end());
    updating_ = true;
    // An earlier answer in this pass may have led to a loader being removed and destroyed, so each
    // copied pointer is looked up in the live list before it is used.
    for (AdLoader* l : loaders)
        if (std::find(loaders_.begin(), loaders_.end(), l) != loaders_.end()) l->update(now);
    if (outer) updating_ = false;
    // Runs after the answers, so a banner whose load has just succeeded appears in this same
    // update.
    for (Banner* b : banners_)
        b->refresh();
}
