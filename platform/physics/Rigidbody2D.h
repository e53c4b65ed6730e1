#pragma once
#include "platform/core/Component.h"

class b2Body;

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class Shape2D { Circle, Box };

// A 2D body on Box2D, made at its first physics step from the settings below.
class Rigidbody2D : public Component {
public:
    BodyType2D bodyType = BodyType2D::Dynamic;
    Shape2D shape = Shape2D::Circle;
    Vector2 size{20, 20}; // scene units: box size, or circle diameter in x
    float mass = 1;
    float gravityScale = 1;
    float bounciness = 0.3f;
    float friction = 0.4f;
    // The body keeps its angle: a ball that cannot roll slides to a stop under friction instead of
    // rolling on for ever (a circle on flat ground loses nothing to rolling).
    bool freezeRotation = false;
    // Bodies of one group never collide with each other (balls pass through balls).
    int16_t group = 0;

    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // In scene units. Force: applied over the next physics step. Impulse: a change of momentum at once.
    void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    bool simulated() const { return simulated_; }
    void setSimulated(bool s);

    // Called by the world.
    void pushTransform();
    void pullTransform();
    // Counts the time the body has been at rest and puts it to sleep once that reaches timeToSleep.
    void settle(float h, float timeToSleep);
    b2Body* body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ensureBody();
    void destroyBody();
    b2Body* body_ = nullptr;
    bool simulated_ = true;
    Vector2 pendingForce_{};
    Vector3 lastPosition_{};
    bool awakeAtLastPull_ = true;
    float restTime_ = 0;
};
