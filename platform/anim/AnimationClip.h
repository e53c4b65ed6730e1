#pragma once
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include <memory>
#include <string>
#include <vector>

class GameObject;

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

    explicit AnimationClip(std::string name = "", bool loop = false) : name(std::move(name)), loop(loop) {}

    std::string name;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<SpriteTrack> sprites;
    std::vector<Event> events; // kept in time order

    AnimationClip& addCurve(std::string path, AnimProperty p, std::vector<Key> keys, bool stepped = false);
    AnimationClip& addSprites(std::string path, std::vector<SpriteKey> keys);
    AnimationClip& addEvent(float time, std::string function);
    // The last key's time (0 for a clip without keys).
    float length() const;

    // Puts every animated value of `root`'s tree at time t (seconds, already wrapped for loops).
    void sample(GameObject& root, float t) const;
    static float evaluate(const std::vector<Key>& keys, float t, bool stepped);
};
