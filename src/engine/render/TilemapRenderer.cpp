#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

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

void TilemapRenderer::Draw(RenderContext& context) const {
    const Tilemap* map = Map();
    if (!map) return;
    if (orderMap_ != map || orderVersion_ != map->version()) {
        order_.clear();
        map->ForEachCell([this](const Vector3Int& cell, const TileData&) { order_.push_back(cell); });
        std::sort(order_.begin(), order_.end(), [](const Vector3Int& a, const Vector3Int& b) {
            if (a.z != b.z) return a.z < b.z;
            if (a.y != b.y) return a.y > b.y;
            return a.x < b.x;
        });
        orderMap_ = map;
        orderVersion_ = map->version();
    }
    const Transform& t = transform();
    const Vector3 cell = map->cellSize();
    const Vector3 anchor(map->tileAnchor.x * cell.x, map->tileAnchor.y * cell.y, 0);
    const Rect view = context.view().WorldRect();
    // A cell further than this from the view cannot show: its sprite would have to be larger.
    const float margin =
        2.0f * std::max({cell.x, cell.y, 1.0f}) * std::max(t.lossyScale().x, t.lossyScale().y);
    const float now = Time::time();
    for (const Vector3Int& c : order_) {
        const TileData* data = map->GetCellData(c);
        if (!data) continue;
        const Sprite* sprite = data->sprite.get();
        if (const TileAnimationData* anim = map->GetCellAnimation(c);
            anim && !anim->animatedSprites.empty()) {
            const float speed = anim->animationSpeed * map->animationFrameRate;
            const double frames = std::floor(std::max(0.0f, now - anim->animationStartTime) * speed);
            const size_t n = anim->animatedSprites.size();
            sprite = anim->animatedSprites[static_cast<size_t>(std::fmod(frames, double(n)))].get();
        }
        if (!sprite || !sprite->texture()) continue;
        const Vector3 at = map->CellToLocal(c) + anchor;
        const Vector3 centre = t.TransformPoint(at);
        if (centre.x < view.xMin() - margin || centre.x > view.xMax() + margin ||
            centre.y < view.yMin() - margin || centre.y > view.yMax() + margin)
            continue;
        const Bounds b = sprite->bounds();
        const TileTransform& tt = data->transform;
        auto corner = [&](float x, float y) {
            const Vector3 local(x * tt.scale.x, y * tt.scale.y, 0);
            return t.TransformPoint(at + tt.position + tt.rotation * local);
        };
        const Vector3 lo = b.min(), hi = b.max();
        context.DrawQuad(sprite->texture(),
                         {corner(lo.x, lo.y), corner(hi.x, lo.y), corner(hi.x, hi.y), corner(lo.x, hi.y)},
                         sprite->rect(), Tint(map->color * map->GetColor(c)), Blend());
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::TilemapRenderer, "TilemapRenderer") {
    type.Base<engine::Renderer>();
}
