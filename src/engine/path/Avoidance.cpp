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

// When a disc at the origin moving at v first touches a disc of radius r at p, given c = |p|^2 -
// r^2; 0 if they touch already and are closing in, never if they do not meet.
float TimeToHit(Vector2 p, float c, Vector2 v) {
    const float b = Dot(p, v);
    // Touching already: a hit now when closing in, none when moving apart.
    if (c <= 0.0f) return b > 0.0f ? 0.0f : Never;
    if (b <= 0.0f) return Never;
    const float a = Dot(v, v);
    if (a < 1e-12f) return Never;
    const float disc = b * b - a * c;
    if (disc <= 0.0f) return Never;
    return (b - std::sqrt(disc)) / a;
}

// cos and sin of k * pi / kTurns: turned candidates without a trigonometric call, alike on every
// machine.
constexpr int kTurns = 8;
constexpr float kTurnCos[kTurns + 1] = {1.0f,         0.92387953f,  0.70710678f,  0.38268343f, 0.0f,
                                        -0.38268343f, -0.70710678f, -0.92387953f, -1.0f};
constexpr float kTurnSin[kTurns + 1] = {0.0f,        0.38268343f, 0.70710678f, 0.92387953f, 1.0f,
                                        0.92387953f, 0.70710678f, 0.38268343f, 0.0f};

// The unit direction turned by sign * k * pi / kTurns, at the given speed.
Vector2 Turned(Vector2 dir, int k, int sign, float speed) {
    const float c = kTurnCos[k], s = static_cast<float>(sign) * kTurnSin[k];
    return Vector2((dir.x * c - dir.y * s) * speed, (dir.x * s + dir.y * c) * speed);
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
    bodies_.resize(static_cast<size_t>(count));
    maxRadius_ = maxStep_ = 0.0f;
    for (int i = 0; i < count; ++i) {
        const AvoidanceAgent& agent = *agents_[static_cast<size_t>(i)];
        const Vector3 p = agent.transform().position();
        positions_[static_cast<size_t>(i)] = Vector2(p.x, p.y);
        bodies_[static_cast<size_t>(i)] = {agent.velocity_, agent.radius, agent.layer, agent.locked};
        maxRadius_ = std::max(maxRadius_, agent.radius);
        maxStep_ = std::max(maxStep_, agent.maxSpeed * dt);
    }
    BuildAgentGrid();

    // Agents are settled one by one: each refuses velocities that overlap the settled agents'
    // new places or the others' current ones, so standing still is always allowed and no step
    // ends in a new overlap.
    settled_ = positions_;
    for (int i = 0; i < count; ++i) {
        AvoidanceAgent& self = *agents_[static_cast<size_t>(i)];
        const Vector2 p = positions_[static_cast<size_t>(i)];
        if (self.locked) {
            self.velocity_ = Vector2::zero();
            bodies_[static_cast<size_t>(i)].velocity = Vector2::zero();
            continue;
        }
        GatherAgents(self, i, p, dt);
        GatherSegments(self, p, dt);
        Settle(self, i, p, Choose(self, p, dt), dt);
    }
}

void AvoidanceSimulator::BuildAgentGrid() {
    const size_t count = positions_.size();
    Vector2 lo(Never, Never), hi(-Never, -Never);
    for (const Vector2& p : positions_) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    // Cells of a few radii, so that the nearest agents of a crowd lie in the first rings;
    // coarser where the agents are spread too thin for that.
    cellSize_ = std::max(4.0f * maxRadius_, 0.25f);
    const size_t most = std::max<size_t>(4096, 8 * count);
    for (;;) {
        gridX_ = static_cast<int>((hi.x - lo.x) / cellSize_) + 1;
        gridY_ = static_cast<int>((hi.y - lo.y) / cellSize_) + 1;
        if (static_cast<size_t>(gridX_) * static_cast<size_t>(gridY_) <= most) break;
        cellSize_ *= 2.0f;
    }
    gridOrigin_ = lo;
    // A counting sort of the agents by cell, each cell's agents in agent order.
    cellStart_.assign(static_cast<size_t>(gridX_) * gridY_ + 1, 0);
    cellOf_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector2Int c = AgentCell(positions_[i]);
        cellOf_[i] = static_cast<uint32_t>(c.y * gridX_ + c.x);
        ++cellStart_[cellOf_[i] + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellAgents_.resize(count);
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < count; ++i) cellAgents_[fill_[cellOf_[i]]++] = static_cast<int>(i);
}

Vector2Int AvoidanceSimulator::AgentCell(Vector2 p) const {
    return Vector2Int(std::clamp(static_cast<int>((p.x - gridOrigin_.x) / cellSize_), 0, gridX_ - 1),
                      std::clamp(static_cast<int>((p.y - gridOrigin_.y) / cellSize_), 0, gridY_ - 1));
}

void AvoidanceSimulator::GatherAgents(const AvoidanceAgent& self, int i, Vector2 p, float dt) {
    near_.clear();
    hard_.clear();
    seen_.clear();
    const Body& me = bodies_[static_cast<size_t>(i)];
    const float range2 = self.neighbourDistance * self.neighbourDistance;
    const size_t keep = static_cast<size_t>(std::max(self.maxNeighbours, 0));
    // Another agent can be touched this step from a little further than the radii: it may have
    // moved already.
    const float hardReach = self.radius + maxRadius_ + self.maxSpeed * dt + maxStep_ + 1e-3f;
    const Vector2Int at = AgentCell(p);
    // The rings hold only the agents' distances; what a candidate velocity tests is worked out
    // below for the few that steer or may be touched.
    const auto visit = [&](int cx, int cy) {
        const size_t cell = static_cast<size_t>(cy) * gridX_ + cx;
        for (uint32_t k = cellStart_[cell], end = cellStart_[cell + 1]; k < end; ++k) {
            const int j = cellAgents_[k];
            if (j == i || !(self.collidesWith & bodies_[static_cast<size_t>(j)].layer)) continue;
            const Vector2 now = positions_[static_cast<size_t>(j)];
            const Vector2 d(now.x - p.x, now.y - p.y);
            const float dist2 = Dot(d, d);
            if (dist2 <= range2) seen_.push_back({dist2, j});
        }
    };
    // Ring by ring outward, until the rings seen hold the nearest `keep` agents and every one
    // within reach of the step (all unseen agents lie at least `covered` away).
    for (int ring = 0;; ++ring) {
        const int x0 = at.x - ring, x1 = at.x + ring, y0 = at.y - ring, y1 = at.y + ring;
        for (int y = std::max(y0, 0); y <= std::min(y1, gridY_ - 1); ++y) {
            if (y == y0 || y == y1) {
                for (int x = std::max(x0, 0); x <= std::min(x1, gridX_ - 1); ++x) visit(x, y);
                continue;
            }
            if (x0 >= 0) visit(x0, y);
            if (x1 < gridX_ && x1 != x0) visit(x1, y);
        }
        if (x0 <= 0 && y0 <= 0 && x1 >= gridX_ - 1 && y1 >= gridY_ - 1) break;
        const float covered = static_cast<float>(ring) * cellSize_;
        if (covered >= self.neighbourDistance) break;
        if (covered < hardReach || seen_.size() < keep) continue;
        size_t within = 0;
        for (const Seen& n : seen_) within += n.dist2 <= covered * covered;
        if (within >= keep) break;
    }
    const auto where = [&](int j) {
        // Those settled already are judged where they now stand.
        return j < i ? settled_[static_cast<size_t>(j)] : positions_[static_cast<size_t>(j)];
    };
    // Only an agent within reach of this step can be run into (one settled already has moved
    // by at most a step since the frame began, which hardReach allows for).
    for (const Seen& c : seen_) {
        if (c.dist2 >= hardReach * hardReach) continue;
        const Vector2 q = where(c.index);
        const Vector2 d0(q.x - p.x, q.y - p.y);
        const float r = self.radius + bodies_[static_cast<size_t>(c.index)].radius, dist2 = Dot(d0, d0);
        const float reach = r + self.maxSpeed * dt + 1e-3f;
        if (dist2 < reach * reach) hard_.push_back({q, r * r, dist2});
    }
    // The nearest ones steer; the others are too far to matter before those are passed.
    if (seen_.size() > keep) {
        std::nth_element(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(keep), seen_.end(),
                         [](const Seen& a, const Seen& b) {
                             return a.dist2 < b.dist2 || (a.dist2 == b.dist2 && a.index < b.index);
                         });
        seen_.resize(keep);
    }
    for (const Seen& c : seen_) {
        const Body& other = bodies_[static_cast<size_t>(c.index)];
        const Vector2 q = where(c.index);
        const Vector2 d0(q.x - p.x, q.y - p.y);
        const float r = self.radius + other.radius;
        // Each side takes half the turn: the relative velocity is judged as 2v - v_self -
        // v_other; a locked agent stands still and takes none of it.
        near_.push_back({d0,
                         other.locked
                             ? Vector2::zero()
                             : Vector2(-me.velocity.x - other.velocity.x, -me.velocity.y - other.velocity.y),
                         Dot(d0, d0) - r * r, other.locked ? 1.0f : 2.0f});
    }
}

void AvoidanceSimulator::GatherSegments(const AvoidanceAgent& self, Vector2 p, float dt) {
    close_.clear();
    if (buckets_.empty()) return;
    if (++segmentStamp_ == 0) {
        std::fill(segmentSeen_.begin(), segmentSeen_.end(), 0);
        segmentStamp_ = 1;
    }
    // Walls are hard limits only (the path keeps to open nodes): only those within the reach of
    // a step, and of the slides along them, matter.
    const float range = self.radius + 2.0f * self.maxSpeed * dt;
    const auto cell = [&](float v, float o, int n) {
        return std::clamp(static_cast<int>(std::floor((v - o) / bucketSize_)), 0, n - 1);
    };
    const int x0 = cell(p.x - range, bucketOrigin_.x, bucketsX_),
              x1 = cell(p.x + range, bucketOrigin_.x, bucketsX_);
    const int y0 = cell(p.y - range, bucketOrigin_.y, bucketsY_),
              y1 = cell(p.y + range, bucketOrigin_.y, bucketsY_);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (int s : buckets_[static_cast<size_t>(y) * bucketsX_ + x]) {
                if (segmentSeen_[static_cast<size_t>(s)] == segmentStamp_) continue;
                segmentSeen_[static_cast<size_t>(s)] = segmentStamp_;
                const Segment& seg = segments_[static_cast<size_t>(s)];
                const float from = DistanceToSegment(p, seg.a, seg.b);
                if (from > range) continue;
                const Vector2 ab(seg.b.x - seg.a.x, seg.b.y - seg.a.y);
                const float len2 = Dot(ab, ab);
                // A step may not end nearer than the radius, unless it moves away.
                const float limit = std::min(self.radius, from - 1e-6f);
                close_.push_back(
                    {seg.a, ab, len2 > 0.0f ? 1.0f / len2 : 0.0f, len2, limit > 0.0f ? limit * limit : 0.0f});
            }
        }
    }
}

Vector2 AvoidanceSimulator::Choose(const AvoidanceAgent& self, Vector2 p, float dt) const {
    const Vector2 preferred = Clamp(self.desired_, self.maxSpeed);
    const float prefSpeed = std::sqrt(Dot(preferred, preferred));
    const Vector2 dir =
        prefSpeed > 1e-6f ? Vector2(preferred.x / prefSpeed, preferred.y / prefSpeed) : Vector2(1, 0);
    const float weight = self.radius * 2.0f;
    Vector2 best = Vector2::zero();
    float bestCost = Never;
    const auto consider = [&](Vector2 v) {
        const Vector2 off(v.x - preferred.x, v.y - preferred.y);
        const float deviation = std::sqrt(Dot(off, off));
        // No candidate costs less than its distance from the wanted velocity.
        if (deviation >= bestCost) return;
        const Vector2 to(p.x + v.x * dt, p.y + v.y * dt);
        for (const Hard& n : hard_) {
            const Vector2 d(n.q.x - to.x, n.q.y - to.y);
            const float dd = Dot(d, d);
            if (dd < n.r2 && dd < n.dist2 - 1e-9f) return;
        }
        for (const CloseSegment& s : close_) {
            if (s.limit2 <= 0.0f) continue;
            const Vector2 ap(to.x - s.a.x, to.y - s.a.y);
            const float t = std::clamp(Dot(ap, s.ab) * s.invLen2, 0.0f, 1.0f);
            const Vector2 q(s.a.x + s.ab.x * t - to.x, s.a.y + s.ab.y * t - to.y);
            if (Dot(q, q) < s.limit2) return;
        }
        float first = Never;
        for (const Near& n : near_) {
            const Vector2 rel(v.x * n.scale + n.offset.x, v.y * n.scale + n.offset.y);
            const float t = TimeToHit(n.d0, n.c, rel);
            if (t >= first) continue;
            first = t;
            // Sooner hits only cost more: give up once this one cannot win.
            if (first < self.timeHorizon && deviation + weight / std::max(first, 1e-3f) >= bestCost) return;
        }
        float cost = deviation;
        if (first < self.timeHorizon) cost += weight / std::max(first, 1e-3f);
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
    };
    consider(preferred);
    // Nothing costs less than the wanted velocity with nothing ahead.
    if (bestCost == 0.0f) return best;
    // Standing still next: its cost bounds the rest, so that in a crowd most turned candidates
    // are refused on their deviation alone.
    consider(Vector2::zero());
    // Turning right is tried before left at each angle, so two agents meeting head on dodge to
    // opposite sides.
    const float speeds[3] = {std::max(prefSpeed, self.maxSpeed * 0.25f), prefSpeed * 0.6f, prefSpeed * 0.3f};
    for (float speed : speeds) {
        if (speed <= 1e-6f) continue;
        for (int k = 1; k <= kTurns; ++k) {
            for (int sign : {-1, 1}) {
                if (k == kTurns && sign == 1) continue;
                consider(Turned(dir, k, sign, speed));
            }
        }
        consider(Vector2(dir.x * speed, dir.y * speed));
    }
    // The wanted velocity projected on each turned direction: the cheapest way to keep some
    // progress while sliding round whatever is in the way (never dearer than stopping).
    if (prefSpeed > 1e-6f) {
        for (int k = 1; k < kTurns / 2; ++k)
            for (int sign : {-1, 1}) consider(Turned(dir, k, sign, prefSpeed * kTurnCos[k]));
        for (const CloseSegment& s : close_) {
            if (s.len2 <= 0.0f) continue;
            const float k = Dot(preferred, s.ab) * s.invLen2;
            consider(Vector2(s.ab.x * k, s.ab.y * k));
        }
    }
    return best;
}

void AvoidanceSimulator::Settle(AvoidanceAgent& agent, int index, Vector2 from, Vector2 velocity, float dt) {
    agent.velocity_ = velocity;
    bodies_[static_cast<size_t>(index)].velocity = velocity;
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
        .Field("neighbourDistance", &engine::AvoidanceAgent::neighbourDistance)
        .Field("maxNeighbours", &engine::AvoidanceAgent::maxNeighbours);
}
