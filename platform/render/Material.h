#pragma once
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Property ids: small integers for property names ("_MainTex", "_Color"), looked up once.
int PropertyToID(std::string_view name);

enum class BlendMode { Alpha, Additive };

// Named texture, colour and vector values of a material or of a per-renderer override block.
class MaterialProperties {
public:
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool HasTexture(int id) const;
    void SetColor(int id, Color c);
    Color GetColor(int id, Color fallback = Color::white()) const;
    bool HasColor(int id) const;
    // Texture offset and scale are stored per texture property.
    void SetTextureOffset(int id, Vector2 v);
    Vector2 GetTextureOffset(int id) const;
    void SetTextureScale(int id, Vector2 v);
    Vector2 GetTextureScale(int id) const;
    void SetFloat(int id, float v);
    float GetFloat(int id, float fallback = 0) const;
    void Clear();
    bool isEmpty() const;
    // Holds the very same values as `o`, bit for bit and the same texture objects: copying `o` over
    // this one would change nothing.
    bool sameAs(const MaterialProperties& o) const;

private:
    struct Tex {
        int id;
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0}, scale{1, 1};
        bool hasTexture = false;
    };
    Tex* tex(int id);
    const Tex* tex(int id) const;
    std::vector<Tex> textures_;
    std::vector<std::pair<int, Color>> colors_;
    std::vector<std::pair<int, float>> floats_;
};

// Per-renderer overrides that leave the shared material untouched.
class MaterialPropertyBlock : public MaterialProperties {};

// How a mesh or particle is painted: a main texture with offset and scale, a tint and a blend mode.
class Material : public MaterialProperties {
public:
    Material() = default;
    explicit Material(std::string name) : name(std::move(name)) {}

    std::string name;
    BlendMode blend = BlendMode::Alpha;

    static int mainTexId();
    static int colorId();

    std::shared_ptr<Texture> mainTexture() const { return GetTexture(mainTexId()); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture(mainTexId(), std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(mainTexId()); }
    void setMainTextureOffset(Vector2 v) { SetTextureOffset(mainTexId(), v); }
    Vector2 mainTextureScale() const { return GetTextureScale(mainTexId()); }
    void setMainTextureScale(Vector2 v) { SetTextureScale(mainTexId(), v); }
    Color color() const { return GetColor(colorId()); }
    void setColor(Color c) { SetColor(colorId(), c); }

    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        MaterialProperties::SetTexture(PropertyToID(name), std::move(t));
    }
    void SetTextureOffset(std::string_view name, Vector2 v) {
        MaterialProperties::SetTextureOffset(PropertyToID(name), v);
    }
    void SetTextureScale(std::string_view name, Vector2 v) {
        MaterialProperties::SetTextureScale(PropertyToID(name), v);
    }
    Vector2 GetTextureOffset(std::string_view name) const {
        return MaterialProperties::GetTextureOffset(PropertyToID(name));
    }
    Vector2 GetTextureScale(std::string_view name) const {
        return MaterialProperties::GetTextureScale(PropertyToID(name));
    }
    using MaterialProperties::GetTextureOffset;
    using MaterialProperties::GetTextureScale;
    using MaterialProperties::SetTexture;
    using MaterialProperties::SetTextureOffset;
    using MaterialProperties::SetTextureScale;

    // A copy with the same values (a renderer's own instance).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
};
