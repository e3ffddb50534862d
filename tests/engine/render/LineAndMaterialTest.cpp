/*
 * Checks drawn lines, trails and materials by rendering small scenes and reading single pixels
 * back. The picture tests place components through the fixture, step and draw a frame, then
 * compare colours at world points, where one unit is 10 pixels. The last test draws nothing: it
 * loads a material from JSON and checks its named values, its fallbacks and the independence of a
 * copy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../assets/ContentFolder.h"
#include "RenderTest.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

const Color32 kBlack(0, 0, 0, 255);

class LineAndMaterialTest : public RenderTest {};

TEST_F(LineAndMaterialTest, ALineRunsItsWidthAndColourFromStartToEnd) {
    auto* line = Make("line")->AddComponent<LineRenderer>();
    const std::vector<Vector3> points = {{-4, 0, 0}, {4, 0, 0}};
    line->SetPositions(points);
    line->startWidth = 2.0f;
    line->endWidth = 0.4f;
    line->startColor = Color::red();
    line->endColor = Color::blue();
    Frame();
    // Sampled 0.1 units inside each end, where the blend is only about 1% of the way from that
    // end's colour.
    const Color32 start = At(-3.9f, 0), end = At(3.9f, 0);
    EXPECT_GT(start.r, 200);
    EXPECT_LT(start.b, 50);
    EXPECT_GT(end.b, 200);
    EXPECT_LT(end.r, 50);
    // The width shrinks from 2 to 0.4 over 8 units, so at x = -3.5 it is 1.9 and reaches 0.95 from
    // the axis, past 0.8. At x = 3.5 it is 0.5 and reaches only 0.25.
    EXPECT_NE(At(-3.5f, 0.8f), kBlack) << "wide at the start";
    EXPECT_EQ(At(3.5f, 0.8f), kBlack) << "narrow at the end";
    EXPECT_EQ(At(0, 2), kBlack);

    // In local space the points move with the object.
    line->useWorldSpace = false;
    line->transform().SetPosition({0, 3, 0});
    Frame();
    EXPECT_EQ(At(-3.9f, 0), kBlack);
    EXPECT_NE(At(-3.9f, 3), kBlack);
    EXPECT_NEAR(line->bounds().center.y, 3.0f, 1e-4f);

    line->SetPosition(5, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(9), Vector3());
}

TEST_F(LineAndMaterialTest, ATrailFollowsItsObjectAndFadesAfterItsTime) {
    SceneObject* o = Make("mover");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.55f;
    SetFrameDelta(0.1f);  // half a unit a frame: the trail reaches back about 2.5 units
    trail->startWidth = trail->endWidth = 1.0f;
    trail->endColor = Color::white();
    for (int i = 0; i <= 10; ++i) {
        o->transform().SetPosition({-5.0f + i * 0.5f, 0, 0});
        Step();
    }
    // Drawn without Frame(), which would step once more and age the trail by another 0.1 s before
    // the picture is read.
    pipeline->Render();
    picture = window->ReadPixels();
    EXPECT_NE(At(-0.5f, 0), kBlack) << "just behind the object";
    EXPECT_NE(At(-2.3f, 0), kBlack);
    EXPECT_EQ(At(-4.8f, 0), kBlack) << "older than the trail's time";
    StepSeconds(1.0f);  // standing still: every point expires
    Frame();
    EXPECT_EQ(At(-0.5f, 0), kBlack);
    EXPECT_LE(trail->positionCount(), 1);
}

TEST_F(LineAndMaterialTest, MaterialsTintAndBlendAndInstancesStayApart) {
    Material* shared = Material::Create();
    shared->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    auto* a = MakeSprite("a", SolidSprite(Color32(200, 200, 200, 255)), {-2, 0, 0});
    auto* b = MakeSprite("b", SolidSprite(Color32(200, 200, 200, 255)), {2, 0, 0});
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    Frame();
    // The tint multiplies the sprite's colour: 200 * 0.5 = 100.
    EXPECT_EQ(At(-2, 0), Color32(100, 100, 100, 255));
    // The instance is a's alone.
    a->material()->SetColor(Color::white());
    EXPECT_EQ(shared->color(), Color(0.5f, 0.5f, 0.5f, 1));
    Frame();
    EXPECT_EQ(At(-2, 0), Color32(200, 200, 200, 255));
    EXPECT_EQ(At(2, 0), Color32(100, 100, 100, 255));

    // An additive sprite over another adds its colour.
    Material* additive = Material::Create("Sprites/Additive");
    auto* glow = MakeSprite("glow", SolidSprite(Color32(40, 0, 0, 255)), {2, 0, 0});
    glow->sharedMaterial = additive;
    // Sorted above b, so the additive colour lands on b's tinted pixel: 100 + 40 = 140 red, with
    // green and blue left at 100.
    glow->sortingOrder = 1;
    Frame();
    EXPECT_EQ(At(2, 0), Color32(140, 100, 100, 255));
    // The fixture destroys only what SolidSprite made, so these go here, after the last Frame(),
    // because renderers still refer to them.
    Object::DestroyImmediate(shared);
    Object::DestroyImmediate(additive);
}

TEST(MaterialTest, LoadsNamedParametersFromItsFile) {
    ContentFolder content;
    content.Write("Resources/Materials/Outline.json", R"({"$type": "Material", "shader": "Custom/Outline",
        "floats": {"_TimeX": 2.5}, "colors": {"_OutlineColor": [1, 0, 0, 1]}, "vectors": {"_ShineLocation": [1, 2, 3, 4]}})");
    auto* m = Resources::Load<Material>("Materials/Outline");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, "Custom/Outline");
    EXPECT_EQ(m->GetFloat("_TimeX"), 2.5f);
    EXPECT_EQ(m->GetColor("_OutlineColor"), Color::red());
    EXPECT_EQ(m->GetVector("_ShineLocation"), Vector4(1, 2, 3, 4));
    EXPECT_TRUE(m->HasProperty("_TimeX"));
    EXPECT_FALSE(m->HasProperty("_Value"));
    // A missing float reads as 0, so only HasProperty tells it from a stored 0.
    EXPECT_EQ(m->GetFloat("_Value"), 0.0f);
    EXPECT_EQ(m->color(), Color::white()) << "no _Color: no tint";
    Material* copy = Material::Instantiate(*m);
    copy->SetFloat("_TimeX", 9);
    EXPECT_EQ(m->GetFloat("_TimeX"), 2.5f);
    Object::DestroyImmediate(copy);
}

}  // namespace
