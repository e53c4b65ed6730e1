#pragma once

// A banner at the bottom of the screen, full width. Once loaded it shows until hidden.
class AdBanner {
public:
    virtual ~AdBanner() = default;
    virtual void load() = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    virtual bool isShown() const = 0;
};
