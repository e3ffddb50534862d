#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

// A behaviour that writes "label:Callback" into a shared log and runs an optional action in each
// callback, so one fixture can build every lifecycle case.
class Recorder : public engine::Behaviour {
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    std::string label;  // defaults to the object's name
    std::string probe;  // an object to look for in Awake (set from scene files)
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    bool recordFrames = true;  // Update entries
    bool recordFixedAndLate = false;

    void Awake() override {
        Run("Awake", onAwake);
        if (!probe.empty()) Write((engine::SceneObject::Find(probe) ? "found " : "missing ") + probe);
    }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void Update() override {
        if (recordFrames) Write("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override {
        if (recordFixedAndLate) Write("FixedUpdate");
    }
    void LateUpdate() override {
        if (recordFixedAndLate) Write("LateUpdate");
    }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    void Write(const std::string& what) { Log().push_back((label.empty() ? name() : label) + ":" + what); }

private:
    void Run(const char* what, const std::function<void(Recorder&)>& action) {
        Write(what);
        if (action) action(*this);
    }
};

// A recorder on a new object, configured before it wakes: the object is created inactive,
// set up, then activated (unless `active` is false).
inline Recorder* Spawn(const std::string& name, const std::function<void(Recorder&)>& configure = {},
                       engine::Transform* parent = nullptr, bool active = true) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    if (configure) configure(*r);
    if (active) o->SetActive(true);
    return r;
}
