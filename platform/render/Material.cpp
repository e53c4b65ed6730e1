/*
 * Keeps material values in small vectors of entries keyed by integer id and found by linear
 * search. Names become ids through one table that all materials share, so a caller can look a name
 * up once and use the number from then on. A setter changes the entry with its id or appends a new
 * one; a getter falls back to a default when there is none. Entries stay in the order they were
 * first set, and sameAs() depends on that order.
 */
#include "platform/render/Material.h"
#include <cstring>
#include <unordered_map>

// Ids count up from 1 in the order names are first asked for, so 0 is never handed out and an id
// holds only within one run. Names are never removed, which keeps size() + 1 unused.
int PropertyToID(std::string_view name) {
    static std::unordered_map<std::string, int> ids;
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return it->second;
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

int Material::mainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}

int Material::colorId() {
    static const int id = PropertyToID("_Color");
    return id;
}

// The pointer goes into textures_, so it holds only until the next append or Clear().
MaterialProperties::Tex* MaterialProperties::tex(int id) {
    for (auto& t : textures_)
        if (t.id == id) return &t;
    return nullptr;
}

const MaterialProperties::Tex* MaterialProperties::tex(int id) const {
    for (auto& t : textures_)
        if (t.id == id) return &t;
    return nullptr;
}

void MaterialProperties::SetTexture(int id, std::shared_ptr<Texture> t) {
    Tex* e = tex(id);
    if (!e) e = &textures_.emplace_back(Tex{id, nullptr});
    e->texture = std::move(t);
    // Set even for a null texture: HasTexture() then says true while GetTexture() gives null.
    e->hasTexture = true;
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(int id) const {
    const Tex* e = tex(id);
    return e ? e->texture : nullptr;
}

bool MaterialProperties::HasTexture(int id) const {
    const Tex* e = tex(id);
    return e && e->hasTexture;
}

void MaterialProperties::SetTextureOffset(int id, Vector2 v) {
    Tex* e = tex(id);
    // An offset may come before its texture. The new entry has hasTexture false, so HasTexture()
    // still says no.
    if (!e) e = &textures_.emplace_back(Tex{id, nullptr});
    e->offset = v;
}

Vector2 MaterialProperties::GetTextureOffset(int id) const {
    const Tex* e = tex(id);
    return e ? e->offset : Vector2{0, 0};
}

void MaterialProperties::SetTextureScale(int id, Vector2 v) {
    Tex* e = tex(id);
    if (!e) e = &textures_.emplace_back(Tex{id, nullptr});
    e->scale = v;
}

Vector2 MaterialProperties::GetTextureScale(int id) const {
    const Tex* e = tex(id);
    // The same default as a new entry's scale, so a missing entry and an untouched one read alike.
    return e ? e->scale : Vector2{1, 1};
}

void MaterialProperties::SetColor(int id, Color c) {
    for (auto& [k, v] : colors_)
        if (k == id) {
            v = c;
            return;
        }
    colors_.emplace_back(id, c);
}

Color MaterialProperties::GetColor(int id, Color fallback) const {
    for (auto& [k, v] : colors_)
        if (k == id) return v;
    return fallback;
}

bool MaterialProperties::HasColor(int id) const {
    for (auto& [k, v] : colors_)
        if (k == id) return true;
    return false;
}

void MaterialProperties::SetFloat(int id, float f) {
    for (auto& [k, v] : floats_)
        if (k == id) {
            v = f;
            return;
        }
    floats_.emplace_back(id, f);
}

float MaterialProperties::GetFloat(int id, float fallback) const {
    for (auto& [k, v] : floats_)
        if (k == id) return v;
    return fallback;
}

void MaterialProperties::Clear() {
    textures_.clear();
    colors_.clear();
    floats_.clear();
}

bool MaterialProperties::isEmpty() const {
    return textures_.empty() && colors_.empty() && floats_.empty();
}

namespace {
template <class T> bool sameBits(const T& a, const T& b) {
    // Compares bytes, not numbers: 0.0 and -0.0 differ, while a NaN equals an identical NaN.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T> bool samePointer(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Also asks for the same owner, since two shared pointers can hold one address yet keep
    // different objects alive.
    return a.get() == b.get() && !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

bool MaterialProperties::sameAs(const MaterialProperties& o) const {
    if (textures_.size() != o.textures_.size() || colors_.size() != o.colors_.size() ||
        floats_.size() != o.floats_.size())
        return false;
    // Compares place by place, so ids 1, 2 against 2, 1 count as different even with equal values.
    // The size check above keeps the index in range for both.
    for (size_t i = 0; i < textures_.size(); ++i) {
        const Tex &a = textures_[i], &b = o.textures_[i];
        if (a.id != b.id || a.hasTexture != b.hasTexture || !samePointer(a.texture, b.texture) ||
            !sameBits(a.offset, b.offset) || !sameBits(a.scale, b.scale))
            return false;
    }
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i].first != o.colors_[i].first || !sameBits(colors_[i].second, o.colors_[i].second))
            return false;
    for (size_t i = 0; i < floats_.size(); ++i)
        if (floats_[i].first != o.floats_[i].first || !sameBits(floats_[i].second, o.floats_[i].second))
            return false;
    return true;
}
