/*
 * Turns a notification request into one info line in the log.
 */
#include "shared/UINotificationWindow.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Gravik {

void UINotificationWindow::Show(const std::string& text, float duration) {
    // The negated test also catches NaN, for which every ordering comparison is false.
    if (!(duration > 0.0f)) duration = 3.0f;
    engine::Log::Info(engine::Format("UI: notification for {0} s: {1}", duration, text));
}

}  // namespace Gravik
