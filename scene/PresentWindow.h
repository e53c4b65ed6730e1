#pragma once

class GameObject;
class GameManager;

// The window that greets a returning player with the diamonds earned while away: a count, and an OK
// that closes it (pressed by itself in auto mode, or through the escape or back key). Built hidden; the
// game state shows it.
class PresentWindow {
public:
    // Builds the window under the canvas and gives it to the game state (present_window,
    // present_num_text).
    static GameObject& build(GameObject& canvas, GameManager& gm);
};
