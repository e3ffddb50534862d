#pragma once
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Gravik {

struct StringUtility {
    // The integer after the last '_' ("Spawn_12" -> 12), or the whole name when it has none.
    // Throws std::invalid_argument when that is not a number, std::out_of_range when too large.
    static int ExtractIndex(std::string_view name);

    // The longest prefix every text shares (case-sensitive, by UTF-16 unit, never splitting a
    // character); empty as soon as one text is. Throws std::invalid_argument for no texts.
    static std::string FindCommonPrefix(std::span<const std::string> strings);
    template <std::ranges::input_range R>
    requires(!std::is_convertible_v<const R&, std::span<const std::string>>) static std::string
        FindCommonPrefix(const R& strings) {
        std::vector<std::string> copy;
        for (const auto& s : strings) copy.emplace_back(s);
        return FindCommonPrefix(std::span<const std::string>(copy));
    }
};

}  // namespace Gravik
