#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/path/Path.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Makes path requests for its object through the active PathSystem. A new request replaces a
// pending one, whose callback then never runs; so does disabling the seeker.
class Seeker : public Behaviour {
public:
    ~Seeker() override;

    // Bit t lets paths enter nodes tagged t.
    uint32_t traversableTags = ~0u;
    // Added to the cost of entering a node with that tag.
    std::array<uint32_t, 32> tagPenalties{};

    // Queues a request answered later this frame (after Update); the callback gets the path,
    // errors included. The path object of the last request is used again once only the seeker
    // holds it. Without an active PathSystem the path fails at once, with a log line.
    std::shared_ptr<Path> StartPath(const Vector3& start, const Vector3& end,
                                    std::function<void(Path&)> callback = {});
    // The last request, done or not; none before the first.
    const Path* GetCurrentPath() const { return current_.get(); }
    bool IsDone() const { return !current_ || current_->IsDone(); }
    void CancelCurrentPathRequest();

    void OnDisable() override;

private:
    void OnPathComplete(Path& path);
    std::shared_ptr<Path> current_;
    std::function<void(Path&)> callback_;
};

// Straightens a seeker's paths: drops the corners a straight line can skip without leaving the
// nodes the path may enter (and without cutting a blocked corner).
class SimpleSmoother : public Behaviour {
public:
    void Apply(Path& path) const;
};

}  // namespace engine
