#include <nlohmann/json.hpp>

#include <string>

namespace engine::detail {
namespace {

constexpr size_t kExcerptLength = 80;
constexpr int kExcerptDepth = 3;

// Walks only as deep and as far as the excerpt can show, so a hostile value costs little and
// never recurses without bound (dump() would).
void Append(const nlohmann::json& json, int depth, std::string& out) {
    if (out.size() > kExcerptLength) return;
    const bool isObject = json.is_object();
    if (!isObject && !json.is_array()) {
        // A long text is cut before quoting; bytes that are not UTF-8 (MessagePack may hold any)
        // are quoted as U+FFFD rather than refused.
        const auto replace = nlohmann::json::error_handler_t::replace;
        if (json.is_string() && json.get_ref<const std::string&>().size() > kExcerptLength)
            out += nlohmann::json(json.get_ref<const std::string&>().substr(0, kExcerptLength + 1))
                       .dump(-1, ' ', false, replace);
        else
            out += json.dump(-1, ' ', false, replace);
        return;
    }
    out += isObject ? '{' : '[';
    if (depth >= kExcerptDepth && !json.empty()) {
        out += "...";
    } else {
        bool first = true;
        for (auto it = json.begin(); it != json.end() && out.size() <= kExcerptLength; ++it) {
            if (!first) out += ',';
            first = false;
            if (isObject) out += nlohmann::json(it.key()).dump() + ':';
            Append(*it, depth + 1, out);
        }
    }
    out += isObject ? '}' : ']';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& json) {
    std::string out;
    Append(json, 0, out);
    if (out.size() > kExcerptLength) out = out.substr(0, kExcerptLength) + "...";
    return out;
}

}  // namespace engine::detail
