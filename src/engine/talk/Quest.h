#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

#include "engine/base/Enum.h"
#include "engine/reflect/CodecFwd.h"

namespace engine::talk {

// Where a quest, or one entry of it, stands.
GRAVIK_ENUM(QuestState, int, (Unassigned, 0), (Active, 1), (Success, 2), (Failure, 3), (Abandoned, 4),
            (Grantable, 5), (ReturnToNpc, 6));

// "unassigned", "active", "success", "failure", "abandoned", "grantable", "returnToNpc": the
// spellings used by database files, save texts and scripts.
std::string_view QuestStateName(QuestState state);
std::optional<QuestState> ParseQuestState(std::string_view name);

// A quest state in a file, in those spellings: its codec reads no other.
struct SpelledQuestState {
    QuestState value = QuestState::Unassigned;
};

}  // namespace engine::talk

namespace engine {
template <>
struct Codec<talk::SpelledQuestState> {
    static nlohmann::json Encode(const talk::SpelledQuestState& state);
    static void Decode(const nlohmann::json& json, talk::SpelledQuestState& state);
};
}  // namespace engine
