#include "engine/reflect/JsonRead.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/base/Format.h"
#include "engine/reflect/DecodeError.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the tree from parser events, refusing what would make it unbounded: nesting deeper than
// the limit (the MessagePack reader recurses once per level, so bytes such as 0x91 0x91 ... would
// otherwise run it off the stack) and containers that claim more elements than the input holds.
class BoundedTreeBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit BoundedTreeBuilder(size_t inputSize) : inputSize_(inputSize) {}

    Json& Tree() { return root_; }
    const std::string& Error() const { return error_; }

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(std::move(value)); }

    bool start_object(size_t elements) override {
        // Each entry takes at least a key byte and a value byte.
        return Open(Json::value_t::object, elements, elements == kUnknown ? 0 : elements * 2);
    }
    bool key(string_t& name) override {
        slot_ = &(*open_.back().value)[name];
        key_ = name;
        keyWithoutValue_ = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(size_t elements) override { return Open(Json::value_t::array, elements, elements); }
    bool end_array() override { return Close(); }

    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // The library counts the byte it failed on (past the end for a cut) from 1.
        stoppedAt_ = position > 0 ? position - 1 : 0;
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
        std::string text = error.what();
        if (size_t tag = text.find("] "); !text.empty() && text.front() == '[' && tag != std::string::npos)
            text.erase(0, tag + 2);
        return Fail(std::move(text));
    }

    // After a failed parse: leaves in the tree only the values read whole (see ReadJsonTreePrefix)
    // and says which value was being read.
    std::string TrimToWhole() {
        std::string path;
        for (const Level& level : open_) path += level.segment;
        if (keyWithoutValue_)
            path += "." + key_;
        else if (!open_.empty() && open_.back().value->is_array())
            path += "[" + std::to_string(open_.back().value->size()) + "]";
        // The outermost open container that is a list's element goes with everything in it.
        for (size_t i = 1; i < open_.size(); ++i)
            if (open_[i].inList) {
                open_[i - 1].value->erase(open_[i - 1].value->size() - 1);
                open_.resize(i);
                return path;
            }
        // A key whose value never came.
        if (keyWithoutValue_ && !open_.empty() && open_.back().value->is_object())
            open_.back().value->erase(key_);
        return path;
    }
    size_t StoppedAt() const { return stoppedAt_; }

private:
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

    struct Level {
        Json* value;
        bool inList;          // an element of a list (rather than the root or a map's value)
        std::string segment;  // its place in its parent: "[3]" or ".Field" ("" for the root)
    };

    bool Close() {
        open_.pop_back();
        keyWithoutValue_ = false;
        return true;
    }

    template <typename V>
    Json* Place(V&& value) {
        keyWithoutValue_ = false;
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.emplace_back(std::forward<V>(value));
            return &parent.back();
        }
        *slot_ = Json(std::forward<V>(value));
        return slot_;
    }

    template <typename V>
    bool Put(V&& value) {
        Place(std::forward<V>(value));
        return true;
    }

    bool Open(Json::value_t kind, size_t declared, size_t minimumBytes) {
        if (open_.size() >= kMaxJsonDepth)
            return Fail(Format("the data nests deeper than {0} levels", kMaxJsonDepth));
        if (declared != kUnknown && minimumBytes > inputSize_)
            return Fail(Format("a {0} declares {1} elements, more than the {2} bytes of input can hold",
                               kind == Json::value_t::array ? "list" : "map", declared, inputSize_));
        std::string segment;
        bool inList = false;
        if (!open_.empty()) {
            inList = open_.back().value->is_array();
            segment = inList ? "[" + std::to_string(open_.back().value->size()) + "]" : "." + key_;
        }
        open_.push_back({Place(kind), inList, std::move(segment)});
        return true;
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    size_t inputSize_;
    Json root_;
    std::vector<Level> open_;  // containers being filled, outermost first
    Json* slot_ = nullptr;     // the entry the last key made in the innermost object
    std::string key_;          // that entry's key
    bool keyWithoutValue_ = false;
    size_t stoppedAt_ = 0;
    std::string error_;
};

}  // namespace

nlohmann::json ReadJsonTree(std::span<const uint8_t> bytes, bool messagePack) {
    const char* format = messagePack ? "binary" : "JSON";
    BoundedTreeBuilder builder(bytes.size());
    bool parsed = false;
    try {
        parsed = messagePack ? Json::sax_parse(bytes.begin(), bytes.end(), &builder,
                                               nlohmann::detail::input_format_t::msgpack, /*strict=*/true)
                             : Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    } catch (const Json::exception& error) {
        throw DecodeError(Format("malformed {0} data: {1}", format, error.what()));
    } catch (const std::bad_alloc&) {
        throw DecodeError(Format("malformed {0} data: too large to hold in memory", format));
    }
    if (!parsed) {
        throw DecodeError(Format("malformed {0} data: {1}", format,
                                 builder.Error().empty() ? std::string("parse failed") : builder.Error()));
    }
    return std::move(builder.Tree());
}

nlohmann::json ReadJsonTreePrefix(std::span<const uint8_t> bytes, bool messagePack,
                                  std::optional<JsonCut>& cut) {
    cut.reset();
    BoundedTreeBuilder builder(bytes.size());
    bool parsed = false;
    std::string thrown;
    try {
        parsed = messagePack ? Json::sax_parse(bytes.begin(), bytes.end(), &builder,
                                               nlohmann::detail::input_format_t::msgpack, /*strict=*/true)
                             : Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    } catch (const Json::exception& error) {
        thrown = error.what();
    } catch (const std::bad_alloc&) {
        thrown = "too large to hold in memory";
    }
    if (parsed) return std::move(builder.Tree());
    JsonCut out;
    out.error = !thrown.empty()           ? thrown
                : builder.Error().empty() ? std::string("parse failed")
                                          : builder.Error();
    out.offset = builder.StoppedAt();
    out.path = builder.TrimToWhole();
    if (out.path.starts_with(".")) out.path.erase(0, 1);
    cut = std::move(out);
    return std::move(builder.Tree());
}

nlohmann::json ParseJsonText(std::string_view text, std::string* error) {
    try {
        return ReadJsonTree({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    } catch (const DecodeError& e) {
        if (error) *error = e.what();
        return Json(Json::value_t::discarded);
    }
}

}  // namespace engine
