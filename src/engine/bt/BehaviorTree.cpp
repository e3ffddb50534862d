/*
 * Loads a tree of tasks from JSON text and runs it as a component. LoadText decodes the variables
 * first and then the tasks, which ReadTask builds recursively by registered type name; the new
 * tree is installed only when everything was read. Begin marks it running, Update runs the root
 * once per call until it stops returning Running, and DisableBehavior either pauses it or aborts
 * it. Two flags hold the state: a paused tree still counts as running, so its tasks keep their
 * progress.
 */
#include "engine/bt/BehaviorTree.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/base/Assert.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/base/VectorInt.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// None only when the engine's own registration of Task is missing: no tree can be read then.
const TypeInfo* TaskType() {
    const TypeInfo* t = TypeRegistry::Find<Task>();
    GRAVIK_ASSERT(t, "BT: the Task type is not registered");
    return t;
}

// The tree asset as written; the tasks below `root` are read by their own types.
struct TreeVariableRecord {
    std::string name;
    std::string type;
    std::optional<nlohmann::json> value;
};

struct TreeRecord {
    int version = 1;
    std::vector<TreeVariableRecord> variables;
    // Kept as raw JSON because the fields of a task are known only once its type has been looked
    // up.
    nlohmann::json root;
};

}  // namespace
}  // namespace engine

// The spellings accepted for a composite's "abort" entry.
template <>
struct engine::ChoiceNames<engine::AbortType> {
    static constexpr std::pair<std::string_view, AbortType> kNames[] = {
        {"None", AbortType::None},
        {"Self", AbortType::Self},
        {"LowerPriority", AbortType::LowerPriority},
        {"Both", AbortType::Both}};
};

GRAVIK_REFLECT(engine::TreeVariableRecord, "BehaviorTree.Variable") {
    using R = engine::TreeVariableRecord;
    type.Field("name", &R::name).Required().Field("type", &R::type).Required().Field("value", &R::value);
}

GRAVIK_REFLECT(engine::TreeRecord, "BehaviorTree.Asset") {
    using R = engine::TreeRecord;
    // Only root is required: a missing version counts as 1, and a missing list means no variables.
    type.Field("version", &R::version)
        .Field("variables", &R::variables)
        .Field("root", &R::root)
        .Required()
        .Check([](const R& r) {
            if (r.version != 1) throw engine::DecodeError("only version 1 is known", "version");
        });
}

namespace engine {

// Returns a reference to the pointer so that LoadText can set it and put it back. Being per
// thread, loads on different threads do not see each other's variables.
std::vector<std::unique_ptr<VariableSlot>>*& detail::LoadingVariables() {
    thread_local std::vector<std::unique_ptr<VariableSlot>>* current = nullptr;
    return current;
}

BehaviorTree::~BehaviorTree() = default;

// Builds one task and, depth first, all tasks below it. A null result means the error has been
// reported, and it passes up through each caller, so one bad task rejects the whole tree.
std::unique_ptr<Task> BehaviorTree::ReadTask(const nlohmann::json& json, const std::string& path,
                                             Task* parent, FieldReport& report) {
    if (!json.is_object()) {
        report.Error(path, "a task is an object with a \"type\"");
        return nullptr;
    }
    const auto type = json.find("type");
    if (type == json.end() || !type->is_string()) {
        report.Error(path, "a task needs a \"type\" naming a task type");
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    if (!info) {
        report.Error(path, Format("unknown task type \"{0}\"", TextExcerpt(typeName)));
        return nullptr;
    }
    const TypeInfo* taskType = TaskType();
    if (!taskType) {
        report.Error(path, "task types are not registered");
        return nullptr;
    }
    if (!info->IsA(*taskType) || !info->CanCreate()) {
        report.Error(path, Format("\"{0}\" is not a task type", typeName));
        return nullptr;
    }
    void* raw = info->CreateRaw();
    // raw points at the object as its own type, which ReadFields needs, while Upcast gives the
    // Task address. From here the unique_ptr owns the task, so the early returns below free it
    // with the children read so far.
    std::unique_ptr<Task> task(static_cast<Task*>(info->Upcast(raw, *taskType)));
    task->tree_ = this;
    task->parent_ = parent;
    // What a task object holds besides its type's fields.
    if (ReadFields(*info, raw, json, path, report, {"type", "children", "abort"}) > 0) return nullptr;
    // Null for a leaf task, which may then have no "children" entry, not even an empty one.
    auto* parentTask = dynamic_cast<ParentTask*>(task.get());
    if (auto abort = json.find("abort"); abort != json.end()) {
        auto* composite = dynamic_cast<Composite*>(task.get());
        if (!composite) {
            report.Error(path + ".abort", Format("a {0} has no conditional aborts", typeName));
            return nullptr;
        }
        // Decode throws on a bad value; the catch turns that into a report that carries the task's
        // path.
        try {
            Choice<AbortType> choice;
            Codec<Choice<AbortType>>::Decode(*abort, choice);
            composite->abortType = choice;
        } catch (const DecodeError& e) {
            report.Error(path + ".abort", e.Message());
            return nullptr;
        }
    }
    if (auto children = json.find("children"); children != json.end()) {
        const std::string at = path + ".children";
        if (!parentTask) {
            report.Error(at, Format("a {0} takes no children", typeName));
            return nullptr;
        }
        if (!children->is_array()) {
            report.Error(at, "children are a list of tasks");
            return nullptr;
        }
        for (size_t i = 0; i < children->size(); ++i) {
            // The path grows with depth, for example root.children[2].children[0], so an error
            // points at the exact task.
            auto child = ReadTask((*children)[i], Format("{0}[{1}]", at, i), task.get(), report);
            if (!child) return nullptr;
            parentTask->children.push_back(std::move(child));
        }
    }
    // Runs even when "children" is absent, so a parent that needs at least one child is rejected
    // with n = 0.
    if (parentTask) {
        const int n = static_cast<int>(parentTask->children.size());
        if (n < parentTask->MinChildren() || n > parentTask->MaxChildren()) {
            const int lo = parentTask->MinChildren(), hi = parentTask->MaxChildren();
            report.Error(path, lo == hi
                                   ? Format("a {0} takes {1} child, it has {2}", typeName, lo, n)
                                   : Format("a {0} takes at least {1} child, it has {2}", typeName, lo, n));
            return nullptr;
        }
    }
    return task;
}

// Replaces the current tree. The old one is stopped and dropped before the text is parsed, so
// after a failed load there is no root and no variables, and EnableBehavior does nothing.
bool BehaviorTree::LoadText(std::string_view text, std::string_view source) {
    // Must come before the reset, since stopping aborts the root task, which has to exist still.
    DisableBehavior(false);
    root_.reset();
    variables_.clear();
    FieldReport report(std::string(source), this);
    report.SetConsequence("the tree will not start");
    TreeRecord file;
    if (!ReadRecordText(text, file, report)) return false;
    // Collected locally and moved into variables_ only after the tasks were read too.
    std::vector<std::unique_ptr<VariableSlot>> vars;
    for (size_t i = 0; i < file.variables.size(); ++i) {
        const TreeVariableRecord& v = file.variables[i];
        const std::string at = Format("variables[{0}]", i);
        // Names must be unique, because lookups stop at the first match.
        for (const auto& slot : vars)
            if (slot->name == v.name) {
                report.Error(at, Format("a second variable \"{0}\"", v.name));
                return false;
            }
        auto variable = SharedVariableTypes::Create(v.type);
        if (!variable) {
            report.Error(at + ".type", Format("unknown variable type \"{0}\"", TextExcerpt(v.type)));
            return false;
        }
        variable->name = v.name;
        if (v.value) {
            try {
                variable->DecodeValue(*v.value);
            } catch (const DecodeError& e) {
                report.Error("", e.Within(at + ".value").what());
                return false;
            }
        }
        vars.push_back(std::make_unique<VariableSlot>(VariableSlot{v.name, std::move(variable)}));
    }
    // Exposes the new variables while the tasks are read, which is why they are decoded first. The
    // previous pointer is put back afterwards, so a load inside another load leaves the outer one
    // intact.
    auto*& loading = detail::LoadingVariables();
    auto* previous = loading;
    loading = &vars;
    std::unique_ptr<Task> root = ReadTask(file.root, "root", nullptr, report);
    loading = previous;
    if (!root) return false;
    // Moving the vector leaves each slot at its heap address, so pointers to slots taken during
    // the read stay valid.
    variables_ = std::move(vars);
    root_ = std::move(root);
    // The new tasks have not had OnAwake yet; Begin calls it on the first start.
    tasksAwoken_ = false;
    // Starts at once only if all three hold; otherwise the start is left to a later
    // EnableBehavior, such as the one in OnEnable.
    if (isActiveAndEnabled() && startWhenEnabled && awoken()) EnableBehavior();
    return true;
}

bool BehaviorTree::Load(const TextAsset& asset) {
    const auto& bytes = asset.bytes();
    // Errors name the resource path, or the asset's name when it has no path.
    const std::string_view source =
        asset.ResourcePath().empty() ? std::string_view(asset.name()) : asset.ResourcePath();
    return LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}

// A tree that was already loaded, say by a direct LoadText call, is kept rather than replaced by
// treeAsset.
void BehaviorTree::Awake() {
    if (treeAsset.empty() || root_) return;
    if (auto* asset = Resources::TryLoad<TextAsset>(treeAsset)) {
        Load(*asset);
    } else {
        Log::Error(Format("BT: tree asset \"{0}\" not found; the tree will not start", treeAsset), this);
    }
}

// OnAwake runs once per loaded tree, however often the tree is stopped and started.
void BehaviorTree::Begin() {
    if (!tasksAwoken_) {
        tasksAwoken_ = true;
        Walk([](Task& t) { t.OnAwake(); });
    }
    running_ = true;
    paused_ = false;
}

// Resumes a paused tree where it stood, leaves a running one alone and starts a stopped one
// afresh.
void BehaviorTree::EnableBehavior() {
    if (!root_) return;
    if (paused_) {
        paused_ = false;
        return;
    }
    if (running_) return;
    // A tree started again after a stop begins from scratch.
    if (tasksAwoken_) Walk([](Task& t) { t.OnReset(); });
    Begin();
}

// Pausing keeps running_ set and the tasks untouched; stopping aborts the root and clears both
// flags. Stopping also works on a paused tree.
void BehaviorTree::DisableBehavior(bool pause) {
    if (!running_) return;
    if (pause) {
        paused_ = true;
        return;
    }
    if (root_) ParentTask::Abort(*root_);
    running_ = false;
    paused_ = false;
}

void BehaviorTree::OnEnable() {
    if (startWhenEnabled) EnableBehavior();
}

void BehaviorTree::OnDisable() {
    DisableBehavior(pauseWhenDisabled);
}

void BehaviorTree::OnDestroy() {
    // Also reached for a paused tree, since OnDisable may only have paused it.
    if (root_ && running_) ParentTask::Abort(*root_);
    running_ = false;
}

void BehaviorTree::Update() {
    if (!running_ || paused_ || !root_) return;
    const TaskStatus s = ParentTask::Run(*root_);
    if (s == TaskStatus::Running) return;
    // Cleared before the event, so a handler that calls EnableBehavior really starts the tree
    // again. With restartWhenComplete the flag stays set and the next Update runs the root anew,
    // without OnReset.
    if (!restartWhenComplete) running_ = false;
    onBehaviorEnd.Invoke(*this, s);
}

// The tree keeps ownership. The pointer dies when SetVariable replaces that variable or another
// tree is loaded.
SharedVariable* BehaviorTree::GetVariable(std::string_view name) const {
    for (const auto& slot : variables_)
        if (slot->name == name) return slot->variable.get();
    return nullptr;
}

// Changes the value inside the existing variable, so pointers to it stay valid; unlike SetVariable
// it never adds a name.
bool BehaviorTree::SetVariableValue(std::string_view name, const std::any& value) {
    SharedVariable* v = GetVariable(name);
    if (!v) {
        Log::Warning(Format("BT: the tree declares no variable \"{0}\"", name), this);
        return false;
    }
    if (!v->SetValue(value)) {
        Log::Error(
            Format("BT: variable \"{0}\" is {1}; the value given is of another type", name, v->typeName()),
            this);
        return false;
    }
    return true;
}

// Takes ownership. An existing name must keep its value type; an unknown name is added as a new
// variable.
bool BehaviorTree::SetVariable(std::string_view name, std::unique_ptr<SharedVariable> variable) {
    if (!GRAVIK_ASSERT(variable, "BT: SetVariable needs a variable")) return false;
    variable->name = std::string(name);
    for (auto& slot : variables_) {
        if (slot->name != name) continue;
        if (slot->variable->valueType() != variable->valueType()) {
            Log::Error(Format("BT: variable \"{0}\" is {1}, not {2}", name, slot->variable->typeName(),
                              variable->typeName()),
                       this);
            return false;
        }
        // Only the variable changes; the slot stays in place, so whoever holds the slot sees the
        // new one.
        slot->variable = std::move(variable);
        return true;
    }
    variables_.push_back(
        std::make_unique<VariableSlot>(VariableSlot{std::string(name), std::move(variable)}));
    return true;
}

std::vector<std::string> BehaviorTree::VariableNames() const {
    std::vector<std::string> out;
    for (const auto& slot : variables_) out.push_back(slot->name);
    return out;
}

// The tasks belong to the tree, so the pointers are good only until it is reloaded or destroyed.
std::vector<Task*> BehaviorTree::GetActiveTasks() const {
    std::vector<Task*> out;
    Walk([&](Task& t) {
        if (t.IsRunning()) out.push_back(&t);
    });
    return out;
}

}  // namespace engine

// Only the settings are reflected; the tasks and variables come from the tree asset.
GRAVIK_REFLECT(engine::BehaviorTree, "BehaviorTree") {
    type.Base<engine::Behaviour>()
        .Field("treeAsset", &engine::BehaviorTree::treeAsset)
        .Field("startWhenEnabled", &engine::BehaviorTree::startWhenEnabled)
        .Field("pauseWhenDisabled", &engine::BehaviorTree::pauseWhenDisabled)
        .Field("restartWhenComplete", &engine::BehaviorTree::restartWhenComplete);
}
