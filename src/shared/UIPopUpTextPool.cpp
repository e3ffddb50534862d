/*
 * Keeps popup texts in a list owned by the current World: Show appends to it, Requests returns a
 * copy that later calls don't alter, and ClearRequests empties it.
 */
#include "shared/UIPopUpTextPool.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Gravik {

namespace {

using Kept = engine::PerWorld<std::vector<UIPopUpTextPool::Request>>;

}  // namespace

void UIPopUpTextPool::Show(const char* text, const engine::Transform& transform) {
    auto* kept = engine::World::RequireService<Kept>("UI: a popup text needs a World");
    if (!kept) return;
    // Dropping the oldest before the push holds the list at 64; equality is enough because it
    // grows only here, by one.
    if (kept->value.size() == kKept) kept->value.erase(kept->value.begin());
    kept->value.push_back({text, transform.position() + engine::Vector3(0, 1, 0)});
}

std::vector<UIPopUpTextPool::Request> UIPopUpTextPool::Requests() {
    const auto* kept = engine::World::CurrentService<Kept>();
    return kept ? kept->value : std::vector<Request>{};
}

void UIPopUpTextPool::ClearRequests() {
    if (auto* kept = engine::World::CurrentService<Kept>()) kept->value.clear();
}

}  // namespace Gravik
