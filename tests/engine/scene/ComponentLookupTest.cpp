#include <gtest/gtest.h>

#include <vector>

#include "SceneTest.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// An interface that sits past the component base in its implementers, so that finding it
// means moving the pointer.
class IShield {
public:
    virtual ~IShield() = default;
    virtual int Strength() const = 0;
};

class Armour : public Behaviour, public IShield {
public:
    int Strength() const override { return 1; }
    int weight = 3;
};
class SpikedArmour : public Armour {
public:
    int Strength() const override { return 2; }
};
class Cloak : public Behaviour {
public:
    double colour = 0;
};
class Ward : public Cloak, public IShield {
public:
    int Strength() const override { return 3; }
};

// What the lookups answer, by asking every component: the first that is a T.
template <typename T>
T* Reference(const SceneObject& o) {
    for (Component* c : o.Components())
        if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
void ExpectSameAnswers(const SceneObject& o, const char* what) {
    EXPECT_EQ(o.GetComponent<T>(), Reference<T>(o)) << what;
    std::vector<T*> all;
    for (Component* c : o.Components())
        if (T* t = dynamic_cast<T*>(c)) all.push_back(t);
    EXPECT_EQ(o.GetComponents<T>(), all) << what;
}

void ExpectAllAnswers(const SceneObject& o, const char* what) {
    ExpectSameAnswers<IShield>(o, what);
    ExpectSameAnswers<Armour>(o, what);
    ExpectSameAnswers<SpikedArmour>(o, what);
    ExpectSameAnswers<Cloak>(o, what);
    ExpectSameAnswers<Ward>(o, what);
    ExpectSameAnswers<Behaviour>(o, what);
    ExpectSameAnswers<Transform>(o, what);
}

// Objects whose components of different concrete types answer the same asked types (an
// interface found at different offsets, a base, a derived type): every lookup agrees with a
// dynamic_cast of each component, on fresh objects, on objects asked before, and after
// components come and go.
TEST_F(SceneTest, LookupsAnswerAsACastOfEachComponentWhateverCameBefore) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = SceneObject::Create("Knight");
        if (i % 3 == 0) o->AddComponent<Cloak>();
        if (i % 2 == 0) o->AddComponent<Armour>();
        if (i % 4 == 1) o->AddComponent<Ward>();
        if (i % 5 == 2) o->AddComponent<SpikedArmour>();
        objects.push_back(o);
    }
    for (SceneObject* o : objects) ExpectAllAnswers(*o, "fresh");
    for (SceneObject* o : objects) ExpectAllAnswers(*o, "asked before");
    for (size_t i = 0; i < objects.size(); ++i) {
        SceneObject* o = objects[i];
        if (i % 2 == 0) Object::DestroyImmediate(o->GetComponent<Armour>());
        if (i % 3 == 1) o->AddComponent<Ward>();
    }
    for (SceneObject* o : objects) ExpectAllAnswers(*o, "after changes");
    ASSERT_NE(objects[1]->GetComponent<IShield>(), nullptr);
    EXPECT_EQ(objects[1]->GetComponent<IShield>()->Strength(), 3);
}

}  // namespace
