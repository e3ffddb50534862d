/*
 * Start and both bark callbacks end in Show, which stores the text, passes it to the label and
 * turns the bubble on or off by whether the text is empty.
 */
#include "engine/talk/BarkBubble.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine::talk {

void BarkBubble::Start() {
    // Show takes its argument by value, so it can be given the very field it overwrites.
    Show(text);
}

void BarkBubble::OnBarkShown(const Line& line) {
    if (line.speaker.transform.get() == &transform()) Show(line.text);
}

void BarkBubble::OnBarkDone(Transform* speaker) {
    if (speaker == &transform()) Show("");
}

void BarkBubble::Show(std::string shown) {
    text = std::move(shown);
    if (Text* l = label.get()) l->SetText(text);
    if (SceneObject* b = bubble.get()) b->SetActive(!text.empty());
}

}  // namespace engine::talk

using namespace engine;
using namespace engine::talk;

GRAVIK_REFLECT(engine::talk::BarkBubble, "Talk.BarkBubble") {
    type.Base<engine::Behaviour>()
        .Field("bubble", &BarkBubble::bubble)
        .Field("label", &BarkBubble::label)
        .Field("text", &BarkBubble::text);
}
