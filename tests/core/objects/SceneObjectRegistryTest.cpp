/*
 * Checks what CacheObject writes into the name, tag and layer registries and what it takes out
 * again. Cached builds an object whose settings are complete before it wakes, so its registration
 * can be queried right after the call; DestroyNow runs the frame after which the entries must be
 * gone. A name maps to a single object, while a tag or layer maps to a shared list of handles. The
 * tests follow entries through activation, renaming, disabling and destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/collections/FlagsUtility.h"
#include "core/objects/CacheObject.h"
#include "core/objects/SceneObjects.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

using engine::Handle;
using engine::Object;
using engine::SceneObject;

using namespace Gravik;

namespace {

CacheMode Modes(CacheMode a, CacheMode b) {
    return static_cast<CacheMode>(FlagsUtility::WithFlag(a, b));
}

// The registries are process-wide: every test uses names, tags and layers of its own.
class SceneObjectRegistryTest : public EngineTest {
protected:
    // An object whose CacheObject registers it with the given settings.
    SceneObject* Cached(std::string name, CacheMode mode = CacheMode::All, std::string cacheAs = "",
                        std::string tag = "Untagged", int layer = 0) {
        SceneObject* object = Make(std::move(name));
        object->SetActive(false);  // so the fields are set before the component's creation step
        object->SetTag(std::move(tag));
        object->SetLayer(layer);
        auto* cache = object->AddComponent<CacheObject>();
        cache->Mode = mode;
        cache->CacheAs = std::move(cacheAs);
        object->SetActive(true);
        return object;
    }

    // Turns a registry list into plain pointers for comparison. A null list gives an empty vector,
    // so a key that was never registered and an emptied list look alike here. Handles are not
    // filtered: a stale one would still add an element and make the comparison fail.
    static std::vector<SceneObject*> Live(const std::shared_ptr<SceneObjectList>& list) {
        std::vector<SceneObject*> out;
        if (list)
            for (const auto& h : *list) out.push_back(h.get());
        return out;
    }

    // Destroy leaves the object in place until the frame runs, so the Step is needed before any
    // check that it is gone. The pointer must not be used after this call.
    void DestroyNow(SceneObject* object) {
        Object::Destroy(object);
        Step();
    }
};

TEST_F(SceneObjectRegistryTest, FirstObjectOfANameWins) {
    SceneObject* first = Cached("RegCanvas");
    SceneObject* second = Cached("RegCanvas");
    EXPECT_EQ(SceneObjects::Get("RegCanvas").get(), first);

    DestroyNow(second);
    EXPECT_EQ(SceneObjects::Get("RegCanvas").get(), first);

    DestroyNow(first);
    EXPECT_FALSE(SceneObjects::Has("RegCanvas"));  // and the survivor is not registered in its place
}

TEST_F(SceneObjectRegistryTest, ModesChooseTheRegistrations) {
    struct Row {
        const char* name;
        CacheMode mode;
        const char* cacheAs;
        bool byName, byAlias, byTag, byLayer;
    };
    // All covers name, tag and layer but not the alias: RegAll sets RegAllAlias and still is not
    // found under it. The alias needs Custom, which in turn registers nothing else, and None
    // ignores an alias that is set.
    const std::vector<Row> rows = {
        {"RegNone", CacheMode::None, "RegNoneAlias", false, false, false, false},
        {"RegAll", CacheMode::All, "RegAllAlias", true, false, true, true},
        {"RegCustom", CacheMode::Custom, "RegCustomAlias", false, true, false, false},
        {"RegTagOnly", CacheMode::Tag, "", false, false, true, false},
        {"RegLayerOnly", CacheMode::Layer, "", false, false, false, true},
    };
    // Incremented before each use, so the five rows take layers 11 to 15 and no row finds another
    // row's object in its layer list.
    int layer = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string tag = std::string(row.name) + "Tag";
        SceneObject* object = Cached(row.name, row.mode, row.cacheAs, tag, ++layer);
        EXPECT_EQ(SceneObjects::Get(row.name).get(), row.byName ? object : nullptr);
        EXPECT_EQ(SceneObjects::Get(row.cacheAs).get(), row.byAlias ? object : nullptr);
        EXPECT_EQ(Live(TaggedObjects::Get(tag)),
                  row.byTag ? std::vector<SceneObject*>{object} : std::vector<SceneObject*>{});
        EXPECT_EQ(Live(LayeredObjects::Get(layer)),
                  row.byLayer ? std::vector<SceneObject*>{object} : std::vector<SceneObject*>{});
        EXPECT_EQ(object->GetComponent<CacheObject>()->cacheByCustom(), row.byAlias);

        DestroyNow(object);
        EXPECT_FALSE(SceneObjects::Has(row.name));
        EXPECT_FALSE(SceneObjects::Has(row.cacheAs));
        EXPECT_TRUE(Live(TaggedObjects::Get(tag)).empty());
        EXPECT_TRUE(Live(LayeredObjects::Get(layer)).empty());
    }
}

TEST_F(SceneObjectRegistryTest, NameAndCustomUnderTheSameNameRegisterOnce) {
    // Both flags lead to the same key, so the object meets its own entry on the second
    // registration. Destroying it once must leave the name free.
    SceneObject* object = Cached("RegTwice", Modes(CacheMode::Name, CacheMode::Custom), "RegTwice");
    EXPECT_EQ(SceneObjects::Get("RegTwice").get(), object);
    DestroyNow(object);
    EXPECT_FALSE(SceneObjects::Has("RegTwice"));
}

TEST_F(SceneObjectRegistryTest, TagListKeepsRegistrationOrder) {
    SceneObject* a = Cached("RegBossA", CacheMode::All, "", "RegBoss");
    SceneObject* b = Cached("RegBossB", CacheMode::All, "", "RegBoss");
    SceneObject* c = Cached("RegBossC", CacheMode::All, "", "RegBoss");
    // Kept across the removals: the registry edits this list in place, so a holder of the pointer
    // sees entries disappear.
    std::shared_ptr<SceneObjectList> list = TaggedObjects::Get("RegBoss");
    EXPECT_EQ(Live(list), (std::vector<SceneObject*>{a, b, c}));

    DestroyNow(b);
    EXPECT_EQ(TaggedObjects::Get("RegBoss"), list);  // the same live list
    EXPECT_EQ(Live(list), (std::vector<SceneObject*>{a, c}));
    DestroyNow(a);
    DestroyNow(c);
    EXPECT_TRUE(TaggedObjects::Has("RegBoss"));  // an emptied list stays
    EXPECT_TRUE(list->empty());
}

TEST_F(SceneObjectRegistryTest, ADestroyedObjectLeavesNoEntryBehind) {
    // Renamed, retagged and moved to another layer after registering: removal finds both the old
    // and the new entries, so no registry is left holding an object that is gone.
    SceneObject* moved =
        Cached("RegMoved", Modes(CacheMode::All, CacheMode::Custom), "RegMovedAlias", "RegOldTag", 20);
    // Shares the old tag and layer, so the old lists must lose one entry and keep this one.
    SceneObject* stays = Cached("RegStays", CacheMode::All, "", "RegOldTag", 20);
    moved->SetName("RegMovedNew");
    moved->SetTag("RegNewTag");
    moved->SetLayer(21);
    moved->GetComponent<CacheObject>()->CacheAs = "RegMovedAliasNew";
    // Taken before the destruction because the raw pointer dangles afterwards, while a handle can
    // still be asked whether its object lives.
    Handle<SceneObject> handle(moved);

    DestroyNow(moved);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(SceneObjects::Has("RegMoved"));
    EXPECT_FALSE(SceneObjects::Has("RegMovedAlias"));
    EXPECT_EQ(Live(TaggedObjects::Get("RegOldTag")), (std::vector<SceneObject*>{stays}));
    EXPECT_EQ(Live(LayeredObjects::Get(20)), (std::vector<SceneObject*>{stays}));
    EXPECT_TRUE(Live(TaggedObjects::Get("RegNewTag")).empty());
}

TEST_F(SceneObjectRegistryTest, RegistersOnFirstActivationAndIgnoresBeingSwitchedOff) {
    // No Mode is set in this test, so it also relies on the default mode covering name and tag.
    SceneObject* object = Make("RegLate");
    object->SetActive(false);
    object->SetTag("RegLateTag");
    auto* cache = object->AddComponent<CacheObject>();
    EXPECT_FALSE(SceneObjects::Has("RegLate"));
    object->SetActive(true);
    EXPECT_EQ(SceneObjects::Get("RegLate").get(), object);

    // Disabling the component and cycling the object must neither drop the entries nor add a
    // second one; the tag list is compared in full to catch a duplicate.
    cache->SetEnabled(false);
    object->SetActive(false);
    object->SetActive(true);
    Step();
    EXPECT_EQ(SceneObjects::Get("RegLate").get(), object);
    EXPECT_EQ(Live(TaggedObjects::Get("RegLateTag")), std::vector<SceneObject*>{object});

    // Destroying the component alone undoes its registrations.
    Object::Destroy(cache);
    Step();
    EXPECT_FALSE(SceneObjects::Has("RegLate"));
    EXPECT_TRUE(Live(TaggedObjects::Get("RegLateTag")).empty());
}

}  // namespace

// A placed copy wakes under its template's name and takes its own right after (a hero from
// "HeroTemplate" becomes "Hero"): from its first frame it is found under the name it has.
TEST_F(SceneObjectRegistryTest, ACopyRenamedAfterItWokeIsFoundUnderItsNewNameFromItsFirstFrame) {
    SceneObject* copy = Cached("RegCopyTemplate", CacheMode::Name);
    copy->SetName("RegCopy");
    // Renaming does not touch the registry by itself. Waking stored the object under
    // RegCopyTemplate, and the new name is found after the first Step.
    EXPECT_FALSE(SceneObjects::Get("RegCopy"));
    Step();
    EXPECT_EQ(SceneObjects::Get("RegCopy").get(), copy);
    DestroyNow(copy);
    EXPECT_FALSE(SceneObjects::Get("RegCopy"));
    EXPECT_FALSE(SceneObjects::Get("RegCopyTemplate"));
}
