#include "platform/render/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& spriteCache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}
} // namespace

std::string Resources::textPath(const std::string& name) {
    for (const char* ext : {".txt", ".csv"}) {
        std::string p = Paths::join(Paths::join(Paths::assets(), "text"), name + ext);
        if (fs::exists(p)) return p;
    }
    return Paths::join(Paths::join(Paths::assets(), "text"), name + ".txt");
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::string p = textPath(name);
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::spritePath(const std::string& name) {
    return Paths::join(Paths::join(Paths::assets(), "sprites"), name + ".png");
}

std::string Resources::soundPath(const std::string& name) {
    // Music comes as Ogg Vorbis (streamed); effects, and hand-made tracks, as WAV.
    std::string ogg = Paths::join(Paths::assets(), name + ".ogg");
    std::error_code ec;
    if (fs::is_regular_file(ogg, ec)) return ogg;
    return Paths::join(Paths::assets(), name + ".wav");
}

bool Resources::hasSprite(const std::string& name) {
    return fs::exists(spritePath(name));
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    auto& cache = spriteCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string p = spritePath(name);
    std::shared_ptr<Sprite> s;
    if (fs::exists(p)) {
        s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = std::make_shared<Texture>(p);
    } else {
        Log::error("missing picture \"" + name + "\" (" + p + ")");
    }
    cache.emplace(name, s);
    return s;
}

void Resources::clearCache() {
    spriteCache().clear();
}
