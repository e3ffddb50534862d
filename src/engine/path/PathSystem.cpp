/*
 * Answers path requests on the grid graphs and applies queued graph changes before any search
 * looks at the nodes. StartPath fills requests_, while UpdateGraphs and AddWorkItem fill changes_;
 * the frame hooks flush the changes in the Input phase and answer requests in the Simulation
 * phase. Answer snaps both ends to nodes of one graph, reads the route off a shared goal field or
 * runs a single search, and calls the path's callback. Only the system in the active slot has the
 * hooks; others wait in line and take over when it is disabled.
 */
#include "engine/path/PathSystem.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/path/GraphFile.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// OnDisable removes the hooks by this name, so Activate has to add them under the same one.
constexpr std::string_view HookName = "PathSystem";

// The active system of the current World, and those enabled while it was, in enabling order.
// One World exists at a time, so one slot serves.
struct Slots {
    Handle<PathSystem> active;
    std::vector<Handle<PathSystem>> waiting;
};

Slots& ActiveSlots() {
    static Slots slots;
    return slots;
}

Handle<PathSystem>& ActiveSlot() {
    return ActiveSlots().active;
}

// A level reload enables the new scene's system before the old one's destruction reaches it.
bool Going(const Component& component) {
    if (component.IsDestroyed()) return true;
    // An ancestor marked as destroyed takes this component with it, even while the component's own
    // flag is still unset.
    for (const Transform* t = &component.transform(); t; t = t->parent())
        if (t->sceneObject().IsDestroyed()) return true;
    return false;
}

}  // namespace

void GraphUpdateObject::Apply(GridNode& node) {
    if (modifyWalkability) node.walkable = setWalkability;
    // Keeps the tag within 0 to 31, the bits of a 32-bit tag mask: a setTag of 35 becomes 3.
    if (modifyTag) node.tag = static_cast<uint8_t>(setTag & 31u);
    if (addPenalty != 0) {
        // The sum is made in signed 64 bits so that it cannot wrap: a penalty of 10 with an
        // addPenalty of -25 gives -15, which is clamped to 0.
        const int64_t p = static_cast<int64_t>(node.penalty) + addPenalty;
        node.penalty = static_cast<uint32_t>(std::clamp<int64_t>(p, 0, 0xFFFFFFF));
    }
}

// Measured in all three axes, unlike the agent's flat distances; a path of no points or one has
// length 0.
float Path::GetTotalLength() const {
    float length = 0.0f;
    for (size_t i = 1; i < vectorPath.size(); ++i)
        length += Vector3::Distance(vectorPath[i - 1], vectorPath[i]);
    return length;
}

PathSystem::~PathSystem() = default;

PathSystem* PathSystem::active() {
    return ActiveSlot().get();
}

void PathSystem::OnEnable() {
    Slots& slots = ActiveSlots();
    if (slots.active && slots.active.get() != this) {
        // No warning when the active system is on its way out, since this one will then replace
        // it.
        if (!Going(*slots.active))
            Log::Warning("PATH: a second path system is enabled; the first stays active", this);
        slots.waiting.emplace_back(this);
        return;
    }
    Activate();
}

void PathSystem::Activate() {
    // The slot is taken before the World is looked up, so without a World the system is active but
    // has no frame hooks.
    ActiveSlot() = this;
    World* world = World::Require("PATH: PathSystem needs a World");
    if (!world) return;
    world->AddHook(FramePhase::Input, std::string(HookName), [this] { FlushGraphUpdates(); });
    world->AddHook(FramePhase::Simulation, std::string(HookName), [this] { ProcessPaths(); });
}

void PathSystem::OnDisable() {
    Slots& slots = ActiveSlots();
    // Drops dead handles along with this system; one that was only waiting then leaves without
    // touching the active system's hooks.
    std::erase_if(slots.waiting, [this](const Handle<PathSystem>& h) { return !h || h.get() == this; });
    if (slots.active.get() != this) return;
    slots.active.Reset();
    // This has to come before the next system activates: its hooks carry the same name and would
    // be removed with these.
    if (World* world = World::Current()) {
        world->RemoveHook(FramePhase::Input, HookName);
        world->RemoveHook(FramePhase::Simulation, HookName);
    }
    // The next one enabled meanwhile takes over, as a reloaded level's does from the old one's.
    if (!slots.waiting.empty()) {
        PathSystem* next = slots.waiting.front().get();
        // Taken off the list before activating, so a system is not both active and waiting.
        slots.waiting.erase(slots.waiting.begin());
        if (next) next->Activate();
    }
}

GridGraph& PathSystem::AddGridGraph() {
    // The vector holds pointers, so the returned reference survives later additions, until the
    // graph itself is removed or replaced.
    graphs.push_back(std::make_unique<GridGraph>());
    epoch_ = NextEpoch();
    return *graphs.back();
}

uint64_t PathSystem::NextEpoch() {
    // Compared for equality only, never part of the game's state.
    static uint64_t next = 0;
    // The first value is 1, so a default GraphState, with epoch 0, never equals a live system's
    // state.
    return ++next;
}

PathSystem::GraphState PathSystem::graphState() const {
    // The sum starts at the number of graphs, so a graph added straight to the public list also
    // shows: two graphs with 3 and 4 changes give 9, and a third with none makes it 10.
    GraphState state{epoch_, graphs.size()};
    for (const auto& g : graphs) state.changes += g->changeCount();
    return state;
}

void PathSystem::Scan() {
    // Changes queued earlier go in first, so they are not applied on top of the nodes the scan
    // produces.
    FlushGraphUpdates();
    for (auto& g : graphs) g->Scan();
}

bool PathSystem::LoadGraphs(std::string_view text, std::string_view source) {
    // Read into a list of its own, so a failure halfway leaves the live graphs untouched.
    std::vector<std::unique_ptr<GridGraph>> read;
    std::string error;
    if (!GraphFile::Read(text, read, error)) {
        Log::Error(
            Format("PATH: graph file \"{0}\" is malformed, graphs left as they were: {1}", source, error),
            this);
        return false;
    }
    // Changes queued for the old graphs no longer apply; searches start from scratch.
    changes_.clear();
    searches_.clear();
    fields_.Clear();
    // Frees the old graphs; node pointers and NearestNode results taken from them are invalid from
    // here on.
    graphs = std::move(read);
    epoch_ = NextEpoch();
    return true;
}

bool PathSystem::LoadGraphs(const TextAsset& asset) {
    const auto& bytes = asset.bytes();
    const std::string_view source =
        asset.ResourcePath().empty() ? std::string_view(asset.name()) : asset.ResourcePath();
    return LoadGraphs(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}

std::string PathSystem::SerializeGraphs() const {
    return GraphFile::Write(graphs);
}

NearestNode PathSystem::GetNearest(const Vector3& position, const NearestNodeConstraint& constraint) {
    NearestNode best;
    float bestSqr = 0.0f;
    for (auto& g : graphs) {
        // With walkableOnly off the tags are not looked at either, and any node within reach will
        // do.
        GridNode* node = g->GetNearest(position, constraint.maxDistance, [&](const GridNode& n) {
            return !constraint.walkableOnly || n.HasTag(constraint.tags);
        });
        if (!node) continue;
        const float dx = node->position.x - position.x, dy = node->position.y - position.y;
        // Squared distances order the same as real ones. On a tie the earlier graph keeps its
        // place.
        if (!best || dx * dx + dy * dy < bestSqr) {
            best = {g.get(), node};
            bestSqr = dx * dx + dy * dy;
        }
    }
    return best;
}

GridNode* PathSystem::GetNode(const Vector3& position) {
    for (auto& g : graphs)
        if (GridNode* n = g->GetNode(position)) return n;
    return nullptr;
}

void PathSystem::UpdateGraphs(std::unique_ptr<GraphUpdateObject> update) {
    if (!GRAVIK_ASSERT(update, "PATH: UpdateGraphs needs an update")) return;
    changes_.push_back({std::move(update), {}});
}

void PathSystem::UpdateGraphs(const Bounds& bounds) {
    auto update = std::make_unique<GraphUpdateObject>(bounds);
    update->updatePhysics = true;
    UpdateGraphs(std::move(update));
}

void PathSystem::AddWorkItem(std::function<void(PathSystem&)> item) {
    // An empty function is refused here because the flush tells the two kinds of change apart by
    // update alone and calls item unchecked.
    if (!GRAVIK_ASSERT(item, "PATH: AddWorkItem needs a function")) return;
    changes_.push_back({nullptr, std::move(item)});
}

void PathSystem::ApplyUpdate(GraphUpdateObject& update) {
    for (auto& g : graphs) {
        std::vector<GridNode*> region = g->GetNodesInRegion(update.bounds);
        if (region.empty()) continue;
        GridRegion cells;
        for (GridNode* node : region) {
            // Tested before Apply, so a walkability set by the update overrides what the check
            // finds.
            if (update.updatePhysics) node->walkable = g->CheckWalkable(*node);
            update.Apply(*node);
            // Grows to the box around the touched nodes: (3, 4) and (5, 2) give x 3 to 5 and y 2
            // to 4. Links are recomputed only after this loop, when every node in the box has its
            // final walkability.
            cells = cells.Union({node->x, node->y, node->x, node->y});
        }
        // A node's walkability decides its neighbours' links too.
        if (update.ChangesLinks()) g->RecalculateConnections(cells.Grown(1));
        g->NodesChanged(cells);
    }
}

void PathSystem::FlushGraphUpdates() {
    // An update or work item that queues more changes has them run in this same flush, after it.
    if (flushing_ || changes_.empty()) return;
    // A work item that asks for a path or a flush comes back here; the flag makes that inner call
    // return at once.
    flushing_ = true;
    while (!changes_.empty()) {
        // Moved out and popped before it runs, because running it may append to changes_.
        Change change = std::move(changes_.front());
        changes_.pop_front();
        if (change.update) {
            ApplyUpdate(*change.update);
        } else {
            change.item(*this);
            for (auto& g : graphs) g->NodesChanged();
        }
    }
    // Cleared before the event, so a handler that queues changes can flush them itself.
    flushing_ = false;
    graphsUpdated.Invoke();
}

void PathSystem::StartPath(std::shared_ptr<Path> path) {
    if (!GRAVIK_ASSERT(path, "PATH: StartPath needs a path")) return;
    path->state = Path::State::Queued;
    requests_.push_back(std::move(path));
}

// Matches by address and keeps the others in order; the cancelled path's callback is not called,
// and a path that is not queued changes nothing.
void PathSystem::CancelPath(const Path& path) {
    // Those before head_ were answered already in the pass under way.
    const auto queued = requests_.begin() + static_cast<std::ptrdiff_t>(head_);
    requests_.erase(std::remove_if(queued, requests_.end(),
                                   [&](const std::shared_ptr<Path>& p) { return p.get() == &path; }),
                    requests_.end());
}

void PathSystem::ProcessPaths() {
    fields_.NextFrame();
    // Requests made by callbacks wait for the next pass, so one pass always ends.
    size_t count = requests_.size() - head_;
    // A searchBudget of zero or less counts as 1, so the queue still moves forward.
    uint32_t budget = static_cast<uint32_t>(std::max(searchBudget, 1));
    while (count > 0 && budget > 0) {
        // This copy keeps the path alive while its callback cancels or adds requests, which may
        // erase or move the entries of requests_.
        std::shared_ptr<Path> path = requests_[head_];
        // A pending request stays at head_ and holds back those behind it, which keeps the order
        // of asking.
        if (!Answer(*path, budget)) break;
        // The callback may have cancelled other requests; the answered one is first still,
        // unless it cancelled that too.
        if (head_ < requests_.size() && requests_[head_] == path)
            ++head_;
        else
            CancelPath(*path);
        // Falls by at least one each round, and further when a callback cancels others: from 5,
        // with two requests left, it becomes min(4, 2) = 2.
        count = std::min(count - 1, requests_.size() - head_);
    }
    // The answered ones leave in one go, the rest keeping their order.
    requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
}

void PathSystem::Calculate(Path& path) {
    // The largest uint32_t, so a goal field is not cut off by the frame's share and the answer,
    // callback included, comes before the return. The queue is left alone.
    uint32_t budget = ~0u;
    Answer(path, budget);
}

bool PathSystem::Answer(Path& path, uint32_t& budget) {
    // Repeated for each request, since an earlier callback in the same pass may have queued
    // changes.
    FlushGraphUpdates();
    path.error = false;
    path.errorLog.clear();
    path.nodes.clear();
    path.vectorPath.clear();
    path.cost = 0;
    path.graphIndex = -1;
    // The state is set before the callback, which may rely on IsDone. The callback may also
    // replace the graphs, so nothing from them is used after it.
    const auto finish = [&path] {
        path.state = Path::State::Done;
        if (path.callback) path.callback(path);
        return true;
    };
    const NearestNodeConstraint constraint{true, path.traversableTags, maxNearestNodeDistance};
    const NearestNode start = GetNearest(path.startPoint, constraint);
    if (!start) {
        path.Fail(Format("no traversable node within {0} of the start point {1}", maxNearestNodeDistance,
                         path.startPoint.ToString()));
        return finish();
    }
    // A search stays inside one graph, so the end is sought only in the start's graph, even when a
    // node of another graph lies nearer.
    GridNode* end = start.graph->GetNearest(path.endPoint, maxNearestNodeDistance, [&](const GridNode& n) {
        return n.HasTag(path.traversableTags);
    });
    if (!end) {
        path.Fail(Format("no traversable node within {0} of the end point {1}", maxNearestNodeDistance,
                         path.endPoint.ToString()));
        return finish();
    }
    const auto graphIndex = static_cast<size_t>(
        std::find_if(graphs.begin(), graphs.end(), [&](const auto& g) { return g.get() == start.graph; }) -
        graphs.begin());
    // One search per graph, at the same index, kept from request to request.
    if (searches_.size() < graphs.size()) searches_.resize(graphs.size());
    bool found = false;
    fields_.maxFields = static_cast<size_t>(std::max(maxGoalFields, 1));
    if (GoalField* field = fields_.For(*start.graph, end->index, path.traversableTags, path.tagPenalties)) {
        const GoalField::Answer answer = field->Reach(start.node->index, budget);
        // Next frame the request runs through Answer from the top, snapping its ends again; the
        // progress made is kept in the field.
        if (answer == GoalField::Answer::Pending) return false;
        found = answer == GoalField::Answer::Found;
        if (found) {
            path.cost = field->Cost(start.node->index);
            field->Path(start.node->index, path.nodes);
        }
    } else {
        GridQuery query;
        query.start = start.node->index;
        query.goal = end->index;
        query.traversableTags = path.traversableTags;
        query.tagPenalties = &path.tagPenalties;
        const GridSearchResult result = searches_[graphIndex].Find(*start.graph, query, path.nodes);
        // A single search may overrun the budget: with 100 left and 350 expanded this subtracts
        // 100 and leaves 0, where a plain subtraction would wrap to a huge number.
        budget -= std::min(budget, result.expanded);
        found = result.status == GridSearchStatus::Found;
        path.cost = result.cost;
    }
    if (!found) {
        // Clears any cost a failed search reported.
        path.cost = 0;
        path.Fail(
            Format("no path from {0} to {1}", start.node->position.ToString(), end->position.ToString()));
        return finish();
    }
    // Set only on success, so -1 marks a path without an answer.
    path.graphIndex = static_cast<int>(graphIndex);
    // Room grows by doubling, as pushing alone would, so a path asked again and again soon has
    // enough for any answer.
    if (path.vectorPath.capacity() < path.nodes.size())
        path.vectorPath.reserve(std::max(path.nodes.size(), 2 * path.vectorPath.capacity()));
    // One point per node in the same order, so the last point belongs to the last node, as
    // PathAgent::SetPath expects when it moves that point onto the destination.
    for (uint32_t n : path.nodes) path.vectorPath.push_back(start.graph->nodes()[n].position);
    return finish();
}

}  // namespace engine

GRAVIK_REFLECT(engine::PathSystem, "PathSystem") {
    type.Base<engine::Behaviour>()
        .Field("maxNearestNodeDistance", &engine::PathSystem::maxNearestNodeDistance)
        .Field("searchBudget", &engine::PathSystem::searchBudget)
        .Field("maxGoalFields", &engine::PathSystem::maxGoalFields);
}
