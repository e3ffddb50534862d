#include "engine/path/Seeker.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/path/PathSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

Seeker::~Seeker() {
    CancelCurrentPathRequest();
}

std::shared_ptr<Path> Seeker::StartPath(const Vector3& start, const Vector3& end,
                                        std::function<void(Path&)> callback) {
    CancelCurrentPathRequest();
    // The last request is taken again when nobody else holds it, keeping its buffers, so that
    // an agent searching again and again allocates nothing.
    if (!current_ || current_.use_count() > 1) {
        current_ = std::make_shared<Path>();
        // Room for a typical answer at once; longer ones grow it by doubling.
        current_->nodes.reserve(Path::kReservedNodes);
        current_->vectorPath.reserve(Path::kReservedNodes);
        Handle<Seeker> self(this);
        current_->callback = [self](Path& p) {
            // A request replaced or cancelled meanwhile is no longer the current one.
            if (Seeker* seeker = self.get(); seeker && seeker->current_.get() == &p)
                seeker->OnPathComplete(p);
        };
    }
    Path& path = *current_;
    path.startPoint = start;
    path.endPoint = end;
    path.traversableTags = traversableTags;
    path.tagPenalties = tagPenalties;
    path.Reset();
    callback_ = std::move(callback);
    PathSystem* system = PathSystem::active();
    if (!system) {
        Log::Error("PATH: a seeker asked for a path with no active path system", this);
        path.Fail("no active path system");
        path.state = Path::State::Done;
        path.callback(path);
        return current_;
    }
    system->StartPath(current_);
    return current_;
}

void Seeker::CancelCurrentPathRequest() {
    if (current_ && !current_->IsDone()) {
        if (PathSystem* system = PathSystem::active()) system->CancelPath(*current_);
        current_->state = Path::State::Done;
        current_->Fail("cancelled");
    }
}

void Seeker::OnDisable() {
    CancelCurrentPathRequest();
}

void Seeker::OnPathComplete(Path& path) {
    if (!path.error) {
        if (const auto* smoother = GetComponent<SimpleSmoother>(); smoother && smoother->enabled())
            smoother->Apply(path);
    }
    if (callback_) callback_(path);
}

namespace {

// Whether the segment crosses only cells a path may enter. Samples closely and probes a hair to
// each side, so a line through the corner of a blocked cell counts as touching it.
bool LineClear(GridGraph& graph, const Vector3& a, const Vector3& b, uint32_t tags) {
    const float length = Vector3::Distance(a, b);
    const float step = graph.nodeSize() * 0.125f;
    const int samples = static_cast<int>(std::ceil(length / step)) + 1;
    const float e = graph.nodeSize() * 1e-3f;
    for (int i = 0; i <= samples; ++i) {
        const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(samples));
        for (int k = 0; k < 4; ++k) {
            const Vector3 q(p.x + ((k & 1) ? e : -e), p.y + ((k & 2) ? e : -e), p.z);
            const GridNode* n = graph.GetNode(q);
            if (!n || !n->HasTag(tags)) return false;
        }
    }
    return true;
}

}  // namespace

void SimpleSmoother::Apply(Path& path) const {
    PathSystem* system = PathSystem::active();
    if (!system || path.graphIndex < 0 || static_cast<size_t>(path.graphIndex) >= system->graphs.size())
        return;
    GridGraph& graph = *system->graphs[static_cast<size_t>(path.graphIndex)];
    if (path.vectorPath.size() < 3) return;
    // Straightened in place: the corners kept never outnumber those read.
    std::vector<Vector3>& points = path.vectorPath;
    size_t at = 0, kept = 1;
    while (at + 1 < points.size()) {
        size_t next = at + 1;
        // A bounded look-ahead keeps long paths cheap; the skipped stretch is smoothed next.
        for (size_t j = std::min(points.size() - 1, at + 24); j > at + 1; --j) {
            if (LineClear(graph, points[at], points[j], path.traversableTags)) {
                next = j;
                break;
            }
        }
        points[kept++] = points[next];
        at = next;
    }
    points.resize(kept);
}

}  // namespace engine

GRAVIK_REFLECT(engine::Seeker, "Seeker") {
    type.Base<engine::Behaviour>().Field("traversableTags", &engine::Seeker::traversableTags);
}

GRAVIK_REFLECT(engine::SimpleSmoother, "SimpleSmoother") {
    type.Base<engine::Behaviour>();
}
