#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}

int& GroupCount() {
    static int count = 0;
    return count;
}

}  // namespace

Renderer::Renderer() {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

Vector3 Renderer::SortPoint() const {
    return transform().position();
}

SortingGroup::SortingGroup() {
    ++GroupCount();
}
SortingGroup::~SortingGroup() {
    --GroupCount();
}
int SortingGroup::Count() {
    return GroupCount();
}

}  // namespace engine

GRAVIK_REFLECT(engine::Renderer, "Renderer") {
    type.Base<engine::Behaviour>()
        .Field("sortingLayerName", &engine::Renderer::sortingLayerName)
        .Field("sortingOrder", &engine::Renderer::sortingOrder)
        .Property("isVisible", &engine::Renderer::isVisible);
}

GRAVIK_REFLECT(engine::SortingGroup, "SortingGroup") {
    type.Base<engine::Behaviour>()
        .Field("sortingLayerName", &engine::SortingGroup::sortingLayerName)
        .Field("sortingOrder", &engine::SortingGroup::sortingOrder);
}
