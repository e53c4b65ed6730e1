/*
 * Moves 3D bodies that the current PhysicsWorld lists while they are enabled. Pushes in Force mode
 * add up until the next integrate() spends them; the other modes change the velocity at once.
 */
#include "platform/physics/Rigidbody.h"
#include "platform/physics/PhysicsWorld.h"

void Rigidbody::OnEnable() {
    if (auto* w = PhysicsWorld::current()) w->add(this);
}

void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::current()) w->remove(this);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    // A mass of zero or less counts as 1, so the division below holds.
    float m = mass > 0 ? mass : 1;
    switch (mode) {
    case ForceMode::Force:
        force_ += f;
        break;
    case ForceMode::Impulse:
        velocity += f / m;
        break;
    case ForceMode::VelocityChange:
        velocity += f;
        break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    float m = mass > 0 ? mass : 1;
    switch (mode) {
    case ForceMode::Force:
        torque_ += t;
        break;
    case ForceMode::Impulse:
        angularVelocity += t / m;
        break;
    case ForceMode::VelocityChange:
        angularVelocity += t;
        break;
    }
}

void Rigidbody::integrate(float h, Vector3 gravity) {
    if (isKinematic) return;
    float m = mass > 0 ? mass : 1;
    velocity += force_ * (h / m);
    if (useGravity) velocity += gravity * h;
    angularVelocity += torque_ * (h / m);
    force_ = torque_ = {};
    // Dividing keeps the factor between 0 and 1 whatever the step: drag 2 over h 0.5 halves the
    // velocity, and no drag can reverse it.
    if (drag > 0) velocity *= 1.0f / (1.0f + drag * h);
    transform().setPosition(transform().position() + velocity * h);
    float angle = angularVelocity.magnitude() * h;
    if (angle > 0) {
        Quaternion dq = Quaternion::AngleAxis(angle * kRad2Deg, angularVelocity);
        transform().setRotation(dq * transform().rotation());
    }
}
