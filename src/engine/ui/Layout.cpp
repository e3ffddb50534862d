/*
 * Sizes and places the children of rows, columns and grids, and fits rectangles to their content.
 * Groups and fitters join per-World lists when enabled; RebuildDirty takes those under a root,
 * fitters first and then groups. Preferred sizes are pulled recursively: a fitter or group asks
 * LayoutRebuilder for a size, which may ask a nested group, which measures its own children. Dirty
 * flags, together with the size and child counts seen last time, decide whether a group is laid
 * out again.
 */
#include "engine/ui/Layout.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

std::vector<LayoutGroup*>& Groups() {
    return WorldList<LayoutGroup>();
}
std::vector<ContentSizeFitter*>& Fitters() {
    return WorldList<ContentSizeFitter>();
}
// One count for all Worlds, raised by fitters and groups alike.
int64_t rebuilds = 0;

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Counts active children without a RectTransform too, so the result can exceed Children().size().
int ActiveChildren(const Transform& t) {
    int n = 0;
    for (int i = 0, c = t.childCount(); i < c; ++i) n += t.GetChild(i)->sceneObject().activeSelf() ? 1 : 0;
    return n;
}

}  // namespace

// ---- LayoutGroup

void LayoutGroup::OnEnable() {
    // OnDisable leaves the group listed, so enabling it again must not add it twice; RebuildDirty
    // skips disabled groups.
    if (std::find(Groups().begin(), Groups().end(), this) == Groups().end()) Groups().push_back(this);
    dirty_ = true;
}
void LayoutGroup::OnDisable() {
    dirty_ = true;
}
void LayoutGroup::OnDestroy() {
    std::erase(Groups(), this);
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (int i = 0, n = transform().childCount(); i < n; ++i) {
        auto* rt = dynamic_cast<RectTransform*>(transform().GetChild(i));
        // Tests the child's own flag, not the state of its parents, so a group under an inactive
        // parent still measures its content.
        if (rt && rt->sceneObject().activeSelf()) out.push_back(rt);
    }
    return out;
}

// Places a child by its top-left corner, x right and y down from the group's top-left. Anchored
// position refers to the pivot with y up, so size 100 x 40 at (10, 20) with pivot (0.5, 0.5) gives
// (10 + 50, -(20 + 20)) = (60, -40).
void LayoutGroup::Put(RectTransform& child, float x, float y, Vector2 size) const {
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    child.SetSizeDelta(size);
    const Vector2 pivot = child.pivot();
    child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

// Relies on childAlignment being numbered row by row, three to a row: value 5 gives step 2 across
// and 1 down, so a spare of 60 shifts by 60 in x or 30 in y. Negative spare gives 0, so oversized
// content starts at the padding and overflows to the right or bottom.
float LayoutGroup::AlignmentOffset(int axis, float spare) const {
    const int a = static_cast<int>(childAlignment);
    const int step = axis == 0 ? a % 3 : a / 3;
    return std::max(0.0f, spare) * 0.5f * static_cast<float>(step);
}

namespace {

// Sizes along the main axis (0 x, 1 y) of a row or column, with cross sizes.
struct Linear {
    std::vector<Vector2> sizes;
    float along = 0.0f;
    float across = 0.0f;
};

Linear Measure(const std::vector<RectTransform*>& children, int axis, bool controlW, bool controlH,
               float spacing) {
    Linear out;
    for (const RectTransform* c : children) {
        const Vector2 pref = LayoutRebuilder::PreferredSizeOf(*c);
        const Vector2 own = c->size();
        const Vector2 s(controlW ? pref.x : own.x, controlH ? pref.y : own.y);
        out.sizes.push_back(s);
        out.along += axis == 0 ? s.x : s.y;
        out.across = std::max(out.across, axis == 0 ? s.y : s.x);
    }
    // The empty check matters: size() - 1 is unsigned and would wrap to a huge value.
    if (!children.empty()) out.along += spacing * static_cast<float>(children.size() - 1);
    return out;
}

}  // namespace

Vector2 HorizontalLayoutGroup::PreferredSize() const {
    const Linear m = Measure(Children(), 0, childControlWidth, childControlHeight, spacing);
    return {m.along + padding.left + padding.right, m.across + padding.top + padding.bottom};
}

Vector2 VerticalLayoutGroup::PreferredSize() const {
    const Linear m = Measure(Children(), 1, childControlWidth, childControlHeight, spacing);
    return {m.across + padding.left + padding.right, m.along + padding.top + padding.bottom};
}

void LayoutGroup::LayOutLine(int axis) {
    const std::vector<RectTransform*> children = Children();
    Linear m = Measure(children, axis, childControlWidth, childControlHeight, spacing);
    const Vector2 inner =
        Rect()->size() - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    const int cross = 1 - axis;
    const bool controlAlong = axis == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandAcross =
        axis == 0 ? childForceExpandHeight && childControlHeight : childForceExpandWidth && childControlWidth;
    // With inner 300, children of 80 and 100 and spacing 20, spare is 100; expanding adds 50 to
    // each, and 130 + 20 + 150 fills the line. Space that is not handed out goes to the alignment
    // offset instead.
    float spare = inner[axis] - m.along;
    if (expandAlong && controlAlong && spare > 0.0f && !children.empty()) {
        for (Vector2& s : m.sizes) s[axis] += spare / static_cast<float>(children.size());
        spare = 0.0f;
    }
    const Vector2 start(padding.left, padding.top);
    float along = start[axis] + AlignmentOffset(axis, spare);
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 s = m.sizes[i];
        // Only grows: a child larger than the inner size keeps its size.
        if (expandAcross) s[cross] = std::max(s[cross], inner[cross]);
        Vector2 at;
        at[axis] = along;
        at[cross] = start[cross] + AlignmentOffset(cross, inner[cross] - s[cross]);
        Put(*children[i], at.x, at.y, s);
        along += s[axis] + spacing;
    }
}

void HorizontalLayoutGroup::SetLayout() {
    LayOutLine(0);
}
void VerticalLayoutGroup::SetLayout() {
    LayOutLine(1);
}

int GridLayoutGroup::Columns() const {
    if (columns > 0) return columns;
    const float inner = Rect()->size().x - padding.left - padding.right;
    // One spacing is added because the last column has none after it: inner 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3 columns. A width too small for one cell still gives 1.
    return std::max(1, static_cast<int>(std::floor((inner + cellSpacing.x) / (cellSize.x + cellSpacing.x))));
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(Children().size());
    // Counts only columns in use, so a part-filled single row is as wide as its cells. Five
    // children in three columns need (5 + 2) / 3 = 2 rows; with no children the result is one cell
    // wide and only the vertical padding high.
    const int cols = std::max(1, std::min(Columns(), std::max(n, 1)));
    const int rows = (n + cols - 1) / cols;
    return {padding.left + padding.right + cols * cellSize.x + (cols - 1) * cellSpacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * cellSpacing.y};
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = Children();
    const int cols = Columns();
    const Vector2 need = PreferredSize();
    // The grid is aligned as one block; a short last row starts at the left like the rows above
    // it.
    const Vector2 spare = Rect()->size() - need;
    const float x0 = padding.left + AlignmentOffset(0, spare.x),
                y0 = padding.top + AlignmentOffset(1, spare.y);
    for (size_t i = 0; i < children.size(); ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        Put(*children[i], x0 + col * (cellSize.x + cellSpacing.x), y0 + row * (cellSize.y + cellSpacing.y),
            cellSize);
    }
}

// ---- ContentSizeFitter

void ContentSizeFitter::OnEnable() {
    if (std::find(Fitters().begin(), Fitters().end(), this) == Fitters().end()) Fitters().push_back(this);
    dirty_ = true;
}
void ContentSizeFitter::OnDestroy() {
    std::erase(Fitters(), this);
}

// ---- LayoutRebuilder

int64_t LayoutRebuilder::rebuildCount() {
    return rebuilds;
}

Vector2 LayoutRebuilder::PreferredSizeOf(const RectTransform& rect) {
    const SceneObject& o = rect.sceneObject();
    // A group wins over a graphic on the same object, so a panel with a background image takes its
    // size from its children. A graphic with no content size falls through to the current size.
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return g->PreferredSize();
    if (auto* g = o.GetComponent<Graphic>(); g && g->enabled()) {
        const Vector2 p = g->PreferredSize();
        if (p.x > 0.0f || p.y > 0.0f) return p;
    }
    return rect.size();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    // A child's size feeds its ancestors' preferred sizes, so the flag goes all the way up.
    // Nothing is laid out until RebuildDirty runs.
    for (Transform* t = &rect; t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        if (auto* g = o.GetComponent<LayoutGroup>()) g->dirty_ = true;
        if (auto* f = o.GetComponent<ContentSizeFitter>()) f->dirty_ = true;
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    for (LayoutGroup* g : Groups())
        if (g->transform().IsChildOf(rect)) g->dirty_ = true;
    for (ContentSizeFitter* f : Fitters())
        if (f->transform().IsChildOf(rect)) f->dirty_ = true;
    // Starts at the root, so other pending layout in the same tree is done too.
    RebuildDirty(static_cast<RectTransform&>(rect.root()));
}

void LayoutRebuilder::RebuildDirty(RectTransform& root) {
    // Fitters first, deepest first, so each sees its content's final size.
    std::vector<ContentSizeFitter*> fitters;
    for (ContentSizeFitter* f : Fitters())
        if (f->dirty_ && f->isActiveAndEnabled() && f->transform().IsChildOf(root)) fitters.push_back(f);
    std::sort(fitters.begin(), fitters.end(),
              [](auto* a, auto* b) { return Depth(a->transform()) > Depth(b->transform()); });
    for (ContentSizeFitter* f : fitters) {
        f->dirty_ = false;
        auto* rt = dynamic_cast<RectTransform*>(&f->transform());
        if (!rt) continue;
        ++rebuilds;
        const Vector2 pref = PreferredSizeOf(*rt);
        Vector2 size = rt->sizeDelta();
        if (f->horizontalFit == FitMode::PreferredSize) size.x = pref.x;
        if (f->verticalFit == FitMode::PreferredSize) size.y = pref.y;
        rt->SetSizeDelta(size);
    }
    // Groups from the top down, so a parent's sizing of a child shows in the child's own check.
    std::vector<LayoutGroup*> groups;
    for (LayoutGroup* g : Groups())
        if (g->isActiveAndEnabled() && g->transform().IsChildOf(root)) groups.push_back(g);
    std::sort(groups.begin(), groups.end(),
              [](auto* a, auto* b) { return Depth(a->transform()) < Depth(b->transform()); });
    for (LayoutGroup* g : groups) {
        RectTransform* rt = g->Rect();
        if (!rt) continue;
        const Vector2 size = rt->size();
        const int count = rt->childCount();
        // A new size, child count or active count triggers layout without a mark. A change that
        // keeps all three, such as reordering children, needs MarkLayoutForRebuild.
        if (!g->dirty_ && size == g->seenSize_ && count == g->seenChildren_ &&
            ActiveChildren(*rt) == g->seenActive_)
            continue;
        g->dirty_ = false;
        ++rebuilds;
        g->SetLayout();
        g->seenSize_ = size;
        g->seenChildren_ = count;
        g->seenActive_ = ActiveChildren(*rt);
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::LayoutGroup, "LayoutGroup") {
    type.Base<engine::Behaviour>()
        .Field("spacing", &engine::LayoutGroup::spacing)
        .Field("childAlignment", &engine::LayoutGroup::childAlignment)
        .Field("childControlWidth", &engine::LayoutGroup::childControlWidth)
        .Field("childControlHeight", &engine::LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &engine::LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &engine::LayoutGroup::childForceExpandHeight);
}
// Adds no fields of its own; spacing and the child flags are registered on LayoutGroup.
GRAVIK_REFLECT(engine::HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    type.Base<engine::LayoutGroup>();
}
GRAVIK_REFLECT(engine::VerticalLayoutGroup, "VerticalLayoutGroup") {
    type.Base<engine::LayoutGroup>();
}
GRAVIK_REFLECT(engine::GridLayoutGroup, "GridLayoutGroup") {
    type.Base<engine::LayoutGroup>()
        .Field("cellSize", &engine::GridLayoutGroup::cellSize)
        .Field("cellSpacing", &engine::GridLayoutGroup::cellSpacing)
        .Field("columns", &engine::GridLayoutGroup::columns);
}
GRAVIK_REFLECT(engine::ContentSizeFitter, "ContentSizeFitter") {
    type.Base<engine::Behaviour>()
        .Field("horizontalFit", &engine::ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &engine::ContentSizeFitter::verticalFit);
}
GRAVIK_REFLECT(engine::FitMode, "FitMode") {
    type.Values();
}
