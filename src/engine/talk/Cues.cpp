/*
 * Turns a sequence text into timed commands and runs them on the dialogue clock. ParseSequence
 * yields the calls, CuePlayer sorts them by start time, and StartDue looks each name up in the
 * process-wide table, builds the command with its factory and moves it from pending to running.
 * Begin has to come before Update, since it takes the clock reading that start times count from.
 * Commands reach the clock, speaker and listener through pointers set before their Start.
 * EndCommand, called from Reap or Stop, gives each started command its OnEnd.
 */
#include "engine/talk/Cues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/talk/TalkSystem.h"

namespace engine::talk {
namespace {

// Running commands point at `params`. A std::map node does not move when other names are added, so
// that pointer holds while the entry stays registered.
struct Registered {
    CueFactory factory;
    std::vector<CueParam> params;
};

std::map<std::string, Registered, std::less<>>& Table() {
    // Built on first use, so commands can be registered from static initialisers in any order. The
    // transparent comparison allows lookup by string_view.
    static std::map<std::string, Registered, std::less<>> table;
    return table;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits at `sep` outside quotes and brackets.
std::vector<std::string_view> SplitTop(std::string_view text, std::string_view seps, bool brackets = true) {
    // The parts are views into `text` and are not trimmed. There is always at least one: an empty
    // text gives one empty part, and "a,(b,c)" split at commas gives "a" and "(b,c)".
    std::vector<std::string_view> parts;
    int depth = 0;
    char quote = 0;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (brackets && c == '(') {
            ++depth;
        } else if (brackets && c == ')') {
            // A stray ')' must not take the depth below zero, or no later separator would count.
            if (depth > 0) --depth;
        } else if (depth == 0 && seps.find(c) != std::string_view::npos) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::optional<double> ReadNumber(std::string_view s) {
    s = Trim(s);
    double d = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The number has to use up the whole text: "1.5" reads, "1.5s" does not.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return d;
}

std::string Unquote(std::string_view arg) {
    arg = Trim(arg);
    // One matching outer pair is removed. Trimming came first, so spaces inside the quotes
    // survive: "' a '" gives " a ". A lone quote character stays as it is.
    if (arg.size() >= 2 && (arg.front() == '\'' || arg.front() == '"') && arg.back() == arg.front())
        return std::string(arg.substr(1, arg.size() - 2));
    return std::string(arg);
}

}  // namespace

std::vector<CueCall> ParseSequence(std::string_view text, std::vector<std::string>* problems) {
    std::vector<CueCall> calls;
    auto problem = [&](std::string message) {
        if (problems) problems->push_back(std::move(message));
    };
    // Statements split outside quotes only, so that an unclosed bracket costs one command.
    for (std::string_view raw : SplitTop(text, ";\n", false)) {
        std::string_view s = Trim(raw);
        // Blank lines and a trailing ';' are no problem worth reporting.
        if (s.empty()) continue;
        size_t n = 0;
        while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '_')) ++n;
        if (n == 0 || std::isdigit(static_cast<unsigned char>(s[0]))) {
            problem(Format("'{0}': a command starts with its name", s));
            continue;
        }
        CueCall call;
        call.name = std::string(s.substr(0, n));
        std::string_view rest = Trim(s.substr(n));
        if (rest.empty() || rest.front() != '(') {
            problem(Format("'{0}': the arguments of {1} go in brackets", s, call.name));
            continue;
        }
        // The closing bracket that matches, outside quotes.
        size_t close = std::string_view::npos;
        int depth = 0;
        char quote = 0;
        // `rest` starts with '(', so the depth is 1 after the first step and reaches 0 at its
        // partner. Brackets inside quotes are not counted.
        for (size_t i = 0; i < rest.size(); ++i) {
            const char c = rest[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close == std::string_view::npos) {
            problem(Format("'{0}': the bracket after {1} is not closed", s, call.name));
            continue;
        }
        // For "(a, b) at 2" `close` is 5, so four characters from index 1 give "a, b".
        const std::string_view inside = rest.substr(1, close - 1);
        // SplitTop would return one empty part for empty brackets, so they are tested first:
        // "Name()" has no arguments, "Name(,)" has two empty ones.
        if (!Trim(inside).empty())
            for (std::string_view arg : SplitTop(inside, ",")) call.args.push_back(Unquote(arg));
        std::string_view tail = Trim(rest.substr(close + 1));
        if (!tail.empty()) {
            std::optional<double> at;
            // White space must follow the word, so "at2" is refused. With "at 1.5" the number is
            // read from index 3.
            if (tail.substr(0, 2) == "at" && tail.size() > 2 &&
                std::isspace(static_cast<unsigned char>(tail[2])))
                at = ReadNumber(tail.substr(3));
            if (!at || *at < 0) {
                problem(Format("'{0}': after the brackets only 'at <seconds>' may follow", s));
                continue;
            }
            call.at = *at;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

// --- CueRegistry ---------------------------------------------------------------------------

bool CueRegistry::Register(std::string name, CueFactory factory, std::vector<CueParam> params) {
    // Calling an empty std::function would throw later, in the middle of a sequence, so it is
    // refused here.
    if (name.empty() || !factory) {
        Log::Error("TALK: a cue command needs a name and a factory");
        return false;
    }
    // The first registration wins. The name may be moved from even when nothing is inserted, so
    // the message below takes it from the table's key.
    auto [it, fresh] = Table().emplace(std::move(name), Registered{std::move(factory), std::move(params)});
    if (!fresh) {
        Log::Error(Format("TALK: the cue command '{0}' is already registered", it->first));
        return false;
    }
    return true;
}

void CueRegistry::Unregister(std::string_view name) {
    if (auto it = Table().find(name); it != Table().end()) Table().erase(it);
}

bool CueRegistry::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

// --- CueCommand ----------------------------------------------------------------------------

const std::string& CueCommand::Param(size_t i) const {
    // A shared empty string lets a missing parameter be returned by reference too.
    static const std::string kNone;
    return i < call_.args.size() ? call_.args[i] : kNone;
}

Value CueCommand::Fallback(size_t i) const {
    // A sequence may pass more arguments than were registered; those have an empty Value as their
    // fallback.
    if (params_ && i < params_->size()) return (*params_)[i].fallback;
    return Value();
}

void CueCommand::Warn(size_t i, const char* kind) const {
    if (WarningsOn())
        Log::Warning(Format("TALK: {0}: parameter {1} '{2}' is not {3}; using the default", call_.name, i,
                            Param(i), kind));
}

std::string CueCommand::ParamText(size_t i, std::string fallback) const {
    return Param(i).empty() ? fallback : Param(i);
}

int CueCommand::ParamInt(size_t i, int fallback) const {
    if (Param(i).empty()) return fallback;
    const std::string& s = Param(i);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A fraction such as "3.5" stops at the dot and, like a number too large for int, gives the
    // fallback.
    if (ec != std::errc() || end != s.data() + s.size()) {
        Warn(i, "a whole number");
        return fallback;
    }
    return v;
}

float CueCommand::ParamFloat(size_t i, float fallback) const {
    if (Param(i).empty()) return fallback;
    auto d = ReadNumber(Param(i));
    if (!d) {
        Warn(i, "a number");
        return fallback;
    }
    return static_cast<float>(*d);
}

bool CueCommand::ParamBool(size_t i, bool fallback) const {
    if (Param(i).empty()) return fallback;
    std::string s = Param(i);
    // Case is ignored, so "TRUE" reads as true. The lambda takes unsigned char because tolower is
    // undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    Warn(i, "true or false");
    return fallback;
}

std::string CueCommand::ParamText(size_t i) const {
    return ParamText(i, Fallback(i).AsText());
}
int CueCommand::ParamInt(size_t i) const {
    return ParamInt(i, static_cast<int>(Fallback(i).AsInt()));
}
float CueCommand::ParamFloat(size_t i) const {
    return ParamFloat(i, static_cast<float>(Fallback(i).AsReal()));
}
bool CueCommand::ParamBool(size_t i) const {
    return ParamBool(i, Fallback(i).AsBool());
}

Transform* CueCommand::Subject(size_t i) const {
    // Read with the registered fallback, so a command can default to "speaker" when the sequence
    // names nobody.
    const std::string name = ParamText(i);
    if (name.empty()) return nullptr;
    if (name == "speaker") return speaker().transform.get();
    if (name == "listener") return listener().transform.get();
    return system_->ResolveSubject(name);
}

double CueCommand::Clock() const {
    return system_->clock();
}
bool CueCommand::WarningsOn() const {
    return system_->cueWarnings;
}
const Speaker& CueCommand::speaker() const {
    return player_->speaker();
}
const Speaker& CueCommand::listener() const {
    return player_->listener();
}

// --- CuePlayer -----------------------------------------------------------------------------

CuePlayer::CuePlayer(TalkSystem& system, std::string_view sequence, Speaker speaker, Speaker listener,
                     std::string source)
    : system_(system),
      speaker_(std::move(speaker)),
      listener_(std::move(listener)),
      source_(std::move(source)) {
    std::vector<std::string> problems;
    pending_ = ParseSequence(sequence, &problems);
    for (const auto& p : problems) Log::Warning(Format("TALK: sequence of {0}: {1}", source_, p));
    // The stable sort keeps commands with the same start time in the order they were written.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const CueCall& a, const CueCall& b) { return a.at < b.at; });
}

CuePlayer::~CuePlayer() {
    Stop();
}

void CuePlayer::Begin() {
    // The clock is read first because StartDue measures from it. The Reap afterwards ends commands
    // that stopped themselves in Start, so a sequence of only such commands is done when Begin
    // returns.
    startClock_ = system_.clock();
    StartDue();
    Reap();
}

void CuePlayer::StartDue() {
    // Begun at clock 10, a command at 1.5 is due from 11.5 on; the small margin absorbs rounding.
    // Everything is tested again each turn, since a command's Start may stop the sequence.
    while (!stopping_ && !pending_.empty() && pending_.front().at <= system_.clock() - startClock_ + 1e-9) {
        // Taken out of the list before Start runs, because a Stop from there clears `pending_`.
        CueCall call = std::move(pending_.front());
        pending_.erase(pending_.begin());
        auto it = Table().find(call.name);
        if (it == Table().end()) {
            if (system_.cueWarnings)
                Log::Warning(Format("TALK: sequence of {0}: no cue command named '{1}'", source_, call.name));
            continue;
        }
        std::unique_ptr<CueCommand> command = it->second.factory();
        if (!command) continue;
        command->system_ = &system_;
        command->player_ = this;
        command->call_ = std::move(call);
        command->params_ = &it->second.params;
        CueCommand& c = *command;
        // Listed before Start, so that a Stop from inside it also ends this command. The reference
        // stays valid when the vector grows or moves, as only the owning pointer changes place.
        running_.push_back(std::move(command));
        c.Start();
    }
}

void CuePlayer::EndCommand(CueCommand& command) {
    if (command.ended_) return;
    // Set before OnEnd, so that ending the command again from there does nothing.
    command.ended_ = true;
    command.OnEnd();
}

void CuePlayer::Reap() {
    for (size_t i = 0; i < running_.size();) {
        if (running_[i]->IsStopped()) {
            // Taken out before OnEnd, which may stop the sequence and empty `running_`. The index
            // stays, as the next command has moved into this slot.
            std::unique_ptr<CueCommand> done = std::move(running_[i]);
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
            EndCommand(*done);
        } else {
            ++i;
        }
    }
}

void CuePlayer::Update() {
    // Frees the commands that an earlier Stop kept alive.
    finished_.clear();
    if (stopping_) return;
    StartDue();
    // Commands started during this walk get their first Update next frame.
    const size_t count = running_.size();
    // `count` was taken after StartDue, so commands started there are updated in this same call.
    // The size is checked again because an Update may stop the sequence and empty the list.
    for (size_t i = 0; i < count && i < running_.size() && !stopping_; ++i) {
        CueCommand& c = *running_[i];
        if (!c.IsStopped()) c.Update();
    }
    if (!stopping_) Reap();
}

void CuePlayer::Stop() {
    if (stopping_) return;
    // Set first, so that an OnEnd calling Stop again returns at once and nothing more is started.
    // It is never reset: a stopped player cannot be begun again.
    stopping_ = true;
    pending_.clear();
    // Moved to a local list, so that the walk is not disturbed by what OnEnd does and Done already
    // holds during it.
    auto running = std::move(running_);
    running_.clear();
    for (auto& c : running) EndCommand(*c);
    // A command may have stopped its own sequence from inside Start or Update: keep it alive
    // until that call has returned.
    for (auto& c : running) finished_.push_back(std::move(c));
}

}  // namespace engine::talk
