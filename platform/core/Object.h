#pragma once
#include <memory>
#include <stdexcept>
#include <string>

// Shared by an object and every handle to it; cleared when the object is destroyed so that handles can
// tell a live target from a dead one without owning it.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        life_->alive = false;
        ++deaths_;
    }

    bool alive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    // Counts objects gone: a cache of "its target is alive" holds while this stays the same.
    static uint64_t deaths() { return deaths_; }

protected:
    void markDead() {
        life_->alive = false;
        ++deaths_;
    }

private:
    static inline uint64_t deaths_ = 0;
    std::shared_ptr<LifeToken> life_;
};

// Thrown when game code reaches through a handle whose target is gone. The engine catches it at the
// boundary of each engine call and logs it, so one broken reference stops one operation, not the game.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
