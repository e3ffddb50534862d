#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class StateWriter;
class World;

// The simulation state of a World, for telling whether two runs played the same game. The walk
// writes, in this order: the frame count and the game clock; the shared random generator's
// state; each loaded scene in load order, then the persistent scene, with every live object in
// hierarchy order (roots, then each object's children) by its place (scene, names and sibling
// indices), its tag, layer, active flag and local transform, and each component's type and
// hashed fields (TypeInfo::WriteState); then the sources, by name. A field refers to an object
// by its place and to an asset by its path, never by an id or an address. Left out: what only
// drawing or the wall clock decides (fields registered NotHashed, the real time since start).
class StateHash {
public:
    // State kept outside the scenes (a save record), written under its name.
    using Source = std::function<void(StateWriter& out)>;
    // A second source of the same name replaces the first. Process-wide.
    static void AddSource(std::string name, Source write);

    static void Walk(World& world, StateWriter& out);
    // The walk digested: equal states give equal hashes on every machine and run.
    static uint64_t Compute(World& world);
    // The walk as indented JSON text; keys in walk order.
    static std::string Dump(World& world);
    // "0123456789abcdef".
    static std::string Hex(uint64_t hash);
};

}  // namespace engine
