#pragma once
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Image;
class SpriteRenderer;

// Which value of an object a curve drives. Positions, rotations (Euler degrees) and scales are local;
// on UI objects the position is the anchored position. Colour goes to the object's sprite renderer,
// image or text.
enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Active // the object is shown while the value is above 0.5
};

// A simple keyframe animation: number curves of one object or a child by path, sprite keys, and events
// that call a named function of the animator's binding at set moments.
class AnimationClip {
public:
    struct Key {
        float time;
        float value;
    };
    struct Curve {
        std::string path; // "" = the animator's own object; "a/b" = a descendant
        AnimProperty property;
        std::vector<Key> keys;
        bool stepped = false; // hold each key until the next instead of blending
    };
    struct SpriteKey {
        float time;
        std::shared_ptr<Sprite> sprite;
    };
    struct SpriteTrack {
        std::string path;
        std::vector<SpriteKey> keys;
    };
    struct Event {
        float time;
        std::string function;
    };

    // Where one player of the clip stood at its last sample: the key each track was at, and the picture
    // components of the player's own object, so the next frame starts its search there instead of at the
    // first key. Any cursor works with any clip: one made for another clip starts over.
    struct Cursor {
        const AnimationClip* clip = nullptr;
        std::vector<uint32_t> curveKeys, spriteKeys;
        uint64_t componentEpoch = 0; // the scene's, when the components below were looked up
        const GameObject* root = nullptr;
        SpriteRenderer* rootRenderer = nullptr;
        Image* rootImage = nullptr;
    };

    explicit AnimationClip(std::string name = "", bool loop = false) : name(std::move(name)), loop(loop) {}

    std::string name;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<SpriteTrack> sprites;
    std::vector<Event> events; // kept in time order
    // The tracks and events are changed through the calls below (they keep the keys sorted).

    AnimationClip& addCurve(std::string path, AnimProperty p, std::vector<Key> keys, bool stepped = false);
    AnimationClip& addSprites(std::string path, std::vector<SpriteKey> keys);
    AnimationClip& addEvent(float time, std::string function);
    // The last key's time (0 for a clip without keys).
    float length() const;
    // Whether sampling or playing the clip can call game code: it has events, or switches objects on
    // and off.
    bool runsGameCode() const;

    // Puts every animated value of `root`'s tree at time t (seconds, already wrapped for loops).
    void sample(GameObject& root, float t) const;
    // The same, starting each track's search where `cursor` left it (the result is the same).
    void sample(GameObject& root, float t, Cursor& cursor) const;
    static float evaluate(const std::vector<Key>& keys, float t, bool stepped);
    // The same, for a caller that keeps `cursor` between calls (any value is a valid start).
    static float evaluate(const std::vector<Key>& keys, float t, bool stepped, uint32_t& cursor);

private:
    float computeLength() const;
    void sampleFrom(GameObject& root, float t, Cursor& cursor) const;
    // length() and runsGameCode(), kept until a track or an event is added.
    mutable float length_ = 0;
    mutable bool runsGameCode_ = false;
    mutable bool lengthKnown_ = false;
};
