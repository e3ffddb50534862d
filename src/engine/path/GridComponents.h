#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/path/GridGraph.h"

namespace engine {

// The connected parts of a grid's open cells, joined by straight steps (a diagonal link needs
// both straight steps beside it open, so it joins nothing they do not). Parts are labelled per
// sector of 32 x 32 cells and the sectors' parts joined along their borders, so a change
// relabels the sectors it touches and reads again only their borders; the joins are redone
// from the borders' kept pairs of parts, never from the cells of the whole grid.
class GridComponents {
public:
    // `open` is the grid's walkability with a one-cell blocked border: (width + 2) x (depth + 2)
    // bytes, row y + 1 holding row y. It must stay valid and current for Refresh.
    void Build(const uint8_t* open, int width, int depth);
    // After the cells of the region (clamped to the grid) changed in `open`.
    void Refresh(const uint8_t* open, const GridRegion& region);
    // The part of a cell (index y * width + x), the same number for cells joined by steps; 0 for
    // a blocked cell.
    uint32_t Part(uint32_t cell) const {
        const uint16_t local = local_[cell];
        if (local == 0) return 0;
        const uint32_t x = cell % static_cast<uint32_t>(width_), y = cell / static_cast<uint32_t>(width_);
        const size_t sector = (y >> kShift) * static_cast<uint32_t>(sectorsX_) + (x >> kShift);
        return label_[first_[sector] + local - 1u];
    }

private:
    static constexpr int kShift = 5;
    static constexpr int kSector = 1 << kShift;

    // Each says whether what it read differs from what it held: the sector's count of parts, a
    // border's pairs.
    bool LabelSector(const uint8_t* open, int sx, int sy);
    // The pairs of parts that meet across the border on the left of sector (sx, sy), or above it.
    bool ReadBorder(int sx, int sy, bool vertical);
    // Both borders of a sector on each side that exist.
    bool ReadBorders(int sx, int sy);
    void Join();
    uint32_t Find(uint32_t part);

    int width_ = 0, depth_ = 0, sectorsX_ = 0, sectorsY_ = 0;
    // Per cell: its part within its sector, 1 up; 0 blocked.
    std::vector<uint16_t> local_;
    // Per sector: how many parts it holds, and the global number of its first part.
    std::vector<uint32_t> count_, first_;
    // Per global part: the label that Part answers, and the union-find links of Join.
    std::vector<uint32_t> label_, parent_;
    // The runs of open cells of the sector being labelled, row by row: first and last cell (x
    // within the sector), union-find parent, then the part's number; and where each row's end.
    struct Run {
        uint8_t from, to;
        uint16_t parent, label;
    };
    uint16_t RunRoot(uint16_t run);
    std::vector<Run> runs_;
    std::array<uint16_t, kSector> rowEnd_{};
    // Per sector, for its left border and its top border: up to kSector pairs of local parts
    // (this side's, the other's, each 1 up) that touch across it, and how many.
    struct Pair {
        uint16_t near, far;
    };
    std::vector<Pair> leftPairs_, topPairs_;
    std::vector<uint8_t> leftCount_, topCount_;
};

}  // namespace engine
