/*
 * Keeps one Box2D dynamic tree for each of 32 layers, and holds all fixtures as records in one
 * vector, chained by index into each collider's list or into the free list. Add takes a record,
 * Place and Unplace give it a tree proxy or take it away, and Update moves it as its box, layer or
 * enabled state changes. Proxies carry the record's index, not its address, because the vector may
 * move its records as it grows.
 */
#include "engine/physics/LayerTrees.h"

#include <algorithm>

namespace engine {

void LayerTrees::Place(Record& record, int32_t index, int layer) {
    record.layer = layer;
    record.proxy = trees_[layer].CreateProxy(FixtureBox(*record.fixture), Data(index));
    ++counts_[layer];
    // A layer's bit is set exactly while its count is above zero; the queries and ray casts walk
    // set bits only.
    occupied_ |= 1u << layer;
}

void LayerTrees::Unplace(Record& record) {
    // A record without a proxy is not counted, so taking it out again must not lower the count a
    // second time.
    if (record.proxy < 0) return;
    trees_[record.layer].DestroyProxy(record.proxy);
    record.proxy = -1;
    if (--counts_[record.layer] == 0) occupied_ &= ~(1u << record.layer);
}

void LayerTrees::Free(int32_t index) {
    Record& record = records_[static_cast<size_t>(index)];
    Unplace(record);
    record.fixture = nullptr;
    record.next = free_;
    free_ = index;
}

void LayerTrees::Add(int32_t& list, b2Fixture* fixture, int layer, bool enabled) {
    int32_t index = free_;
    if (index >= 0) {
        free_ = records_[static_cast<size_t>(index)].next;
    } else {
        index = static_cast<int32_t>(records_.size());
        records_.emplace_back();
    }
    Record& record = records_[static_cast<size_t>(index)];
    record.fixture = fixture;
    record.proxy = -1;
    // Kept even when no proxy is made, so that LayerOf can answer for a disabled body.
    record.layer = layer;
    record.next = list;
    list = index;
    if (enabled) Place(record, index, layer);
}

void LayerTrees::Remove(int32_t& list, const std::vector<b2Fixture*>& sortedFixtures) {
    int32_t* link = &list;
    while (*link >= 0) {
        const int32_t index = *link;
        Record& record = records_[static_cast<size_t>(index)];
        if (std::binary_search(sortedFixtures.begin(), sortedFixtures.end(), record.fixture)) {
            *link = record.next;
            // Free reuses the record's next for the free list, so the record has to be unlinked
            // first.
            Free(index);
        } else {
            link = &record.next;
        }
    }
}

void LayerTrees::RemoveAll(int32_t& list) {
    while (list >= 0) {
        const int32_t index = list;
        list = records_[static_cast<size_t>(index)].next;
        Free(index);
    }
}

void LayerTrees::Update(int32_t list, int layer, bool enabled, b2Vec2 displacement) {
    // A jump (a pooled object put back at its spawn) is no guide to the next move.
    const b2Vec2 ahead =
        displacement.LengthSquared() <= kMaxAhead * kMaxAhead ? displacement : b2Vec2(0.0f, 0.0f);
    for (int32_t index = list; index >= 0;) {
        Record& record = records_[static_cast<size_t>(index)];
        // Unplace finds the tree through record.layer, so it must run before the new layer is
        // written.
        if (record.proxy >= 0 && (!enabled || record.layer != layer)) Unplace(record);
        if (!enabled)
            record.layer = layer;
        else if (record.proxy < 0)
            Place(record, index, layer);
        else if (const b2AABB box = FixtureBox(*record.fixture);
                 !trees_[layer].GetFatAABB(record.proxy).Contains(box))
            trees_[layer].MoveProxy(record.proxy, box, ahead);
        index = record.next;
    }
}

int LayerTrees::LayerOf(int32_t list, int otherwise) const {
    return list < 0 ? otherwise : records_[static_cast<size_t>(list)].layer;
}

}  // namespace engine
