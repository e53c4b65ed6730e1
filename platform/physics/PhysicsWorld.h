#pragma once
#include "platform/core/Math.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class b2World;
class b2Body;
struct b2AABB;
class Rigidbody2D;
class Rigidbody;

// The 2D world (Box2D) and the simple 3D bodies; stepped once a frame in fixed sub-steps.
class PhysicsWorld {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // Scene units are screen-sized (a battle field is about 1000 units wide); Box2D works best with
    // bodies of about a metre, so it sees the scene at 100 units to the metre.
    static constexpr float kUnitsPerMeter = 100.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current() { return current_; }

    // A dynamic body that has stayed at rest this long (seconds) is put to sleep. Box2D's own wait,
    // half a second, is for stacks to settle, and keeps a ball that has landed stepping for nothing; a
    // touch wakes it either way. Two steps: gravity moves a body in the air out of Box2D's rest tolerance
    // within one, so only a body held up by something stays at rest that long.
    float timeToSleep = 2 * kFixedStep;
    // Solver passes of a step (Box2D's velocity and position iterations). Bodies that only land on the
    // ground need few: a lone contact is solved in two velocity passes.
    int velocityIterations = 6;
    int positionIterations = 2;
    // Bare bodies in the air coast outside Box2D's step (see Rigidbody2D::touchesStaticOnly); off, Box2D
    // steps them too, to the same bits.
    bool coastBareBodies = true;
    // A coasting body nobody looks at is taken off the step for as many steps as it surely stays clear of
    // the static bodies, and makes those steps up, one by one, when it is looked at or its time is up;
    // off, it is stepped every step, to the same bits.
    bool parkCoasters = true;

    // In scene units per second squared.
    void setGravity(Vector2 g);
    Vector2 gravity() const;
    b2World& world2D() { return *world_; }
    const b2World& world2D() const { return *world_; }

    void step(float dt);

    // The 2D bodies in the simulation (enabled and simulated), stepped in the order they came in, static
    // ones first.
    void add(Rigidbody2D* b);
    void remove(Rigidbody2D* b);
    // The static Box2D bodies, and the boxes around their shapes (Box2D units) for the bodies that touch
    // nothing else.
    void addStatic(b2Body* b);
    void removeStatic(b2Body* b);
    void staticsMoved() {
        staticBoxesMade_ = false;
        ++staticsEpoch_;
        unparkAllSoon_ = true; // their forecasts were made beside the statics as they stood
    }
    const std::vector<b2AABB>& staticBoxes();
    const std::vector<b2Body*>& statics() const { return statics2D_; }
    // Changes whenever a static body comes, goes or moves.
    uint64_t staticsEpoch() const { return staticsEpoch_; }
    void add(Rigidbody* b) { bodies3D_.push_back(b); }
    void remove(Rigidbody* b);
    size_t bodyCount() const { return bodies2D_.size() + parkedCount_ + bodies3D_.size(); }
    // Fixed steps taken so far.
    uint64_t stepsDone() const { return stepsDone_; }

private:
    friend class Rigidbody2D;
    void fixedStep(float h);
    // A parked body leaves the step until the start of step `due`; unparked, it goes back to its place
    // in the order the bodies came in.
    void park(Rigidbody2D* b, uint64_t due);
    void forgetParked(Rigidbody2D* b);
    void relist(Rigidbody2D* b);
    void unparkDue();
    void unparkAll();
    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<b2World> world_;
    std::vector<Rigidbody2D*> bodies2D_;
    std::vector<b2Body*> statics2D_;
    std::vector<b2AABB> staticBoxes_;
    bool staticBoxesMade_ = false;
    uint64_t staticsEpoch_ = 1;
    std::vector<Rigidbody*> bodies3D_;
    float accumulator_ = 0;
    uint64_t stepsDone_ = 0;
    uint64_t listings_ = 0;
    // The parked bodies by the step they are due at, modulo the slots (a forecast is shorter); in no
    // order within a slot, each knowing its index there.
    static constexpr size_t kDueSlots = 64;
    std::array<std::vector<Rigidbody2D*>, kDueSlots> dueSlots_;
    size_t parkedCount_ = 0;
    bool unparkAllSoon_ = false;
};
