/*
 * Keeps a per-type list of required types, which Declare appends to and Of reads.
 */
#include "core/scene/RequireComponent.h"

#include <map>

namespace Gravik {

namespace {

std::map<std::type_index, std::vector<std::type_index>>& Table() {
    // Built on first use, so Declare works during static initialisation whatever order the files
    // initialise in.
    static std::map<std::type_index, std::vector<std::type_index>> table;
    return table;
}

}  // namespace

void RequireComponent::Declare(std::type_index type, std::type_index required) {
    Table()[type].push_back(required);
}

const std::vector<std::type_index>& RequireComponent::Of(std::type_index type) {
    static const std::vector<std::type_index> none;
    const auto found = Table().find(type);
    return found == Table().end() ? none : found->second;
}

}  // namespace Gravik
