/*
 * Compares two JSON state dumps and lists their differences as lines of text, up to a limit.
 * DiffStateDumps parses both texts, lets Scenes pair the scenes by index and Objects pair their
 * objects by path, and then runs Values over what is left of the two roots. Values recurses
 * through objects and arrays and carries the path so far in `where`, which becomes the start of
 * the line. The lines collect in one Differ's result, whose fill level decides when the deeper
 * comparison stops.
 */
#include "engine/scene/StateDiff.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

class Differ {
public:
    Differ(std::string_view nameA, std::string_view nameB, size_t limit)
        : onlyA_(": only in " + std::string(nameA)),
          onlyB_(": only in " + std::string(nameB)),
          limit_(limit) {}
    StateDiff result;

    bool Full() const { return result.differences.size() >= limit_; }

    void Add(std::string line) {
        // Filling the last slot does not set truncated here; a further line that finds no room
        // does.
        if (Full()) {
            result.truncated = true;
            return;
        }
        result.differences.push_back(std::move(line));
    }

    // Every differing leaf under `where`, in A's order, then what only B has.
    void Values(const Json& a, const Json& b, const std::string& where) {
        if (Full()) {
            // With the list full there is no descent: one comparison of the whole subtree tells
            // whether something was left out, and it is skipped once truncated is set.
            result.truncated = result.truncated || a != b;
            return;
        }
        if (a.is_object() && b.is_object()) {
            for (auto it = a.begin(); it != a.end(); ++it) {
                const std::string inner = Join(where, it.key());
                if (auto other = b.find(it.key()); other != b.end())
                    Values(it.value(), *other, inner);
                else
                    Add(inner + onlyA_);
            }
            for (auto it = b.begin(); it != b.end(); ++it)
                if (!a.contains(it.key())) Add(Join(where, it.key()) + onlyB_);
            return;
        }
        if (a.is_array() && b.is_array()) {
            // A length mismatch gets its own line, and the shared leading entries are still
            // compared. For sizes 3 and 2, entries 0 and 1 are visited.
            if (a.size() != b.size())
                Add(where + ": " + std::to_string(a.size()) + " entries != " + std::to_string(b.size()));
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) Values(a[i], b[i], Element(where, i, a[i]));
            return;
        }
        if (a != b) Add(where + ": " + Excerpt(a) + " != " + Excerpt(b));
    }

    void Scenes(const Json& a, const Json& b) {
        for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
            if (i >= b.size()) {
                Add("scene '" + a[i].value("name", "") + "'" + onlyA_);
                continue;
            }
            if (i >= a.size()) {
                Add("scene '" + b[i].value("name", "") + "'" + onlyB_);
                continue;
            }
            const std::string nameA = a[i].value("name", ""), nameB = b[i].value("name", "");
            // Differently named scenes at one index give a single line; comparing their objects
            // would only list unrelated content.
            if (nameA != nameB) {
                Add("scenes[" + std::to_string(i) + "]: '" + nameA + "' != '" + nameB + "'");
                continue;
            }
            // value() returns copies that live until this call ends, so the pointers Objects keeps
            // into b stay valid.
            Objects(a[i].value("objects", Json::array()), b[i].value("objects", Json::array()));
        }
    }

private:
    // Objects by their place: an object added or removed does not shift every later one.
    void Objects(const Json& a, const Json& b) {
        std::unordered_map<std::string, const Json*> byPlace;
        // emplace keeps the first object when a path occurs twice.
        for (const auto& o : b) byPlace.emplace(o.value("path", ""), &o);
        std::unordered_map<std::string, bool> inA;
        for (const auto& o : a) {
            const std::string place = o.value("path", "");
            inA.emplace(place, true);
            auto found = byPlace.find(place);
            if (found == byPlace.end()) {
                Add("object '" + place + "'" + onlyA_);
                continue;
            }
            // Works on copies because the inputs are const. The path already matched, and it heads
            // every line, so it is taken out of the comparison.
            Json left = o, right = *found->second;
            left.erase("path");
            right.erase("path");
            Values(left, right, "object '" + place + "':");
        }
        for (const auto& o : b)
            if (!inA.count(o.value("path", ""))) Add("object '" + o.value("path", "") + "'" + onlyB_);
    }

    static std::string Join(const std::string& where, const std::string& key) {
        if (where.empty()) return key;
        // A trailing ':' marks an object heading, so the first key follows a space: "object
        // 'S/Crate[0]': tag". Deeper keys are joined with a dot.
        return where.back() == ':' ? where + " " + key : where + "." + key;
    }
    // A component shows its type beside its index.
    static std::string Element(const std::string& where, size_t i, const Json& value) {
        std::string text = where + "[" + std::to_string(i) + "]";
        if (value.is_object())
            if (auto type = value.find("type"); type != value.end() && type->is_string())
                text += " (" + type->get<std::string>() + ")";
        return text;
    }
    static std::string Excerpt(const Json& value) {
        constexpr size_t kLength = 60;
        std::string text = value.dump();
        if (text.size() > kLength) text = text.substr(0, kLength) + "...";
        return text;
    }

    std::string onlyA_, onlyB_;
    size_t limit_;
};

}  // namespace

StateDiff DiffStateDumps(std::string_view a, std::string_view b, std::string_view nameA,
                         std::string_view nameB, size_t limit) {
    Differ differ(nameA, nameB, limit);
    // With exceptions turned off, malformed text parses to a discarded value, which fails the
    // is_object() test below and ends as an error.
    Json left = Json::parse(a, nullptr, false), right = Json::parse(b, nullptr, false);
    for (const auto& [side, json] : {std::pair{nameA, &left}, std::pair{nameB, &right}})
        if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
            differ.result.error = std::string(side) + " is not a state dump";
            return differ.result;
        }
    // The objects first: a clock or generator that differs says little about where play parted.
    differ.Scenes(left["scenes"], right["scenes"]);
    // Already compared by Scenes; left in, they would be compared again, strictly by index.
    left.erase("scenes");
    right.erase("scenes");
    differ.Values(left, right, "");
    return differ.result;
}

}  // namespace engine
