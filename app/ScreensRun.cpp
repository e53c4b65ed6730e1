// The screens as pictures: the real game on SDL's offscreen video driver (no display needed), on each of
// the six screen shapes, saved as PNGs of the battle and of each window open, plus one contact sheet.
#include "app/AppOptions.h"
#include "battle/CharaController.h"
#include "gacha/GachaManager.h"
#include "game/GameManager.h"
#include "platform/backend/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/loop/Engine.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Button.h"
#include "scene/GameScene.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct Shape {
    const char* name;
    int width, height;
};
// 9:16, 9:18, 9:19, 9:21, 10:16 and 3:4.
const Shape kShapes[] = {{"9x16", 1080, 1920}, {"9x18", 1080, 2160},  {"9x19", 1080, 2280},
                         {"9x21", 1080, 2520}, {"10x16", 1200, 1920}, {"3x4", 1440, 1920}};
const char* const kScreens[] = {"battle", "status", "souls", "options"};

void runFor(Engine& engine, double seconds) {
    const double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() + 1e-9 < end)
        engine.step();
}

bool capture(Engine& engine, const std::string& path) {
    ScreenCapture::CaptureScreenshot(path); // lands at the end of the next frame
    engine.step();
    if (!std::filesystem::exists(path)) {
        Log::error("screens: could not write " + path);
        return false;
    }
    Log::info("screens: " + path);
    return true;
}

void press(Scene& scene, const char* name) {
    GameObject* o = scene.Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (b)
        b->Press();
    else
        Log::error(std::string("screens: no button ") + name);
}

// A few lives behind the player, so the soul list has rows and the limit breaks can be bought.
void giveAHistory() {
    GameManager& gm = *GameManager::Instance();
    auto* gacha = gm.GetComponent<GachaManager>();
    for (int i = 0; i < 12; ++i) {
        if (gacha) gacha->OnCharaGacha();
        gm.tensei();
    }
    if (GameObject* tutorial = gm.player_controller->tutorial_window.get()) tutorial->SetActive(false);
    gm.diamond_num = 35;
    gm.rewriteDiamondText();
    gm.is_game_wait = false;
}

// One shape: returns false when a picture could not be made.
bool shoot(const AppOptions& o, const Shape& shape, const std::filesystem::path& out) {
    SdlBackend::Options bo;
    bo.width = shape.width;
    bo.height = shape.height;
    bo.hidden = true;
    bo.software = true;
    auto owned = std::make_unique<SdlBackend>(bo);
    if (!owned->ok()) {
        Log::error(std::string("screens: no offscreen window: ") + SDL_GetError());
        return false;
    }
    Engine engine(std::move(owned));
    GameSceneConfig config;
    config.master = o.master;
    config.debug = o.debug;
    config.timeUrl = std::string(); // no network: nothing is paid for time away
    GameScene::build(engine.scene(), config);
    if (!GameScene::startupError().empty()) return false;
    runFor(engine, 0.5);
    giveAHistory();
    runFor(engine, 3);
    bool ok = capture(engine, (out / (std::string(shape.name) + "_battle.png")).string());
    const char* tabs[] = {"StatusTab", "SoulTab", "OptionTab"};
    for (int i = 0; i < 3; ++i) {
        press(engine.scene(), tabs[i]);
        runFor(engine, 1.2);
        ok = capture(engine, (out / (std::string(shape.name) + "_" + kScreens[i + 1] + ".png")).string()) &&
             ok;
    }
    return ok;
}

// Every picture on one sheet: a column a shape, a row a screen, each scaled to the same height.
bool contactSheet(const std::filesystem::path& out) {
    constexpr int kThumbHeight = 640, kGap = 16;
    std::vector<int> widths;
    int sheetW = kGap;
    for (const Shape& s : kShapes) {
        widths.push_back(kThumbHeight * s.width / s.height);
        sheetW += widths.back() + kGap;
    }
    const int rows = static_cast<int>(std::size(kScreens));
    const int sheetH = kGap + rows * (kThumbHeight + kGap);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 48, 255));
    bool ok = true;
    int x = kGap;
    for (size_t c = 0; c < std::size(kShapes); ++c) {
        for (int r = 0; r < rows; ++r) {
            const auto file = out / (std::string(kShapes[c].name) + "_" + kScreens[r] + ".png");
            SDL_Surface* pic = IMG_Load(file.string().c_str());
            if (!pic) {
                ok = false;
                continue;
            }
            SDL_Rect dst{x, kGap + r * (kThumbHeight + kGap), widths[c], kThumbHeight};
            SDL_BlitScaled(pic, nullptr, sheet, &dst);
            SDL_FreeSurface(pic);
        }
        x += widths[c] + kGap;
    }
    const auto path = (out / "contact_sheet.png").string();
    ok = IMG_SavePNG(sheet, path.c_str()) == 0 && ok;
    SDL_FreeSurface(sheet);
    if (ok) Log::info("screens: " + path);
    return ok;
}
} // namespace

int runScreens(const AppOptions& o) {
    // No display needed: the offscreen driver draws into memory, and no sound is played.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path out = std::filesystem::absolute(*o.screensDir);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "orvane: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orvane: no offscreen video: %s\n", SDL_GetError());
        return 2;
    }
    // Each shape starts a new game in a data folder of its own, so no run of the player's is touched.
    const std::string dataRoot = Paths::data();
    bool ok = true;
    for (const Shape& s : kShapes) {
        const auto data = std::filesystem::temp_directory_path() /
                          ("orvane-screens-" + std::to_string(::getpid()) + "-" + s.name);
        std::filesystem::remove_all(data, ec);
        std::filesystem::create_directories(data, ec);
        Paths::setData(data.string());
        Random::InitState(o.seed ? o.seed : 1);
        ok = shoot(o, s, out) && ok;
        std::filesystem::remove_all(data, ec);
    }
    Paths::setData(dataRoot);
    ok = contactSheet(out) && ok;
    SDL_Quit();
    std::printf("%s: %zu pictures and contact_sheet.png in %s\n", ok ? "done" : "FAILED",
                std::size(kShapes) * std::size(kScreens), out.string().c_str());
    return ok ? 0 : 1;
}
