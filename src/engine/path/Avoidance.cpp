#include "engine/path/Avoidance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/path/GridGraph.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr std::string_view HookName = "Avoidance";
constexpr float Never = std::numeric_limits<float>::infinity();

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// When a disc at the origin moving at v first touches a disc of radius r at p; 0 if they touch
// already, never if they do not meet.
float TimeToHit(Vector2 p, Vector2 v, float r) {
    const float c = Dot(p, p) - r * r;
    const float a = Dot(v, v), b = Dot(p, v);
    // Touching already: a hit now when closing in, none when moving apart.
    if (c <= 0.0f) return b > 0.0f ? 0.0f : Never;
    if (a < 1e-12f || b <= 0.0f) return Never;
    const float disc = b * b - a * c;
    if (disc <= 0.0f) return Never;
    return (b - std::sqrt(disc)) / a;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab(b.x - a.x, b.y - a.y), ap(p.x - a.x, p.y - a.y);
    const float len = Dot(ab, ab);
    const float t = len > 0.0f ? std::clamp(Dot(ap, ab) / len, 0.0f, 1.0f) : 0.0f;
    const Vector2 q(a.x + ab.x * t - p.x, a.y + ab.y * t - p.y);
    return std::sqrt(Dot(q, q));
}

Vector2 Clamp(Vector2 v, float max) {
    const float m = std::sqrt(Dot(v, v));
    return m > max && m > 0.0f ? Vector2(v.x / m * max, v.y / m * max) : v;
}

struct SimulatorSlot {
    AvoidanceSimulator simulator;
};

SimulatorSlot& Slot() {
    static SimulatorSlot slot;
    return slot;
}

}  // namespace

AvoidanceAgent::~AvoidanceAgent() {
    AvoidanceSimulator::Current().Unregister(*this);
}

void AvoidanceAgent::OnEnable() {
    AvoidanceSimulator::Current().Register(*this);
}

void AvoidanceAgent::OnDisable() {
    AvoidanceSimulator::Current().Unregister(*this);
    velocity_ = Vector2::zero();
}

AvoidanceSimulator& AvoidanceSimulator::Current() {
    SimulatorSlot& slot = Slot();
    World* world = World::Current();
    // The simulator's frame hook lives and dies with its World, so a World without it is a new
    // one (even at a freed one's address): it starts with no agents and no obstacles.
    if (world && !world->HasHook(FramePhase::Simulation, HookName)) {
        slot.simulator = AvoidanceSimulator();
        world->AddHook(FramePhase::Simulation, std::string(HookName),
                       [] { Current().Step(Time::deltaTime()); });
    }
    return slot.simulator;
}

void AvoidanceSimulator::Register(AvoidanceAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
}

void AvoidanceSimulator::Unregister(AvoidanceAgent& agent) {
    std::erase(agents_, &agent);
}

void AvoidanceSimulator::RebuildGraphObstacles(const GridGraph& graph) {
    std::erase_if(segments_, [](const Segment& s) { return s.owner == 0; });
    const float s = graph.nodeSize();
    const auto blocked = [&](int x, int y) {
        const GridNode* n = graph.GetNode(x, y);
        return !n || !n->walkable;
    };
    const auto open = [&](int x, int y) { return !blocked(x, y); };
    const Vector2 origin(graph.center.x - graph.width() * s * 0.5f,
                         graph.center.y - graph.depth() * s * 0.5f);
    // Runs of node sides facing a blocked neighbour, merged into one segment each.
    for (int side = 0; side < 4; ++side) {
        const bool horizontal = side < 2;  // 0 bottom, 1 top, 2 left, 3 right
        const int lines = horizontal ? graph.depth() : graph.width();
        const int along = horizontal ? graph.width() : graph.depth();
        for (int l = 0; l < lines; ++l) {
            int run = -1;
            for (int k = 0; k <= along; ++k) {
                bool edge = false;
                if (k < along) {
                    const int x = horizontal ? k : l, y = horizontal ? l : k;
                    const int nx = x + (side == 2   ? -1
                                        : side == 3 ? 1
                                                    : 0),
                              ny = y + (side == 0   ? -1
                                        : side == 1 ? 1
                                                    : 0);
                    edge = open(x, y) && blocked(nx, ny);
                }
                if (edge && run < 0) run = k;
                if (!edge && run >= 0) {
                    const float fixed = static_cast<float>(l + ((side == 1 || side == 3) ? 1 : 0)) * s;
                    const float a = static_cast<float>(run) * s, b = static_cast<float>(k) * s;
                    if (horizontal)
                        segments_.push_back(
                            {{origin.x + a, origin.y + fixed}, {origin.x + b, origin.y + fixed}, 0});
                    else
                        segments_.push_back(
                            {{origin.x + fixed, origin.y + a}, {origin.x + fixed, origin.y + b}, 0});
                    run = -1;
                }
            }
        }
    }
    bucketsDirty_ = true;
}

int AvoidanceSimulator::AddObstacle(const std::vector<Vector2>& corners) {
    const int id = nextObstacle_++;
    for (size_t i = 0; i < corners.size() && corners.size() >= 2; ++i)
        segments_.push_back({corners[i], corners[(i + 1) % corners.size()], id});
    bucketsDirty_ = true;
    return id;
}

void AvoidanceSimulator::RemoveObstacle(int id) {
    std::erase_if(segments_, [id](const Segment& s) { return s.owner == id; });
    bucketsDirty_ = true;
}

void AvoidanceSimulator::ClearObstacles() {
    segments_.clear();
    bucketsDirty_ = true;
}

void AvoidanceSimulator::RebuildBuckets() {
    bucketsDirty_ = false;
    buckets_.clear();
    bucketsX_ = bucketsY_ = 0;
    if (segments_.empty()) return;
    Vector2 lo(Never, Never), hi(-Never, -Never);
    for (const Segment& s : segments_) {
        lo = Vector2(std::min({lo.x, s.a.x, s.b.x}), std::min({lo.y, s.a.y, s.b.y}));
        hi = Vector2(std::max({hi.x, s.a.x, s.b.x}), std::max({hi.y, s.a.y, s.b.y}));
    }
    bucketOrigin_ = lo;
    bucketsX_ = std::min(1024, static_cast<int>((hi.x - lo.x) / bucketSize_) + 1);
    bucketsY_ = std::min(1024, static_cast<int>((hi.y - lo.y) / bucketSize_) + 1);
    buckets_.assign(static_cast<size_t>(bucketsX_) * bucketsY_, {});
    const auto cell = [&](float v, float o, int n) {
        return std::clamp(static_cast<int>((v - o) / bucketSize_), 0, n - 1);
    };
    for (int i = 0; i < static_cast<int>(segments_.size()); ++i) {
        const Segment& s = segments_[static_cast<size_t>(i)];
        const int x0 = cell(std::min(s.a.x, s.b.x), lo.x, bucketsX_),
                  x1 = cell(std::max(s.a.x, s.b.x), lo.x, bucketsX_);
        const int y0 = cell(std::min(s.a.y, s.b.y), lo.y, bucketsY_),
                  y1 = cell(std::max(s.a.y, s.b.y), lo.y, bucketsY_);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) buckets_[static_cast<size_t>(y) * bucketsX_ + x].push_back(i);
    }
    segmentSeen_.assign(segments_.size(), 0);
    segmentStamp_ = 0;
}

void AvoidanceSimulator::Step(float dt) {
    if (dt <= 0.0f || agents_.empty()) return;
    if (bucketsDirty_) RebuildBuckets();
    const int count = static_cast<int>(agents_.size());
    positions_.resize(static_cast<size_t>(count));
    float cellSize = 1.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3 p = agents_[static_cast<size_t>(i)]->transform().position();
        positions_[static_cast<size_t>(i)] = Vector2(p.x, p.y);
        cellSize = std::max(cellSize, agents_[static_cast<size_t>(i)]->neighbourDistance);
    }
    const auto key = [cellSize](Vector2 p, int ox, int oy) {
        const int64_t cx = static_cast<int64_t>(std::floor(p.x / cellSize)) + ox;
        const int64_t cy = static_cast<int64_t>(std::floor(p.y / cellSize)) + oy;
        return (cx << 32) ^ (cy & 0xffffffff);
    };
    cells_.clear();
    for (int i = 0; i < count; ++i) cells_.push_back({key(positions_[static_cast<size_t>(i)], 0, 0), i});
    std::sort(cells_.begin(), cells_.end());

    // Agents are settled one by one: each refuses velocities that overlap the settled agents'
    // new places or the others' current ones, so standing still is always allowed and no step
    // ends in a new overlap.
    std::vector<Vector2>& now = positions_;
    std::vector<Vector2>& settled = settled_;
    settled = positions_;
    for (int i = 0; i < count; ++i) {
        AvoidanceAgent& self = *agents_[static_cast<size_t>(i)];
        const Vector2 p = now[static_cast<size_t>(i)];
        if (self.locked) {
            self.velocity_ = Vector2::zero();
            continue;
        }
        near_.clear();
        for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
                const int64_t k = key(p, ox, oy);
                auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair<int64_t, int>{k, -1});
                for (; it != cells_.end() && it->first == k; ++it) {
                    const int j = it->second;
                    if (j == i) continue;
                    const AvoidanceAgent& other = *agents_[static_cast<size_t>(j)];
                    if (!(self.collidesWith & other.layer)) continue;
                    const Vector2 d(now[static_cast<size_t>(j)].x - p.x, now[static_cast<size_t>(j)].y - p.y);
                    if (Dot(d, d) <= self.neighbourDistance * self.neighbourDistance) near_.push_back(j);
                }
            }
        }
        nearSegments_.clear();
        if (!buckets_.empty()) {
            if (++segmentStamp_ == 0) {
                std::fill(segmentSeen_.begin(), segmentSeen_.end(), 0);
                segmentStamp_ = 1;
            }
            const float range = self.maxSpeed * dt + self.radius + self.maxSpeed * self.timeHorizon;
            const auto cell = [&](float v, float o, int n) {
                return std::clamp(static_cast<int>(std::floor((v - o) / bucketSize_)), 0, n - 1);
            };
            const int x0 = cell(p.x - range, bucketOrigin_.x, bucketsX_),
                      x1 = cell(p.x + range, bucketOrigin_.x, bucketsX_);
            const int y0 = cell(p.y - range, bucketOrigin_.y, bucketsY_),
                      y1 = cell(p.y + range, bucketOrigin_.y, bucketsY_);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    for (int s : buckets_[static_cast<size_t>(y) * bucketsX_ + x])
                        if (segmentSeen_[static_cast<size_t>(s)] != segmentStamp_) {
                            segmentSeen_[static_cast<size_t>(s)] = segmentStamp_;
                            nearSegments_.push_back(s);
                        }
        }

        const Vector2 preferred = Clamp(self.desired_, self.maxSpeed);
        const float prefSpeed = std::sqrt(Dot(preferred, preferred));
        const float baseAngle = prefSpeed > 1e-6f ? std::atan2(preferred.y, preferred.x) : 0.0f;
        const float weight = self.radius * 2.0f;
        Vector2 best = Vector2::zero();
        float bestCost = Never;
        const auto consider = [&](Vector2 v) {
            const Vector2 to(p.x + v.x * dt, p.y + v.y * dt);
            float first = Never;
            for (int j : near_) {
                const AvoidanceAgent& other = *agents_[static_cast<size_t>(j)];
                const Vector2 q = j < i ? settled[static_cast<size_t>(j)] : now[static_cast<size_t>(j)];
                const float r = self.radius + other.radius;
                const Vector2 d(q.x - to.x, q.y - to.y), d0(q.x - p.x, q.y - p.y);
                if (Dot(d, d) < r * r && Dot(d, d) < Dot(d0, d0) - 1e-9f) return;
                // Each side takes half the turn: the relative velocity is judged as 2v - v_self - v_other.
                const Vector2 ov = other.locked ? Vector2::zero() : other.velocity_;
                const Vector2 rel = other.locked ? v
                                                 : Vector2(2 * v.x - self.velocity_.x - ov.x,
                                                           2 * v.y - self.velocity_.y - ov.y);
                first = std::min(first, TimeToHit(d0, rel, r));
            }
            // Walls are hard limits only: the path already keeps to open nodes, and the slide
            // candidates below carry an agent along a wall it presses against.
            for (int s : nearSegments_) {
                const Segment& seg = segments_[static_cast<size_t>(s)];
                const float after = DistanceToSegment(to, seg.a, seg.b);
                if (after < self.radius && after < DistanceToSegment(p, seg.a, seg.b) - 1e-6f) return;
            }
            float cost = std::sqrt(Dot(Vector2(v.x - preferred.x, v.y - preferred.y),
                                       Vector2(v.x - preferred.x, v.y - preferred.y)));
            if (first < self.timeHorizon) cost += weight / std::max(first, 1e-3f);
            if (cost < bestCost) {
                bestCost = cost;
                best = v;
            }
        };
        consider(preferred);
        // Nothing costs less than the wanted velocity with nothing ahead: no other candidate
        // could win, so none is tried.
        if (bestCost == 0.0f) {
            Settle(self, i, p, best, dt);
            continue;
        }
        // Turning right is tried before left at each angle, so two agents meeting head on
        // dodge to opposite sides.
        constexpr int Steps = 8;
        const float speeds[3] = {std::max(prefSpeed, self.maxSpeed * 0.25f), prefSpeed * 0.6f,
                                 prefSpeed * 0.3f};
        for (float speed : speeds) {
            if (speed <= 1e-6f) continue;
            for (int k = 1; k <= Steps; ++k) {
                for (int sign : {-1, 1}) {
                    if (k == Steps && sign == 1) continue;
                    const float a = baseAngle + sign * k * (3.14159265f / Steps);
                    consider(Vector2(std::cos(a) * speed, std::sin(a) * speed));
                }
            }
            consider(Vector2(std::cos(baseAngle) * speed, std::sin(baseAngle) * speed));
        }
        // The wanted velocity projected on each turned direction: the cheapest way to keep some
        // progress while sliding round whatever is in the way (never dearer than stopping).
        for (int k = 1; k < Steps / 2; ++k) {
            for (int sign : {-1, 1}) {
                const float turn = k * (3.14159265f / Steps);
                const float a = baseAngle + sign * turn, speed = prefSpeed * std::cos(turn);
                consider(Vector2(std::cos(a) * speed, std::sin(a) * speed));
            }
        }
        for (int s : nearSegments_) {
            const Segment& seg = segments_[static_cast<size_t>(s)];
            const Vector2 along(seg.b.x - seg.a.x, seg.b.y - seg.a.y);
            const float len2 = Dot(along, along);
            if (len2 <= 0.0f || DistanceToSegment(p, seg.a, seg.b) > self.radius + self.maxSpeed * dt * 2.0f)
                continue;
            const float k = Dot(preferred, along) / len2;
            consider(Vector2(along.x * k, along.y * k));
        }
        consider(Vector2::zero());
        Settle(self, i, p, best, dt);
    }
}

void AvoidanceSimulator::Settle(AvoidanceAgent& agent, int index, Vector2 from, Vector2 velocity, float dt) {
    agent.velocity_ = velocity;
    const Vector2 to(from.x + velocity.x * dt, from.y + velocity.y * dt);
    settled_[static_cast<size_t>(index)] = to;
    Transform& t = agent.transform();
    t.SetPosition(Vector3(to.x, to.y, t.position().z));
}

}  // namespace engine

GRAVIK_REFLECT(engine::AvoidanceAgent, "AvoidanceAgent") {
    type.Base<engine::Behaviour>()
        .Field("radius", &engine::AvoidanceAgent::radius)
        .Field("maxSpeed", &engine::AvoidanceAgent::maxSpeed)
        .Field("layer", &engine::AvoidanceAgent::layer)
        .Field("collidesWith", &engine::AvoidanceAgent::collidesWith)
        .Field("locked", &engine::AvoidanceAgent::locked)
        .Field("timeHorizon", &engine::AvoidanceAgent::timeHorizon)
        .Field("neighbourDistance", &engine::AvoidanceAgent::neighbourDistance);
}
