/*
 * Keeps one table of 32 layer names, and turns names into indices and bit masks by searching it
 * from layer 0 up.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[layer];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // The unsigned shift keeps bit 31 well defined; layers 0 and 3 give 1 | 8 = 9.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error(Format("LayerMask: layer {0} is out of range 0 to 31", layer));
        return;
    }
    Names()[layer] = std::move(name);
}

}  // namespace engine
