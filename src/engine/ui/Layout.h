#pragma once
#include <cstdint>

#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places its active children in its rectangle. Rebuilt only when dirty: marked through
// LayoutRebuilder, or found changed by a cheap check (own size, child count, active children).
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Children take their preferred size along each axis (otherwise they keep theirs).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Spare room along each axis is shared out among the children controlled on it.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // The size the children need, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Places the children now.
    virtual void SetLayout() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class LayoutRebuilder;
    RectTransform* Rect() const { return dynamic_cast<RectTransform*>(&transform()); }
    // The active children laid out, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Puts a child's rectangle at (x, y) from the group's top-left corner, y downwards.
    void Put(RectTransform& child, float x, float y, Vector2 size) const;
    // The spare room's share before the content along an axis (0 x, 1 y).
    float AlignmentOffset(int axis, float spare) const;
    // Lays the children out in a row (axis 0) or a column (axis 1).
    void LayOutLine(int axis);

    bool dirty_ = true;
    Vector2 seenSize_;
    int seenChildren_ = -1;
    int seenActive_ = -1;
};

// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    Vector2 PreferredSize() const override;
    void SetLayout() override;
};

// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    Vector2 PreferredSize() const override;
    void SetLayout() override;
};

// Children in cells of one size, row by row from the top-left; `columns` fixed, or as many as
// fit the width when 0.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 cellSpacing;
    int32_t columns = 0;

    Vector2 PreferredSize() const override;
    void SetLayout() override;

private:
    int Columns() const;
};

GRAVIK_ENUM(FitMode, int32_t, (Unconstrained, 0), (PreferredSize, 1));

// Sizes its own rectangle to its content's preferred size (a layout group's or a graphic's).
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class LayoutRebuilder;
    bool dirty_ = true;
};

// Layout bookkeeping: what is dirty, and rebuilding it.
class LayoutRebuilder {
public:
    // Marks the layouts on this rectangle and every one above it for rebuild.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Rebuilds the dirty layouts (or those found changed) under a root now, deepest first.
    static void RebuildDirty(RectTransform& root);
    // Rebuilds everything under a rectangle now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The preferred size of a rectangle's content: its layout group's, else its graphic's, else
    // its current size.
    static Vector2 PreferredSizeOf(const RectTransform& rect);

    // Layouts rebuilt since the process started (benchmarks and tests).
    static int64_t rebuildCount();
};

}  // namespace engine
