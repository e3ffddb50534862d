/*
 * Runs two game worlds one after the other in the same process and checks that nothing the first
 * put into the global keepers reaches the second. PlayFirstLevel loads a level and adds entries of
 * its own, and Seen::Now samples the keepers through their static calls while the first World
 * lives, after it has ended, and during the second. Handles to a resource and an object of the
 * first World must turn false by themselves once it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/SceneObjects.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/PlaylistPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/light/Light2D.h"
#include "engine/light/LightCollider2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Views.h"
#include "shared/EntityManager.h"
#include "spawning/SpawnModifiers.h"
#include "spawning/SpawnPooler.h"
#include "world/Trees.h"

using namespace engine;
using namespace Gravik;

namespace {

// What a game kept while it ran, seen through the calls anyone has.
struct Seen {
    // A further keeper needs a field here, a line in Now() and a term in Empty(); with one of them
    // missing, what it leaves behind would go unnoticed.
    size_t cameras = 0, renderers = 0, selectables = 0, canvases = 0, lights = 0, lightColliders = 0;
    size_t spawnModifiers = 0, namedObjects = 0, trees = 0;
    bool physics = false, soundGroup = false, playlist = false, entity = false;

    static Seen Now() {
        Seen s;
        s.cameras = Camera::allCameras().size();
        s.renderers = Renderer::All().size();
        s.selectables = Selectable::All().size();
        s.canvases = Canvas::AllInDrawOrder().size();
        s.lights = Light2D::All().size();
        s.lightColliders = LightCollider2D::All().size();
        s.spawnModifiers = SpawnPooler::SpawnModifiers().size();
        s.namedObjects =
            static_cast<size_t>(SceneObjects::Count() + TaggedObjects::Count() + LayeredObjects::Count());
        s.trees = static_cast<size_t>(AnimateTrees::TemplateCount());
        s.physics = PhysicsScene2D::Current() != nullptr;
        s.soundGroup = SoundLibrary::FindGroup("Test.FirstWorldBeep") != nullptr;
        s.playlist = Playlists::Find("Test.FirstWorldSongs") != nullptr;
        s.entity = EntityManager::Count<Transform>() > 0;  // an entry, live or not
        return s;
    }
    bool Empty() const {
        // The counts are unsigned and cannot cancel out, so one sum stands for nine separate
        // tests.
        return cameras + renderers + selectables + canvases + lights + lightColliders + spawnModifiers +
                       namedObjects + trees ==
                   0 &&
               !physics && !soundGroup && !playlist && !entity;
    }
};

// Loads a level, plays a few frames, and adds to each keeper what the levels do not fill yet.
std::unique_ptr<World> PlayFirstLevel() {
    // The World has to exist before the scene is loaded into it. It is handed to the caller, who
    // decides when it ends.
    auto world = std::make_unique<World>();
    // EXPECT and not ASSERT, as a fatal assertion returns without a value and so cannot be used in
    // a function that returns one.
    EXPECT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
    SceneObject* keeper = SceneObject::Create("Keeper");
    Popups::RegisterTemplate("Test.FirstWorldPopup", *keeper);
    SpawnPooler::AddSpawnModifier(keeper->AddComponent<ModifySpawnHealth>());
    EntityManager::Register(424242, &keeper->transform());
    SoundGroup beep;
    beep.name = "Test.FirstWorldBeep";
    SoundLibrary::AddGroup(beep);
    Playlist songs;
    songs.name = "Test.FirstWorldSongs";
    Playlists::Add(songs);
    return world;
}

TEST(TwoWorlds, NothingOfALevelsWorldIsLeftForTheNext) {
    // Done once, outside both Worlds: the second loads its level without a repeat, so these
    // installations must outlast the first.
    Content::Install();
    InstallSpriteLoaders();
    Handle<TextAsset> firstText;
    Handle<SceneObject> firstObject;
    {
        std::unique_ptr<World> first = PlayFirstLevel();
        // Proves that the first game really filled the keepers; otherwise finding them empty
        // afterwards would show nothing.
        const Seen during = Seen::Now();
        EXPECT_GT(during.cameras, 0u);
        EXPECT_GT(during.renderers, 0u);
        EXPECT_TRUE(during.physics);
        EXPECT_EQ(during.spawnModifiers, 1u);
        EXPECT_TRUE(during.soundGroup && during.playlist && during.entity);
        // Both handles are taken while the World lives and asserted to be valid, so that their
        // turning false after the block can be put down to its end.
        firstText = Resources::Load<TextAsset>("Data/TilemapData/Level1.1TilemapData");
        ASSERT_TRUE(firstText);
        firstObject = SceneObject::Find("Keeper");
        ASSERT_TRUE(firstObject);
    }
    // Between the two, nothing is kept anywhere.
    EXPECT_TRUE(Seen::Now().Empty());
    EXPECT_FALSE(firstText) << "the first World's resources went with it";
    EXPECT_FALSE(firstObject);

    World second;
    ASSERT_TRUE(SceneManager::LoadScene("Level1.2Scene"));
    for (int i = 0; i < 3; ++i) second.Step(1.0f / 60.0f);
    const Seen now = Seen::Now();
    EXPECT_GT(now.cameras, 0u);
    EXPECT_EQ(now.spawnModifiers, 0u);
    EXPECT_FALSE(now.soundGroup || now.playlist || now.entity);
    for (Camera* camera : Camera::allCameras()) EXPECT_FALSE(camera->sceneObject().IsDestroyed());
    // Seen has no field for popup templates, so the test tries to show one: null means that the
    // name is no longer known.
    EXPECT_EQ(Popups::Show("Test.FirstWorldPopup", {}, SceneObject::Create("Parent")->transform()), nullptr);
    // The same path as in the first World. The old handle is dead but can still be asked for its
    // id, and a different id shows that the asset was loaded anew.
    const TextAsset* again = Resources::Load<TextAsset>("Data/TilemapData/Level1.1TilemapData");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->InstanceId(), firstText.InstanceId()) << "read afresh, not kept";
}

}  // namespace
