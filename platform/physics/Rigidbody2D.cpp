#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/PhysicsWorld.h"
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <limits>

namespace {
constexpr float kU = PhysicsWorld::kUnitsPerMeter;

// Collision categories: a body that touches static bodies only is left out of every other pair by its mask
// and by theirs (the negative group index still keeps bodies of one group apart).
constexpr uint16 kStaticBits = 0x0001;
constexpr uint16 kMovingBits = 0x0002;
constexpr uint16 kStaticOnlyBits = 0x0004;

// How close (metres) a body that touches static bodies only comes to one before it gets its shape: Box2D
// only finds contacts between overlapping boxes, so any margin keeps it exact; this one is for rounding.
constexpr float kShapeNear = 2 * b2_linearSlop;
// And how far it must be from all of them, touching nothing, to lose it again: a low bounce keeps it. (A
// circle among convex static shapes goes by the touch itself instead: see touchesStaticNow.)
constexpr float kShapeFar = 0.2f;

// The body's shape in Box2D units, and the density that gives it its mass.
struct ShapeOf {
    b2CircleShape circle;
    b2PolygonShape box;
    const b2Shape* shape;
    float density;

    explicit ShapeOf(const Rigidbody2D& rb) {
        const float sx = rb.size.x / kU, sy = rb.size.y / kU;
        float area;
        if (rb.shape == Shape2D::Circle) {
            circle.m_radius = sx / 2;
            shape = &circle;
            area = kPi * sx * sx / 4;
        } else {
            box.SetAsBox(sx / 2, sy / 2);
            shape = &box;
            area = sx * sy;
        }
        density = area > 0 ? rb.mass / area : 1;
    }
};
} // namespace

void Rigidbody2D::OnEnable() {
    if (simulated_) listInWorld();
}

void Rigidbody2D::listInWorld() {
    auto* w = PhysicsWorld::current();
    if (!w || listed_) return;
    w->add(this);
    listed_ = true;
}

// The body is made on first use, so the shape and settings written right after AddComponent count.
void Rigidbody2D::ensureBody() {
    auto* w = PhysicsWorld::current();
    if (!w || body_ || !simulated_ || !isActiveAndEnabled()) return;
    b2BodyDef def;
    def.type = bodyType == BodyType2D::Dynamic     ? b2_dynamicBody
               : bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                   : b2_staticBody;
    Vector3 p = transform().position();
    def.position.Set(p.x / kU, p.y / kU);
    def.linearVelocity.Set(keptVelocity_.x, keptVelocity_.y);
    def.angularVelocity = keptAngularVelocity_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w->world2D().CreateBody(&def);
    // One that touches static bodies only gets its shape when it comes close to one (fitShape).
    if (touchesStaticOnly && bodyType != BodyType2D::Static)
        setMass();
    else
        makeShape();
    if (bodyType == BodyType2D::Static) w->addStatic(body_);
    listInWorld();
    lastPosition_ = p;
    awakeAtLastPull_ = true;
    restTime_ = 0;
}

void Rigidbody2D::makeShape() {
    ShapeOf s(*this);
    b2FixtureDef fd;
    fd.shape = s.shape;
    fd.density = s.density;
    fd.restitution = bounciness;
    fd.friction = friction;
    fd.filter.groupIndex = static_cast<int16>(-group);
    if (bodyType == BodyType2D::Static) {
        fd.filter.categoryBits = kStaticBits;
    } else if (touchesStaticOnly) {
        fd.filter.categoryBits = kStaticOnlyBits;
        fd.filter.maskBits = kStaticBits;
    } else {
        fd.filter.categoryBits = kMovingBits;
        fd.filter.maskBits = static_cast<uint16>(~kStaticOnlyBits);
    }
    fixture_ = body_->CreateFixture(&fd);
    if (touchesStaticOnly) setMass(); // the same with or without its shape
}

void Rigidbody2D::dropShape() {
    const bool asleep = !body_->IsAwake();
    body_->DestroyFixture(fixture_);
    fixture_ = nullptr;
    setMass();
    // Box2D wakes a body whose touching contact goes; one taken off the ground asleep stays asleep.
    if (asleep) body_->SetAwake(false);
}

// The mass Box2D gives the body from its shape, set by hand so that a body without its shape weighs
// the same.
void Rigidbody2D::setMass() {
    if (bodyType != BodyType2D::Dynamic) return;
    ShapeOf s(*this);
    b2MassData md;
    s.shape->ComputeMass(&md, s.density);
    body_->SetMassData(&md);
}

namespace {
// How far a body reaches from its centre (Box2D units) in x and y, whatever its angle.
b2Vec2 reachOf(const Rigidbody2D& rb, float margin) {
    const float hx = rb.size.x / 2 / kU;
    const float hy = rb.shape == Shape2D::Circle ? hx : rb.size.y / 2 / kU;
    // A turning box reaches as far as its corners in every direction.
    const float r = rb.shape == Shape2D::Box && !rb.freezeRotation ? std::sqrt(hx * hx + hy * hy) : 0;
    return {std::max(hx, r) + margin, std::max(hy, r) + margin};
}
} // namespace

bool Rigidbody2D::nearStatic(float margin) const {
    auto* w = PhysicsWorld::current();
    if (!w) return false;
    b2Vec2 p;
    position2D(p.x, p.y);
    const b2Vec2 reach = reachOf(*this, margin);
    const b2AABB a{p - reach, p + reach};
    for (const b2AABB& s : w->staticBoxes())
        if (b2TestOverlap(a, s)) return true;
    return false;
}

bool Rigidbody2D::stillClear(const PhysicsWorld& w, float x, float y) const {
    return clear_.epoch == w.staticsEpoch() && std::abs(x - clear_.x) < clear_.room &&
           std::abs(y - clear_.y) < clear_.room && clear_.size == size && clear_.shape == shape &&
           clear_.freezeRotation == freezeRotation;
}

bool Rigidbody2D::nearStaticToGetShape() {
    auto* w = PhysicsWorld::current();
    if (!w) return false;
    b2Vec2 p;
    position2D(p.x, p.y);
    if (stillClear(*w, p.x, p.y)) return false;
    const b2Vec2 reach = reachOf(*this, kShapeNear);
    const b2AABB a{p - reach, p + reach};
    // The gap to the nearest static box: moved less than that in x and y, the box still misses them all.
    float gap = std::numeric_limits<float>::max();
    for (const b2AABB& s : w->staticBoxes()) {
        if (b2TestOverlap(a, s)) {
            clear_.room = -1;
            return true;
        }
        const b2Vec2 d1 = s.lowerBound - a.upperBound, d2 = a.lowerBound - s.upperBound;
        gap = std::min(gap, std::max(std::max(d1.x, d1.y), std::max(d2.x, d2.y)));
    }
    // Less a little, for the rounding of the boxes' sums where the body then stands.
    constexpr float kRounding = 1e-4f;
    clear_ = {p.x, p.y, gap - kRounding - gap * 1e-4f, size, shape, freezeRotation, w->staticsEpoch()};
    return false;
}

bool Rigidbody2D::touching() const {
    for (const b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching()) return true;
    return false;
}

Rigidbody2D::Touch Rigidbody2D::touchesStaticNow() const {
    auto* w = PhysicsWorld::current();
    if (!w || shape != Shape2D::Circle) return Touch::Unknown;
    // The shape and place Box2D's contact would be evaluated with at the start of the coming step.
    b2CircleShape circle;
    if (fixture_)
        circle = *static_cast<const b2CircleShape*>(fixture_->GetShape());
    else
        circle = ShapeOf(*this).circle;
    b2Transform xf;
    if (coasting_)
        xf = b2Transform(b2Vec2(coast_.cx, coast_.cy), b2Rot(coast_.a));
    else
        xf = body_->GetTransform();
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    const b2Vec2 margin(kShapeNear, kShapeNear);
    box.lowerBound -= margin;
    box.upperBound += margin;
    for (const b2Body* s : w->statics()) {
        for (const b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            if (!b2TestOverlap(box, f->GetAABB(0))) continue;
            b2Manifold m;
            switch (f->GetType()) {
            case b2Shape::e_polygon:
                b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(f->GetShape()),
                                          s->GetTransform(), &circle, xf);
                break;
            case b2Shape::e_circle:
                b2CollideCircles(&m, static_cast<const b2CircleShape*>(f->GetShape()), s->GetTransform(),
                                 &circle, xf);
                break;
            default:
                return Touch::Unknown;
            }
            if (m.pointCount > 0) return Touch::Yes;
        }
    }
    return Touch::No;
}

void Rigidbody2D::fitShape(bool awake) {
    if (!awake) {
        if (fixture_) dropShape();
    } else if (!fixture_) {
        // Near enough to touch: a circle takes its shape only for the step it touches in; until then
        // Box2D's step would treat it as it treats a bare body.
        if (nearStaticToGetShape() && touchesStaticNow() != Touch::No) {
            if (coasting_) stopCoasting();
            makeShape();
        }
    } else if (const Touch t = touchesStaticNow(); t == Touch::Unknown) {
        if (!touching() && !nearStatic(kShapeFar)) dropShape();
    } else if (t == Touch::No) {
        // Its contacts would touch nothing this step: without them Box2D moves it to the same bits,
        // and a contact that stops touching keeps nothing for the next touch.
        dropShape();
    }
}

// The placement of the last step is kept until someone looks at the object: nobody but the renderer reads
// a flying ball's position each frame. The object's parent is not expected to move under a moving body
// (the pools keep their objects under a still root).
void Rigidbody2D::placeObject(float x, float y) {
    Transform& t = transform();
    if (!placementPending_) {
        // One lazy writer of the position: beside another one the object is placed at once.
        Transform::Writer* other = t.lazyWriter(Transform::kPosition);
        if (other && other != static_cast<Transform::Writer*>(this)) {
            lastPosition_ = t.setPositionXY(x, y);
            return;
        }
        t.setLazyWriter(this, Transform::kPosition);
        placementPending_ = true;
    }
    pendingX_ = x;
    pendingY_ = y;
}

void Rigidbody2D::bringUpToDate() {
    catchUp();
    if (!placementPending_) return;
    releasePlacement();
    lastPosition_ = transform().setPositionXY(pendingX_, pendingY_);
}

void Rigidbody2D::releasePlacement() {
    placementPending_ = false;
    Transform& t = transform();
    t.releaseLazyWriter(this);
}

void Rigidbody2D::destroyBody() {
    bringUpToDate();
    auto* w = PhysicsWorld::current();
    if (w && listed_) w->remove(this);
    listed_ = false;
    if (body_ && w) {
        if (bodyType == BodyType2D::Static) w->removeStatic(body_);
        w->world2D().DestroyBody(body_);
    }
    body_ = nullptr;
    fixture_ = nullptr;
    coasting_ = false;
    force_ = {};
}

void Rigidbody2D::OnDisable() {
    destroyBody();
    keptVelocity_ = {};
    keptAngularVelocity_ = 0;
}
void Rigidbody2D::OnDestroy() {
    destroyBody();
    if (placementPending_) releasePlacement();
}

Vector2 Rigidbody2D::velocity() const {
    catchUp();
    if (!body_) return {keptVelocity_.x * kU, keptVelocity_.y * kU};
    if (coasting_) return {coast_.vx * kU, coast_.vy * kU};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * kU, v.y * kU};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    catchUp();
    ensureBody();
    if (coasting_) { // awake already, as Box2D would leave it
        coast_.vx = v.x / kU;
        coast_.vy = v.y / kU;
    } else if (body_)
        body_->SetLinearVelocity({v.x / kU, v.y / kU});
    else
        keptVelocity_ = {v.x / kU, v.y / kU};
}

float Rigidbody2D::angularVelocity() const {
    catchUp();
    if (coasting_) return coast_.w * kRad2Deg;
    return (body_ ? body_->GetAngularVelocity() : keptAngularVelocity_) * kRad2Deg;
}

void Rigidbody2D::setAngularVelocity(float d) {
    catchUp();
    ensureBody();
    if (coasting_ && d != 0) stopCoasting(); // a turning body is Box2D's to step
    if (coasting_)
        coast_.w = d * kDeg2Rad;
    else if (body_)
        body_->SetAngularVelocity(d * kDeg2Rad);
    else
        keptAngularVelocity_ = d * kDeg2Rad;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    catchUp();
    ensureBody();
    if (!body_) return;                          // out of the simulation nothing pushes it
    if (bodyType != BodyType2D::Dynamic) return; // as Box2D: only a dynamic body is pushed
    const b2Vec2 push(f.x / kU, f.y / kU);
    if (mode == ForceMode2D::Impulse) {
        if (!coasting_) {
            body_->ApplyLinearImpulseToCenter(push, true);
            return;
        }
        b2Vec2 v(coast_.vx, coast_.vy);
        v += (1.0f / coast_.mass) * push;
        coast_.vx = v.x;
        coast_.vy = v.y;
        return;
    }
    // Woken if asleep, the body keeps the force for the next step: the sum is kept here too, for a body
    // that coasts through that step.
    if (!coasting_) body_->ApplyForceToCenter(push, true);
    b2Vec2 sum(force_.x, force_.y);
    sum += push;
    force_ = {sum.x, sum.y};
}

void Rigidbody2D::setSimulated(bool s) {
    catchUp();
    if (s == simulated_) return;
    simulated_ = s;
    if (s) {
        // Made again where the object then stands, at the next physics step or first use.
        if (isActiveAndEnabled()) listInWorld();
        return;
    }
    if (coasting_) stopCoasting();
    if (body_) {
        const b2Vec2 v = body_->GetLinearVelocity();
        keptVelocity_ = {v.x, v.y};
        keptAngularVelocity_ = body_->GetAngularVelocity();
    }
    destroyBody();
}

bool Rigidbody2D::beforeStep() {
    // Most bodies of a battle coast untouched and far from the floor: nothing to do but go on moving (the
    // rest below would find the same). Nobody looking, one that will stay so for a while leaves the step.
    if (coasting_ && placementPending_ && bodyType == BodyType2D::Dynamic)
        if (auto* w = PhysicsWorld::current(); w && stillClear(*w, coast_.cx, coast_.cy)) {
            if (w->parkCoasters)
                if (const uint64_t n = coastForecast(*w, PhysicsWorld::kFixedStep); n >= 2) {
                    w->park(this, w->stepsDone() + n);
                    return false;
                }
            return true;
        }
    if (!body_) {
        ensureBody();
        if (!body_) return false;
    }
    // Game code moved the object (a tween, a teleport): the body follows. While the last step's placement
    // is still to be written, nobody has touched the object since.
    if (!placementPending_) {
        Vector3 p = transform().position();
        if (!(p == lastPosition_)) {
            if (coasting_) {
                coast_.cx = p.x / kU;
                coast_.cy = p.y / kU;
            } else {
                body_->SetTransform({p.x / kU, p.y / kU}, body_->GetAngle());
            }
            lastPosition_ = p;
            if (bodyType == BodyType2D::Static) PhysicsWorld::current()->staticsMoved();
        }
    }
    if (bodyType == BodyType2D::Static) return false;
    // Coasting, it falls by the component's own scale (given to its body when it goes back).
    if (!coasting_ && body_->GetGravityScale() != gravityScale_) body_->SetGravityScale(gravityScale_);
    const bool moving = awakeNow();
    if (touchesStaticOnly) fitShape(moving);
    if (moving && !coasting_ && canCoast()) startCoasting();
    return moving;
}

// The same every step of a body alone in the air, once the forces of its first step are spent.
struct Rigidbody2D::CoastStep {
    b2Vec2 dv;
    float linear, angular;
};

Rigidbody2D::CoastStep Rigidbody2D::coastStep(float h) const {
    const b2World& world = PhysicsWorld::current()->world2D();
    const float mass = coast_.mass, invMass = 1.0f / mass;
    return {h * invMass * (gravityScale_ * mass * world.GetGravity() + b2Vec2(force_.x, force_.y)),
            1.0f / (1.0f + h * coast_.linearDamping), 1.0f / (1.0f + h * coast_.angularDamping)};
}

namespace {
// One step of a body that touches nothing, as Box2D's island step makes it: the velocity from gravity and
// the step's forces, then damping, then the move, cut to the largest a step allows. No torque acts on it.
[[gnu::always_inline]] inline void coastOnce(b2Vec2& v, float& w, b2Vec2& c, float& a, b2Vec2 dv,
                                             float linear, float angular, float h) {
    v += dv;
    w += 0.0f;
    v *= linear;
    w *= angular;
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared)
        v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    c += h * v;
    a += h * w;
}

// At rest by Box2D's own measure (its sleep tolerances).
inline bool atRest(b2Vec2 v, float w) {
    return v.x * v.x + v.y * v.y < b2_linearSleepTolerance * b2_linearSleepTolerance &&
           std::abs(w) < b2_angularSleepTolerance;
}
} // namespace

[[gnu::always_inline]] inline void Rigidbody2D::coast(float h) {
    const CoastStep k = coastStep(h);
    b2Vec2 v(coast_.vx, coast_.vy), c(coast_.cx, coast_.cy);
    coastOnce(v, coast_.w, c, coast_.a, k.dv, k.linear, k.angular, h);
    coast_.cx = c.x;
    coast_.cy = c.y;
    coast_.vx = v.x;
    coast_.vy = v.y;
}

void Rigidbody2D::afterStep(float h, float timeToSleep) {
    if (!body_ || bodyType == BodyType2D::Static) return;
    if (coasting_) coast(h);
    force_ = {}; // the step used them, and Box2D let its own go
    // A body that slept through the step did not move; the step that put it to sleep still counts.
    if (!awakeNow()) {
        restTime_ = 0;
        if (!awakeAtLastPull_) return;
    } else if (bodyType == BodyType2D::Dynamic) {
        // At rest by Box2D's own measure (its sleep tolerances), only sooner.
        const b2Vec2 v = coasting_ ? b2Vec2(coast_.vx, coast_.vy) : body_->GetLinearVelocity();
        const float w = coasting_ ? coast_.w : body_->GetAngularVelocity();
        restTime_ = atRest(v, w) ? restTime_ + h : 0;
        if (restTime_ >= timeToSleep) {
            if (coasting_) stopCoasting();
            body_->SetAwake(false);
            restTime_ = 0;
        }
    }
    awakeAtLastPull_ = awakeNow();
    float x = 0, y = 0;
    position2D(x, y);
    placeObject(x * kU, y * kU);
}

bool Rigidbody2D::awakeNow() const {
    return coasting_ || (body_ && body_->IsAwake());
}

uint64_t Rigidbody2D::coastForecast(const PhysicsWorld& w, float h) const {
    constexpr uint64_t kMostSteps = 60;
    // A push of the coming step, damping, or a sleep rule of a single step: looked at step by step.
    if (force_.x != 0 || force_.y != 0 || coast_.linearDamping != 0 || !(w.timeToSleep > 1.5f * h)) return 0;
    const b2Vec2 g = gravityScale_ * w.world2D().GetGravity();
    // Gravity changes its speed by more than twice the rest tolerance each step, so it is never at rest
    // two steps running, and falls asleep on no step it owes.
    if (!(h * g.Length() > 2.02f * b2_linearSleepTolerance)) return 0;
    // After k steps it has gone at most k h |v| + h² |g| k (k + 1) / 2 along each axis (its speed grows by
    // h |g| a step at most; the largest move a step allows only holds it back), which must stay short
    // of its room, with a margin for the rounding of k steps.
    auto stepsWithin = [&](float offset, float v, float gAxis) -> float {
        const float room = clear_.room * 0.999f - offset - 1e-5f;
        if (room <= 0) return 0;
        const float a = 0.5f * h * h * std::abs(gAxis), b = h * std::abs(v) + a + 2e-6f;
        if (a == 0) return room / b;
        return (-b + std::sqrt(b * b + 4 * a * room)) / (2 * a);
    };
    const float kx = stepsWithin(std::abs(coast_.cx - clear_.x), coast_.vx, g.x);
    const float ky = stepsWithin(std::abs(coast_.cy - clear_.y), coast_.vy, g.y);
    const float k = std::min({kx, ky, float(kMostSteps)});
    // This step passed the look already; the next floor(k) are sure to.
    return k >= 1 ? static_cast<uint64_t>(k) + 1 : 0;
}

Rigidbody2D::~Rigidbody2D() {
    // A scene torn down frees its components without switching them off: a parked one leaves its
    // world's list (a world gone first has let go of it already).
    if (parked_) parkedIn_->forgetParked(this);
}

void Rigidbody2D::unpark() {
    PhysicsWorld* w = parkedIn_;
    w->forgetParked(this);
    // The steps owed, as afterStep takes them for a body that coasts on with its placement pending: the
    // move, and the count of steps at rest. A parked body has no force to come (a push makes it catch up
    // first), so every step adds the same. Should the count reach the time to sleep (the forecast rules
    // it out), afterStep takes that step and the rest.
    const float h = PhysicsWorld::kFixedStep, sleepAfter = w->timeToSleep;
    const CoastStep k = coastStep(h);
    const uint64_t done = w->stepsDone();
    uint64_t s = parkedFrom_;
    b2Vec2 v(coast_.vx, coast_.vy), c(coast_.cx, coast_.cy);
    float turn = coast_.w, a = coast_.a, rest = restTime_;
    for (; s < done; ++s) {
        b2Vec2 nv = v, nc = c;
        float nturn = turn, na = a;
        coastOnce(nv, nturn, nc, na, k.dv, k.linear, k.angular, h);
        const float nrest = atRest(nv, nturn) ? rest + h : 0;
        if (nrest >= sleepAfter) break;
        v = nv, c = nc, turn = nturn, a = na, rest = nrest;
    }
    coast_.vx = v.x;
    coast_.vy = v.y;
    coast_.cx = c.x;
    coast_.cy = c.y;
    coast_.w = turn;
    coast_.a = a;
    restTime_ = rest;
    awakeAtLastPull_ = true;
    pendingX_ = c.x * kU;
    pendingY_ = c.y * kU;
    for (; s < w->stepsDone(); ++s)
        afterStep(h, w->timeToSleep);
    w->relist(this);
}

void Rigidbody2D::position2D(float& x, float& y) const {
    if (coasting_) {
        x = coast_.cx;
        y = coast_.cy;
        return;
    }
    const b2Vec2 p = body_->GetPosition();
    x = p.x;
    y = p.y;
}

bool Rigidbody2D::canCoast() const {
    // Bare and awake, so touching nothing and paired with nothing; its centre is its origin (a bare body's
    // mass is set round its centre), so its place is its centre; and not turning, so its angle stays.
    auto* w = PhysicsWorld::current();
    return w && w->coastBareBodies && touchesStaticOnly && bodyType == BodyType2D::Dynamic && !fixture_ &&
           body_->IsAwake() && body_->GetContactList() == nullptr && body_->GetAngle() == 0 &&
           body_->GetAngularVelocity() == 0 && body_->GetLocalCenter() == b2Vec2_zero;
}

void Rigidbody2D::startCoasting() {
    const b2Vec2 c = body_->GetWorldCenter(), v = body_->GetLinearVelocity();
    coast_ = {c.x,
              c.y,
              v.x,
              v.y,
              body_->GetAngle(),
              body_->GetAngularVelocity(),
              body_->GetMass(),
              body_->GetLinearDamping(),
              body_->GetAngularDamping()};
    coasting_ = true;
    // Asleep, Box2D's step passes it by (it forgets its velocity and forces, kept above).
    body_->SetAwake(false);
}

void Rigidbody2D::stopCoasting() {
    coasting_ = false;
    if (body_->GetGravityScale() != gravityScale_) body_->SetGravityScale(gravityScale_);
    body_->SetTransform({coast_.cx, coast_.cy}, coast_.a);
    body_->SetAwake(true);
    body_->SetLinearVelocity({coast_.vx, coast_.vy});
    body_->SetAngularVelocity(coast_.w);
    if (force_.x != 0 || force_.y != 0) body_->ApplyForceToCenter({force_.x, force_.y}, true);
}
