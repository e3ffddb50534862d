#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/io/DataFormat.h"
#include "engine/io/IoResult.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/ReferenceResolver.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <typename T>
using SerializeResult = IoResult<T>;

// Turns values into bytes and back through their codecs (engine/reflect/Codec.h), so anything
// registered or built from lists, maps, optionals and enums can be stored. Decoding trusts nothing
// in the bytes: every malformation (truncation, wrong type, trailing bytes, nesting deeper than
// kMaxDepth, a length larger than the input) becomes a DecodeError.
//
// The resolver, when given, is in force for the length of the call so that handle codecs can
// write and read objects as text ids; without one, a resolver already in force stays.
class Serializer {
public:
    static constexpr size_t kMaxDepth = kMaxJsonDepth;

    template <typename T>
    static std::vector<uint8_t> SerializeValue(const T& value, DataFormat format,
                                               IStringReferenceResolver* resolver = nullptr) {
        ResolverScope scope(resolver);
        return WriteTree(Codec<T>::Encode(value), format);
    }

    // The same, with a record's own fields written in the order they were registered rather than
    // by name: a reader of a copy cut short (TryDeserializePrefix) then finds the leading fields
    // whole. Any reader reads either order.
    template <typename T>
    static std::vector<uint8_t> SerializeInFieldOrder(const T& value, DataFormat format,
                                                      IStringReferenceResolver* resolver = nullptr) {
        ResolverScope scope(resolver);
        return WriteTreeInFieldOrder(Codec<T>::Encode(value), TypeRegistry::Find<T>(), format);
    }

    // Throws DecodeError, with the path of the field at fault where there is one.
    template <typename T>
    static T DeserializeValue(std::span<const uint8_t> bytes, DataFormat format,
                              IStringReferenceResolver* resolver = nullptr) {
        return DecodeOnto(T{}, bytes, format, resolver);
    }

    // The same, with the error as text instead of an exception. Nothing is logged: the caller knows
    // what the bytes were and says so.
    template <typename T>
    static SerializeResult<T> TryDeserializeValue(std::span<const uint8_t> bytes, DataFormat format,
                                                  IStringReferenceResolver* resolver = nullptr) {
        return TryDeserializeOnto(T{}, bytes, format, resolver);
    }

    // Decoded over `start`: the fields the bytes leave out keep start's values, so a record written
    // before a field existed (or by hand, naming a few fields) reads the others' starting values.
    template <typename T>
    static SerializeResult<T> TryDeserializeOnto(T start, std::span<const uint8_t> bytes, DataFormat format,
                                                 IStringReferenceResolver* resolver = nullptr) {
        try {
            return DecodeOnto(std::move(start), bytes, format, resolver);
        } catch (const DecodeError& error) {
            return SerializeResult<T>::Failure(error.what());
        }
    }

    // What can be read of bytes that may end early or break off: the values read whole before the
    // damage are decoded (ReadJsonTreePrefix says which), and `cut` tells where and why reading
    // stopped. A failure only when even that part does not decode.
    template <typename T>
    static SerializeResult<T> TryDeserializePrefix(std::span<const uint8_t> bytes, DataFormat format,
                                                   IStringReferenceResolver* resolver,
                                                   std::optional<JsonCut>& cut) {
        nlohmann::json tree = ReadJsonTreePrefix(bytes, format == DataFormat::Binary, cut);
        ResolverScope scope(resolver);
        T value{};
        try {
            Codec<T>::Decode(tree, value);
        } catch (const std::exception& error) {
            return SerializeResult<T>::Failure(error.what());
        }
        return value;
    }

    // The tree level beneath the value calls. Invalid UTF-8 in a text cannot be JSON: it is written
    // as U+FFFD with a warning.
    static std::vector<uint8_t> WriteTree(const nlohmann::json& tree, DataFormat format);
    static nlohmann::json ReadTree(std::span<const uint8_t> bytes, DataFormat format);
    // `type`'s fields first, in their order, then any other keys; the tree as is when `type` is
    // null or the tree is no map.
    static std::vector<uint8_t> WriteTreeInFieldOrder(const nlohmann::json& tree, const TypeInfo* type,
                                                      DataFormat format);

private:
    template <typename T>
    static T DecodeOnto(T value, std::span<const uint8_t> bytes, DataFormat format,
                        IStringReferenceResolver* resolver) {
        nlohmann::json tree = ReadTree(bytes, format);
        ResolverScope scope(resolver);
        try {
            Codec<T>::Decode(tree, value);
        } catch (const DecodeError&) {
            throw;
        } catch (const std::exception& error) {
            // Codecs of other modules may fail in their own terms; callers get one error type.
            throw DecodeError(error.what());
        }
        return value;
    }

    class ResolverScope {
    public:
        explicit ResolverScope(IStringReferenceResolver* resolver) {
            if (resolver) scope_.emplace(resolver);
        }

    private:
        std::optional<ScopedStringReferenceResolver> scope_;
    };
};

}  // namespace engine
