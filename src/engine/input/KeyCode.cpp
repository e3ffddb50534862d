/*
 * Expands the key list into a constant table and answers lookups on it by linear scan, from key to
 * identifier or label and from identifier back to key. The table never changes after compilation,
 * so the returned views stay valid for the whole run.
 */
#include "engine/input/KeyCode.h"

#include <array>

#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

struct KeyEntry {
    KeyCode key;
    std::string_view identifier;
    std::string_view label;
};

constexpr KeyEntry kKeys[] = {
#define GRAVIK_KEY_ENTRY(id, label, value) {KeyCode::id, #id, label},
    GRAVIK_KEYS(GRAVIK_KEY_ENTRY)
#undef GRAVIK_KEY_ENTRY
};

const KeyEntry* Find(KeyCode key) {
    for (const auto& e : kKeys)
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace

std::string_view KeyIdentifier(KeyCode key) {
    const KeyEntry* e = Find(key);
    return e ? e->identifier : "None";
}

std::string_view KeyLabel(KeyCode key) {
    const KeyEntry* e = Find(key);
    return e ? e->label : "None";
}

bool SameIdentifier(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Labels are not accepted: "return" finds the key labelled "Enter", but "Enter" finds nothing.
// "None" has no table row, so it gives nullopt too.
std::optional<KeyCode> ParseKey(std::string_view identifier) {
    for (const auto& e : kKeys)
        if (SameIdentifier(e.identifier, identifier)) return e.key;
    return std::nullopt;
}

}  // namespace engine

GRAVIK_REFLECT(engine::KeyCode, "KeyCode") {
    type.Values();
}
