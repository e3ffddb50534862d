// Per-call costs of the object model: handles, component lookups, copies of templates and events.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/scene/World.h"

using namespace engine;
using nlohmann::json;

namespace {

class Probe : public Behaviour {};

// Distinct component types for an object with eight components (the transform and seven parts).
template <int I>
class Part : public Behaviour {};
using FirstPart = Part<0>;
using LastPart = Part<6>;
class Absent : public Behaviour {};

// A template component with references inside its own tree.
class Link : public Behaviour {
public:
    Handle<SceneObject> root;
    Handle<Link> previous;
    Handle<Transform> place;
    int value = 0;
};

class Listener : public Behaviour {
public:
    void OnValue(int v) { sum += v; }
    int64_t sum = 0;
};

}  // namespace

GRAVIK_REFLECT(Link, "Bench.Link") {
    type.Base<Behaviour>()
        .Field("root", &Link::root)
        .Field("previous", &Link::previous)
        .Field("place", &Link::place)
        .Field("value", &Link::value);
}

namespace {

constexpr int kHandles = 1024;

std::vector<Handle<Probe>> MakeProbes() {
    std::vector<Handle<Probe>> handles;
    for (int i = 0; i < kHandles; ++i)
        handles.emplace_back(SceneObject::Create("Probe")->AddComponent<Probe>());
    return handles;
}

// Counts the handles that read as null, through the same get() every `->` goes through.
void DereferenceAll(benchmark::State& state, const std::vector<Handle<Probe>>& handles, int expectNull) {
    int nulls = 0;
    for (const auto& h : handles) nulls += h.get() == nullptr;
    if (nulls != expectNull) state.SkipWithError("handles do not read as expected");
    for (auto _ : state)
        for (const auto& h : handles) benchmark::DoNotOptimize(h.get());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(handles.size()));
}

void BM_HandleLive(benchmark::State& state) {
    World world;
    auto handles = MakeProbes();
    DereferenceAll(state, handles, 0);
}
BENCHMARK(BM_HandleLive);

void BM_HandleFreed(benchmark::State& state) {
    World world;
    auto handles = MakeProbes();
    for (auto& h : handles) Object::DestroyImmediate(&h->sceneObject());
    DereferenceAll(state, handles, kHandles);
}
BENCHMARK(BM_HandleFreed);

// An object of eight components (the transform and seven parts), as a projectile or a monster
// might have.
SceneObject* Crowded() {
    SceneObject* object = SceneObject::Create("Crowded");
    object->AddComponent<Part<0>>();
    object->AddComponent<Part<1>>();
    object->AddComponent<Part<2>>();
    object->AddComponent<Part<3>>();
    object->AddComponent<Part<4>>();
    object->AddComponent<Part<5>>();
    object->AddComponent<Part<6>>();
    return object;
}

// One object asked the same question again and again.
template <typename T>
void BM_GetComponent(benchmark::State& state) {
    World world;
    SceneObject* object = Crowded();
    if (object->Components().size() != 8) state.SkipWithError("expected eight components");
    for (auto _ : state) benchmark::DoNotOptimize(object->GetComponent<T>());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_GetComponent, FirstPart);
BENCHMARK_TEMPLATE(BM_GetComponent, LastPart);
BENCHMARK_TEMPLATE(BM_GetComponent, Absent);

constexpr int kCrowd = 4096;

// The first question asked of each of many fresh objects (new ones made, untimed, as the old
// ones run out): what every new projectile and status effect pays.
template <typename T>
void BM_GetComponentFresh(benchmark::State& state) {
    World world;
    std::vector<SceneObject*> objects;
    size_t next = kCrowd;
    for (auto _ : state) {
        if (next == kCrowd) {
            state.PauseTiming();
            for (SceneObject* o : objects) Object::DestroyImmediate(o);
            objects.clear();
            for (int i = 0; i < kCrowd; ++i) objects.push_back(Crowded());
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(objects[next++]->GetComponent<T>());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_GetComponentFresh, FirstPart);
BENCHMARK_TEMPLATE(BM_GetComponentFresh, LastPart);
BENCHMARK_TEMPLATE(BM_GetComponentFresh, Absent);

// Many objects asked in turn, two questions each: the answers remembered per object are out of
// the cache by the time the object comes round again.
void BM_GetComponentRotation(benchmark::State& state) {
    World world;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < kCrowd; ++i) objects.push_back(Crowded());
    size_t next = 0;
    for (auto _ : state) {
        SceneObject* o = objects[next];
        next = (next + 1) % objects.size();
        benchmark::DoNotOptimize(o->GetComponent<LastPart>());
        benchmark::DoNotOptimize(o->GetComponent<Absent>());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GetComponentRotation);

// An object gaining and losing a component (a status effect) between questions: every change
// forgets the remembered answers. Timed: the add, the question and the removal.
void BM_GetComponentAfterChange(benchmark::State& state) {
    World world;
    SceneObject* object = Crowded();
    for (auto _ : state) {
        Probe* effect = object->AddComponent<Probe>();
        benchmark::DoNotOptimize(object->GetComponent<LastPart>());
        Object::DestroyImmediate(effect);
        benchmark::DoNotOptimize(object->GetComponent<Probe>());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetComponentAfterChange);

constexpr int kTemplateObjects = 20;

// Objects 0..19 as a tree of four children per object (object k under (k - 1) / 4), each with a
// Link to the root, to the previous object's Link and to its parent's transform.
json TemplateObject(int k) {
    auto objectId = [](int i) { return 2 * i + 1; };
    json fields = {{"root", {{"$ref", objectId(0)}}}, {"value", k}};
    if (k > 0) {
        fields["previous"] = {{"$ref", objectId(k - 1) + 1}};
        fields["place"] = {{"$ref", objectId((k - 1) / 4)}};
    }
    json children = json::array();
    for (int c = 4 * k + 1; c <= 4 * k + 4 && c < kTemplateObjects; ++c)
        children.push_back(TemplateObject(c));
    return {{"id", objectId(k)},
            {"name", "Part" + std::to_string(k)},
            {"transform", {{"position", {k, 0.5 * k, 0}}}},
            {"components", {{{"type", "Bench.Link"}, {"id", objectId(k) + 1}, {"fields", fields}}}},
            {"children", children}};
}

// The references of a copy point into the copy.
bool WiredInside(const SceneObject& root) {
    auto links = root.GetComponentsInChildren<Link>(true);
    if (links.size() != kTemplateObjects) return false;
    for (size_t k = 0; k < links.size(); ++k) {
        if (links[k]->root.get() != &root) return false;
        if (k > 0 && !links[k]->previous) return false;
    }
    return true;
}

// Time per copy of a 20-object template; freeing the copy is not timed. The argument 1 copies
// through the file format instead (encode, then decode), the way Instantiate once did, for a
// figure of the same machine and load to compare with.
void BM_Instantiate(benchmark::State& state) {
    const bool throughJson = state.range(0) == 1;
    auto copyOf = [throughJson](const SceneObject& original) {
        return throughJson
                   ? SceneSerializer::DecodeCopy(SceneSerializer::Encode(original), nullptr, {}, "Bench")
                   : Instantiate(original);
    };
    World world;
    json file = {{"objects", {TemplateObject(0)}}};
    SceneObject* templ = SceneSerializer::DecodeTemplate(file, "Bench/Template.json");
    if (!templ || !WiredInside(*templ)) {
        state.SkipWithError("template did not load");
        return;
    }
    SceneObject* check = copyOf(*templ);
    if (!check || !WiredInside(*check)) state.SkipWithError("copy is not wired inside itself");
    Object::DestroyImmediate(check);
    for (auto _ : state) {
        SceneObject* copy = copyOf(*templ);
        state.PauseTiming();
        Object::DestroyImmediate(copy);
        world.Step(0.0f);  // drops the freed behaviours from the frame lists
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["objects/copy"] = kTemplateObjects;
}
BENCHMARK(BM_Instantiate)->Arg(0)->Arg(1);

// Member handlers on live components, so every call also checks that its object is alive.
void BM_EventInvoke(benchmark::State& state) {
    const auto n = state.range(0);
    World world;
    Event<int> event;
    std::vector<Listener*> listeners;
    for (int64_t i = 0; i < n; ++i) {
        listeners.push_back(SceneObject::Create("Listener")->AddComponent<Listener>());
        event.Add(listeners.back(), &Listener::OnValue);
    }
    for (auto _ : state) event.Invoke(1);
    if (listeners.front()->sum != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("handler not called");
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventInvoke)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
