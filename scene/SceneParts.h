#pragma once
#include "scene/BattlePrefabs.h"
#include <memory>
#include <vector>

class Button;
class Camera;
class CameraShake;
class CharaController;
class Character_Sprites;
class EffectManager;
class GachaAnimManager;
class GachaManager;
class GameManager;
class GameObject;
class IconSprites;
class Image;
class Monster_Sprites;
class MonsterController;
class SaveManager;
class Scene;
class SpriteRenderer;
class Stage_Sprites;
class BattleGacha;
class AutoButton;
class Audio_Manager;
class CanvasGroup;
class StatusWindow;
class windowAnimation;
class TenseiButton;
class FairyManager;
class admob;
class HouseAdOverlay;
struct Sprite;

// What the scene's builders have made so far, for the builders after them to wire to. Filled in build
// order and used only while the scene is put together; the scene owns everything it points at.
struct SceneParts {
    Scene* scene = nullptr;
    Camera* cam = nullptr;
    CameraShake* shake = nullptr;

    Character_Sprites* charaSprites = nullptr;
    Monster_Sprites* monsterSprites = nullptr;
    Stage_Sprites* stageSprites = nullptr;
    IconSprites* icons = nullptr;

    GameObject* managerObj = nullptr;
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    GachaManager* gacha = nullptr;
    EffectManager* fx = nullptr;
    BattlePrefabs prefabs;

    GameObject* world = nullptr;
    SpriteRenderer* bg = nullptr;
    std::vector<std::shared_ptr<Sprite>> dotFrames; // the hero's (and the souls') standing frames
    GameObject* heroObj = nullptr;
    CharaController* hero = nullptr;
    GameObject* monObj = nullptr;
    MonsterController* monster = nullptr;

    GameObject* canvasObj = nullptr;
    BattleGacha* heroGacha = nullptr;
    BattleGacha* monsterGacha = nullptr;

    Image* panel = nullptr;
    GameObject* bannerArea = nullptr; // the strip kept for the banner, as high as it needs
    GameObject* menuBar = nullptr;    // the row of menu buttons above the banner's strip
    AutoButton* autoButton = nullptr;

    GameObject* tutorial = nullptr;
    GameObject* tensei = nullptr;
    Button* tenseiButton = nullptr;
    TenseiButton* tenseiAction = nullptr;
    TenseiButton* forcedTensei = nullptr;
    Button* forcedButton = nullptr;
    Button* forcedConfirm = nullptr;
    GameObject* shatter = nullptr; // the screen shatter's object
    GachaAnimManager* gachaShow = nullptr;

    // The menus: their windows stand in the pop-up layer above the battle, the menu bar last.
    GameObject* popup = nullptr;
    CanvasGroup* popupGroup = nullptr;
    GameObject* statusWindow = nullptr;
    windowAnimation* statusWindowAnim = nullptr;
    StatusWindow* status = nullptr;
    GameObject* soulListWindow = nullptr;
    windowAnimation* soulListWindowAnim = nullptr;
    GameObject* optionsWindow = nullptr;
    windowAnimation* optionsWindowAnim = nullptr;

    Audio_Manager* audio = nullptr;

    FairyManager* fairy = nullptr;
    admob* ads = nullptr;
    HouseAdOverlay* adOverlay = nullptr;
};
