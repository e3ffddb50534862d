/*
 * Checks access by name to fields, properties and methods of registered classes. The two
 * registrations below describe a base panel and a derived one, and ReflectionX starts at the
 * object's dynamic type and goes on to its bases. Fields, properties and methods follow different
 * rules for private members of a base. Values cross as std::any, so the types must match exactly,
 * and the failures are told apart by their exception type.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/values/ReflectionX.h"
#include "engine/reflect/Reflect.h"

using namespace Gravik;

namespace {

// Base class whose private members are the targets. The friend macro lets the registration below
// take their addresses.
class PanelBase {
    GRAVIK_REFLECT_FRIEND;

public:
    // The virtual destructor makes the class polymorphic, which lets a PanelBase pointer reveal
    // the derived type.
    virtual ~PanelBase() = default;
    int BaseCount() const { return baseCount; }
    std::string GetTitle() const { return title; }
    void SetTitle(std::string value) { title = std::move(value); }

private:
    int baseCount = 1;
    std::string title = "base";
    std::string hiddenName = "hidden";
    std::string GetHidden() const { return hiddenName; }
    int Twice(int value) { return value * 2; }
};

// Derived class with private members of its own. Bump counts its runs in the public field calls,
// so the test can see a method that returns nothing.
class DialoguePanel : public PanelBase {
    GRAVIK_REFLECT_FRIEND;

public:
    const std::string& Portrait() const { return portraitActorName; }
    int calls = 0;

private:
    std::string portraitActorName;
    float speed = 2.5f;
    void SetPortrait(std::string value) { portraitActorName = std::move(value); }
    void Bump() { ++calls; }
    std::string Join(std::string a, int b) { return a + std::to_string(b); }
};

// Not registered itself: lookups fall back to the registered static type.
class UnregisteredPanel : public DialoguePanel {};

}  // namespace

// Title keeps the default access, unlike the three members marked Private. Hidden has no setter
// and is therefore read-only.
GRAVIK_REFLECT(PanelBase, "Test.PanelBase") {
    type.Field("baseCount", &PanelBase::baseCount, engine::Access::Private)
        .Property("Title", &PanelBase::GetTitle, &PanelBase::SetTitle)
        .Property("Hidden", &PanelBase::GetHidden, nullptr, engine::Access::Private)
        .Method("Twice", &PanelBase::Twice, engine::Access::Private);
}

// The Base link is what lets a lookup on this type continue into PanelBase; without it baseCount
// and Title would not be found.
GRAVIK_REFLECT(DialoguePanel, "Test.DialoguePanel") {
    type.Base<PanelBase>()
        .Field("calls", &DialoguePanel::calls)
        .Field("speed", &DialoguePanel::speed, engine::Access::Private)
        .Property("portraitActorName", &DialoguePanel::Portrait, &DialoguePanel::SetPortrait,
                  engine::Access::Private)
        .Method("Bump", &DialoguePanel::Bump, engine::Access::Private)
        .Method("Join", &DialoguePanel::Join, engine::Access::Private);
}

TEST(ReflectionX, FieldsOnTheClassThenItsBases) {
    DialoguePanel panel;
    PanelBase* asBase = &panel;
    EXPECT_FLOAT_EQ(ReflectionX::GetPrivateFieldValue<float>(asBase, "speed"), 2.5f);  // the dynamic type
    EXPECT_EQ(ReflectionX::GetPrivateFieldValue<int>(&panel, "baseCount"), 1);         // from the base
    // The write goes through a base pointer and is read back with the ordinary accessor, which
    // proves the real member changed.
    ReflectionX::SetPrivateFieldValue(asBase, "baseCount", 7);
    EXPECT_EQ(panel.BaseCount(), 7);
    EXPECT_EQ(std::any_cast<float>(ReflectionX::GetPrivateFieldValue(&panel, "speed")), 2.5f);
    // any_cast does not convert, so asking for a string from a float field throws.
    EXPECT_THROW(ReflectionX::GetPrivateFieldValue<std::string>(&panel, "speed"), std::bad_any_cast);
    // A property is not a field.
    EXPECT_THROW(ReflectionX::GetPrivateFieldValue(&panel, "portraitActorName"), std::out_of_range);
}

TEST(ReflectionX, PropertiesDeclaredOrPublicAndInherited) {
    DialoguePanel panel;
    ReflectionX::SetPrivatePropertyValue(&panel, "portraitActorName", std::string("Elder"));
    EXPECT_EQ(panel.Portrait(), "Elder");
    EXPECT_EQ(ReflectionX::GetPrivatePropertyValue<std::string>(&panel, "portraitActorName"), "Elder");
    // Title is declared on the base but is public there, so the derived object can reach it.
    ReflectionX::SetPrivatePropertyValue(&panel, "Title", std::string("Shop"));
    EXPECT_EQ(ReflectionX::GetPrivatePropertyValue<std::string>(&panel, "Title"), "Shop");
    // A private property of a base class is out of reach from the derived class.
    EXPECT_THROW(ReflectionX::GetPrivatePropertyValue<std::string>(&panel, "Hidden"), std::out_of_range);
    PanelBase base;
    // On an object of the declaring class itself the private property is found.
    EXPECT_EQ(ReflectionX::GetPrivatePropertyValue<std::string>(&base, "Hidden"), "hidden");
    // A property without a setter is an invalid argument, not a missing member.
    EXPECT_THROW(ReflectionX::SetPrivatePropertyValue(&base, "Hidden", std::string("x")),
                 std::invalid_argument);
}

TEST(ReflectionX, NonPublicMethods) {
    DialoguePanel panel;
    ReflectionX::InvokePrivateMethod(&panel, "Bump");
    EXPECT_EQ(panel.calls, 1);
    // The arguments match the parameters of Join in order and type: a std::string, then an int.
    std::vector<std::any> args{std::string("wave"), 3};
    EXPECT_EQ(std::any_cast<std::string>(ReflectionX::InvokePrivateMethod(&panel, "Join", args)), "wave3");
    std::vector<std::any> one{21};
    // Twice is private in the base and still found, unlike the private property Hidden.
    EXPECT_EQ(std::any_cast<int>(ReflectionX::InvokePrivateMethod(&panel, "Twice", one)), 42);
    // Join takes two parameters, so a single argument is rejected.
    EXPECT_THROW(ReflectionX::InvokePrivateMethod(&panel, "Join", one), std::invalid_argument);
}

TEST(ReflectionX, MissingObjectsAndMembersAreClearErrors) {
    const DialoguePanel* none = nullptr;
    try {
        ReflectionX::GetPrivateFieldValue<int>(none, "calls");
        // Reached only when nothing was thrown; without it a silent success would pass.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'obj'"), std::string::npos) << e.what();
    }
    DialoguePanel panel;
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The whole message is compared: kind of member, name, registered type name and the parameter
    // at fault, which is methodName for methods and propName otherwise. The lambdas hold panel by
    // reference, so it must outlive the loop.
    const Case cases[] = {
        {[&] { ReflectionX::GetPrivateFieldValue(&panel, "nope"); },
         "Field nope was not found in Type Test.DialoguePanel (Parameter 'propName')"},
        {[&] { ReflectionX::SetPrivateFieldValue(&panel, "nope", 1); },
         "Field nope was not found in Type Test.DialoguePanel (Parameter 'propName')"},
        {[&] { ReflectionX::GetPrivatePropertyValue<int>(&panel, "Nope"); },
         "Property Nope was not found in Type Test.DialoguePanel (Parameter 'propName')"},
        {[&] { ReflectionX::InvokePrivateMethod(&panel, "Missing"); },
         "Method Missing was not found in Type Test.DialoguePanel (Parameter 'methodName')"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // An unregistered class is searched as its registered static type.
    UnregisteredPanel derived;
    // The pointer's static type is what the fallback uses, so it has to be a registered class.
    DialoguePanel* asKnown = &derived;
    ReflectionX::SetPrivatePropertyValue(asKnown, "portraitActorName", std::string("Smith"));
    EXPECT_EQ(derived.Portrait(), "Smith");
    // A local struct with no registration and no registered base, so even its public field cannot
    // be found. The error must still name the class.
    struct Plain {
        int x = 0;
    } plain;
    try {
        ReflectionX::GetPrivateFieldValue(&plain, "x");
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Plain"), std::string::npos) << e.what();
    }
}
