#pragma once
#include "platform/core/Component.h"

enum class ForceMode { Force, Impulse, VelocityChange };

// A simple 3D body: linear and angular velocity, optional gravity, no collisions.
class Rigidbody : public Component {
public:
    float mass = 1;
    bool useGravity = false;
    bool isKinematic = false;
    float drag = 0;
    Vector3 velocity{};
    Vector3 angularVelocity{}; // radians per second around each axis

    void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
    void integrate(float h, Vector3 gravity);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 force_{};
    Vector3 torque_{};
};
