#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"

// A headless 160 x 90 picture seen by a main camera at the origin showing 16 x 9 world units,
// so one world unit is 10 pixels and world (0, 0) is pixel (80, 45) from the bottom-left.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        window = engine::Window::Open({.width = 160, .height = 90, .headless = true});
        ASSERT_TRUE(window);
        engine::Screen::SetSize(160, 90);
        pipeline = std::make_unique<engine::RenderPipeline>(*window);
        engine::SceneObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = engine::Color::black();
    }
    void TearDown() override {
        for (auto* s : owned_) engine::Object::DestroyImmediate(s);
        owned_.clear();
        pipeline.reset();
        window.reset();
        engine::Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }

    // A texture of one colour, w x h pixels, as a sprite of `ppu` pixels per unit.
    engine::Sprite* SolidSprite(engine::Color32 color, int w = 10, int h = 10, float ppu = 10.0f,
                                engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* texture = new engine::Texture2D(w, h);
        texture->SetPixels(std::vector<engine::Color32>(static_cast<size_t>(w) * h, color));
        texture->Apply();
        owned_.push_back(texture);
        engine::Sprite* sprite =
            engine::Sprite::Create(texture, engine::Rect(0, 0, float(w), float(h)), pivot, ppu);
        owned_.push_back(sprite);
        return sprite;
    }

    engine::SpriteRenderer* MakeSprite(const std::string& name, engine::Sprite* sprite, engine::Vector3 at,
                                       engine::Transform* parent = nullptr) {
        engine::SceneObject* o = Make(name, parent);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        return r;
    }

    // Steps a frame, draws it and keeps the picture.
    void Frame() {
        Step();
        pipeline->Render();
        picture = window->ReadPixels();
    }

    // The pixel under a world point of the last picture.
    engine::Color32 At(float x, float y) const {
        return picture->GetPixel(static_cast<int>(80 + x * 10), static_cast<int>(45 + y * 10));
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderPipeline> pipeline;
    std::unique_ptr<engine::Texture2D> picture;
    engine::Camera* camera = nullptr;

private:
    std::vector<engine::Object*> owned_;
};
