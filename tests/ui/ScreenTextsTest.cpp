#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "engine/assets/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/SceneManager.h"
#include "engine/talk/BarkBubble.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/input/UpdateUIHotkey.h"

using namespace engine;
using namespace Gravik;

namespace {

// Every scene of the build, drawn at 1280 x 720 as a headless run draws it.
class ScreenTextsTest : public AppTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        InstallSpriteLoaders();
        window = Window::Open({.width = 1280, .height = 720, .headless = true});
        ASSERT_TRUE(window);
        Screen::SetSize(1280, 720);
        pipeline = std::make_unique<RenderPipeline>(*window);
    }
    void TearDown() override {
        pipeline.reset();
        window.reset();
        Localization::ClearSources();
        AppTest::TearDown();
    }

    std::unique_ptr<Texture2D> Draw() {
        Step();
        pipeline->Render();
        return window->ReadPixels();
    }

    // The texts drawn now, with their screen rectangles.
    struct Shown {
        Text* text;
        RectInt pixels;
    };
    static std::vector<Shown> DrawnTexts() {
        std::vector<Shown> out;
        for (Canvas* canvas : Canvas::AllInDrawOrder())
            for (const Canvas::Entry& e : canvas->CollectGraphics()) {
                auto* text = dynamic_cast<Text*>(e.graphic);
                if (!text || e.alpha <= 0.0f || text->text().empty()) continue;
                if (text->sceneObject().GetComponent<UpdateUIHotkey>()) continue;  // a key, not a text
                const Rect r = text->CanvasRect();
                const Vector2 a = canvas->CanvasToScreen({r.xMin(), r.yMin()});
                const Vector2 b = canvas->CanvasToScreen({r.xMax(), r.yMax()});
                const int x0 = std::max(0, static_cast<int>(a.x)), y0 = std::max(0, static_cast<int>(a.y));
                const int x1 = std::min(1280, static_cast<int>(b.x)),
                          y1 = std::min(720, static_cast<int>(b.y));
                out.push_back({text, RectInt(x0, y0, x1 - x0, y1 - y0)});
            }
        return out;
    }

    // The translation into the current language with its arguments filled in.
    static std::string Expected(const LocalizedText& l) {
        std::string text = Localization::TryTranslate(l.term).value_or("?");
        for (size_t i = 0; i < l.arguments.size(); ++i) {
            const std::string placeholder = "{" + std::to_string(i) + "}";
            if (const size_t at = text.find(placeholder); at != std::string::npos)
                text.replace(at, placeholder.size(), l.arguments[i]);
        }
        return text;
    }

    static bool SamePixels(const Texture2D& one, const Texture2D& other, const RectInt& r) {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                if (one.GetPixel(x, y) != other.GetPixel(x, y)) return false;
        return true;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<RenderPipeline> pipeline;
};

// Each text a scene holds shows a term of the game's source, translated into every language; none is
// a literal of the scene file. A fresh data folder shows Simplified Chinese; once the settings say
// English every drawn text redraws in English, in other pixels than before, and back again.
TEST_P(ScreenTextsTest, EveryTextIsATermDrawnInTheSettingsLanguage) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene(GetParam()));
    StepSeconds(1.5f);  // the views fade in and the localization manager has pushed the language
    EXPECT_EQ(Localization::currentLanguageCode(), "zh-CN");

    // A speech bubble shows the lines of the dialogue database, which translates them itself.
    std::vector<const Text*> barkLabels;
    for (const talk::BarkBubble* bubble : FindObjectsOfType<talk::BarkBubble>(true))
        barkLabels.push_back(bubble->label.get());
    for (Text* text : FindObjectsOfType<Text>(true)) {
        SCOPED_TRACE(text->sceneObject().name());
        if (std::find(barkLabels.begin(), barkLabels.end(), text) != barkLabels.end()) continue;
        // A key hint shows a key through a format that is a term.
        if (const auto* hotkey = text->sceneObject().GetComponent<UpdateUIHotkey>()) {
            for (const char* language : {"en", "zh-CN", "zh"})
                EXPECT_TRUE(Localization::TryTranslate(hotkey->Format, language))
                    << hotkey->Format << " " << language;
            continue;
        }
        auto* localized = text->sceneObject().GetComponent<LocalizedText>();
        ASSERT_NE(localized, nullptr) << "a text without a term";
        for (const char* language : {"en", "zh-CN", "zh"})
            EXPECT_TRUE(Localization::TryTranslate(localized->term, language))
                << localized->term << " " << language;
    }

    const std::unique_ptr<Texture2D> chinese = Draw();
    const std::vector<Shown> shown = DrawnTexts();
    ASSERT_GE(shown.size(), 2u) << "a title and a hint at least";
    std::vector<std::string> chineseTexts;
    for (const Shown& s : shown) {
        const LocalizedText& l = *s.text->sceneObject().GetComponent<LocalizedText>();
        EXPECT_EQ(s.text->text(), Expected(l)) << l.term;
        chineseTexts.push_back(s.text->text());
    }

    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Language("English"); });
    const std::unique_ptr<Texture2D> english = Draw();
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].text->sceneObject().name());
        EXPECT_NE(shown[i].text->text(), chineseTexts[i]);
        EXPECT_FALSE(SamePixels(*chinese, *english, shown[i].pixels)) << "the text looks the same in English";
    }

    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Language("Simplified Chinese"); });
    Step();
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].text->text(), chineseTexts[i]);
    EXPECT_TRUE(log.Messages(LogType::Error).empty()) << log.Messages(LogType::Error).front();
    EXPECT_FALSE(log.Contains(LogType::Warning, "LOC: no translation"));
}

const std::vector<std::string> kScenes = {"MainMenuScene", "IntroBackstoryScene", "LevelSelectScene",
                                          "Level1.1Scene", "Level1.2Scene"};

TEST(ScreenTexts, CoverEveryScreenOfTheBuild) {
    EXPECT_EQ(BuildSettings::SceneNames(), kScenes);
}

INSTANTIATE_TEST_SUITE_P(BuildScenes, ScreenTextsTest, ::testing::ValuesIn(kScenes), [](const auto& info) {
    std::string name = info.param;
    std::erase(name, '.');
    return name;
});

}  // namespace
