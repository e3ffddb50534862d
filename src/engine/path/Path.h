#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"

namespace engine {

// One path request and, once done, its answer. A request is made by a Seeker (or handed to
// PathSystem::StartPath) and answered during the frame, after Update.
class Path {
public:
    GRAVIK_NESTED_ENUM(State, int, (Created, 0), (Queued, 1), (Done, 2));

    Vector3 startPoint = Vector3::zero();
    Vector3 endPoint = Vector3::zero();
    uint32_t traversableTags = ~0u;
    std::array<uint32_t, 32> tagPenalties{};

    // The answer: the graph searched, its nodes from start to goal (indices into its node
    // list, valid until the graph is rebuilt) and the points to walk.
    int graphIndex = -1;
    // The room a seeker's path (and an agent's copy of it) starts with.
    static constexpr size_t kReservedNodes = 64;
    std::vector<uint32_t> nodes;
    std::vector<Vector3> vectorPath;
    uint64_t cost = 0;
    bool error = false;
    std::string errorLog;

    State state = State::Created;
    bool IsDone() const { return state == State::Done; }
    float GetTotalLength() const;

    // Called once when the answer is in (errors included).
    std::function<void(Path&)> callback;

    // Drops the answer, keeping the buffers, for the path to be asked again.
    void Reset() {
        graphIndex = -1;
        nodes.clear();
        vectorPath.clear();
        cost = 0;
        error = false;
        errorLog.clear();
        state = State::Created;
    }

    // Marks the path failed with a reason (no log line: the seeker decides what to report).
    void Fail(std::string reason) {
        error = true;
        errorLog = std::move(reason);
        nodes.clear();
        vectorPath.clear();
    }
};

}  // namespace engine
