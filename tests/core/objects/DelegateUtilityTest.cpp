/*
 * Checks DelegateUtility, which binds a getter or setter to an object from a property's name,
 * using what the GRAVIK_REFLECT blocks register. The classes below supply the properties, and the
 * names registered for them reappear in the expected log messages. A lookup that fails still gives
 * a callable delegate, one that reads a zero value or writes nothing, so the tests check both the
 * result of the call and what LogCapture recorded. Only the last test needs a running engine,
 * because its target has to be destroyed by the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/objects/DelegateUtility.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

using engine::LogCapture;
using engine::LogType;
using engine::Quaternion;
using engine::Vector3;

using namespace Gravik;

namespace {

// A plain class outside the engine's object hierarchy, so its delegates have no way to notice its
// end; the tests keep each button alive for as long as its delegates are called.
class Button {
public:
    virtual ~Button() = default;
    bool IsPushed() const { return pushed_; }
    void SetPushed(bool value) { pushed_ = value; }
    int CurrentUses() const { return uses_; }
    float Time() const { return time_; }
    void SetTime(float value) { time_ = value; }
    std::string Label() const { return label_; }
    void SetLabel(std::string value) { label_ = std::move(value); }
    Vector3 Position() const { return position_; }
    void SetPosition(Vector3 value) { position_ = value; }
    Quaternion Rotation() const { return rotation_; }
    void SetRotation(Quaternion value) { rotation_ = value; }
    int Secret() const { return 7; }

    void Push() { ++uses_; }

private:
    bool pushed_ = false;
    int uses_ = 0;
    float time_ = 0;
    std::string label_;
    Vector3 position_;
    Quaternion rotation_ = Quaternion::identity();
};

class ToggleButton : public Button {
public:
    int Toggles() const { return toggles_; }
    void SetToggles(int value) { toggles_ = value; }

private:
    int toggles_ = 0;
};

// Being a Behaviour, this one is owned by its scene object and goes away with it, which the
// destruction test relies on.
class Counter : public engine::Behaviour {
public:
    int Count() const { return count_; }
    void SetCount(int value) { count_ = value; }

private:
    int count_ = 0;
};

}  // namespace

GRAVIK_REFLECT(Counter, "Tests.Counter") {
    type.Base<engine::Behaviour>().Property("Count", &Counter::Count, &Counter::SetCount);
}

GRAVIK_REFLECT(Button, "Tests.Button") {
    // CurrentUses is registered without a setter and Secret as private. These are the two cases
    // where a property is known but a public lookup must still fail.
    type.Property("IsPushed", &Button::IsPushed, &Button::SetPushed)
        .Property("CurrentUses", &Button::CurrentUses)
        .Property("Time", &Button::Time, &Button::SetTime)
        .Property("Label", &Button::Label, &Button::SetLabel)
        .Property("Position", &Button::Position, &Button::SetPosition)
        .Property("Rotation", &Button::Rotation, &Button::SetRotation)
        .Property("Secret", &Button::Secret, nullptr, engine::Access::Private);
}
GRAVIK_REFLECT(ToggleButton, "Tests.ToggleButton") {
    // Naming Button as the base lets a lookup on ToggleButton reach IsPushed; Toggles is known
    // only from here down.
    type.Base<Button>().Property("Toggles", &ToggleButton::Toggles, &ToggleButton::SetToggles);
}

namespace {

TEST(DelegateUtilityTest, BoundDelegatesFollowTheirObject) {
    Button button;
    // Both delegates are made before the state changes, so the later checks show that they work on
    // the live object and not on a copy.
    auto pushed = DelegateUtility::GetGetterDelegate<Button, bool>(&button, "IsPushed");
    auto push = DelegateUtility::GetSetterDelegate<Button, bool>(&button, "IsPushed");
    EXPECT_FALSE(pushed());
    button.SetPushed(true);
    EXPECT_TRUE(pushed());
    push(false);
    EXPECT_FALSE(button.IsPushed());

    auto uses = DelegateUtility::GetGetterDelegate<Button, int>(&button, "CurrentUses");
    button.Push();
    button.Push();
    // The getter was made when the count was 0 and now reads 2, after the two pushes.
    EXPECT_EQ(uses(), 2);

    DelegateUtility::GetSetterDelegate<Button, float>(&button, "Time")(1.5f);
    DelegateUtility::GetSetterDelegate<Button, std::string>(&button, "Label")("on");
    DelegateUtility::GetSetterDelegate<Button, Vector3>(&button, "Position")(Vector3(1, 2, 3));
    DelegateUtility::GetSetterDelegate<Button, Quaternion>(&button, "Rotation")(Quaternion(0, 0, 1, 0));
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, float>(&button, "Time")()), 1.5f);
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, std::string>(&button, "Label")()), "on");
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, Vector3>(&button, "Position")()), Vector3(1, 2, 3));
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, Quaternion>(&button, "Rotation")()),
              Quaternion(0, 0, 1, 0));
}

TEST(DelegateUtilityTest, LookupUsesTheStaticTargetTypeAndItsBases) {
    ToggleButton toggle;
    LogCapture capture;
    // Inherited properties bind through the derived type, at the right sub-object.
    DelegateUtility::GetSetterDelegate<ToggleButton, bool>(&toggle, "IsPushed")(true);
    EXPECT_TRUE(toggle.IsPushed());
    DelegateUtility::GetSetterDelegate<ToggleButton, int>(&toggle, "Toggles")(4);
    EXPECT_EQ(toggle.Toggles(), 4);
    // A successful lookup logs nothing, even when the property comes from the base.
    EXPECT_TRUE(capture.Entries().empty());

    // A property only the derived class declares is not found through the base type.
    auto viaBase = DelegateUtility::GetGetterDelegate<Button, int>(&toggle, "Toggles");
    // The object holds 4 toggles, yet the lookup goes by the template argument Button and not by
    // the object's real class, so the fallback's 0 is read.
    EXPECT_EQ(viaBase(), 0);
    EXPECT_TRUE(capture.Contains(LogType::Info, "Property 'Toggles' not found in type 'Tests.Button'"));
}

TEST(DelegateUtilityTest, FailuresGiveSharedFallbacksAndAreReported) {
    Button button;
    // Set to true so that the false read through the missing property "Nope" cannot be mistaken
    // for the button's real value.
    button.SetPushed(true);
    button.SetLabel("kept");

    // One failing lookup: setter picks which kind of delegate is asked for, and info is the exact
    // message expected.
    struct Row {
        const char* property;
        bool setter;
        const char* info;
    };
    // An unknown name gives the same message for both kinds. A property that exists but cannot be
    // written gets a message about its setter instead.
    const std::vector<Row> rows = {
        {"IsPushd", false, "Property 'IsPushd' not found in type 'Tests.Button'"},
        {"IsPushd", true, "Property 'IsPushd' not found in type 'Tests.Button'"},
        {"Secret", false, "Property 'Secret' not found in type 'Tests.Button'"},  // not public
        {"CurrentUses", true, "Setter for 'CurrentUses' not found in type 'Tests.Button'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.property);
        // A new capture for each row starts from nothing, so exactly one info message and one
        // warning must come from that row's lookup.
        LogCapture capture;
        if (row.setter) {
            // The fallback setter is called as well as fetched: it has to accept the 5 and drop
            // it.
            DelegateUtility::GetSetterDelegate<Button, int>(&button, row.property)(5);
        } else {
            EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, int>(&button, row.property)()), 0);
        }
        EXPECT_EQ(capture.Messages(LogType::Info), (std::vector<std::string>{row.info}));
        EXPECT_EQ(capture.Count(LogType::Warning), 1u);  // the loss is visible, not only informative
    }
    // The row that tried to write 5 to CurrentUses left the count alone.
    EXPECT_EQ(button.CurrentUses(), 0);

    LogCapture quiet;
    // Zero values per type, and the same fallback object for the same failure.
    EXPECT_FALSE((DelegateUtility::GetGetterDelegate<Button, bool>(&button, "Nope")()));
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, std::string>(&button, "Nope")()), "");
    EXPECT_EQ((DelegateUtility::GetGetterDelegate<Button, Vector3>(&button, "Nope")()), Vector3());
    // Two different missing names are used on purpose: the fallback depends on the value type, not
    // on the name.
    auto first = DelegateUtility::GetGetterDelegate<Button, bool>(&button, "Nope");
    auto second = DelegateUtility::GetGetterDelegate<Button, bool>(&button, "AlsoMissing");
    using Fn = bool (*)();
    // Here target gives a pointer only if the delegate holds a plain function of exactly this
    // type. It must be non-null before it is dereferenced, and comparing the functions then shows
    // that the fallback is shared.
    ASSERT_NE(first.target<Fn>(), nullptr);
    ASSERT_NE(second.target<Fn>(), nullptr);
    EXPECT_EQ(*first.target<Fn>(), *second.target<Fn>());
    auto setterA = DelegateUtility::GetSetterDelegate<Button, int>(&button, "CurrentUses");
    auto setterB = DelegateUtility::GetSetterDelegate<Button, int>(&button, "CurrentUses");
    using SetFn = void (*)(int);
    ASSERT_NE(setterA.target<SetFn>(), nullptr);
    EXPECT_EQ(*setterA.target<SetFn>(), *setterB.target<SetFn>());
}

TEST(DelegateUtilityTest, AWrongValueTypeIsNotBound) {
    Button button;
    button.SetTime(2.5f);
    LogCapture capture;
    // Time holds 2.5, but a float property asked for as int is not converted to 2; the lookup
    // fails with a warning and the fallback reads 0.
    auto asInt = DelegateUtility::GetGetterDelegate<Button, int>(&button, "Time");
    EXPECT_EQ(asInt(), 0);
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);
}

class DelegateUtilityObjectTest : public EngineTest {};

TEST_F(DelegateUtilityObjectTest, DelegatesOfADestroyedObjectReadZeroAndWriteNothing) {
    auto* counter = Make("Counter")->AddComponent<Counter>();
    auto count = DelegateUtility::GetGetterDelegate<Counter, int>(counter, "Count");
    auto setCount = DelegateUtility::GetSetterDelegate<Counter, int>(counter, "Count");
    // Proves that the delegates work while the object lives, so the 0 read later can only come
    // from its destruction.
    setCount(4);
    EXPECT_EQ(counter->Count(), 4);
    EXPECT_EQ(count(), 4);

    engine::Object::Destroy(&counter->sceneObject());
    // The step lets the requested destruction take place. From here on counter dangles, so the
    // test goes through the delegates alone.
    Step();
    EXPECT_EQ(count(), 0);
    setCount(9);  // must not touch freed memory (the sanitizer build checks)
}

}  // namespace
