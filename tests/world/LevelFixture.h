#pragma once
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/scene/Object.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "world/BaseTile.h"
#include "world/TilemapUtility.h"

namespace Gravik {

// A level's tile-map root "Tilemap" with a Grid and one tile map per named child, and tiles made
// in memory that are freed with the test.
class LevelFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TilemapUtility::ClearCache();
        root = Make("Tilemap");
        root->AddComponent<engine::Grid>();
    }
    void TearDown() override {
        for (engine::Object* tile : tiles) engine::Object::DestroyImmediate(tile);
        TilemapUtility::ClearCache();
        EngineTest::TearDown();
    }
    engine::Tilemap* AddMap(const std::string& name, engine::SceneObject* parent = nullptr) {
        return Make(name, &(parent ? parent : root)->transform())->AddComponent<engine::Tilemap>();
    }
    template <typename T = BaseTile>
    T* NewTile(std::string name = "Tile") {
        T* tile = new T();
        tile->SetName(std::move(name));
        tiles.push_back(tile);
        return tile;
    }
    // Paints rows, top row first at y = top, x from 0: cells whose character is `mark` get `tile`.
    static void Paint(engine::Tilemap& map, const std::vector<std::string>& rows, char mark, BaseTile* tile,
                      int top = 0) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] == mark)
                    map.SetTile({static_cast<int>(c), top - static_cast<int>(r), 0}, tile);
    }

    engine::SceneObject* root = nullptr;
    std::vector<engine::Object*> tiles;
};

}  // namespace Gravik
