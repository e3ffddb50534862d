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
// How far short of a hard limit a step ends: the solver's answers lie on the limits' lines, and
// the check behind them must not refuse one for rounding.
constexpr float kMargin = 1e-4f;
// An agent gives way to one within this gap of touching it, ahead of it within the angle whose
// cosine is kAheadCos, backing off at kBackOff of the speed it wants.
constexpr float kGiveWayGap = 0.3f;
constexpr float kAheadCos = 0.5f;
constexpr float kBackOff = 0.5f;

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

Vector2 Clamp(Vector2 v, float max) {
    const float m = std::sqrt(Dot(v, v));
    return m > max && m > 0.0f ? Vector2(v.x / m * max, v.y / m * max) : v;
}

bool IsZero(Vector2 v) {
    return v.x == 0.0f && v.y == 0.0f;
}

float Det(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

using Limit = detail::VelocityLimit;

// The point of limit i's line within the speed disc and limits 0 to i - 1 that is nearest the
// target; false when the line has no such point.
bool SolveOnLine(const Limit* limits, size_t i, float speed, Vector2 target, Vector2& result) {
    const Vector2 n = limits[i].normal;
    const Vector2 base(n.x * limits[i].offset, n.y * limits[i].offset), along(-n.y, n.x);
    const float disc = speed * speed - limits[i].offset * limits[i].offset;
    if (disc < 0.0f) return false;
    float lo = -std::sqrt(disc), hi = -lo;
    for (size_t j = 0; j < i; ++j) {
        const float a = Dot(limits[j].normal, along);
        const float need = limits[j].offset - Dot(limits[j].normal, base);
        if (std::fabs(a) < 1e-6f) {
            // Parallel: the whole line is inside limit j or outside it.
            if (need > 1e-5f) return false;
            continue;
        }
        const float t = need / a;
        if (a > 0.0f)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        if (lo > hi) return false;
    }
    const float t = std::clamp(Dot(Vector2(target.x - base.x, target.y - base.y), along), lo, hi);
    result = Vector2(base.x + along.x * t, base.y + along.y * t);
    return true;
}

// The velocity within the speed disc and every limit nearest the target, taking the limits in
// turn (an incremental linear program: when the answer so far breaks the next limit, the new one
// lies on that limit's line); returns the count of limits met before the first that leaves
// nothing (all of them when it succeeds), result holding the answer for those.
size_t SolveLimits(const Limit* limits, size_t count, float speed, Vector2 target, Vector2& result) {
    result = Clamp(target, speed);
    for (size_t i = 0; i < count; ++i) {
        if (Dot(limits[i].normal, result) >= limits[i].offset - 1e-6f) continue;
        const Vector2 before = result;
        if (!SolveOnLine(limits, i, speed, target, result)) {
            result = before;
            return i;
        }
    }
    return count;
}

// The velocities of an agent at the origin moving at `self` that keep it clear of a disc at `at`
// (the summed radii r) moving at `other` for `horizon` seconds, given the agent takes `share` of
// the turn: the half-plane bounded at the nearest way out of the velocities that would meet it,
// moved by that share. Already touching, the way out within the step `dt`. Where `self` heads
// into the other, the side is the one `moving` (its velocity now) passes on.
Limit Reciprocal(Vector2 at, Vector2 self, Vector2 moving, Vector2 other, float r, float horizon, float dt,
                 float share) {
    const Vector2 rel(self.x - other.x, self.y - other.y);
    const float dist2 = Dot(at, at), r2 = r * r;
    Vector2 normal, u;
    if (dist2 > r2) {
        const float inv = 1.0f / horizon;
        const Vector2 w(rel.x - at.x * inv, rel.y - at.y * inv);
        const float w2 = Dot(w, w), dot = Dot(w, at);
        if (dot < 0.0f && dot * dot > r2 * w2) {
            // Nearest the end of the cone, the disc where the hit falls at the horizon.
            const float wl = std::sqrt(w2);
            normal = Vector2(w.x / wl, w.y / wl);
            u = Vector2(normal.x * (r * inv - wl), normal.y * (r * inv - wl));
        } else {
            // Nearest one of the cone's sides.
            const float leg = std::sqrt(dist2 - r2);
            float turn = Det(at, w);
            if (dot > 0.0f && turn * turn < r2 * w2) {
                // Heading into the other: either side leads out, and the one it passes on now
                // holds, so that it does not swap sides as its wanted velocity swings.
                const Vector2 now(moving.x - other.x - at.x * inv, moving.y - other.y - at.y * inv);
                const float was = Det(at, now);
                if (was * was >= 0.0025f * dist2 * Dot(now, now)) turn = was;
            }
            const Vector2 side =
                turn > 0.0f ? Vector2((at.x * leg - at.y * r) / dist2, (at.x * r + at.y * leg) / dist2)
                            : Vector2(-(at.x * leg + at.y * r) / dist2, -(-at.x * r + at.y * leg) / dist2);
            const float k = Dot(rel, side);
            u = Vector2(side.x * k - rel.x, side.y * k - rel.y);
            normal = Vector2(-side.y, side.x);
        }
    } else {
        const float inv = 1.0f / dt;
        const Vector2 w(rel.x - at.x * inv, rel.y - at.y * inv);
        const float wl = std::sqrt(Dot(w, w));
        if (wl > 1e-6f) {
            normal = Vector2(w.x / wl, w.y / wl);
            u = Vector2(normal.x * (r * inv - wl), normal.y * (r * inv - wl));
        } else {
            // Moving apart at exactly the rate that would part them: keep that.
            const float d = std::sqrt(dist2);
            normal = d > 1e-6f ? Vector2(-at.x / d, -at.y / d) : Vector2(1.0f, 0.0f);
            u = Vector2::zero();
        }
    }
    const Vector2 point(self.x + u.x * share, self.y + u.y * share);
    return {normal, Dot(normal, point)};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab(b.x - a.x, b.y - a.y), ap(p.x - a.x, p.y - a.y);
    const float len = Dot(ab, ab);
    const float t = len > 0.0f ? std::clamp(Dot(ap, ab) / len, 0.0f, 1.0f) : 0.0f;
    const Vector2 q(a.x + ab.x * t - p.x, a.y + ab.y * t - p.y);
    return std::sqrt(Dot(q, q));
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
    hasLastEnd_ = false;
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
    maxRadius_ = maxStep_ = maxRange_ = 0.0f;
    for (int i = 0; i < count; ++i) {
        const AvoidanceAgent& agent = *agents_[static_cast<size_t>(i)];
        const Vector3 p = agent.transform().position();
        positions_[static_cast<size_t>(i)] = Vector2(p.x, p.y);
        bodies_[static_cast<size_t>(i)] = {agent.velocity_, Clamp(agent.desired_, agent.maxSpeed),
                                           agent.radius,    agent.layer,
                                           agent.locked,    agent.givesWay_};
        maxRadius_ = std::max(maxRadius_, agent.radius);
        maxStep_ = std::max(maxStep_, agent.maxSpeed * dt);
        maxRange_ = std::max(maxRange_, agent.neighbourDistance);
    }
    BuildAgentGrid();
    BuildStirGrid();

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
        // An agent that stands, wants to, and has nothing stirring within its neighbourhood has
        // every limit met by standing (none overlaps it: the step never makes an overlap, and one
        // placed anew stirs): it stands on, unsolved. In a crowd standing round its goal most do.
        const bool stirs = stirring_[static_cast<size_t>(i)] != 0;
        if (!stirs && Calm(p, std::max(self.neighbourDistance,
                                       self.radius + maxRadius_ + self.maxSpeed * dt + maxStep_))) {
            self.givesWay_ = false;
            Settle(self, i, p, Vector2::zero(), dt);
            continue;
        }
        GatherAgents(self, i, p, dt);
        GatherSegments(self, p, dt);
        const Vector2 v = Choose(self, p, dt);
        // One that starts moving stirs those after it this frame.
        if (!stirs && !IsZero(v)) ++stirCells_[StirCell(p)];
        Settle(self, i, p, v, dt);
    }
}

void AvoidanceSimulator::BuildStirGrid() {
    const size_t count = positions_.size();
    // Cells of half the widest neighbourhood, so that one asks a few cells.
    // Coarser where the agents are spread too thin for that.
    stirSize_ = std::max(0.5f * maxRange_, 0.25f);
    const size_t most = std::max<size_t>(4096, 8 * count);
    for (;;) {
        stirScale_ = 1.0f / stirSize_;
        stirX_ = static_cast<int>(gridExtent_.x * stirScale_) + 1;
        stirY_ = static_cast<int>(gridExtent_.y * stirScale_) + 1;
        if (static_cast<size_t>(stirX_) * static_cast<size_t>(stirY_) <= most) break;
        stirSize_ *= 2.0f;
    }
    stirCells_.assign(static_cast<size_t>(stirX_) * stirY_, 0);
    stirring_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const AvoidanceAgent& agent = *agents_[i];
        const Body& b = bodies_[i];
        // Moved since the simulator left it (placed, teleported, new): it may overlap another.
        const bool placed =
            !agent.hasLastEnd_ || agent.lastEnd_.x != positions_[i].x || agent.lastEnd_.y != positions_[i].y;
        stirring_[i] = !b.locked && (!IsZero(b.wanted) || !IsZero(b.velocity) || placed);
        if (stirring_[i]) ++stirCells_[StirCell(positions_[i])];
    }
}

size_t AvoidanceSimulator::StirCell(Vector2 p) const {
    const int x = std::clamp(static_cast<int>((p.x - gridOrigin_.x) * stirScale_), 0, stirX_ - 1);
    const int y = std::clamp(static_cast<int>((p.y - gridOrigin_.y) * stirScale_), 0, stirY_ - 1);
    return static_cast<size_t>(y) * stirX_ + x;
}

bool AvoidanceSimulator::Calm(Vector2 p, float reach) const {
    // Those settled already have moved by at most a step from where they were counted.
    reach += maxStep_ + 1e-3f;
    const size_t lo = StirCell(Vector2(p.x - reach, p.y - reach)),
                 hi = StirCell(Vector2(p.x + reach, p.y + reach));
    const size_t x0 = lo % stirX_, x1 = hi % stirX_;
    for (size_t row = lo - x0; row <= hi - x1; row += static_cast<size_t>(stirX_))
        for (size_t x = x0; x <= x1; ++x)
            if (stirCells_[row + x] != 0) return false;
    return true;
}

void AvoidanceSimulator::BuildAgentGrid() {
    const size_t count = positions_.size();
    Vector2 lo(Never, Never), hi(-Never, -Never);
    for (const Vector2& p : positions_) {
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    gridOrigin_ = lo;
    gridExtent_ = Vector2(hi.x - lo.x, hi.y - lo.y);
    // Rows eight radii high: a search reads a row's agents within the disc's width there, so
    // lower rows read less beyond the disc but look up more runs. Higher where the agents are
    // spread too thin for that; the table is one entry a row, whatever the level's width.
    rowHeight_ = std::max(8.0f * maxRadius_, 0.1f);
    const size_t most = std::max<size_t>(1024, 4 * count);
    for (;;) {
        rows_ = static_cast<int>(gridExtent_.y / rowHeight_) + 1;
        if (static_cast<size_t>(rows_) <= most) break;
        rowHeight_ *= 2.0f;
    }
    // A counting sort of the agents by row (counts, their running sums, then the agents placed
    // from the last, each before its row's end), then each row sorted along x. Which of two at
    // the same x comes first does not matter: the search's answers are ordered by distance.
    rowStart_.assign(static_cast<size_t>(rows_) + 1, 0);
    rowOf_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        rowOf_[i] = static_cast<uint32_t>(AgentRow(positions_[i].y));
        ++rowStart_[rowOf_[i]];
    }
    for (size_t r = 1; r < rowStart_.size(); ++r) rowStart_[r] += rowStart_[r - 1];
    // Placed in the order of the frame before, so that each row is nearly along x already.
    if (order_.size() != count) {
        order_.resize(count);
        for (size_t i = 0; i < count; ++i) order_[i] = static_cast<uint32_t>(i);
    }
    cellAgents_.resize(count);
    for (size_t k = count; k-- > 0;) {
        const uint32_t i = order_[k];
        cellAgents_[--rowStart_[rowOf_[i]]] = {positions_[i], static_cast<int>(i), bodies_[i].layer};
    }
    for (int r = 0; r < rows_; ++r) {
        const auto first = cellAgents_.begin() + rowStart_[static_cast<size_t>(r)],
                   last = cellAgents_.begin() + rowStart_[static_cast<size_t>(r) + 1];
        // Insertion: rows are short, and in order but for what moved since the frame before.
        for (auto it = first + (first != last); it < last; ++it) {
            const CellAgent a = *it;
            auto slot = it;
            for (; slot != first && (slot - 1)->at.x > a.at.x; --slot) *slot = *(slot - 1);
            *slot = a;
        }
    }
    for (size_t k = 0; k < count; ++k) order_[k] = static_cast<uint32_t>(cellAgents_[k].index);
}

int AvoidanceSimulator::AgentRow(float y) const {
    return std::clamp(static_cast<int>((y - gridOrigin_.y) / rowHeight_), 0, rows_ - 1);
}

void AvoidanceSimulator::GatherAgents(const AvoidanceAgent& self, int i, Vector2 p, float dt) {
    limits_.clear();
    giveWay_.clear();
    hardLimits_.clear();
    hard_.clear();
    near_.clear();
    touch_.clear();
    const float range2 = self.neighbourDistance * self.neighbourDistance;
    const size_t keep = static_cast<size_t>(std::max(self.maxNeighbours, 0));
    // Another agent can be touched this step from a little further than the radii: it may have
    // moved already.
    const float hardReach = self.radius + maxRadius_ + self.maxSpeed * dt + maxStep_ + 1e-3f;
    const float hardReach2 = hardReach * hardReach;
    // The nearest `keep` seen, nearest first (by distance, then number: the order the solver
    // meets them in), kept by insertion as the agents are read.
    const auto nearer = [](const Seen& a, const Seen& b) {
        return a.dist2 < b.dist2 || (a.dist2 == b.dist2 && a.index < b.index);
    };
    near_.resize(keep);
    size_t kept = 0;
    const auto offer = [&](Seen s) {
        if (kept == keep) {
            if (keep == 0 || !nearer(s, near_[kept - 1])) return;
            --kept;
        }
        size_t slot = kept++;
        for (; slot > 0 && nearer(s, near_[slot - 1]); --slot) near_[slot] = near_[slot - 1];
        near_[slot] = s;
    };
    // Every agent within `reach`: each row meeting the disc holds it along x, so the agents of
    // the row within the disc's width there lie in a run (a little wider, for rounding). The
    // agent's own row first, then outward, so that the nearest come early and few are moved.
    const auto scan = [&](float reach) {
        kept = 0;
        touch_.clear();
        const float r = reach + 1e-3f, within2 = std::min(range2, reach * reach);
        const int y0 = AgentRow(p.y - r), y1 = AgentRow(p.y + r), mid = AgentRow(p.y);
        for (int k = 0, span = std::max(mid - y0, y1 - mid); k <= 2 * span; ++k) {
            const int y = k % 2 ? mid + (k + 1) / 2 : mid - k / 2;
            if (y < y0 || y > y1) continue;
            const float bottom = gridOrigin_.y + static_cast<float>(y) * rowHeight_;
            const float gy = std::max({0.0f, bottom - p.y, p.y - bottom - rowHeight_}) - 1e-3f;
            const float w = gy > 0.0f ? std::sqrt(std::max(r * r - gy * gy, 0.0f)) : r;
            const auto first = cellAgents_.begin() + rowStart_[static_cast<size_t>(y)],
                       last = cellAgents_.begin() + rowStart_[static_cast<size_t>(y) + 1];
            const float left = p.x - w, right = p.x + w;
            for (auto a =
                     std::partition_point(first, last, [&](const CellAgent& c) { return c.at.x < left; });
                 a != last && a->at.x <= right; ++a) {
                const Vector2 d(a->at.x - p.x, a->at.y - p.y);
                const float dist2 = Dot(d, d);
                if (dist2 > within2 || a->index == i || !(self.collidesWith & a->layer)) continue;
                offer({dist2, a->index});
                if (dist2 < hardReach2) touch_.push_back({dist2, a->index});
            }
        }
    };
    // Read first as far as the nearest `keep` reached last frame, and that agent and they each
    // a step further; farther, doubling, until the reach holds them all and every agent within
    // reach of the step, or is the neighbourhood itself. What is found does not hang on the
    // reach: only how much is read does.
    AvoidanceAgent& mine = *agents_[static_cast<size_t>(i)];
    float reach =
        std::min(self.neighbourDistance, std::max(hardReach, mine.reach_ + 2.0f * maxStep_ + 1e-3f));
    for (;;) {
        scan(reach);
        if (reach >= self.neighbourDistance) break;
        if (reach >= hardReach && kept == keep && (keep == 0 || near_[keep - 1].dist2 <= reach * reach))
            break;
        reach = std::min(self.neighbourDistance, 2.0f * reach);
    }
    near_.resize(kept);
    mine.reach_ = keep == 0 ? 0.0f : kept == keep ? std::sqrt(near_[keep - 1].dist2) : self.neighbourDistance;
    // Those that may be touched in the order of the nearest, so that no answer hangs on the grid.
    std::sort(touch_.begin(), touch_.end(), nearer);
    const auto where = [&](int j) {
        // Those settled already are judged where they now stand.
        return j < i ? settled_[static_cast<size_t>(j)] : positions_[static_cast<size_t>(j)];
    };
    // Only an agent within reach of this step can be run into (one settled already has moved
    // by at most a step since the frame began, which hardReach allows for). Its limit keeps the
    // step's end beyond the line touching it square to where it stands, or, touching already,
    // not nearer.
    for (const Seen& c : touch_) {
        const Vector2 q = where(c.index);
        const Vector2 d0(q.x - p.x, q.y - p.y);
        const float r = self.radius + bodies_[static_cast<size_t>(c.index)].radius, dist2 = Dot(d0, d0);
        const float reach = r + self.maxSpeed * dt + 1e-3f;
        if (dist2 >= reach * reach) continue;
        hard_.push_back({q, r * r, dist2});
        const float dist = std::sqrt(dist2);
        if (dist < 1e-6f) continue;
        hardLimits_.push_back({Vector2(-d0.x / dist, -d0.y / dist), std::min(r + kMargin - dist, 0.0f) / dt});
    }
    // Who gives way. An agent heading against another that has the way, or following close
    // behind one of its own way that gives way, backs off: so the crowd that gives way in a door
    // clears it for the other, instead of both pressing into it for good.
    const Body& me = bodies_[static_cast<size_t>(i)];
    const bool still = IsZero(me.wanted);
    bool givesWay = false;
    if (!still) {
        const float wanted = std::sqrt(Dot(me.wanted, me.wanted));
        for (const Seen& c : near_) {
            const Body& other = bodies_[static_cast<size_t>(c.index)];
            const float close = self.radius + other.radius + kGiveWayGap;
            if (c.dist2 > close * close) break;
            const Vector2 q = positions_[static_cast<size_t>(c.index)];
            if (Dot(Vector2(q.x - p.x, q.y - p.y), me.wanted) < kAheadCos * std::sqrt(c.dist2) * wanted)
                continue;
            const float along = Dot(me.wanted, other.wanted);
            if ((along < 0.0f && HasTheWay(c.index, i)) || (along > 0.0f && other.givesWay)) {
                givesWay = true;
                break;
            }
        }
    }
    agents_[static_cast<size_t>(i)]->givesWay_ = givesWay;
    target_ = givesWay ? Vector2(-me.wanted.x * kBackOff, -me.wanted.y * kBackOff) : me.wanted;
    // A neighbour's limit is judged from the velocity the agent is after rather than the one it
    // has, so that it turns aside from a neighbour standing in its way instead of slowing to a
    // halt behind it. Two agents on their ways take half the turn each, and a locked one none.
    // Where one has the way (heading against the other, or walking where the other stands), it
    // leaves the turn to the other, which takes all of it from the velocity the first is after;
    // those limits come first, so that where not all can be kept they are.
    for (const Seen& c : near_) {
        const Body& other = bodies_[static_cast<size_t>(c.index)];
        Vector2 moving = other.velocity;
        float share = 0.5f;
        std::vector<Limit>* into = &limits_;
        if (other.locked) {
            moving = Vector2::zero();
            share = 1.0f;
        } else if (const bool otherStill = IsZero(other.wanted); still != otherStill) {
            if (otherStill) continue;
            moving = other.wanted;
            share = 1.0f;
        } else if (Dot(me.wanted, other.wanted) < 0.0f) {
            if (!HasTheWay(c.index, i)) continue;
            moving = other.wanted;
            share = 1.0f;
            into = &giveWay_;
        }
        const Vector2 q = where(c.index);
        into->push_back(Reciprocal(Vector2(q.x - p.x, q.y - p.y), target_, me.velocity, moving,
                                   self.radius + other.radius, self.timeHorizon, dt, share));
    }
}

bool AvoidanceSimulator::HasTheWay(int a, int b) const {
    // Along one fixed direction of the map, so that a whole crowd heading one way has it or not
    // together; the earlier registered on a tie.
    const Vector2 key(1.0f, 0.618034f);
    const float ka = Dot(bodies_[static_cast<size_t>(a)].wanted, key),
                kb = Dot(bodies_[static_cast<size_t>(b)].wanted, key);
    return ka != kb ? ka > kb : a < b;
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
                // Most segments in a bucket lie beyond the reach along an axis (the graph's borders
                // run along them): no distance to work out for those.
                if (p.x + range < std::min(seg.a.x, seg.b.x) || p.x - range > std::max(seg.a.x, seg.b.x) ||
                    p.y + range < std::min(seg.a.y, seg.b.y) || p.y - range > std::max(seg.a.y, seg.b.y))
                    continue;
                const float from = DistanceToSegment(p, seg.a, seg.b);
                if (from > range) continue;
                const Vector2 ab(seg.b.x - seg.a.x, seg.b.y - seg.a.y);
                const float len2 = Dot(ab, ab);
                // A step may not end nearer than the radius, unless it moves away.
                const float limit = std::min(self.radius, from - 1e-6f);
                close_.push_back(
                    {seg.a, ab, len2 > 0.0f ? 1.0f / len2 : 0.0f, limit > 0.0f ? limit * limit : 0.0f});
                // The segment lies behind the line through its nearest point square to the way
                // to it, so a step ending that line's limit away ends as far from the segment.
                if (from < 1e-6f) continue;
                const float t = len2 > 0.0f ? std::clamp(Dot(p - seg.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                const Vector2 away(p.x - seg.a.x - ab.x * t, p.y - seg.a.y - ab.y * t);
                hardLimits_.push_back({Vector2(away.x / from, away.y / from),
                                       std::min(std::max(limit, 0.0f) + kMargin - from, 0.0f) / dt});
            }
        }
    }
}

bool AvoidanceSimulator::Allowed(Vector2 p, Vector2 v, float dt) const {
    const Vector2 to(p.x + v.x * dt, p.y + v.y * dt);
    for (const Hard& n : hard_) {
        const Vector2 d(n.q.x - to.x, n.q.y - to.y);
        const float dd = Dot(d, d);
        if (dd < n.r2 && dd < n.dist2 - 1e-9f) return false;
    }
    for (const CloseSegment& s : close_) {
        if (s.limit2 <= 0.0f) continue;
        const Vector2 ap(to.x - s.a.x, to.y - s.a.y);
        const float t = std::clamp(Dot(ap, s.ab) * s.invLen2, 0.0f, 1.0f);
        const Vector2 q(s.a.x + s.ab.x * t - to.x, s.a.y + s.ab.y * t - to.y);
        if (Dot(q, q) < s.limit2) return false;
    }
    return true;
}

Vector2 AvoidanceSimulator::Choose(const AvoidanceAgent& self, Vector2 p, float dt) {
    const size_t hard = hardLimits_.size();
    solve_.clear();
    solve_.insert(solve_.end(), hardLimits_.begin(), hardLimits_.end());
    solve_.insert(solve_.end(), giveWay_.begin(), giveWay_.end());
    solve_.insert(solve_.end(), limits_.begin(), limits_.end());
    Vector2 v;
    const size_t met = SolveLimits(solve_.data(), solve_.size(), self.maxSpeed, target_, v);
    // The hard limits alone always leave standing still; only rounding fails them. Where the
    // neighbours leave no velocity (a crowd pressing on all sides), v keeps clear of the nearer
    // ones up to the first it cannot, and the agent presses on past the rest as its hard limits
    // allow, rather than standing frozen in the jam.
    if (met < hard) v = Vector2::zero();
    if (!Allowed(p, v, dt))
        v = Allowed(p, Vector2(v.x * 0.5f, v.y * 0.5f), dt) ? Vector2(v.x * 0.5f, v.y * 0.5f)
                                                            : Vector2::zero();
    return v;
}

void AvoidanceSimulator::Settle(AvoidanceAgent& agent, int index, Vector2 from, Vector2 velocity, float dt) {
    agent.velocity_ = velocity;
    bodies_[static_cast<size_t>(index)].velocity = velocity;
    const Vector2 to(from.x + velocity.x * dt, from.y + velocity.y * dt);
    settled_[static_cast<size_t>(index)] = to;
    agent.lastEnd_ = to;
    agent.hasLastEnd_ = true;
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
