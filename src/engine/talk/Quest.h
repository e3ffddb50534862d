#pragma once
#include <optional>
#include <string_view>

namespace engine::talk {

// Where a quest, or one entry of it, stands.
enum class QuestState { Unassigned, Active, Success, Failure, Abandoned, Grantable, ReturnToNpc };

// "unassigned", "active", "success", "failure", "abandoned", "grantable", "returnToNpc": the
// spellings used by database files, save texts and scripts.
std::string_view QuestStateName(QuestState state);
std::optional<QuestState> ParseQuestState(std::string_view name);

}  // namespace engine::talk
