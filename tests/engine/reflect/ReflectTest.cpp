/*
 * Describes a few small types to the reflection system, then works on them by name and through
 * JSON. The registration blocks tie names to members, a base and an interface, and the first tests
 * look those entries up in TypeRegistry to create, read, write and call. Further tests send values
 * through Encode and Decode and check what comes back, or which path a DecodeError carries. The
 * registrations are shared, while each test builds its own objects.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

namespace {

// The values do not follow the order of declaration, so a mix-up of index and value shows up:
// index 1 is Angry, but value 1 is Sleepy.
GRAVIK_ENUM(Mood, uint8_t, (Calm, 2), (Angry, 0), (Sleepy, 1));

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct Animal {
    virtual ~Animal() = default;
    std::string name = "animal";
    int legs = 4;
};

// The interface comes first so its subobject, not the base's, sits at offset 0: casts must be exact.
class Dog : public IGreeter, public Animal {
    // The registration of Dog takes the address of the private barks from outside the class, which
    // needs the access granted here.
    GRAVIK_REFLECT_FRIEND;

public:
    std::string Greet() const override { return "woof from " + name; }
    // Returns the running total, not the count just passed in: Bark(2) twice gives 2, then 4.
    int Bark(int times) {
        barks += times;
        return barks;
    }
    float GetSpeed() const { return speed; }
    void SetSpeed(float v) { speed = v; }

    Mood mood = Mood::Calm;
    std::optional<std::string> nickname;
    std::vector<int> tricks;
    // An int key cannot be a JSON object key, so this map travels as a list of key and value
    // pairs. That is why the bad input [[1]] in the error test fails at toys[0]: its first pair
    // has no value.
    std::map<int, std::string> toys;

private:
    int barks = 0;
    float speed = 1.5f;
};

struct Kennel {
    std::vector<Dog> dogs;
    // Text keys let this map travel as a JSON object, and an error inside it is named by key, as
    // in moods[x].
    std::map<std::string, Mood> moods;
};

}  // namespace

GRAVIK_REFLECT(Mood, "Test.Mood") {
    type.Values();
}
GRAVIK_REFLECT_INTERFACE(IGreeter, "Test.IGreeter");
GRAVIK_REFLECT(Animal, "Test.Animal") {
    type.Field("name", &Animal::name).Field("legs", &Animal::legs);
}
// Base makes the members of Animal reachable through Dog's type. Access::Private only marks barks
// as not public; Get by name still reads it. Speed goes through the getter and setter instead of a
// member pointer.
GRAVIK_REFLECT(Dog, "Test.Dog") {
    type.Base<Animal>()
        .Interface<IGreeter>()
        .Field("mood", &Dog::mood)
        .Field("nickname", &Dog::nickname)
        .Field("tricks", &Dog::tricks)
        .Field("toys", &Dog::toys)
        .Field("barks", &Dog::barks, Access::Private)
        .Property("Speed", &Dog::GetSpeed, &Dog::SetSpeed)
        .Method("Bark", &Dog::Bark);
}
GRAVIK_REFLECT(Kennel, "Test.Kennel") {
    type.Field("dogs", &Kennel::dogs).Field("moods", &Kennel::moods);
}

TEST(Reflect, NamesBasesAndInterfaces) {
    const TypeInfo* dog = TypeRegistry::Find("Test.Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->ShortName(), "Dog");
    EXPECT_EQ(dog->Base(), TypeRegistry::Find<Animal>());
    EXPECT_TRUE(dog->IsA<IGreeter>());
    EXPECT_TRUE(dog->IsA<Animal>());
    EXPECT_FALSE(TypeRegistry::Find<Animal>()->IsA<Dog>());

    auto greeter = dog->Create<IGreeter>();
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->Greet(), "woof from animal");
    auto animal = dog->Create<Animal>();
    ASSERT_NE(animal, nullptr);
    // Reading the real value shows that the pointer was moved to the Animal part of the Dog; an
    // unadjusted one would read other bytes.
    EXPECT_EQ(animal->legs, 4);
    // The static type here is Animal, so finding Dog's entry depends on the object's runtime type.
    EXPECT_EQ(TypeRegistry::OfObject(*animal), dog);
}

TEST(Reflect, MembersByNameThroughBasesAndPrivates) {
    const TypeInfo* type = TypeRegistry::Find<Dog>();
    Dog d;
    EXPECT_TRUE(type->Set(&d, "name", std::string("rex")));  // declared on the base
    EXPECT_EQ(d.Greet(), "woof from rex");
    EXPECT_TRUE(type->Set(&d, "Speed", 3.0f));
    EXPECT_FLOAT_EQ(std::any_cast<float>(type->Get(&d, "Speed")), 3.0f);
    EXPECT_FALSE(type->FindField("barks")->isPublic);
    // Braces make this a list holding one std::any with the int 2; parentheses would make two
    // empty ones.
    std::vector<std::any> args{2};
    EXPECT_EQ(std::any_cast<int>(type->Invoke(&d, "Bark", args)), 2);
    EXPECT_EQ(std::any_cast<int>(type->Get(&d, "barks")), 2);
    // A missing member is reported differently by each call: Get returns an empty any, Set returns
    // false and Invoke throws. A member that exists but is given the wrong type throws too.
    EXPECT_FALSE(type->Get(&d, "missing").has_value());
    EXPECT_FALSE(type->Set(&d, "missing", 1));
    EXPECT_THROW(type->Set(&d, "legs", std::string("four")), std::bad_any_cast);
    EXPECT_THROW(type->Invoke(&d, "Nope"), std::invalid_argument);
}

TEST(Reflect, EnumsListAndParseExactly) {
    const TypeInfo* mood = TypeRegistry::Find<Mood>();
    ASSERT_TRUE(mood->IsEnum());
    ASSERT_EQ(mood->Entries().size(), 3u);
    EXPECT_EQ(mood->Entries()[0].name, "Calm");
    // Angry has the value 0, so a successful parse must be told from a failed one by the optional,
    // not by comparing with zero.
    EXPECT_EQ(mood->ParseName("Angry"), 0);
    EXPECT_EQ(mood->ParseName("angry"), std::nullopt);
    EXPECT_EQ(*mood->NameOf(1), "Sleepy");
    EXPECT_EQ(mood->NameOf(9), nullptr);
}

TEST(Reflect, RecordRoundTripKeepsAbsentAndEmptyTextApart) {
    Kennel k;
    Dog a;
    a.name = "a";
    // Dog a has an empty nickname and Dog b has none. Encoding both the same way would make one of
    // the two nickname checks below fail.
    a.nickname = "";
    a.tricks = {1, 2};
    a.toys = {{3, "ball"}};
    a.mood = Mood::Sleepy;
    Dog b;
    b.name = "b";
    k.dogs = {a, b};
    k.moods = {{"a", Mood::Angry}};

    nlohmann::json j = Encode(k);
    Kennel back = DecodeAs<Kennel>(j);
    ASSERT_EQ(back.dogs.size(), 2u);
    EXPECT_EQ(back.dogs[0].nickname, std::optional<std::string>(""));
    EXPECT_EQ(back.dogs[1].nickname, std::nullopt);
    EXPECT_EQ(back.dogs[0].tricks, (std::vector<int>{1, 2}));
    EXPECT_EQ(back.dogs[0].toys.at(3), "ball");
    EXPECT_EQ(back.dogs[0].mood, Mood::Sleepy);
    EXPECT_EQ(back.moods.at("a"), Mood::Angry);
}

TEST(Reflect, DecodeErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* path;
    };
    // Paths join field names with dots and put list indices and map keys in brackets. The empty
    // object before the Grumpy entry decodes without error, so the path must point at index 1. The
    // mood 300 does not fit the enum's uint8_t and must be refused, not wrapped to 44.
    const Case cases[] = {
        {R"({"dogs":[{"legs":"four"}]})", "dogs[0].legs"},
        {R"({"dogs":[{},{"mood":"Grumpy"}]})", "dogs[1].mood"},
        {R"({"dogs":[{"mood":300}]})", "dogs[0].mood"},
        {R"({"dogs":[{"toys":[[1]]}]})", "dogs[0].toys[0]"},
        {R"({"dogs":{}})", "dogs"},
        {R"({"moods":{"x":true}})", "moods[x]"},
    };
    for (const auto& c : cases) {
        Kennel k;
        try {
            Decode(nlohmann::json::parse(c.json), k);
            // Reached only when Decode accepts the bad input; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.json << " decoded";
        } catch (const DecodeError& e) {
            EXPECT_EQ(e.Path(), c.path) << c.json << ": " << e.what();
        }
    }
    Kennel k;
    Decode(nlohmann::json::parse(R"({"dogs":[{"mood":"Angry"}]})"), k);
    EXPECT_EQ(k.dogs[0].mood, Mood::Angry);
}

TEST(Reflect, MathValuesTravelAsComponentLists) {
    EXPECT_EQ(Encode(Vector3(1, 2, 3)), nlohmann::json::parse("[1.0,2.0,3.0]"));
    EXPECT_EQ(DecodeAs<Color>(nlohmann::json::parse("[0.5,0.25,1,1]")).g, 0.25f);
    BoundsInt b = DecodeAs<BoundsInt>(Encode(BoundsInt(Vector3Int(1, 2, 3), Vector3Int(4, 5, 6))));
    EXPECT_EQ(b.size, Vector3Int(4, 5, 6));
    // The constructor takes the full size while extents holds half of it, so (2, 4, 0) comes back
    // as (1, 2, 0).
    Bounds f = DecodeAs<Bounds>(Encode(Bounds(Vector3(1, 1, 0), Vector3(2, 4, 0))));
    EXPECT_EQ(f.extents, Vector3(1, 2, 0));
    Vector2 v;
    EXPECT_THROW(Decode(nlohmann::json::parse("[1]"), v), DecodeError);
    // Too large for a float: refused rather than read as an infinity; the largest float's printed
    // forms still read.
    EXPECT_THROW(Decode(nlohmann::json::parse("[1e300,0]"), v), DecodeError);
    // The largest float is about 3.4e38, so the limit must hold on the negative side and for the
    // second component as well.
    EXPECT_THROW(Decode(nlohmann::json::parse("[0,-1e39]"), v), DecodeError);
    EXPECT_EQ(DecodeAs<float>(nlohmann::json::parse("3.40282347e38")), std::numeric_limits<float>::max());
    // The limit belongs to the target type: 1e300 is refused for a float but fits a double.
    EXPECT_EQ(DecodeAs<double>(nlohmann::json::parse("1e300")), 1e300);
    try {
        Decode(nlohmann::json::parse("[1,\"x\"]"), v);
        ADD_FAILURE();
    } catch (const DecodeError& e) {
        // The vector is the root value, so the path is the bare index with no field name before
        // it.
        EXPECT_EQ(e.Path(), "[1]");
    }
}

TEST(Reflect, AnExcerptOfAnyValueIsShortAndNeverThrows) {
    // Bytes that are not UTF-8 can arrive from MessagePack, and a text can be of any length.
    const nlohmann::json values[] = {std::string("\xff\xfe", 2), std::string(1 << 20, 'x'),
                                     nlohmann::json::array({std::string(1 << 20, 'y'), 2})};
    for (const auto& value : values) {
        std::string excerpt;
        // The JSON library's dump throws on invalid UTF-8 by default, so an excerpt made for an
        // error message could otherwise replace that error with another.
        EXPECT_NO_THROW(excerpt = detail::JsonExcerpt(value));
        EXPECT_LE(excerpt.size(), 90u) << excerpt;
    }
}
