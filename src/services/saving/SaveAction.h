#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/saving/PropertySaver.h"

namespace Gravik {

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

    // Set by the Saver before set-up when the object was made during play.
    void MarkMadeDuringPlay() { madeDuringPlay = true; }

protected:
    // A saver's default at set-up: its current value, or, on an object made during play, none.
    void CaptureDefault(PropertySaver<>& saver) const;

    bool isSetup = false;
    bool isApplicationQuitting = false;
    bool madeDuringPlay = false;

private:
    engine::Handle<Saver> saver_;
};

}  // namespace Gravik
