#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/scene/Handle.h"
#include "engine/talk/Line.h"
#include "engine/talk/Value.h"

namespace engine::talk {

class TalkSystem;

// One parameter of a registered cue command: its kind and the value used when a sequence leaves
// it out (or gives text that does not read as that kind).
struct CueParam {
    GRAVIK_NESTED_ENUM(Type, int, (Text, 0), (Int, 1), (Float, 2), (Bool, 3));
    std::string name;
    Type type = Type::Text;
    Value fallback;

    static CueParam Text(std::string name, std::string fallback = {}) {
        return {std::move(name), Type::Text, fallback};
    }
    static CueParam Int(std::string name, int fallback = 0) { return {std::move(name), Type::Int, fallback}; }
    static CueParam Float(std::string name, float fallback = 0) {
        return {std::move(name), Type::Float, fallback};
    }
    static CueParam Bool(std::string name, bool fallback = false) {
        return {std::move(name), Type::Bool, fallback};
    }
};

// One command of a sequence, as parsed: `Name(arg, 'quoted, arg') at 1.5`.
struct CueCall {
    std::string name;
    std::vector<std::string> args;
    double at = 0.0;  // seconds of dialogue time after the sequence starts
};

// A sequence text: commands separated by ';' or line breaks, each a name, its arguments in
// brackets (quoted with ' or " when they hold commas or brackets) and an optional `at <seconds>`.
// Malformed commands are left out, each with a text in `problems`.
std::vector<CueCall> ParseSequence(std::string_view text, std::vector<std::string>* problems = nullptr);

class CuePlayer;

// The base of cue commands. The player creates one when its time comes, calls Start once, Update
// every frame while it runs, and OnEnd once when it stops itself (Stop) or its sequence ends.
class CueCommand {
public:
    virtual ~CueCommand() = default;

    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnd() {}

    void Stop() { stopped_ = true; }
    bool IsStopped() const { return stopped_; }

    const std::string& commandName() const { return call_.name; }
    size_t ParamCount() const { return call_.args.size(); }
    // The text of parameter i, "" past the end.
    const std::string& Param(size_t i) const;
    // Parameter i read as a kind: the given fallback when it is missing, empty or does not read
    // as that kind (the last with a warning when warnings are on).
    std::string ParamText(size_t i, std::string fallback) const;
    int ParamInt(size_t i, int fallback) const;
    float ParamFloat(size_t i, float fallback) const;
    bool ParamBool(size_t i, bool fallback) const;
    // The same with the fallback registered for the command (or the kind's zero).
    std::string ParamText(size_t i) const;
    int ParamInt(size_t i) const;
    float ParamFloat(size_t i) const;
    bool ParamBool(size_t i) const;

    // The scene object parameter i names: "speaker" and "listener" are the line's, any other
    // text goes to the system's subject lookup. Null when nothing fits.
    Transform* Subject(size_t i) const;

    // Seconds of dialogue time (stands still while dialogue is paused).
    double Clock() const;
    bool WarningsOn() const;
    TalkSystem& system() const { return *system_; }
    const Speaker& speaker() const;
    const Speaker& listener() const;

private:
    friend class CuePlayer;
    Value Fallback(size_t i) const;
    void Warn(size_t i, const char* kind) const;

    TalkSystem* system_ = nullptr;
    const CuePlayer* player_ = nullptr;
    CueCall call_;
    const std::vector<CueParam>* params_ = nullptr;
    bool stopped_ = false;
    bool ended_ = false;
};

using CueFactory = std::function<std::unique_ptr<CueCommand>()>;

// Cue commands by name (process-wide). A sequence naming an unregistered command logs a warning
// and goes on without it.
class CueRegistry {
public:
    // False (with a log line) when the name is empty or already taken.
    static bool Register(std::string name, CueFactory factory, std::vector<CueParam> params = {});
    template <typename T>
    static bool Register(std::string name, std::vector<CueParam> params = {}) {
        return Register(
            std::move(name), [] { return std::make_unique<T>(); }, std::move(params));
    }
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
};

// Plays one sequence on the dialogue clock. Owned by the system through a shared pointer, so
// that a command which stops its own sequence (or the conversation) does not free the player
// under its feet.
class CuePlayer {
public:
    CuePlayer(TalkSystem& system, std::string_view sequence, Speaker speaker, Speaker listener,
              std::string source);
    ~CuePlayer();
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Starts the commands due at once.
    void Begin();
    void Update();
    // Ends every running command and drops the ones not started.
    void Stop();
    // Nothing left to start or run.
    bool Done() const { return pending_.empty() && running_.empty(); }

    const Speaker& speaker() const { return speaker_; }
    const Speaker& listener() const { return listener_; }
    const std::string& source() const { return source_; }

private:
    void StartDue();
    void EndCommand(CueCommand& command);
    void Reap();

    TalkSystem& system_;
    Speaker speaker_;
    Speaker listener_;
    std::string source_;
    std::vector<CueCall> pending_;  // by start time
    std::vector<std::unique_ptr<CueCommand>> running_;
    std::vector<std::unique_ptr<CueCommand>> finished_;
    double startClock_ = 0.0;
    bool stopping_ = false;
};

}  // namespace engine::talk
