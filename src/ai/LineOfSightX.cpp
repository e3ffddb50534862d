#include "ai/LineOfSightX.h"

bool LineOfSightX::HasLineOfSight(const engine::Vector3&, const engine::Transform&, int, float, bool, bool,
                                  const std::vector<int>*) {
    return true;
}
