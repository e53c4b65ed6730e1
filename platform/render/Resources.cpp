#include "platform/render/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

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

// The plain files of one picture folder: the names in one text, found through a table of their offsets
// (open addressing, at most half full), so a listing of hundreds of files costs a few allocations.
class FolderListing {
public:
    void add(std::string_view file) {
        starts_.push_back(static_cast<uint32_t>(names_.size()));
        names_.append(file);
        names_.push_back('\0');
    }
    void index() {
        size_t size = 16;
        while (size < starts_.size() * 2)
            size *= 2;
        slots_.assign(size, 0);
        for (size_t i = 0; i < starts_.size(); ++i) {
            size_t at = hash(name(i)) & (size - 1);
            while (slots_[at] != 0)
                at = (at + 1) & (size - 1);
            slots_[at] = static_cast<uint32_t>(i + 1);
        }
    }
    bool contains(std::string_view file) const {
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash(file) & mask; slots_[at] != 0; at = (at + 1) & mask)
            if (name(slots_[at] - 1) == file) return true;
        return false;
    }

private:
    static uint64_t hash(std::string_view s) {
        uint64_t h = 1469598103934665603u; // FNV-1a
        for (char c : s)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return h;
    }
    std::string_view name(size_t i) const {
        const size_t end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : names_.size() - 1;
        return std::string_view(names_).substr(starts_[i], end - starts_[i]);
    }
    std::string names_; // each name ends with a zero byte
    std::vector<uint32_t> starts_;
    std::vector<uint32_t> slots_; // file number + 1; zero is an empty slot
};

// Each picture folder listed once: the start asks for some 400 pictures in a handful of folders, and one
// listing per folder is far cheaper than a stat per picture.
// Looked up by the folder part of a path as it stands, without making a string of it each time.
struct FolderHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Listings = std::unordered_map<std::string, FolderListing, FolderHash, std::equal_to<>>;

Listings& listings() {
    static Listings l;
    return l;
}

const FolderListing& listing(std::string_view dir) {
    auto& all = listings();
    if (auto it = all.find(dir); it != all.end()) return it->second;
    std::string key(dir);
    FolderListing files;
    if (DIR* d = ::opendir(key.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_type == DT_REG) files.add(e->d_name); // links and the unknown are asked one by one
        ::closedir(d);
    }
    files.index();
    return all.emplace(std::move(key), std::move(files)).first->second;
}

// A file found in its folder's listing, else asked for itself (a file written since the folder was
// listed, a link).
bool isListedFile(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    const std::string_view path(p);
    if (slash != std::string::npos && listing(path.substr(0, slash)).contains(path.substr(slash + 1)))
        return true;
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
    // The folder's part is joined once per assets folder: the start asks for hundreds of paths.
    static std::string assets, sprites;
    if (assets != Paths::assets()) {
        assets = Paths::assets();
        sprites = Paths::join(assets, "sprites");
    }
    if (!name.empty() && name.front() == '/') return name + ".png"; // a full path stands alone
    std::string p;
    p.reserve(sprites.size() + name.size() + 5);
    p += sprites;
    if (p.back() != '/') p += '/';
    p += name;
    p += ".png";
    return p;
}

std::string Resources::soundPath(const std::string& name) {
    // Music comes as Ogg Vorbis (streamed); effects, and hand-made tracks, as WAV.
    std::string ogg = Paths::join(Paths::assets(), name + ".ogg");
    if (isListedFile(ogg)) return ogg;
    return Paths::join(Paths::assets(), name + ".wav");
}

bool Resources::fileExists(const std::string& path) {
    return isListedFile(path);
}

bool Resources::hasSprite(const std::string& name) {
    return isListedFile(spritePath(name));
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    auto& cache = spriteCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string p = spritePath(name);
    std::shared_ptr<Sprite> s;
    if (isListedFile(p)) {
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
