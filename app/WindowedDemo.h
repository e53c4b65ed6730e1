#pragma once

class Scene;

// Something to look at and press while the game scene has no camera or canvas of its own: the stage
// background, a few monsters, a sparkle, a title and a button. The smoke test clicks its button.
class WindowedDemo {
public:
    static void build(Scene& scene);
    // Whether the scene has anything to show (a camera or a canvas).
    static bool sceneShowsSomething(Scene& scene);
};
