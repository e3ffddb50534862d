#include "engine/path/GridComponents.h"

#include <algorithm>

namespace engine {

void GridComponents::Build(const uint8_t* open, int width, int depth) {
    width_ = width;
    depth_ = depth;
    sectorsX_ = (width + kSector - 1) / kSector;
    sectorsY_ = (depth + kSector - 1) / kSector;
    local_.assign(static_cast<size_t>(width) * static_cast<size_t>(depth), 0);
    const size_t sectors = static_cast<size_t>(sectorsX_) * static_cast<size_t>(sectorsY_);
    count_.assign(sectors, 0);
    leftPairs_.assign(sectors * kSector, Pair{0, 0});
    topPairs_.assign(sectors * kSector, Pair{0, 0});
    leftCount_.assign(sectors, 0);
    topCount_.assign(sectors, 0);
    // A sector holds at most half its cells as parts (a checkerboard), so later changes never
    // grow these.
    parent_.reserve(sectors * kSector * kSector / 2);
    label_.reserve(sectors * kSector * kSector / 2);
    stack_.reserve(kSector * kSector);
    for (int sy = 0; sy < sectorsY_; ++sy)
        for (int sx = 0; sx < sectorsX_; ++sx) LabelSector(open, sx, sy);
    for (int sy = 0; sy < sectorsY_; ++sy)
        for (int sx = 0; sx < sectorsX_; ++sx) {
            ReadBorder(sx, sy, true);
            ReadBorder(sx, sy, false);
        }
    Join();
}

void GridComponents::Refresh(const uint8_t* open, const GridRegion& region) {
    const int x0 = std::max(region.xMin, 0), y0 = std::max(region.yMin, 0);
    const int x1 = std::min(region.xMax, width_ - 1), y1 = std::min(region.yMax, depth_ - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int sy = y0 >> kShift; sy <= y1 >> kShift; ++sy)
        for (int sx = x0 >> kShift; sx <= x1 >> kShift; ++sx) LabelSector(open, sx, sy);
    for (int sy = y0 >> kShift; sy <= y1 >> kShift; ++sy)
        for (int sx = x0 >> kShift; sx <= x1 >> kShift; ++sx) ReadBorders(sx, sy);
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
            // Cells by their place in the sector, x in the low byte.
            stack_.assign(1, static_cast<uint32_t>(x - x0) | static_cast<uint32_t>(y - y0) << 8);
            while (!stack_.empty()) {
                const uint32_t c = stack_.back();
                stack_.pop_back();
                const int cx = x0 + static_cast<int>(c & 0xFFu), cy = y0 + static_cast<int>(c >> 8);
                const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < x0 || nx[k] >= x1 || ny[k] < y0 || ny[k] >= y1 || !isOpen(nx[k], ny[k]))
                        continue;
                    const size_t n = static_cast<size_t>(ny[k]) * width_ + nx[k];
                    if (local_[n] != 0) continue;
                    local_[n] = next;
                    stack_.push_back(static_cast<uint32_t>(nx[k] - x0) | static_cast<uint32_t>(ny[k] - y0)
                                                                             << 8);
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

void GridComponents::ReadBorder(int sx, int sy, bool vertical) {
    const size_t sector = static_cast<size_t>(sy) * sectorsX_ + sx;
    Pair* pairs = (vertical ? leftPairs_ : topPairs_).data() + sector * kSector;
    uint8_t& count = (vertical ? leftCount_ : topCount_)[sector];
    count = 0;
    if (vertical ? sx == 0 : sy == 0) return;
    // Along the border: x fixed at the sector's first column (vertical) or y at its first row.
    const int x0 = sx * kSector, y0 = sy * kSector;
    const int cells = vertical ? std::min(kSector, depth_ - y0) : std::min(kSector, width_ - x0);
    for (int i = 0; i < cells; ++i) {
        const int x = vertical ? x0 : x0 + i, y = vertical ? y0 + i : y0;
        const uint16_t near = local_[static_cast<size_t>(y) * width_ + x];
        const uint16_t far = vertical ? local_[static_cast<size_t>(y) * width_ + x - 1]
                                      : local_[static_cast<size_t>(y - 1) * width_ + x];
        if (near == 0 || far == 0) continue;
        if (count > 0 && pairs[count - 1].near == near && pairs[count - 1].far == far) continue;
        pairs[count++] = {near, far};
    }
}

void GridComponents::ReadBorders(int sx, int sy) {
    ReadBorder(sx, sy, true);
    ReadBorder(sx, sy, false);
    if (sx + 1 < sectorsX_) ReadBorder(sx + 1, sy, true);
    if (sy + 1 < sectorsY_) ReadBorder(sx, sy + 1, false);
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
    const auto join = [&](uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    };
    for (int sy = 0; sy < sectorsY_; ++sy) {
        for (int sx = 0; sx < sectorsX_; ++sx) {
            const size_t sector = static_cast<size_t>(sy) * sectorsX_ + sx;
            const Pair* left = leftPairs_.data() + sector * kSector;
            for (uint8_t i = 0; i < leftCount_[sector]; ++i)
                join(first_[sector] + left[i].near - 1u, first_[sector - 1] + left[i].far - 1u);
            const Pair* top = topPairs_.data() + sector * kSector;
            for (uint8_t i = 0; i < topCount_[sector]; ++i)
                join(first_[sector] + top[i].near - 1u, first_[sector - sectorsX_] + top[i].far - 1u);
        }
    }
    label_.resize(total);
    for (uint32_t i = 0; i < total; ++i) label_[i] = Find(i) + 1;
}

}  // namespace engine
