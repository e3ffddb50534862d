#pragma once
#include <optional>
#include <string_view>

#include "engine/base/Enum.h"

namespace engine::talk {

// Where a quest, or one entry of it, stands.
GRAVIK_ENUM(QuestState, int, (Unassigned, 0), (Active, 1), (Success, 2), (Failure, 3), (Abandoned, 4),
            (Grantable, 5), (ReturnToNpc, 6));

// "unassigned", "active", "success", "failure", "abandoned", "grantable", "returnToNpc": the
// spellings used by database files, save texts and scripts.
std::string_view QuestStateName(QuestState state);
std::optional<QuestState> ParseQuestState(std::string_view name);

}  // namespace engine::talk
