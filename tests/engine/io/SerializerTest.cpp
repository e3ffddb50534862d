/*
 * Checks a serializer that encodes values into one tree and writes that tree as JSON text or as
 * MessagePack, then reads it back. Most tests push the same sample record through both formats.
 * Others feed truncated, mistyped, oversized, deeply nested and random bytes, where a DecodeError
 * or a failed result is the proper refusal. The last ones bring codecs of their own, to show how
 * long a string reference resolver stays in force and that a foreign exception turns into a decode
 * error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Log.h"
#include "engine/io/Serializer.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

// Poison is 7, so a value cannot be mistaken for its position in the list.
GRAVIK_ENUM(Element, int32_t, (Fire, 0), (Ice, 1), (Poison, 7));

struct Stats {
    int32_t level = 0;
    float speed = 0;
    bool elite = false;
    bool operator==(const Stats&) const = default;
};

// Mixes optional texts, enums, lists, maps, nested records and wide integers so that one round
// trip covers them together. The defaulted == compares every field, so a field added here but not
// registered below fails the round trip once Sample() gives it a value other than its default.
struct Inventory {
    std::string owner;
    // Two optional texts, so that one sample can hold an absent and an empty one at once.
    std::optional<std::string> note;
    std::optional<std::string> title;
    Element element = Element::Fire;
    std::vector<Element> resist;
    std::vector<Stats> party;
    std::map<std::string, int32_t> counts;
    // JSON objects take only text keys, so a map like this is a list of pairs in the tree: the
    // input [[300,[]]] further down is one entry with key 300.
    std::map<uint8_t, std::vector<int16_t>> layers;
    std::map<int32_t, Stats> byId;
    Stats leader;
    int64_t low = 0;
    uint64_t high = 0;
    double ratio = 0;
    bool operator==(const Inventory&) const = default;
};

Inventory Sample() {
    Inventory v;
    v.owner = "Åsa \"the\" 勇者";
    v.note = std::nullopt;
    v.title = "";
    v.element = Element::Poison;
    v.resist = {Element::Ice, Element::Fire};
    v.party = {{3, 1.5f, true}, {9, -0.25f, false}};
    v.counts = {{"stones", 12}, {"", -1}, {"keys", 0}};
    // Holds both ends of int16_t, and an empty list that must not vanish together with its key.
    v.layers = {{0, {-32768, 0, 32767}}, {16, {}}};
    v.byId = {{-4, {1, 2.0f, false}}, {70000, {}}};
    v.leader = {42, 3.25f, true};
    v.low = std::numeric_limits<int64_t>::min();
    // 2^64 - 1 needs all 64 bits; a trip through a double would round it up to 2^64.
    v.high = std::numeric_limits<uint64_t>::max();
    // Has no exact binary form, so the JSON text must carry enough digits to give back the same
    // double.
    v.ratio = 0.1;
    return v;
}

constexpr DataFormat kFormats[] = {DataFormat::Binary, DataFormat::JSON};

const char* Name(DataFormat f) {
    return f == DataFormat::JSON ? "JSON" : "Binary";
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Reads back what a decoder accepted and checks it survives another round unchanged.
void ExpectStableIfAccepted(std::span<const uint8_t> bytes, DataFormat format) {
    auto first = Serializer::TryDeserializeValue<Inventory>(bytes, format);
    // Refusing is a good outcome for arbitrary bytes; only accepted ones have more to prove.
    if (!first) return;
    auto again =
        Serializer::TryDeserializeValue<Inventory>(Serializer::SerializeValue(first.Value(), format), format);
    ASSERT_TRUE(again.Ok()) << again.Error();
    // Trees, not records: a NaN read from the bytes is equal to itself only as its text form.
    EXPECT_EQ(Encode(again.Value()), Encode(first.Value()));
}

}  // namespace

GRAVIK_REFLECT(Element, "IoTest.Element") {
    type.Values();
}
GRAVIK_REFLECT(Stats, "IoTest.Stats") {
    type.Field("level", &Stats::level).Field("speed", &Stats::speed).Field("elite", &Stats::elite);
}
// These names are the keys in the encoded tree and the parts of error paths such as
// "leader.level", so renaming one changes the stored form.
GRAVIK_REFLECT(Inventory, "IoTest.Inventory") {
    type.Field("owner", &Inventory::owner)
        .Field("note", &Inventory::note)
        .Field("title", &Inventory::title)
        .Field("element", &Inventory::element)
        .Field("resist", &Inventory::resist)
        .Field("party", &Inventory::party)
        .Field("counts", &Inventory::counts)
        .Field("layers", &Inventory::layers)
        .Field("byId", &Inventory::byId)
        .Field("leader", &Inventory::leader)
        .Field("low", &Inventory::low)
        .Field("high", &Inventory::high)
        .Field("ratio", &Inventory::ratio);
}

TEST(Serializer, NestedRecordRoundTripsInBothFormats) {
    const Inventory sample = Sample();
    for (DataFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        auto bytes = Serializer::SerializeValue(sample, format);
        Inventory back = Serializer::DeserializeValue<Inventory>(bytes, format);
        EXPECT_EQ(back, sample);
        EXPECT_EQ(back.note, std::nullopt);
        EXPECT_EQ(back.title, std::optional<std::string>(""));
    }
}

TEST(Serializer, FormatsAreTextAndMessagePackOfOneTree) {
    const Inventory sample = Sample();
    // Both outputs are read by nlohmann's own parsers and compared with this tree, so a mistake
    // shared by the serializer's writer and reader cannot cancel itself out.
    const nlohmann::json tree = Encode(sample);
    auto text = Serializer::SerializeValue(sample, DataFormat::JSON);
    const std::string json(text.begin(), text.end());
    EXPECT_EQ(nlohmann::json::parse(json), tree);
    // An absent text is written as null rather than left out, which keeps it apart from the empty
    // one below.
    EXPECT_NE(json.find(R"("note":null)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("title":"")"), std::string::npos) << json;
    EXPECT_EQ(nlohmann::json::from_msgpack(Serializer::SerializeValue(sample, DataFormat::Binary)), tree);
}

TEST(Serializer, PlainValuesKeepAbsentAndEmptyApart) {
    const std::vector<std::optional<std::string>> texts{std::nullopt, "", "x"};
    for (DataFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        auto back = Serializer::DeserializeValue<std::vector<std::optional<std::string>>>(
            Serializer::SerializeValue(texts, format), format);
        EXPECT_EQ(back, texts);
        // A bare number can be the whole document, here at the lowest end of its type.
        EXPECT_EQ(Serializer::DeserializeValue<int16_t>(Serializer::SerializeValue(int16_t{-32768}, format),
                                                        format),
                  -32768);
    }
}

TEST(Serializer, TextThatIsNotUtf8) {
    // The byte 0xFF never occurs in valid UTF-8.
    const std::string broken = "ok\xFF";
    // The byte format keeps it exactly; JSON cannot hold it, so it is replaced, not thrown or lost silently.
    EXPECT_EQ(Serializer::DeserializeValue<std::string>(
                  Serializer::SerializeValue(broken, DataFormat::Binary), DataFormat::Binary),
              broken);
    // Opened after the binary round trip, so the single warning counted below belongs to the JSON
    // pass.
    LogCapture log;
    auto text = Serializer::SerializeValue(broken, DataFormat::JSON);
    // EF BF BD is U+FFFD, the replacement character, standing in for the one bad byte.
    EXPECT_EQ(Serializer::DeserializeValue<std::string>(text, DataFormat::JSON), "ok\xEF\xBF\xBD");
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST(Serializer, EveryTruncationOfAValidEncodingIsAnError) {
    for (DataFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        const auto bytes = Serializer::SerializeValue(Sample(), format);
        // Works because the root is a record: its binary form declares the entry count up front
        // and its JSON form ends with the closing brace, so no prefix is complete. A bare number
        // would not do, since "12" cut to "1" is still valid.
        for (size_t length = 0; length < bytes.size(); ++length) {
            auto result = Serializer::TryDeserializeValue<Inventory>(std::span(bytes).first(length), format);
            ASSERT_FALSE(result.Ok()) << "prefix of " << length << " bytes decoded";
            // The failure has to come from reading the bytes, not from some field found missing
            // later.
            EXPECT_NE(result.Error().find("malformed"), std::string::npos) << result.Error();
        }
    }
}

TEST(Serializer, BadInputsGiveDecodeErrorsThatSayWhat) {
    // Lets the binary cases be written as readable JSON.
    auto binaryOf = [](const char* json) { return nlohmann::json::to_msgpack(nlohmann::json::parse(json)); };
    auto valid = Serializer::SerializeValue(Sample(), DataFormat::Binary);
    auto trailing = valid;
    // A complete value followed by one more byte: the reader must insist that the input ends where
    // the value does.
    trailing.push_back(0x00);
    auto validText = Serializer::SerializeValue(Sample(), DataFormat::JSON);
    validText.push_back('x');
    std::vector<uint8_t> arrayBomb(100000, 0x91);  // a list holding a list holding ...
    // Nil closes the innermost list, so the data is well formed and only its depth of 100000 is at
    // fault. A reader that recursed without a limit could exhaust the stack.
    arrayBomb.push_back(0xC0);
    std::vector<uint8_t> mapBomb;
    // Each round opens a map of one entry with the key "k", whose value is the next map.
    for (int i = 0; i < 100000; ++i) mapBomb.insert(mapBomb.end(), {0x81, 0xA1, 'k'});
    mapBomb.push_back(0xC0);

    struct Case {
        const char* what;
        DataFormat format;
        std::vector<uint8_t> bytes;
        const char* message;  // expected in what()
    };
    // Unreadable bytes are reported by what broke the reading, readable trees of the wrong shape
    // by the path to the bad spot. In "party[1].elite" the first element {} passes, so absent
    // fields are accepted, and the second has a number where a bool belongs. The huge lengths
    // check that a declared size is not believed: the list claims 4294967295 elements in an input
    // of six bytes, and reserving room for them first would ask for gigabytes.
    const Case cases[] = {
        {"empty binary", DataFormat::Binary, {}, "end of input"},
        {"empty JSON", DataFormat::JSON, {}, "end of input"},
        {"wrong-typed nested field", DataFormat::Binary, binaryOf(R"({"leader":{"level":"high"}})"),
         "leader.level"},
        {"wrong-typed list element", DataFormat::JSON, Bytes(R"({"party":[{},{"elite":1}]})"),
         "party[1].elite"},
        {"integer out of range", DataFormat::Binary, binaryOf(R"({"layers":[[300,[]]]})"), "layers[0]"},
        {"enum name unknown", DataFormat::JSON, Bytes(R"({"resist":["Fire","Mud"]})"), "resist[1]"},
        {"record is a text", DataFormat::Binary, binaryOf(R"("inventory")"), "expected"},
        {"trailing byte", DataFormat::Binary, trailing, "end of input"},
        {"trailing text", DataFormat::JSON, validText, "end of input"},
        {"nested lists", DataFormat::Binary, arrayBomb, "deeper than 256"},
        {"nested maps", DataFormat::Binary, mapBomb, "deeper than 256"},
        {"nested JSON", DataFormat::JSON, Bytes(std::string(100000, '[') + std::string(100000, ']')),
         "deeper than 256"},
        {"huge text length", DataFormat::Binary, {0xDB, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, "end of input"},
        {"huge list length", DataFormat::Binary, {0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0}, "declares 4294967295"},
        {"huge map length", DataFormat::Binary, {0xDF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA1, 'k', 0xC0}, "declares"},
        {"map longer than its input", DataFormat::Binary, {0x83, 0xA1, 'k', 0xC0}, "declares 3"},
        {"huge byte-string length", DataFormat::Binary, {0xC6, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, "end of input"},
        {"reserved byte", DataFormat::Binary, {0xC1}, "malformed binary data"},
        {"map key not a text", DataFormat::Binary, {0x81, 0x01, 0xC0}, "malformed binary data"},
        {"not UTF-8 JSON", DataFormat::JSON, Bytes("{\"owner\":\"\xFF\"}"), "malformed JSON data"},
    };
    for (const auto& c : cases) {
        try {
            // Anything thrown other than a DecodeError escapes this try and fails the test.
            Serializer::DeserializeValue<Inventory>(c.bytes, c.format);
            ADD_FAILURE() << c.what << " decoded";
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Reads only the tree, because decoding a record would refuse a list at any depth and hide the
// limit. The nil in the middle does not count as a level: kMaxDepth lists around it pass, one more
// fails.
TEST(Serializer, NestingLimitIsExact) {
    auto nested = [](size_t depth) {
        std::vector<uint8_t> bytes(depth, 0x91);
        bytes.push_back(0xC0);
        return bytes;
    };
    EXPECT_NO_THROW(Serializer::ReadTree(nested(Serializer::kMaxDepth), DataFormat::Binary));
    EXPECT_THROW(Serializer::ReadTree(nested(Serializer::kMaxDepth + 1), DataFormat::Binary), DecodeError);
}

TEST(Serializer, RandomBytesAndMutationsNeverCrashEitherDecoder) {
    // A fixed seed gives the same inputs on each run. The draws use plain remainders, as the
    // standard distributions may differ between libraries.
    std::mt19937 rng(20240611);
    auto byte = [&] { return static_cast<uint8_t>(rng() & 0xFF); };
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 47, so empty input is among them.
        std::vector<uint8_t> bytes(rng() % 48);
        for (auto& b : bytes) b = byte();
        for (DataFormat format : kFormats) ExpectStableIfAccepted(bytes, format);
    }
    for (DataFormat format : kFormats) {
        // Random bytes seldom get past the first few checks; damaging a valid encoding reaches the
        // decoders' deeper paths.
        const auto valid = Serializer::SerializeValue(Sample(), format);
        for (int i = 0; i < 3000; ++i) {
            auto bytes = valid;
            // One to four edits, each drawn against the size the previous one left.
            for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0; --edits) {
                // The + 1 lets an insertion land at the very end and keeps the divisor above zero.
                // At that position there is no byte to overwrite or erase, so those two cases
                // check first.
                size_t at = rng() % (bytes.size() + 1);
                switch (rng() % 3) {
                    case 0:
                        if (at < bytes.size()) bytes[at] = byte();
                        break;
                    case 1:
                        bytes.insert(bytes.begin() + at, byte());
                        break;
                    default:
                        if (at < bytes.size()) bytes.erase(bytes.begin() + at);
                }
            }
            ExpectStableIfAccepted(bytes, format);
        }
    }
}

namespace {

// A value stored by reference through whichever resolver is in force, as handle codecs do.
struct AssetRef {
    std::string resolvedFrom;
};

// Offers its one id for whatever object it is asked about and recognises only that id when
// resolving.
class TableResolver : public IStringReferenceResolver {
public:
    explicit TableResolver(std::string id) : id_(std::move(id)) {}
    bool CanReference(const Object*, std::string& id) override {
        id = id_;
        return true;
    }
    bool TryResolveReference(const std::string& id, Object*& value) override {
        // Success comes with a null object, so a caller must go by the returned bool and not by
        // the pointer.
        value = nullptr;
        return id == id_;
    }

private:
    std::string id_;
};

}  // namespace

template <>
struct engine::Codec<AssetRef> {
    static nlohmann::json Encode(const AssetRef&) {
        std::string id;
        auto* resolver = CurrentStringReferenceResolver();
        // Without a willing resolver the reference is written as null. The object passed is null
        // too, which TableResolver ignores.
        if (resolver && resolver->CanReference(nullptr, id)) return id;
        return nullptr;
    }
    static void Decode(const nlohmann::json& j, AssetRef& v) {
        Object* found = nullptr;
        auto* resolver = CurrentStringReferenceResolver();
        // In every other case v keeps what it held, so an empty resolvedFrom means that nothing
        // was resolved.
        if (j.is_string() && resolver && resolver->TryResolveReference(j.get<std::string>(), found))
            v.resolvedFrom = j.get<std::string>();
    }
};

TEST(Serializer, ResolverIsInForceForTheCallOnly) {
    TableResolver tiles("tile-guid");
    for (DataFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        auto bytes = Serializer::SerializeValue(AssetRef{}, format, &tiles);
        // The resolver passed to the call must be withdrawn when it returns, or it would leak into
        // the next one.
        EXPECT_EQ(CurrentStringReferenceResolver(), nullptr);
        EXPECT_EQ(Serializer::DeserializeValue<AssetRef>(bytes, format, &tiles).resolvedFrom, "tile-guid");
        // The bytes still hold "tile-guid", but with no resolver in force nothing can look it up.
        EXPECT_EQ(Serializer::DeserializeValue<AssetRef>(bytes, format).resolvedFrom, "");
        EXPECT_EQ(Serializer::ReadTree(Serializer::SerializeValue(AssetRef{}, format), format), nullptr);

        // Without a resolver of its own, a nested call keeps the caller's.
        ScopedStringReferenceResolver outer(&tiles);
        // The outer scope ends with the loop body, so the next format starts with no resolver
        // again, as the null check above requires.
        EXPECT_EQ(Serializer::DeserializeValue<AssetRef>(bytes, format).resolvedFrom, "tile-guid");
    }
}

namespace {

// A codec that fails in its own terms, as a codec of another module may.
struct Fussy {};

}  // namespace

template <>
struct engine::Codec<Fussy> {
    // Encodes to a plain number that reads back without trouble, so the failure can only come from
    // Decode.
    static nlohmann::json Encode(const Fussy&) { return 1; }
    // Not a DecodeError, so the serializer has to convert it.
    static void Decode(const nlohmann::json&, Fussy&) { throw std::out_of_range("no such fuss"); }
};

TEST(Serializer, AnyCodecFailureIsADecodeErrorAndAFailedResult) {
    for (DataFormat format : kFormats) {
        SCOPED_TRACE(Name(format));
        const auto bytes = Serializer::SerializeValue(Fussy{}, format);
        // The throwing call must change the exception's type, and the Try call must turn it into a
        // result that still carries the codec's own words.
        EXPECT_THROW(Serializer::DeserializeValue<Fussy>(bytes, format), DecodeError);
        auto result = Serializer::TryDeserializeValue<Fussy>(bytes, format);
        ASSERT_FALSE(result.Ok());
        EXPECT_NE(result.Error().find("no such fuss"), std::string::npos) << result.Error();
    }
}
