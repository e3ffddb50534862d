/*
 * Checks how pooled scene objects are made, handed out, taken back and forgotten. The fixture
 * builds a template, a container and a pool; copies become children of the container, so the tests
 * judge the pool by looking at those children. Step runs frames, which is needed before prewarmed
 * copies exist and before a destroyed object is really gone. The last test puts the generic pool
 * through the same destroyed-while-free case, with handles as items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/objects/Pool.h"
#include "core/objects/SceneObjectPool.h"
#include "engine/base/Log.h"
#include "engine/base/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using engine::Handle;
using engine::LogCapture;
using engine::LogType;
using engine::SceneObject;
using engine::Vector3;

using namespace Gravik;

namespace {

// Remembers the pool it was given. The handle starts out null, so a probe that was not told about
// a pool reads as nullptr.
class PoolItemProbe : public engine::Behaviour, public ISceneObjectPoolItem {
public:
    SceneObjectPool* Pool() const override { return pool_.get(); }
    void SetPool(SceneObjectPool* pool) override { pool_ = pool; }

private:
    Handle<SceneObjectPool> pool_;
};

}  // namespace

GRAVIK_REFLECT(PoolItemProbe, "Tests.PoolItemProbe") {
    type.Base<engine::Behaviour>().Interface<ISceneObjectPoolItem>();
}

namespace {

class SceneObjectPoolTest : public EngineTest {
protected:
    // A pool of copies of `templateJson` under a container at (10, 0, 0).
    SceneObjectPool* MakePool(const char* templateJson, int prewarm) {
        SceneObject* original = MakeTemplate(templateJson);
        container = Make("Texts");
        container->transform().SetPosition(Vector3(10, 0, 0));
        SceneObject* owner = Make("Pool");
        // The owner stays inactive while the component is added and its fields are set, so the
        // pool does not wake with a null template or container. Reactivating it last lets it wake
        // fully configured; prewarmed copies still appear no earlier than the next Step.
        owner->SetActive(false);
        auto* pool = owner->AddComponent<SceneObjectPool>();
        pool->ObjectTemplate = original;
        pool->Container = &container->transform();
        pool->Prewarm = prewarm;
        owner->SetActive(true);
        return pool;
    }

    // Lists the container's children in sibling order, inactive ones included. Needs MakePool to
    // have run, since container is null before that.
    std::vector<SceneObject*> Copies() const {
        std::vector<SceneObject*> out;
        for (int i = 0; i < container->transform().childCount(); ++i)
            out.push_back(&container->transform().GetChild(i)->sceneObject());
        return out;
    }

    SceneObject* container = nullptr;
};

constexpr const char* kText = R"({"objects": [{"name": "FloatingText",
    "transform": {"position": [1, 0, 0]},
    "children": [{"name": "Label", "components": [{"type": "Tests.PoolItemProbe"}]}]}]})";

TEST_F(SceneObjectPoolTest, GetMakesACopyWhenEmptyAndReusesReturnedOnes) {
    SceneObjectPool* pool = MakePool(kText, 0);
    Step();
    EXPECT_TRUE(Copies().empty());

    SceneObject* text = pool->Get();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(text->name(), "FloatingText");
    EXPECT_EQ(text->transform().parent(), &container->transform());
    // The template sits at x = 1 and the container at x = 10, so the copy lands at 10 + 1 = 11.
    EXPECT_EQ(text->transform().position(), Vector3(11, 0, 0));  // local placement kept
    // The item sits on a child: it still learns its pool.
    EXPECT_EQ(text->GetComponentInChildren<PoolItemProbe>(true)->Pool(), pool);

    pool->ReturnToPool(text);
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(pool->Get(), text);
    EXPECT_EQ(Copies().size(), 1u);
}

TEST_F(SceneObjectPoolTest, PrewarmMakesInactiveCopiesHandedOutOldestFirst) {
    SceneObjectPool* pool = MakePool(kText, 2);
    EXPECT_TRUE(Copies().empty());  // made when the pool starts
    Step();
    std::vector<SceneObject*> copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    for (SceneObject* copy : copies) EXPECT_FALSE(copy->activeSelf());

    EXPECT_EQ(pool->Get(), copies[0]);
    EXPECT_EQ(pool->Get(), copies[1]);
    SceneObject* third = pool->Get();
    EXPECT_EQ(Copies().size(), 3u);
    EXPECT_EQ(Copies()[2], third);
}

TEST_F(SceneObjectPoolTest, TheCopysOwnItemIsTheOneToKnowThePool) {
    SceneObjectPool* pool = MakePool(R"({"objects": [{"name": "Both",
        "components": [{"type": "Tests.PoolItemProbe"}],
        "children": [{"name": "Inner", "components": [{"type": "Tests.PoolItemProbe"}]}]}]})",
                                     0);
    SceneObject* copy = pool->Get();
    EXPECT_EQ(copy->GetComponent<PoolItemProbe>()->Pool(), pool);
    // The inner probe stays untold: an item on the copy itself is preferred, and a child is told
    // when the copy has none of its own.
    EXPECT_EQ(copy->transform().GetChild(0)->sceneObject().GetComponent<PoolItemProbe>()->Pool(), nullptr);
}

TEST_F(SceneObjectPoolTest, CopiesDestroyedWhileWaitingAreForgotten) {
    SceneObjectPool* pool = MakePool(kText, 1);
    Step();
    // Destroys the waiting copy without telling the pool; the Step frees it, so the pool's free
    // entry no longer leads to an object.
    engine::Object::Destroy(Copies()[0]);
    Step();
    ASSERT_TRUE(Copies().empty());
    SceneObject* fresh = pool->Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(SceneObjectPoolTest, WithoutATemplateGetGivesNoneAndSaysSo) {
    SceneObject* owner = Make("Pool");
    auto* pool = owner->AddComponent<SceneObjectPool>();
    LogCapture capture;
    EXPECT_EQ(pool->Get(), nullptr);
    EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

// The generic pool over engine objects: a free item destroyed elsewhere is not handed out.
TEST_F(SceneObjectPoolTest, GenericPoolForgetsDestroyedFreeItems) {
    int made = 0;
    Pool<Handle<SceneObject>> pool(0, 10);
    pool.SetGenerate([&] { return Handle<SceneObject>(Make("Item" + std::to_string(++made))); });
    Handle<SceneObject> first = pool.Borrow();
    pool.Return(first);
    engine::Object::Destroy(first.get());
    Step();
    Handle<SceneObject> next = pool.Borrow();
    ASSERT_TRUE(next);
    // The counter numbers each generated object, so "Item2" proves that the generator ran again
    // instead of the dead first item being lent.
    EXPECT_EQ(next->name(), "Item2");
    // Item1 no longer counts; were it still counted, the size would be 2.
    EXPECT_EQ(pool.Size(), 1);
}

}  // namespace
