/*
 * Gives UI tests a small screen without a visible window, a canvas to build on, and helpers to
 * place rectangles, make plain sprites and read back rendered pixels. SetUp builds window,
 * pipeline and canvas in that order, and TearDown releases them in reverse. Input tests go through
 * `events`; picture tests call Frame and then At.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

// A headless 320 x 180 screen with one screen-space canvas at scale 1, so canvas units are
// pixels from the bottom-left.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        window = engine::Window::Open({.width = 320, .height = 180, .headless = true});
        // A failed assertion leaves SetUp at once, so the pipeline below never dereferences a null
        // window. TearDown still runs and copes with the members that stayed null.
        ASSERT_TRUE(window);
        engine::Screen::SetSize(320, 180);
        pipeline = std::make_unique<engine::RenderPipeline>(*window);
        pipeline->background = engine::Color::black();
        engine::SceneObject* c = Make("Canvas");
        canvas = c->AddComponent<engine::Canvas>();
        engine::Canvas::ForceUpdateCanvases();
        events = engine::EventSystem::Current();
    }
    void TearDown() override {
        for (auto* s : owned_) engine::Object::DestroyImmediate(s);
        owned_.clear();
        // The pipeline was built on the window, so it has to go first.
        pipeline.reset();
        window.reset();
        // The screen size is shared static state and would otherwise carry over into tests that
        // run later.
        engine::Screen::SetSize(1280, 720);
        EngineTest::TearDown();
    }

    // A child of `parent` (the canvas by default) with a RectTransform of the given size whose
    // lower-left corner sits at (x, y) in the parent.
    engine::SceneObject* MakeRect(const std::string& name, float x, float y, float w, float h,
                                  engine::Transform* parent = nullptr) {
        engine::SceneObject* o = Make(name, parent ? parent : &canvas->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        // With anchors and pivot all at the lower-left, the anchored position is the corner's
        // offset and the size delta is the full size, whatever the parent measures.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return o;
    }

    // Both the texture and the sprite are handed to `owned_` and destroyed in TearDown, so callers
    // must not destroy them.
    engine::Sprite* SolidSprite(engine::Color32 color, int w = 8, int h = 8) {
        auto* texture = new engine::Texture2D(w, h);
        texture->SetPixels(std::vector<engine::Color32>(static_cast<size_t>(w) * h, color));
        texture->Apply();
        owned_.push_back(texture);
        engine::Sprite* sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, float(w), float(h)));
        owned_.push_back(sprite);
        return sprite;
    }

    // Runs one engine step, renders, and replaces `picture` with the result. Changes made after
    // this call do not show in At until the next Frame.
    void Frame() {
        Step();
        pipeline->Render();
        picture = window->ReadPixels();
    }
    // Needs an earlier Frame in the same test, because `picture` is null until then.
    engine::Color32 At(int x, int y) const { return picture->GetPixel(x, y); }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderPipeline> pipeline;
    std::unique_ptr<engine::Texture2D> picture;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;

private:
    std::vector<engine::Object*> owned_;
};
