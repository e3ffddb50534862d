#pragma once
#include <fmt/format.h>

#include <concepts>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Random.h"

namespace Gravik {

// A sequence pulled from a source, one element per call, until the source gives none. Copies
// share the source, so a second walk continues where the first one stopped.
template <typename T>
class Enumerable {
public:
    using Source = std::function<std::optional<T>()>;

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(Source* source) : source_(source) { Pull(); }
        const T& operator*() const { return *current_; }
        iterator& operator++() {
            Pull();
            return *this;
        }
        void operator++(int) { Pull(); }
        bool operator==(std::default_sentinel_t) const { return !current_; }

    private:
        void Pull() { current_ = source_ && *source_ ? (*source_)() : std::nullopt; }

        Source* source_ = nullptr;
        std::optional<T> current_;
    };

    explicit Enumerable(Source source) : source_(std::make_shared<Source>(std::move(source))) {}
    iterator begin() const { return iterator(source_.get()); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::shared_ptr<Source> source_;
};

// Operations on sequences, lists, sets and maps. Random picks draw from the shared engine
// generator, so engine::Random::InitState makes them repeatable.
struct CollectionX {
    template <std::ranges::range C>
    using Element = std::remove_cvref_t<std::ranges::range_value_t<C>>;

    // A missing element: a null pointer, an empty handle or optional. Plain values are never none.
    template <typename T>
    static bool IsNone(const T& value) {
        if constexpr (std::is_pointer_v<T>)
            return value == nullptr;
        else if constexpr (std::is_class_v<T> && std::is_constructible_v<bool, const T&>)
            return !static_cast<bool>(value);
        else
            return false;
    }

    template <std::ranges::range C>
    static bool IsNullOrEmpty(const C& obj) {
        return std::ranges::begin(obj) == std::ranges::end(obj);
    }
    template <std::ranges::range C>
    static bool IsNullOrEmpty(const C* obj) {
        return obj == nullptr || IsNullOrEmpty(*obj);
    }

    // Calls action(element) or, when it takes two arguments, action(element, index from 0).
    template <std::ranges::range C, typename F>
    static void ForEach(C&& collection, F action) {
        int index = 0;
        for (auto&& element : collection) {
            if constexpr (std::is_invocable_v<F&, decltype(element), int>)
                action(element, index++);
            else
                action(element);
        }
    }

    template <typename Set, std::ranges::range R>
    static void AddRange(Set& hashSet, const R& range) {
        for (const auto& element : range) hashSet.insert(element);
    }

    template <typename T, typename... Others>
    static bool In(const T& value, const Others&... others) {
        return ((value == others) || ...);
    }

    // The stored value, or the value type's default when the key is absent.
    template <typename Map>
    static typename Map::mapped_type TryGetValue(const Map& dict, const typename Map::key_type& key) {
        auto it = dict.find(key);
        return it == dict.end() ? typename Map::mapped_type{} : it->second;
    }

    // The element with the smallest key; the earliest wins ties, and a none element is always
    // replaced. The default for an empty sequence.
    template <std::ranges::range C, typename F>
    static Element<C> GetMin(const C& collection, F func) {
        return Best(collection, func, [](const auto& key, const auto& best) { return key < best; });
    }
    template <std::ranges::range C, typename F>
    static Element<C> GetMax(const C& collection, F func) {
        return Best(collection, func, [](const auto& key, const auto& best) { return best < key; });
    }

    // A uniformly chosen element; the default for an empty list.
    template <std::ranges::sized_range C>
    static Element<C> GetRandom(const C& list) {
        int count = static_cast<int>(std::ranges::size(list));
        if (count == 0) return Element<C>{};
        return *std::ranges::next(std::ranges::begin(list), engine::Random::Range(0, count));
    }

    // The first `amount` elements of a shuffled copy (all of them when amount exceeds the count).
    template <std::ranges::range C>
    static std::vector<Element<C>> GetRandom(const C& list, int amount) {
        std::vector<Element<C>> shuffled = Shuffle(list);
        if (amount < 0) amount = 0;
        if (static_cast<size_t>(amount) < shuffled.size()) shuffled.resize(static_cast<size_t>(amount));
        return shuffled;
    }

    // Draws r in [0, sum of weights] and returns the first element whose running weight sum is
    // strictly above r. The default when nothing qualifies, and (without a draw) for an empty list
    // or a weight count that differs from the element count.
    template <std::ranges::sized_range C, std::ranges::sized_range W>
    static Element<C> GetWeighted(const C& list, const W& weights) {
        if (std::ranges::size(list) == 0 || std::ranges::size(list) != std::ranges::size(weights))
            return Element<C>{};
        float total = 0.0f;
        for (const auto& w : weights) total += static_cast<float>(w);
        float draw = engine::Random::Range(0.0f, total);
        float sum = 0.0f;
        auto element = std::ranges::begin(list);
        for (const auto& w : weights) {
            sum += static_cast<float>(w);
            if (sum > draw) return *element;
            ++element;
        }
        return Element<C>{};
    }

    // A new list of the elements in a uniformly random order.
    template <std::ranges::range C>
    static std::vector<Element<C>> Shuffle(const C& enumerable) {
        std::vector<Element<C>> result(std::ranges::begin(enumerable), std::ranges::end(enumerable));
        for (int i = static_cast<int>(result.size()) - 1; i > 0; --i)
            std::swap(result[static_cast<size_t>(i)],
                      result[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
        return result;
    }

    // The `length` elements from `index` on; throws std::out_of_range when the range leaves the list.
    template <std::ranges::sized_range C>
    static std::vector<Element<C>> SubIEnumerable(const C& data, int index, int length) {
        auto size = static_cast<long long>(std::ranges::size(data));
        if (index < 0 || length < 0 || index + static_cast<long long>(length) > size)
            throw std::out_of_range("index and length do not denote a range inside the sequence");
        auto first = std::ranges::next(std::ranges::begin(data), index);
        return std::vector<Element<C>>(first, std::ranges::next(first, length));
    }

    // A new list without the `count` elements from `index` on; a negative count drops everything
    // from `index` on. Throws std::out_of_range for an index outside the list (so always for an
    // empty one) and std::invalid_argument when the range runs past the end.
    template <std::ranges::sized_range C>
    static std::vector<Element<C>> RemoveRange(const C& list, int index, int count = -1) {
        auto size = static_cast<long long>(std::ranges::size(list));
        if (index < 0 || index >= size) throw std::out_of_range("index is out of range");
        auto first = std::ranges::begin(list);
        auto cut = std::ranges::next(first, index);
        std::vector<Element<C>> result(first, cut);
        if (count < 0) return result;
        if (index + static_cast<long long>(count) > size)
            throw std::invalid_argument(
                "index and count do not denote a valid range of elements in the array");
        result.insert(result.end(), std::ranges::next(cut, count), std::ranges::end(list));
        return result;
    }

    // Exactly `size` elements: the first ones, or all of them padded with default values.
    template <std::ranges::range C>
    static std::vector<Element<C>> Resize(const C& list, int size) {
        std::vector<Element<C>> result;
        if (size <= 0) return result;
        for (const auto& element : list) {
            if (result.size() == static_cast<size_t>(size)) break;
            result.push_back(element);
        }
        result.resize(static_cast<size_t>(size));
        return result;
    }

    template <typename T>
    static Enumerable<T> GetEnumerable(std::function<std::optional<T>()> enumerator) {
        return Enumerable<T>(std::move(enumerator));
    }

    // "(a, b, c)" for separator ", "; an element that is none adds no text.
    template <std::ranges::range C>
    static std::string ToString(const C& source, std::string_view seperator) {
        std::string text = "(";
        bool first = true;
        for (const auto& element : source) {
            if (!first) text += seperator;
            first = false;
            text += TextOf(element);
        }
        text += ")";
        return text;
    }

    // A new list without the none elements; the given one is left as it is.
    template <std::ranges::range C>
    static std::vector<Element<C>> RemoveNulls(const C& list) {
        std::vector<Element<C>> result;
        for (const auto& element : list)
            if (!IsNone(element)) result.push_back(element);
        return result;
    }

private:
    template <std::ranges::range C, typename F, typename Better>
    static Element<C> Best(const C& collection, F& func, Better better) {
        auto it = std::ranges::begin(collection);
        auto end = std::ranges::end(collection);
        if (it == end) return Element<C>{};
        Element<C> best = *it;
        auto bestKey = func(best);
        for (; it != end; ++it) {
            auto key = func(*it);
            if (IsNone(best) || better(key, bestKey)) {
                best = *it;
                bestKey = std::move(key);
            }
        }
        return best;
    }

    template <typename T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return std::string();
            if constexpr (std::is_convertible_v<T, std::string_view>)
                return std::string(value);
            else
                return TextOf(*value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_class_v<T> && std::is_constructible_v<bool, const T&>) {
            return IsNone(value) ? std::string() : TextOf(*value);
        } else if constexpr (requires { value.ToString(); }) {
            return value.ToString();
        } else {
            return fmt::format("{}", value);
        }
    }
};

struct DictionaryX {
    // Adds the entry only when the key is absent.
    template <typename Map, typename K, typename V>
    static void SafeAdd(Map& dict, K&& k, V&& v) {
        dict.try_emplace(std::forward<K>(k), std::forward<V>(v));
    }
    template <typename Map, typename K, typename V>
    static void AddOrSet(Map& dict, K&& k, V&& v) {
        dict.insert_or_assign(std::forward<K>(k), std::forward<V>(v));
    }
};

struct QueueX {
    template <typename Queue, std::ranges::range C>
    static void EnqueueMany(Queue& queue, const C& collection) {
        for (const auto& element : collection) queue.push(element);
    }
};

}  // namespace Gravik
