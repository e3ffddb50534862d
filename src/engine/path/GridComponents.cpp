#include "engine/path/GridComponents.h"

#include <algorithm>

namespace engine {

void GridComponents::Build(const uint8_t* open, int width, int depth) {
    width_ = width;
    depth_ = depth;
    sectorsX_ = (width + kSector - 1) / kSector;
    sectorsY_ = (depth + kSector - 1) / kSector;
    local_.assign(static_cast<size_t>(width) * static_cast<size_t>(depth), 0);
    count_.assign(static_cast<size_t>(sectorsX_) * static_cast<size_t>(sectorsY_), 0);
    for (int sy = 0; sy < sectorsY_; ++sy)
        for (int sx = 0; sx < sectorsX_; ++sx) LabelSector(open, sx, sy);
    Join();
}

void GridComponents::Refresh(const uint8_t* open, const GridRegion& region) {
    const int x0 = std::max(region.xMin, 0), y0 = std::max(region.yMin, 0);
    const int x1 = std::min(region.xMax, width_ - 1), y1 = std::min(region.yMax, depth_ - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int sy = y0 >> kShift; sy <= y1 >> kShift; ++sy)
        for (int sx = x0 >> kShift; sx <= x1 >> kShift; ++sx) LabelSector(open, sx, sy);
    Join();
}

void GridComponents::LabelSector(const uint8_t* open, int sx, int sy) {
    const int pw = width_ + 2;
    const int x0 = sx * kSector, y0 = sy * kSector;
    const int x1 = std::min(x0 + kSector, width_), y1 = std::min(y0 + kSector, depth_);
    for (int y = y0; y < y1; ++y)
        std::fill_n(local_.begin() + static_cast<ptrdiff_t>(y) * width_ + x0, x1 - x0, uint16_t{0});
    uint16_t next = 0;
    const auto isOpen = [&](int x, int y) { return open[static_cast<size_t>(y + 1) * pw + (x + 1)] != 0; };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t at = static_cast<size_t>(y) * width_ + x;
            if (local_[at] != 0 || !isOpen(x, y)) continue;
            local_[at] = ++next;
            stack_.assign(1, static_cast<uint32_t>(at));
            while (!stack_.empty()) {
                const uint32_t c = stack_.back();
                stack_.pop_back();
                const int cx = static_cast<int>(c % static_cast<uint32_t>(width_)),
                          cy = static_cast<int>(c / static_cast<uint32_t>(width_));
                const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < x0 || nx[k] >= x1 || ny[k] < y0 || ny[k] >= y1 || !isOpen(nx[k], ny[k]))
                        continue;
                    const size_t n = static_cast<size_t>(ny[k]) * width_ + nx[k];
                    if (local_[n] != 0) continue;
                    local_[n] = next;
                    stack_.push_back(static_cast<uint32_t>(n));
                }
            }
        }
    }
    count_[static_cast<size_t>(sy) * sectorsX_ + sx] = next;
}

uint32_t GridComponents::Find(uint32_t part) {
    while (parent_[part] != part) {
        parent_[part] = parent_[parent_[part]];
        part = parent_[part];
    }
    return part;
}

void GridComponents::Join() {
    first_.resize(count_.size());
    uint32_t total = 0;
    for (size_t s = 0; s < count_.size(); ++s) {
        first_[s] = total;
        total += count_[s];
    }
    parent_.resize(total);
    for (uint32_t i = 0; i < total; ++i) parent_[i] = i;
    const auto global = [&](int x, int y) {
        const size_t sector = static_cast<size_t>(y >> kShift) * sectorsX_ + static_cast<size_t>(x >> kShift);
        return first_[sector] + local_[static_cast<size_t>(y) * width_ + x] - 1u;
    };
    const auto join = [&](int ax, int ay, int bx, int by) {
        if (local_[static_cast<size_t>(ay) * width_ + ax] == 0 ||
            local_[static_cast<size_t>(by) * width_ + bx] == 0)
            return;
        const uint32_t a = Find(global(ax, ay)), b = Find(global(bx, by));
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    };
    for (int x = kSector; x < width_; x += kSector)
        for (int y = 0; y < depth_; ++y) join(x - 1, y, x, y);
    for (int y = kSector; y < depth_; y += kSector)
        for (int x = 0; x < width_; ++x) join(x, y - 1, x, y);
    label_.resize(total);
    for (uint32_t i = 0; i < total; ++i) label_[i] = Find(i) + 1;
}

}  // namespace engine
