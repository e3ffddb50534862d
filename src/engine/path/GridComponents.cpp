#include "engine/path/GridComponents.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
    // A row of 32 cells holds at most 16 runs.
    runs_.reserve(kSector * kSector / 2);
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
    // The joins read only the parts' counts and the borders' pairs: where those come out as
    // they were, so do the labels, and the joins are not redone.
    bool changed = false;
    for (int sy = y0 >> kShift; sy <= y1 >> kShift; ++sy)
        for (int sx = x0 >> kShift; sx <= x1 >> kShift; ++sx) changed |= LabelSector(open, sx, sy);
    for (int sy = y0 >> kShift; sy <= y1 >> kShift; ++sy)
        for (int sx = x0 >> kShift; sx <= x1 >> kShift; ++sx) changed |= ReadBorders(sx, sy);
    if (changed) Join();
}

namespace {

// One bit per cell of a padded row's bytes (each 0 or 1), the first cell lowest: eight cells a
// multiplication, which gathers byte k's low bit into bit 56 + k.
uint32_t RowBits(const uint8_t* cells, int count) {
    uint32_t bits = 0;
    for (int i = 0; i < count; i += 8) {
        uint64_t eight = 0;
        const int n = count - i < 8 ? count - i : 8;
        std::memcpy(&eight, cells + i, static_cast<size_t>(n));
        bits |= static_cast<uint32_t>(((eight & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56) << i;
    }
    return bits;
}

}  // namespace

// Runs of open cells row by row, each joined to the runs of the row before that share a column
// with it (union-find over the runs, a root always the lowest run of its set), then numbered by
// their roots in order of first run.
bool GridComponents::LabelSector(const uint8_t* open, int sx, int sy) {
    const int pw = width_ + 2;
    const int x0 = sx * kSector, y0 = sy * kSector;
    const int x1 = std::min(x0 + kSector, width_), y1 = std::min(y0 + kSector, depth_);
    const int cells = x1 - x0;
    runs_.clear();
    size_t above = 0;  // the first run of the row before
    for (int y = y0; y < y1; ++y) {
        const size_t first = runs_.size();
        uint64_t bits = RowBits(open + static_cast<size_t>(y + 1) * pw + (x0 + 1), cells);
        while (bits != 0) {
            const int from = std::countr_zero(bits);
            const int to = from + std::countr_one(bits >> from) - 1;
            bits &= ~0ull << to << 1;
            const uint16_t id = static_cast<uint16_t>(runs_.size());
            runs_.push_back({static_cast<uint8_t>(from), static_cast<uint8_t>(to), id, 0});
            // The runs above that end before this one starts are passed for good; of the rest,
            // those that start before it ends touch it (the last may reach on under the next).
            while (above < first && runs_[above].to < from) ++above;
            for (size_t a = above; a < first && runs_[a].from <= to; ++a) {
                const uint16_t ra = RunRoot(static_cast<uint16_t>(a)), rb = RunRoot(id);
                if (ra != rb) runs_[std::max(ra, rb)].parent = std::min(ra, rb);
            }
        }
        above = first;
        rowEnd_[static_cast<size_t>(y - y0)] = static_cast<uint16_t>(runs_.size());
    }
    uint16_t next = 0;
    for (size_t r = 0; r < runs_.size(); ++r) {
        const uint16_t root = RunRoot(static_cast<uint16_t>(r));
        runs_[r].label = root == r ? ++next : runs_[root].label;
    }
    size_t r = 0;
    for (int y = y0; y < y1; ++y) {
        uint16_t* row = local_.data() + static_cast<size_t>(y) * width_ + x0;
        std::fill_n(row, cells, uint16_t{0});
        for (const size_t end = rowEnd_[static_cast<size_t>(y - y0)]; r < end; ++r)
            std::fill_n(row + runs_[r].from, runs_[r].to - runs_[r].from + 1, runs_[r].label);
    }
    uint32_t& count = count_[static_cast<size_t>(sy) * sectorsX_ + sx];
    const bool changed = count != next;
    count = next;
    return changed;
}

uint16_t GridComponents::RunRoot(uint16_t run) {
    while (runs_[run].parent != run) {
        runs_[run].parent = runs_[runs_[run].parent].parent;
        run = runs_[run].parent;
    }
    return run;
}

uint32_t GridComponents::Find(uint32_t part) {
    while (parent_[part] != part) {
        parent_[part] = parent_[parent_[part]];
        part = parent_[part];
    }
    return part;
}

bool GridComponents::ReadBorder(int sx, int sy, bool vertical) {
    const size_t sector = static_cast<size_t>(sy) * sectorsX_ + sx;
    Pair* pairs = (vertical ? leftPairs_ : topPairs_).data() + sector * kSector;
    uint8_t& count = (vertical ? leftCount_ : topCount_)[sector];
    if (vertical ? sx == 0 : sy == 0) return false;
    // Along the border: x fixed at the sector's first column (vertical) or y at its first row.
    const int x0 = sx * kSector, y0 = sy * kSector;
    const int cells = vertical ? std::min(kSector, depth_ - y0) : std::min(kSector, width_ - x0);
    const uint8_t before = count;
    bool changed = false;
    count = 0;
    for (int i = 0; i < cells; ++i) {
        const int x = vertical ? x0 : x0 + i, y = vertical ? y0 + i : y0;
        const uint16_t near = local_[static_cast<size_t>(y) * width_ + x];
        const uint16_t far = vertical ? local_[static_cast<size_t>(y) * width_ + x - 1]
                                      : local_[static_cast<size_t>(y - 1) * width_ + x];
        if (near == 0 || far == 0) continue;
        if (count > 0 && pairs[count - 1].near == near && pairs[count - 1].far == far) continue;
        changed = changed || count >= before || pairs[count].near != near || pairs[count].far != far;
        pairs[count++] = {near, far};
    }
    return changed || count != before;
}

bool GridComponents::ReadBorders(int sx, int sy) {
    bool changed = ReadBorder(sx, sy, true);
    changed |= ReadBorder(sx, sy, false);
    if (sx + 1 < sectorsX_) changed |= ReadBorder(sx + 1, sy, true);
    if (sy + 1 < sectorsY_) changed |= ReadBorder(sx, sy + 1, false);
    return changed;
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
