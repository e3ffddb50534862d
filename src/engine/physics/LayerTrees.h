#pragma once
// The query index of a physics scene: every enabled fixture in a tree of its collider's layer, so
// that a query walks only the layers its mask names (a sight ray passes over the detection rings
// and arrows it cannot meet). Each fixture of a physics scene has one child. Not for use outside
// engine/physics.
#include <box2d/b2_body.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// The box of a fixture's shape where its body is now. The physics world keeps it for fixtures of
// the bodies it holds (swept over their last step); a body it holds switched off has none kept.
inline b2AABB FixtureBox(const b2Fixture& fixture) {
    const b2Body& body = *fixture.GetBody();
    if (body.IsEnabled()) return fixture.GetAABB(0);
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
    return box;
}

class LayerTrees {
public:
    // A collider's fixtures are kept as a list whose head the collider holds (-1 when empty).
    // Adds a fixture, in the tree of `layer` when its body is enabled.
    void Add(int32_t& list, b2Fixture* fixture, int layer, bool enabled);
    // Removes the given fixtures (sorted by address), or all of the list.
    void Remove(int32_t& list, const std::vector<b2Fixture*>& sortedFixtures);
    void RemoveAll(int32_t& list);
    // Brings the list up to its fixtures' boxes, `layer` and whether their body is enabled. A box
    // that must move is given room ahead along `displacement`, the body's last move, as the physics
    // world's own broad phase does: a body that goes on moving so leaves its box less often.
    void Update(int32_t list, int layer, bool enabled, b2Vec2 displacement = b2Vec2(0.0f, 0.0f));
    static constexpr float kMaxAhead = 0.5f;  // longer moves give no room ahead
    // The layer the list is kept under, or `otherwise` for an empty one.
    int LayerOf(int32_t list, int otherwise) const;

    // Walks the trees of the layers in `mask`. The ray callback takes (input, fixture) and
    // answers as a tree's ray-cast callback does; the fraction it cuts the ray to carries over
    // from one tree to the next, and is given back. The box visitor takes the fixture.
    template <typename Callback>
    float RayCast(uint32_t mask, const b2RayCastInput& input, Callback&& callback) const;
    template <typename Visit>
    void Query(uint32_t mask, const b2AABB& box, Visit&& visit) const;

private:
    struct Record {
        b2Fixture* fixture = nullptr;
        int32_t proxy = -1;  // in trees_[layer], or -1 while its body is disabled
        int32_t layer = 0;
        int32_t next = -1;
    };
    void Place(Record& record, int32_t index, int layer);
    void Unplace(Record& record);
    void Free(int32_t index);
    static void* Data(int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }
    b2Fixture* FixtureAt(int layer, int32_t proxy) const {
        return records_[static_cast<size_t>(reinterpret_cast<intptr_t>(trees_[layer].GetUserData(proxy)))]
            .fixture;
    }

    std::array<b2DynamicTree, 32> trees_;
    std::array<int32_t, 32> counts_{};
    uint32_t occupied_ = 0;  // layers whose tree holds a proxy
    std::vector<Record> records_;
    int32_t free_ = -1;
};

template <typename Callback>
float LayerTrees::RayCast(uint32_t mask, const b2RayCastInput& input, Callback&& callback) const {
    struct Walk {
        const LayerTrees* self;
        int layer;
        std::remove_reference_t<Callback>* callback;
        float limit;
        float RayCastCallback(const b2RayCastInput& in, int32 proxy) {
            const float value = (*callback)(in, self->FixtureAt(layer, proxy));
            if (value >= 0.0f && value < limit) limit = value;
            return value;
        }
    } walk{this, 0, &callback, input.maxFraction};
    for (uint32_t layers = mask & occupied_; layers != 0; layers &= layers - 1) {
        walk.layer = std::countr_zero(layers);
        b2RayCastInput in = input;
        in.maxFraction = walk.limit;
        trees_[walk.layer].RayCast(&walk, in);
        if (walk.limit == 0.0f) break;
    }
    return walk.limit;
}

template <typename Visit>
void LayerTrees::Query(uint32_t mask, const b2AABB& box, Visit&& visit) const {
    struct Walk {
        const LayerTrees* self;
        int layer;
        std::remove_reference_t<Visit>* visit;
        bool QueryCallback(int32 proxy) {
            (*visit)(self->FixtureAt(layer, proxy));
            return true;
        }
    } walk{this, 0, &visit};
    for (uint32_t layers = mask & occupied_; layers != 0; layers &= layers - 1) {
        walk.layer = std::countr_zero(layers);
        trees_[walk.layer].Query(&walk, box);
    }
}

}  // namespace engine
