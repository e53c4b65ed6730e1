/*
 * Simulates particles on the processor. Play() resets the clock, and Update() or Simulate() feeds
 * time to step(), which moves, removes, emits and recolours in that order. Stopping ends emission
 * only; playing_ stays true until the last particle is gone, when finish() carries out the stop
 * action. Play, Stop and Clear can pass the call on to systems on child objects.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include <algorithm>
#include <cmath>

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    // Keys must be in rising time order, as the first key at or past t picks the pair to blend.
    // Outside the keys the end colours hold. With keys at 0 and 1, t = 0.25 gives a quarter of the
    // way to the second.
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    return keys.back().color;
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Mathf::Lerp(keys[i - 1].value, keys[i].value, f);
        }
    return keys.back().value;
}

namespace {
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

void ParticleSystem::Awake() {
    Renderer::Awake();
    // Seeded here and not in Play(), so a replay carries on with the sequence instead of repeating
    // it.
    random_.reseed(randomSeed);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        particles_.clear();
        // Play() leaves a system that is already emitting alone, so this forces a restart from
        // time 0.
        playing_ = false;
        Play(false);
    }
}

void ParticleSystem::Play(bool withChildren) {
    // A system that was stopped but still has living particles restarts its clock and keeps them.
    if (!(playing_ && emitting_)) {
        playing_ = emitting_ = true;
        time_ = 0;
        emitCarry_ = 0;
        nextBurst_ = 0;
        loopsDone_ = 0;
        // step() walks the bursts forward with nextBurst_ and would miss an early one listed late.
        std::sort(bursts.begin(), bursts.end(),
                  [](const Burst& a, const Burst& b) { return a.time < b.time; });
    }
    if (withChildren)
        for (auto* ch : gameObject().children())
            ch->ForEachComponent<ParticleSystem>([&](ParticleSystem* ps) { ps->Play(true); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (auto* ch : gameObject().children())
            ch->ForEachComponent<ParticleSystem>([&](ParticleSystem* ps) { ps->Stop(true, clear); });
    // Comes last because finish() may disable or destroy the object. The playing_ test keeps the
    // stop action from running twice.
    if (playing_ && particles_.empty()) finish();
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (auto* ch : gameObject().children())
            ch->ForEachComponent<ParticleSystem>([&](ParticleSystem* ps) { ps->Clear(true); });
}

// Works while stopped too, but step() then does nothing, so the new particles stay still until
// Play().
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        emitOne();
}

// Cuts the time into steps of at most 1/60 s: 0.04 s becomes two full steps and one of about
// 0.0067. simulationSpeed is not applied here.
void ParticleSystem::Simulate(float seconds) {
    const float h = 1.0f / 60;
    while (seconds > 1e-6f) {
        float dt = std::min(h, seconds);
        step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    step(dt * simulationSpeed);
}

void ParticleSystem::emitOne() {
    // At the limit the particle is dropped, not postponed: step() still takes it off emitCarry_.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector3 dir{0, 1, 0};
    Vector3 pos{};
    switch (shape) {
    case ParticleShape::Point: {
        float a = random_.range(0.0f, 2 * kPi);
        dir = {std::cos(a), std::sin(a), 0};
        break;
    }
    case ParticleShape::Circle: {
        float a = random_.range(0.0f, 2 * kPi);
        // The square root spreads points evenly over the area: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the disc.
        float r = radius * std::sqrt(random_.range(0.0f, 1.0f));
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * r;
        break;
    }
    case ParticleShape::Cone: {
        float a = random_.range(-angle, angle) * kDeg2Rad;
        // Measured from +y, hence sine for x: 25 degrees gives about (0.42, 0.91).
        dir = {std::sin(a), std::cos(a), 0};
        pos = {random_.range(-radius, radius), 0, 0};
        break;
    }
    }
    // The order of these draws is part of what a seed produces; moving one changes every later
    // value.
    p.velocity = dir * random_.range(startSpeed.min, startSpeed.max);
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, random_.range(startLifetime.min, startLifetime.max));
    p.size = random_.range(startSize.min, startSize.max);
    p.rotation = random_.range(startRotation.min, startRotation.max);
    p.angularVelocity = random_.range(angularVelocity.min, angularVelocity.max);
    p.color = startColor;
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(pos);
        // Rotated only, so the object's scale changes where a world particle starts but not its
        // speed.
        p.velocity = transform().rotation() * p.velocity;
    } else {
        p.position = pos;
    }
    particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
    if (!playing_) return;
    time_ += dt;
    // Age and move the living ones first so the newborn start at age 0.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravityModifier * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Removing before emitting frees room under maxParticles for this step's newborn.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        float t = time_ - startDelay;
        if (t >= 0) {
            // Counts only the time after the delay: with a delay of 0.5, a step of 0.02 ending at
            // 0.51 emits for 0.01.
            float emittingTime = std::min(dt, t);
            emitCarry_ += rateOverTime * emittingTime;
            while (emitCarry_ >= 1) {
                emitOne();
                emitCarry_ -= 1;
            }
            float lt = t - static_cast<float>(loopsDone_) * duration;
            // One long step may cross several loop ends. With duration 1 and lt 2.5, all bursts
            // due within each of two loops fire, then those up to 0.5.
            while (true) {
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= lt + 1e-6f)
                    Emit(bursts[nextBurst_++].count);
                if (lt < duration - 1e-6f) break;
                if (!loop) {
                    emitting_ = false;
                    break;
                }
                ++loopsDone_;
                nextBurst_ = 0;
                lt -= duration;
                // Without a positive duration lt would never drop below it and the loop would not
                // end.
                if (duration <= 0) break;
            }
        }
    }
    for (auto& p : particles_) {
        // Worked out from the present startColor, so setColor() also tints particles already
        // alive.
        p.color = mul(startColor, colorOverLifetime.Evaluate(p.age / p.lifetime));
    }
    if (!emitting_ && particles_.empty()) finish();
}

void ParticleSystem::finish() {
    // Cleared before the action, which may switch off or destroy the object that owns this system.
    playing_ = false;
    switch (stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        gameObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        scene().Destroy(&gameObject());
        break;
    }
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    Bounds b{worldPosition(particles_[0]), {}};
    Vector3 s = transform().lossyScale();
    // Absolute values keep a mirrored object's half size positive; the larger axis covers both.
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    for (auto& p : particles_) {
        Vector3 w = worldPosition(p);
        float h = p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime) * scale * 0.5f;
        b.Encapsulate(w - Vector3{h, h, 0});
        b.Encapsulate(w + Vector3{h, h, 0});
    }
    return b;
}
