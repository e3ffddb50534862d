#include "shared/UIPopUpTextPool.h"

#include "engine/scene/Transform.h"

namespace Gravik {

void UIPopUpTextPool::Show(const char* text, const engine::Transform& transform) {
    std::vector<Request>& kept = requests();
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back({text, transform.position() + engine::Vector3(0, 1, 0)});
}

}  // namespace Gravik
