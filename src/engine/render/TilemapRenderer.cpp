#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {
namespace {

// Layers first, then rows from the top down, then left to right.
bool DrawsBefore(const Vector3Int& a, const Vector3Int& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.y != b.y) return a.y > b.y;
    return a.x < b.x;
}

Vector3Int ChunkOf(const Vector3Int& cell) {
    constexpr int shift = std::countr_zero(unsigned(TilemapRenderer::kChunkSide));
    return {cell.x >> shift, cell.y >> shift, cell.z};
}

// The cell's sprite at game time `now`: its animation's frame, else its tile's sprite.
const Sprite* SpriteAt(const Tilemap& map, const Vector3Int& cell, const TileData& data, float now) {
    const TileAnimationData* anim = map.GetCellAnimation(cell);
    if (!anim || anim->animatedSprites.empty()) return data.sprite.get();
    const float speed = anim->animationSpeed * map.animationFrameRate;
    const double frames = std::floor(std::max(0.0f, now - anim->animationStartTime) * speed);
    const size_t n = anim->animatedSprites.size();
    return anim->animatedSprites[static_cast<size_t>(std::fmod(frames, double(n)))].get();
}

// Where the transform puts a cell's sprite: bottom-left, bottom-right, top-right, top-left.
std::array<Vector3, 4> SpriteCorners(const Transform& t, const Vector3& at, const TileTransform& tt,
                                     const Sprite& sprite) {
    const Bounds b = sprite.bounds();
    auto corner = [&](float x, float y) {
        const Vector3 local(x * tt.scale.x, y * tt.scale.y, 0);
        return t.TransformPoint(at + tt.position + tt.rotation * local);
    };
    const Vector3 lo = b.min(), hi = b.max();
    return {corner(lo.x, lo.y), corner(hi.x, lo.y), corner(hi.x, hi.y), corner(lo.x, hi.y)};
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                            std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    return RectInt::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                               std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

// FNV-1a over the bytes of what a cell looks like.
struct Signature {
    uint64_t value = 1469598103934665603ull;
    template <typename T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
};

}  // namespace

struct TilemapRenderer::ChunkState {
    Vector3Int coord;
    std::vector<Vector3Int> cells;     // in drawing order
    uint64_t signature = 0;            // of the cells' looks
    uint32_t slot = 0;                 // its picture's key within this renderer
    bool surveyed = false;             // seen and pixels are found for the view
    Rect seen;                         // the cells' anchors, grown by the culling margin
    RectInt pixels;                    // where its picture lies for the view
    bool drawn = false;                // the picture shows the cells for the view
    bool direct = false;               // a picture cannot stand for the cells: drawn one by one
    std::vector<const Sprite*> shown;  // the animated cells' frames, when drawn
    std::vector<std::pair<Handle<Texture2D>, uint32_t>> textures;  // and their revisions
    std::vector<Vector3Int> animated;
};

struct TilemapRenderer::Cache {
    // What the pictures were drawn for, compared bit for bit: the target's size, the view, the
    // map's place in the world and cell layout, and the tint over every cell.
    struct ViewKey {
        int width = 0, height = 0;
        std::array<float, 34> values{};
        bool operator==(const ViewKey&) const = default;
    };

    const Tilemap* map = nullptr;
    uint64_t version = ~uint64_t(0);
    std::vector<Vector3Int> order;   // every cell, in drawing order
    std::vector<ChunkState> chunks;  // in drawing order
    std::unordered_map<Vector3Int, uint32_t> slots;
    uint32_t nextSlot = 0;
    ViewKey view;
    int changedFrames = 0;  // frames in a row with a new view
    // Some chunk's picture cannot stand for its cells in this view (found by a survey).
    bool unusable = false;
};

TilemapRenderer::TilemapRenderer() : cache_(std::make_unique<Cache>()) {}
TilemapRenderer::~TilemapRenderer() = default;

Tilemap* TilemapRenderer::Map() const {
    return GetComponent<Tilemap>();
}

Bounds TilemapRenderer::bounds() const {
    const Tilemap* map = Map();
    const Transform& t = transform();
    if (!map || map->cellCount() == 0) return Bounds(t.position(), Vector3());
    // Sprites may overhang their cells by up to a cell; grow the box by one on every side.
    Bounds local = map->localBounds();
    local.Expand(Vector3(2 * map->cellSize().x, 2 * map->cellSize().y, 0));
    const Vector3 lo = local.min(), hi = local.max();
    Bounds out(t.TransformPoint({lo.x, lo.y, 0}), Vector3());
    out.Encapsulate(t.TransformPoint({hi.x, lo.y, 0}));
    out.Encapsulate(t.TransformPoint({hi.x, hi.y, 0}));
    out.Encapsulate(t.TransformPoint({lo.x, hi.y, 0}));
    return out;
}

void TilemapRenderer::Relayout(const Tilemap& map) const {
    Cache& c = *cache_;
    c.order.clear();
    map.ForEachCell([&c](const Vector3Int& cell, const TileData&) { c.order.push_back(cell); });
    std::sort(c.order.begin(), c.order.end(), DrawsBefore);

    std::unordered_map<Vector3Int, ChunkState> old;
    for (ChunkState& chunk : c.chunks) old.emplace(chunk.coord, std::move(chunk));
    c.chunks.clear();
    std::unordered_map<Vector3Int, size_t> index;
    for (const Vector3Int& cell : c.order) {
        const Vector3Int coord = ChunkOf(cell);
        auto [it, added] = index.emplace(coord, c.chunks.size());
        if (added) {
            c.chunks.emplace_back().coord = coord;
            auto [slot, fresh] = c.slots.emplace(coord, c.nextSlot);
            if (fresh) ++c.nextSlot;
            c.chunks.back().slot = slot->second;
        }
        c.chunks[it->second].cells.push_back(cell);
    }
    std::sort(c.chunks.begin(), c.chunks.end(),
              [](const ChunkState& a, const ChunkState& b) { return DrawsBefore(a.coord, b.coord); });
    for (ChunkState& chunk : c.chunks) {
        Signature s;
        for (const Vector3Int& cell : chunk.cells) {
            const TileData* data = map.GetCellData(cell);
            s.Add(cell);
            s.Add(data->sprite.get());
            s.Add(data->transform);
            s.Add(map.GetColor(cell));
            if (const TileAnimationData* anim = map.GetCellAnimation(cell)) {
                chunk.animated.push_back(cell);
                for (const auto& frame : anim->animatedSprites) s.Add(frame.get());
                s.Add(anim->animationSpeed);
                s.Add(anim->animationStartTime);
            }
        }
        chunk.signature = s.value;
        // A chunk whose cells look as before keeps its picture.
        if (auto was = old.find(chunk.coord); was != old.end() && was->second.signature == chunk.signature) {
            chunk.surveyed = was->second.surveyed;
            chunk.seen = was->second.seen;
            chunk.pixels = was->second.pixels;
            chunk.drawn = was->second.drawn;
            chunk.direct = was->second.direct;
            chunk.shown = std::move(was->second.shown);
            chunk.textures = std::move(was->second.textures);
        }
    }
    c.unusable = false;
    c.map = &map;
    c.version = map.version();
}

void TilemapRenderer::DrawCells(RenderContext& context, const Tilemap& map,
                                std::span<const Vector3Int> cells) const {
    const Transform& t = transform();
    const Vector3 cell = map.cellSize();
    const Vector3 anchor(map.tileAnchor.x * cell.x, map.tileAnchor.y * cell.y, 0);
    const Rect view = context.view().WorldRect();
    // A cell further than this from the view cannot show: its sprite would have to be larger.
    const float margin =
        2.0f * std::max({cell.x, cell.y, 1.0f}) * std::max(t.lossyScale().x, t.lossyScale().y);
    const float now = Time::time();
    for (const Vector3Int& c : cells) {
        const TileData* data = map.GetCellData(c);
        if (!data) continue;
        const Sprite* sprite = SpriteAt(map, c, *data, now);
        if (!sprite || !sprite->texture()) continue;
        const Vector3 at = map.CellToLocal(c) + anchor;
        const Vector3 centre = t.TransformPoint(at);
        if (centre.x < view.xMin() - margin || centre.x > view.xMax() + margin ||
            centre.y < view.yMin() - margin || centre.y > view.yMax() + margin)
            continue;
        context.DrawQuad(sprite->texture(), SpriteCorners(t, at, data->transform, *sprite), sprite->rect(),
                         Tint(map.color * map.GetColor(c)), Blend());
        ++counts_.cells;
    }
}

bool TilemapRenderer::Survey(RenderContext& context, const Tilemap& map, ChunkState& chunk) const {
    // Where the chunk's picture lies. It cannot stand for its cells where a sprite reaches past its
    // own cell (it could then overlap a neighbouring chunk's cells in another order) or a quad is
    // not axis-aligned on the target.
    const Transform& t = transform();
    const Vector3 cellSize = map.cellSize();
    const Vector3 anchor(map.tileAnchor.x * cellSize.x, map.tileAnchor.y * cellSize.y, 0);
    const float margin =
        2.0f * std::max({cellSize.x, cellSize.y, 1.0f}) * std::max(t.lossyScale().x, t.lossyScale().y);
    chunk.surveyed = true;
    chunk.drawn = false;
    chunk.direct = false;
    chunk.pixels = RectInt();
    for (size_t i = 0; i < chunk.cells.size(); ++i) {
        const Vector3Int& cell = chunk.cells[i];
        const TileData* data = map.GetCellData(cell);
        const Vector3 at = map.CellToLocal(cell) + anchor;
        const Vector3 centre = t.TransformPoint(at);
        const Rect near(centre.x - margin, centre.y - margin, 2 * margin, 2 * margin);
        chunk.seen = i == 0 ? near : Union(chunk.seen, near);
        auto corner = [&](int dx, int dy) {
            return t.TransformPoint(map.CellToLocal(cell + Vector3Int(dx, dy, 0)));
        };
        const auto box = context.SnappedPixels({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
        std::vector<const Sprite*> sprites{data->sprite.get()};
        if (const TileAnimationData* anim = map.GetCellAnimation(cell))
            for (const auto& frame : anim->animatedSprites) sprites.push_back(frame.get());
        for (const Sprite* sprite : sprites) {
            if (!sprite || !sprite->texture()) continue;
            const auto pixels = context.SnappedPixels(SpriteCorners(t, at, data->transform, *sprite));
            if (!box || !pixels || pixels->xMin() < box->xMin() || pixels->yMin() < box->yMin() ||
                pixels->xMax() > box->xMax() || pixels->yMax() > box->yMax())
                return false;
            chunk.pixels = Union(chunk.pixels, *pixels);
        }
    }
    return true;
}

bool TilemapRenderer::DrawChunks(RenderContext& context, const Tilemap& map) const {
    Cache& c = *cache_;
    if (Blend() != BlendMode::Alpha || context.view().rotationDegrees != 0.0f) return false;
    const Transform& t = transform();
    const Vector3 cellSize = map.cellSize();
    const Vector3 anchor(map.tileAnchor.x * cellSize.x, map.tileAnchor.y * cellSize.y, 0);

    Cache::ViewKey key;
    key.width = context.width();
    key.height = context.height();
    const CameraView& v = context.view();
    const Color tint = Tint(map.color);
    const Vector3 points[] = {t.TransformPoint(Vector3::zero()), t.TransformPoint({1, 0, 0}),
                              t.TransformPoint({0, 1, 0}),       t.TransformPoint({0, 0, 1}),
                              map.CellToLocal({0, 0, 0}),        map.CellToLocal({1, 0, 0}),
                              map.CellToLocal({0, 1, 0}),        anchor};
    size_t n = 0;
    for (float f : {v.center.x, v.center.y, v.halfWidth, v.halfHeight, v.rotationDegrees})
        key.values[n++] = f;
    for (const Vector3& p : points)
        for (float f : {p.x, p.y, p.z}) key.values[n++] = f;
    for (float f : {tint.r, tint.g, tint.b, tint.a}) key.values[n++] = f;
    if (!(key == c.view)) {
        c.view = key;
        ++c.changedFrames;
        c.unusable = false;
        for (ChunkState& chunk : c.chunks) chunk.surveyed = chunk.drawn = chunk.direct = false;
    } else {
        c.changedFrames = 0;
    }
    // A view that moves every frame would draw every picture again every frame.
    if (c.changedFrames >= 2) return false;

    const float now = Time::time();
    for (ChunkState& chunk : c.chunks)
        if (!c.unusable && !chunk.surveyed) c.unusable = !Survey(context, map, chunk);
    if (c.unusable) return false;

    const Rect view = context.view().WorldRect();
    const uint64_t owner = uint64_t(static_cast<uint32_t>(InstanceId())) << 32;
    for (ChunkState& chunk : c.chunks) {
        if (chunk.pixels.width <= 0 || chunk.pixels.height <= 0 || !chunk.seen.Overlaps(view)) continue;
        if (chunk.direct) {
            DrawCells(context, map, chunk.cells);
            continue;
        }
        bool current = chunk.drawn;
        for (size_t i = 0; current && i < chunk.animated.size(); ++i)
            current =
                SpriteAt(map, chunk.animated[i], *map.GetCellData(chunk.animated[i]), now) == chunk.shown[i];
        for (size_t i = 0; current && i < chunk.textures.size(); ++i)
            current =
                chunk.textures[i].first && chunk.textures[i].first->revision() == chunk.textures[i].second;
        const uint64_t pictureKey = owner | chunk.slot;
        const Vector2Int at(chunk.pixels.x, chunk.pixels.y);
        if (current && context.DrawPicture(pictureKey, at)) {
            ++counts_.copied;
            continue;
        }
        chunk.drawn = false;
        if (!context.BeginPicture(pictureKey, chunk.pixels)) {
            DrawCells(context, map, chunk.cells);
            continue;
        }
        // Every cell, seen or not: the picture serves as long as the view stays.
        chunk.shown.clear();
        chunk.textures.clear();
        for (const Vector3Int& cell : chunk.cells) {
            const TileData* data = map.GetCellData(cell);
            const Sprite* sprite = SpriteAt(map, cell, *data, now);
            if (map.GetCellAnimation(cell)) chunk.shown.push_back(sprite);
            if (!sprite || !sprite->texture()) continue;
            const Texture2D* texture = sprite->texture();
            if (std::none_of(chunk.textures.begin(), chunk.textures.end(),
                             [texture](const auto& e) { return e.first.get() == texture; }))
                chunk.textures.emplace_back(const_cast<Texture2D*>(texture), texture->revision());
            const Vector3 at = map.CellToLocal(cell) + anchor;
            context.DrawQuad(texture, SpriteCorners(t, at, data->transform, *sprite), sprite->rect(),
                             Tint(map.color * map.GetColor(cell)), Blend());
        }
        ++counts_.redrawn;
        // Partly transparent pixels blended into a clear picture would darken: such a chunk is
        // drawn cell by cell.
        if (context.EndPicture() == PictureCoverage::Translucent) {
            chunk.direct = true;
            DrawCells(context, map, chunk.cells);
            continue;
        }
        chunk.drawn = true;
        context.DrawPicture(pictureKey, at);
    }
    return true;
}

void TilemapRenderer::Draw(RenderContext& context) const {
    counts_ = {};
    const Tilemap* map = Map();
    if (!map) return;
    if (cache_->map != map || cache_->version != map->version()) Relayout(*map);
    if (!DrawChunks(context, *map)) DrawCells(context, *map, cache_->order);
}

}  // namespace engine

GRAVIK_REFLECT(engine::TilemapRenderer, "TilemapRenderer") {
    type.Base<engine::Renderer>();
}
