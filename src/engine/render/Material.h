#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/base/Color.h"
#include "engine/base/Vector4.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Handle.h"

namespace engine {

// How a renderer draws, as named parameters for the passes and effects that read them
// ("_Color", "_OutlineColor", "_TimeX", "_MainTex", ...). The shader name picks the blend:
// one containing "Additive" adds, "Multiply" multiplies, anything else blends by alpha. "_Color"
// tints what is drawn. Loaded from JSON ({"$type": "Material", "shader": ..., "floats": {...},
// "colors": {"_Color": [r, g, b, a]}, "vectors": {...}}) or made in memory (then it owns itself:
// Destroy it when done). A parameter never set reads as 0, black, zero or none, as it is asked.
class Material : public DataAsset {
public:
    Material() = default;
    // A copy of another material's shader and parameters (the caller owns it).
    static Material* Instantiate(const Material& source);
    // A material of the default sprite shader.
    static Material* Create(std::string shader = "Sprites/Default");

    std::string shader = "Sprites/Default";

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value) { vectors_[std::string(name)] = value; }
    Texture2D* GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, Texture2D* value) { textures_[std::string(name)] = value; }

    // Where the main texture ("_MainTex") starts along a textured line, in repeats of it: the
    // x and y of "_MainTex_Offset".
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset) {
        SetVector("_MainTex_Offset", Vector4(offset.x, offset.y, 0, 0));
    }

    // "_Color", white when not set.
    Color color() const;
    void SetColor(const Color& value) { SetColor("_Color", value); }
    BlendMode blend() const;

private:
    GRAVIK_REFLECT_FRIEND;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Handle<Texture2D>, std::less<>> textures_;
};

}  // namespace engine
