#pragma once
#include <span>

#include "engine/render/Screen.h"

namespace Gravik {

struct ResolutionUtility {
    // The first entry with the same width and height (refresh rates aside), or -1.
    static int IndexOf(std::span<const engine::Resolution> resolutions, const engine::Resolution& search) {
        for (size_t i = 0; i < resolutions.size(); ++i)
            if (resolutions[i].width == search.width && resolutions[i].height == search.height)
                return static_cast<int>(i);
        return -1;
    }
};

}  // namespace Gravik
