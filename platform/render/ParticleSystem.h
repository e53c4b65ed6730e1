#pragma once
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include <memory>
#include <vector>

// A value drawn between two bounds for each new particle (both ends included).
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Colour over a particle's life: keys at fractions 0..1 of its life, linearly blended.
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys; // empty: white
    Color Evaluate(float t) const;
    static Gradient fade(Color from, Color to) { return Gradient{{{0, from}, {1, to}}}; }
};

// A number over a particle's life (size multiplier): keys at fractions 0..1, linearly blended.
struct Curve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys; // empty: 1
    float Evaluate(float t) const;
    static Curve line(float from, float to) { return Curve{{{0, from}, {1, to}}}; }
};

enum class ParticleShape { Point, Circle, Cone };
enum class ParticleSpace { Local, World };
// What the system does with its object once it has stopped and its last particle is gone.
enum class ParticleStopAction { None, Disable, Destroy };

// Emits and moves small quads (the material's texture or the sprite, tinted). Its own seeded random
// source keeps effects from taking draws out of the game's sequence.
class ParticleSystem : public Renderer {
public:
    struct Burst {
        float time;
        int count;
    };
    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float rotation = 0;        // degrees
        float angularVelocity = 0; // degrees per second
        float size = 1;
        Color color;
        float lifetime = 1;
        float age = 0;
    };

    // main
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true; // also on each activation, so pooled effects replay
    float startDelay = 0;
    MinMax startLifetime{1};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    MinMax angularVelocity{0};
    Color startColor = Color::white();
    float gravityModifier = 0; // world units per second squared, downwards
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;
    // emission
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // shape
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0;
    float angle = 25; // cone half angle, degrees; the cone points along +y
    // over lifetime
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;
    // look: the sprite if set, else the material's main texture, else a plain square
    std::shared_ptr<Sprite> sprite;
    uint64_t randomSeed = 1;

    void Play(bool withChildren = true);
    // Stops emitting; with clear also removes the particles alive now.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Advances the simulation by `seconds` (tests, prewarm).
    void Simulate(float seconds);

    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's world position (follows the object in local space).
    Vector3 worldPosition(const Particle& p) const;

    Color color() const { return startColor; }
    void setColor(Color c) { startColor = c; }

    Bounds bounds() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void step(float dt);
    void emitOne();
    void finish();
    std::vector<Particle> particles_;
    SeededRandom random_{1};
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;      // since play, delay included
    float emitCarry_ = 0; // fractional particles owed
    size_t nextBurst_ = 0;
    int loopsDone_ = 0;
};
