#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

class b2Body;
class b2Fixture;
class PhysicsWorld;

enum class BodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class Shape2D { Circle, Box };

// A 2D body on Box2D, made at its first physics step from the settings below. The Box2D body lives only
// while the component is enabled and simulated: a body taken out of the simulation costs the world nothing.
// A moving body places its object lazily: the position of a step is written into the object's placement
// when anyone reads or writes that placement (or one of its children's), not at every step, so a ball
// nobody looks at costs no walk over its transform.
class Rigidbody2D : public Component, private Transform::Writer {
public:
    ~Rigidbody2D() override;
    // Settings, read when the body is made and at each look at a moving one (a parked body sees a change
    // when it is next looked at: set them before it flies).
    BodyType2D bodyType = BodyType2D::Dynamic;
    Shape2D shape = Shape2D::Circle;
    Vector2 size{20, 20}; // scene units: box size, or circle diameter in x
    float mass = 1;
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s) {
        catchUp();
        gravityScale_ = s;
    }
    float bounciness = 0.3f;
    float friction = 0.4f;
    // The body keeps its angle: a ball that cannot roll slides to a stop under friction instead of
    // rolling on for ever (a circle on flat ground loses nothing to rolling).
    bool freezeRotation = false;
    // Bodies of one group never collide with each other (balls pass through balls).
    int16_t group = 0;
    // Touches static bodies only (the floor, the walls), never another moving body. Its shape is in Box2D's
    // broad phase only while the body is awake and close to a static body: in the air and asleep it is a
    // bare body that Box2D moves without looking for contacts, and no neighbour is paired with it only to
    // be filtered out. The shape is always there before it can touch, and only goes while it touches
    // nothing, so the body moves as with a lasting shape (two contacts that begin in one step may be
    // solved in the other order). A circle holds it only for the steps in which it touches.
    bool touchesStaticOnly = false;
    // Such a body without its shape, in the air, awake and not turning, is not stepped by Box2D: it
    // coasts, moved by this component with the very arithmetic of Box2D's step (gravity, the step's
    // forces, damping, the largest move a step allows), while its Box2D body sleeps. It goes back into
    // Box2D, as it would then be, the step it comes near a static body (or starts turning), so every
    // position and velocity is what Box2D alone gives, to the bit. A flying ball is an island of one
    // body that costs Box2D's solver more than all the rest of its flight.

    // Every way of asking the body or changing it makes up the steps it owes first, if it coasted out of
    // the step (parked): it is then as it would have been stepped each step.
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // In scene units. Force: applied over the next physics step. Impulse: a change of momentum at once.
    void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    bool simulated() const { return simulated_; }
    // Out of the simulation the Box2D body is removed (its velocity is kept for its return).
    void setSimulated(bool s);

    // Called by the world around each step. Before: the body follows an object moved by game code, and one
    // that touches static bodies only gets or loses its shape; returns whether the body is awake and
    // moves. After: a body at rest is put to sleep once it has rested timeToSleep, and the object
    // follows the body.
    bool beforeStep();
    void afterStep(float h, float timeToSleep);
    b2Body* body() const { return body_; }
    bool hasShape() const { return fixture_ != nullptr; }
    // Moving and not asleep, whether Box2D steps it or it coasts.
    bool awake() const {
        catchUp();
        return awakeNow();
    }
    bool coasting() const {
        catchUp();
        return coasting_;
    }
    // Off the step, coasting out of sight (see PhysicsWorld::parkCoasters).
    bool parked() const { return parked_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void catchUp() const {
        if (parked_) const_cast<Rigidbody2D*>(this)->unpark();
    }
    // Makes up the steps owed, as afterStep would have taken them, and goes back to the step.
    void unpark();
    // How many steps from this one a coasting body surely passes the quick look of beforeStep (clear of
    // every static body, falling too fast to come to rest); 0 or 1: not worth leaving the step.
    uint64_t coastForecast(const PhysicsWorld& w, float h) const;
    bool awakeNow() const;
    // The object is brought to where the body was left by the last step.
    void bringUpToDate() override;
    void placeObject(float x, float y);
    void releasePlacement();
    void ensureBody();
    void destroyBody();
    void listInWorld();
    void makeShape();
    void dropShape();
    void setMass();
    void fitShape(bool awake);
    bool nearStatic(float margin) const;
    // nearStatic(kShapeNear) for a body without its shape: a body that has not travelled as far as the
    // gap it last had to every static body is still clear of them all, without a look at each.
    bool nearStaticToGetShape();
    // The clearance last found still holds where the body stands (x, y: Box2D units).
    bool stillClear(const PhysicsWorld& w, float x, float y) const;
    bool touching() const;
    // Whether Box2D's coming step will find the body touching a static body (a contact of the pair with
    // points), worked out as Box2D will: known for a circle against polygons and circles.
    enum class Touch { No, Yes, Unknown };
    Touch touchesStaticNow() const;
    // Where the body's centre is (Box2D units), coasting or not.
    void position2D(float& x, float& y) const;
    bool canCoast() const;
    void startCoasting();
    // What a coasting step adds to the velocity, and what it scales the velocity and the turn by.
    struct CoastStep;
    CoastStep coastStep(float h) const;
    void coast(float h);
    // Back into Box2D's step, with the position, velocity and forces it coasted with.
    void stopCoasting();
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    bool simulated_ = true;
    bool listed_ = false; // in the world's list (enabled and simulated)
    Vector3 lastPosition_{};
    bool awakeAtLastPull_ = true;
    // The position (scene units) the object is still to be given; it is written when its placement is
    // asked for.
    bool placementPending_ = false;
    float pendingX_ = 0, pendingY_ = 0;
    float restTime_ = 0;
    // Where the body stood when it was last found clear of every static body, how far (Box2D units, in x
    // or y) it may go from there and still be clear, and the shape and static bodies that held then.
    struct Clearance {
        float x = 0, y = 0, room = -1;
        Vector2 size{};
        Shape2D shape = Shape2D::Circle;
        bool freezeRotation = false;
        uint64_t epoch = 0;
    } clear_;
    // A coasting body's state, Box2D units: centre, velocity, angle, angular velocity; and what it weighs
    // and how it is damped, which cannot change while it coasts (kept here, its Box2D body is not
    // touched at all while it coasts).
    bool coasting_ = false;
    struct Coast {
        float cx = 0, cy = 0, vx = 0, vy = 0, a = 0, w = 0;
        float mass = 1, linearDamping = 0, angularDamping = 0;
    } coast_;
    // The forces of the coming step, summed as Box2D sums them (it keeps none for a sleeping body).
    Vector2 force_{};
    // The velocity a body taken out of the simulation comes back with (Box2D units).
    Vector2 keptVelocity_{};
    float keptAngularVelocity_ = 0;
    float gravityScale_ = 1;
    // Its place in the world's order, and while parked: the first step it owes, the step it comes back
    // at, and its place in the world's list of parked bodies.
    uint64_t listing_ = 0;
    bool parked_ = false;
    PhysicsWorld* parkedIn_ = nullptr;
    uint64_t parkedFrom_ = 0, parkedDue_ = 0;
    size_t parkIndex_ = 0;
};
