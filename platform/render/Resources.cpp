#include "platform/render/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace {
// A plain stat: the scene asks for hundreds of pictures at start, and a path object per question was
// a noticeable part of building it.
bool isFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::unordered_map<std::string, std::shared_ptr<Sprite>>& spriteCache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}

// The plain files of each picture folder, listed once: the start asks for some 400 pictures in a handful
// of folders, and one listing per folder is far cheaper than a stat per picture.
std::unordered_map<std::string, std::unordered_set<std::string>>& listings() {
    static std::unordered_map<std::string, std::unordered_set<std::string>> l;
    return l;
}

const std::unordered_set<std::string>& listing(const std::string& dir) {
    auto& all = listings();
    if (auto it = all.find(dir); it != all.end()) return it->second;
    std::unordered_set<std::string> files;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_type == DT_REG) files.emplace(e->d_name); // links and the unknown are asked one by one
        ::closedir(d);
    }
    return all.emplace(dir, std::move(files)).first->second;
}

// A picture's file: found in its folder's listing, else asked for itself (a file written since the
// folder was listed, a link).
bool isPictureFile(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && listing(p.substr(0, slash)).count(p.substr(slash + 1))) return true;
    return isFile(p);
}
} // namespace

std::string Resources::textPath(const std::string& name) {
    for (const char* ext : {".txt", ".csv"}) {
        std::string p = Paths::join(Paths::join(Paths::assets(), "text"), name + ext);
        if (isFile(p)) return p;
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
    if (isFile(ogg)) return ogg;
    return Paths::join(Paths::assets(), name + ".wav");
}

bool Resources::hasSprite(const std::string& name) {
    return isPictureFile(spritePath(name));
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    auto& cache = spriteCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string p = spritePath(name);
    std::shared_ptr<Sprite> s;
    if (isPictureFile(p)) {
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
    listings().clear();
}
