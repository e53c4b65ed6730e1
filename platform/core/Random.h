#pragma once
#include <cstdint>
#include <deque>
#include <memory>

// Where random numbers come from. The whole game draws through Random, so one seed replays a run.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t nextU32() = 0;
    // A float in [min, max], both ends included.
    virtual float range(float min, float max);
    // An integer in [min, max), the upper end excluded; min when the range is empty.
    virtual int range(int min, int max);
};

// PCG32: small, fast and the same on every platform.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32() override;

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// For tests: queued values are returned exactly by the next draws of their kind; when a queue is empty
// the draws fall back to a seeded source.
class ScriptedRandom : public SeededRandom {
public:
    explicit ScriptedRandom(uint64_t seed = 1) : SeededRandom(seed) {}
    void pushFloat(float v) { floats_.push_back(v); }
    void pushInt(int v) { ints_.push_back(v); }
    size_t pendingFloats() const { return floats_.size(); }
    size_t pendingInts() const { return ints_.size(); }
    float range(float min, float max) override;
    int range(int min, int max) override;

private:
    std::deque<float> floats_;
    std::deque<int> ints_;
};

// The game's one random source.
class Random {
public:
    static float Range(float min, float max) { return source().range(min, max); }
    static int Range(int min, int max) { return source().range(min, max); }
    static float value() { return source().range(0.0f, 1.0f); }
    static RandomSource& source();
    static void InitState(uint64_t seed);
    // Replaces the source (a scripted one in tests); returns the previous one.
    static std::unique_ptr<RandomSource> setSource(std::unique_ptr<RandomSource> s);
};
