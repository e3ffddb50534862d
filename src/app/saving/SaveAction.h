#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

class Saver;

// The base of the components that record and restore a saved object's state. Each is set up once,
// by the Saver of its object; a disabled action is not set up.
class SaveAction : public engine::Behaviour {
public:
    virtual void TrySetup() { isSetup = true; }
    bool IsSetup() const { return isSetup; }

    // The Saver of this object, cached; nullptr (with the error "No saver found") when it has none.
    Saver* saver();

    void OnApplicationQuit() override { isApplicationQuitting = true; }

protected:
    bool isSetup = false;
    bool isApplicationQuitting = false;

private:
    engine::Handle<Saver> saver_;
};
