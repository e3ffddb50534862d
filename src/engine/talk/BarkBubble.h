#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/talk/TalkSystem.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace engine::talk {

// A speaker's speech bubble, on the speaker's object: while a bark of this speaker lasts, `bubble`
// is shown with the line's text in `label`; when the bark is done it is hidden again. Barks of
// other speakers are ignored. Without a bubble or label it still keeps the text it shows.
class BarkBubble : public Behaviour, public TalkListener {
public:
    Handle<SceneObject> bubble;
    Handle<Text> label;
    // The bark shown, empty while none is.
    std::string text;

    void Start() override;
    void OnBarkShown(const Line& line) override;
    void OnBarkDone(Transform* speaker) override;

private:
    void Show(std::string shown);
};

}  // namespace engine::talk
