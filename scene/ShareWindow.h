#pragma once

class GameObject;

// The sheet a share opens: the picture just taken, the text put on the clipboard, and the buttons to copy
// it again, open the folder the copies are kept in, and close. Built hidden; a share shows it.
class ShareWindow {
public:
    static GameObject& build(GameObject& canvas);
};
