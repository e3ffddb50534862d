#pragma once
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Gravik {

// Depth-first topological ordering: every item comes after the items it depends on.
struct TypologicalSort {
    // The items of `source` and everything `dependencies` reaches from them, each once, in
    // dependency order. A cycle throws std::runtime_error "Cyclic dependency found" when
    // `throwOnCycle` is set; otherwise it is broken where the walk meets it.
    template <typename Source, typename Dependencies, typename T = std::ranges::range_value_t<Source>>
    static std::vector<T> TSort(const Source& source, Dependencies dependencies, bool throwOnCycle = false) {
        std::vector<T> sorted;
        std::unordered_map<T, bool> visited;  // item -> appended to `sorted` yet
        for (const auto& item : source) Visit<T>(item, visited, sorted, dependencies, throwOnCycle);
        return sorted;
    }

private:
    template <typename T, typename Dependencies>
    static void Visit(const T& item, std::unordered_map<T, bool>& visited, std::vector<T>& sorted,
                      Dependencies& dependencies, bool throwOnCycle) {
        auto found = visited.find(item);
        if (found != visited.end()) {
            // Visited but not yet appended: the item is on the path being walked.
            if (throwOnCycle && !found->second) throw std::runtime_error("Cyclic dependency found");
            return;
        }
        visited.emplace(item, false);
        for (const auto& dependency : dependencies(item))
            Visit<T>(static_cast<const T&>(dependency), visited, sorted, dependencies, throwOnCycle);
        visited[item] = true;
        sorted.push_back(item);
    }
};

}  // namespace Gravik
