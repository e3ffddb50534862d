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
        slot_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }
    bool start_array(size_t elements) override { return Open(Json::value_t::array, elements, elements); }
    bool end_array() override {
        open_.pop_back();
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
        std::string text = error.what();
        if (size_t tag = text.find("] "); !text.empty() && text.front() == '[' && tag != std::string::npos)
            text.erase(0, tag + 2);
        return Fail(std::move(text));
    }

private:
    static constexpr size_t kUnknown = static_cast<size_t>(-1);

    template <typename V>
    Json* Place(V&& value) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& parent = *open_.back();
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
        open_.push_back(Place(kind));
        return true;
    }

    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    size_t inputSize_;
    Json root_;
    std::vector<Json*> open_;  // containers being filled, outermost first
    Json* slot_ = nullptr;     // the entry the last key made in the innermost object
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

nlohmann::json ParseJsonText(std::string_view text, std::string* error) {
    try {
        return ReadJsonTree({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    } catch (const DecodeError& e) {
        if (error) *error = e.what();
        return Json(Json::value_t::discarded);
    }
}

}  // namespace engine
