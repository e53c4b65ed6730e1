#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rigidbody2D.h"
#include <algorithm>
#include <box2d/box2d.h>

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) { // 981 units/s²
    // Discrete collision, as a 2D body has by default: the sweep for fast bodies costs more than the rest
    // of the step, and nothing here is fast or thin enough to pass through a wall in one step.
    world_->SetContinuousPhysics(false);
    bodies2D_.reserve(256);
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (current_ == this) current_ = nullptr;
    // Bodies that outlive the world owe it nothing.
    for (auto& slot : dueSlots_)
        for (Rigidbody2D* b : slot)
            b->parked_ = false;
}

void PhysicsWorld::setGravity(Vector2 g) {
    unparkAll(); // the steps they owe fell under the old gravity
    world_->SetGravity({g.x / kUnitsPerMeter, g.y / kUnitsPerMeter});
}

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x * kUnitsPerMeter, g.y * kUnitsPerMeter};
}

void PhysicsWorld::add(Rigidbody2D* b) {
    b->listing_ = ++listings_;
    bodies2D_.push_back(b);
}

void PhysicsWorld::remove(Rigidbody2D* b) {
    std::erase(bodies2D_, b); // a parked body made up its steps and came back before it leaves
}

void PhysicsWorld::park(Rigidbody2D* b, uint64_t due) {
    auto& slot = dueSlots_[due % kDueSlots];
    b->parked_ = true;
    b->parkedIn_ = this;
    b->parkedFrom_ = stepsDone_;
    b->parkedDue_ = due;
    b->parkIndex_ = slot.size();
    slot.push_back(b);
    ++parkedCount_;
}

void PhysicsWorld::forgetParked(Rigidbody2D* b) {
    auto& slot = dueSlots_[b->parkedDue_ % kDueSlots];
    Rigidbody2D* last = slot.back();
    slot[b->parkIndex_] = last;
    last->parkIndex_ = b->parkIndex_;
    slot.pop_back();
    b->parked_ = false;
    --parkedCount_;
}

void PhysicsWorld::relist(Rigidbody2D* b) {
    auto at = std::upper_bound(bodies2D_.begin(), bodies2D_.end(), b->listing_,
                               [](uint64_t l, const Rigidbody2D* x) { return l < x->listing_; });
    bodies2D_.insert(at, b);
}

void PhysicsWorld::unparkDue() {
    auto& slot = dueSlots_[stepsDone_ % kDueSlots];
    while (!slot.empty())
        slot.back()->unpark(); // takes it out of the slot
}

void PhysicsWorld::unparkAll() {
    unparkAllSoon_ = false;
    for (auto& slot : dueSlots_)
        while (!slot.empty())
            slot.back()->unpark();
}

void PhysicsWorld::addStatic(b2Body* b) {
    statics2D_.push_back(b);
    staticsMoved();
}

void PhysicsWorld::removeStatic(b2Body* b) {
    std::erase(statics2D_, b);
    staticsMoved();
}

const std::vector<b2AABB>& PhysicsWorld::staticBoxes() {
    if (!staticBoxesMade_) {
        staticBoxes_.clear();
        for (const b2Body* s : statics2D_)
            for (const b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext())
                staticBoxes_.push_back(f->GetAABB(0));
        staticBoxesMade_ = true;
    }
    return staticBoxes_;
}
void PhysicsWorld::remove(Rigidbody* b) {
    std::erase(bodies3D_, b);
}

void PhysicsWorld::step(float dt) {
    accumulator_ += dt;
    // Bounded, so a long frame does not pile up work.
    int steps = 0;
    while (accumulator_ >= kFixedStep - 1e-6f && steps < 8) {
        fixedStep(kFixedStep);
        accumulator_ -= kFixedStep;
        ++steps;
    }
    if (steps == 8) accumulator_ = 0;
}

void PhysicsWorld::fixedStep(float h) {
    // The static bodies first: the others look at where they stand this step. Then the parked bodies
    // whose time is up, or all of them if a static body came, went or moved.
    for (auto* b : bodies2D_)
        if (b->bodyType == BodyType2D::Static) b->beforeStep();
    if (unparkAllSoon_) unparkAll();
    unparkDue();
    // A world where nothing moves is not stepped (the step has a fixed cost of its own). A body that parks
    // leaves the list.
    bool moving = false;
    size_t kept = 0;
    for (size_t i = 0; i < bodies2D_.size(); ++i) {
        Rigidbody2D* b = bodies2D_[i];
        if (b->bodyType != BodyType2D::Static) moving |= b->beforeStep();
        if (!b->parked_) bodies2D_[kept++] = b;
    }
    bodies2D_.resize(kept);
    if (moving) {
        // Clears the forces of the step itself (the world's default).
        world_->Step(h, velocityIterations, positionIterations);
        for (auto* b : bodies2D_)
            b->afterStep(h, timeToSleep);
    }
    ++stepsDone_;
    Vector2 g = gravity();
    for (auto* b : bodies3D_)
        b->integrate(h, {g.x, g.y, 0});
}

// Box2D times every step and every island for a profile this engine never reads. On virtual machines a
// clock read can cost more than the island it times, and it was the largest single cost of a headless
// battle. The library calls its timer through the dynamic linker, so these empty forms stand in for it.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
