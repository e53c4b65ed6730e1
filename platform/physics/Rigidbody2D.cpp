#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/PhysicsWorld.h"
#include <box2d/box2d.h>
#include <cmath>

namespace {
constexpr float kU = PhysicsWorld::kUnitsPerMeter;
}

void Rigidbody2D::OnEnable() {
    if (auto* w = PhysicsWorld::current()) w->add(this);
}

// The body is made on first use, so the shape and settings written right after AddComponent count.
void Rigidbody2D::ensureBody() {
    auto* w = PhysicsWorld::current();
    if (!w || body_ || !isActiveAndEnabled()) return;
    b2BodyDef def;
    def.type = bodyType == BodyType2D::Dynamic     ? b2_dynamicBody
               : bodyType == BodyType2D::Kinematic ? b2_kinematicBody
                                                   : b2_staticBody;
    Vector3 p = transform().position();
    def.position.Set(p.x / kU, p.y / kU);
    def.gravityScale = gravityScale;
    def.fixedRotation = freezeRotation;
    def.enabled = simulated_;
    body_ = w->world2D().CreateBody(&def);
    b2FixtureDef fd;
    b2CircleShape circle;
    b2PolygonShape box;
    if (shape == Shape2D::Circle) {
        circle.m_radius = size.x / 2 / kU;
        fd.shape = &circle;
    } else {
        box.SetAsBox(size.x / 2 / kU, size.y / 2 / kU);
        fd.shape = &box;
    }
    float sx = size.x / kU, sy = size.y / kU;
    float area = shape == Shape2D::Circle ? kPi * sx * sx / 4 : sx * sy;
    fd.density = area > 0 ? mass / area : 1;
    fd.restitution = bounciness;
    fd.friction = friction;
    fd.filter.groupIndex = static_cast<int16>(-group);
    body_->CreateFixture(&fd);
    lastPosition_ = p;
    awakeAtLastPull_ = true;
}

void Rigidbody2D::destroyBody() {
    auto* w = PhysicsWorld::current();
    if (w) w->remove(this);
    if (body_ && w) w->world2D().DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::OnDisable() {
    destroyBody();
}
void Rigidbody2D::OnDestroy() {
    destroyBody();
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x * kU, v.y * kU};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    ensureBody();
    if (body_) body_->SetLinearVelocity({v.x / kU, v.y / kU});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : 0;
}

void Rigidbody2D::setAngularVelocity(float d) {
    ensureBody();
    if (body_) body_->SetAngularVelocity(d * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    ensureBody();
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({f.x / kU, f.y / kU}, true);
    else
        body_->ApplyForceToCenter({f.x / kU, f.y / kU}, true);
}

void Rigidbody2D::setSimulated(bool s) {
    const bool back = s && !simulated_;
    simulated_ = s;
    if (!body_) return;
    body_->SetEnabled(s);
    if (back) pushTransform();
}

void Rigidbody2D::pushTransform() {
    ensureBody();
    // A body out of the simulation is not looked at; it takes the object's place when it comes back.
    if (!body_ || !simulated_) return;
    Vector3 p = transform().position();
    // Game code moved the object (a tween, a teleport): the body follows.
    if (!(p == lastPosition_)) {
        body_->SetTransform({p.x / kU, p.y / kU}, body_->GetAngle());
        lastPosition_ = p;
    }
    if (body_->GetGravityScale() != gravityScale) body_->SetGravityScale(gravityScale);
}

void Rigidbody2D::pullTransform() {
    if (!body_ || !simulated_ || bodyType == BodyType2D::Static) return;
    // A body that slept through the step did not move; the step that put it to sleep still counts.
    const bool awake = body_->IsAwake();
    if (!awake && !awakeAtLastPull_) return;
    awakeAtLastPull_ = awake;
    b2Vec2 bp = body_->GetPosition();
    lastPosition_ = transform().setPositionXY(bp.x * kU, bp.y * kU);
}

void Rigidbody2D::settle(float h, float timeToSleep) {
    if (!body_ || !simulated_ || bodyType != BodyType2D::Dynamic || !body_->IsAwake()) {
        restTime_ = 0;
        return;
    }
    // At rest by Box2D's own measure (its sleep tolerances), only sooner.
    const b2Vec2 v = body_->GetLinearVelocity();
    const bool still = v.x * v.x + v.y * v.y < b2_linearSleepTolerance * b2_linearSleepTolerance &&
                       std::abs(body_->GetAngularVelocity()) < b2_angularSleepTolerance;
    restTime_ = still ? restTime_ + h : 0;
    if (restTime_ >= timeToSleep) {
        body_->SetAwake(false);
        restTime_ = 0;
    }
}
