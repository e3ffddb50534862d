#pragma once
#include <string>

namespace Gravik {

// The single notification window as the layers below the interface see it: the window itself will
// be a component of src/ui that Show reaches. Not drawn yet: a message is written to the log, so it
// is not lost.
class UINotificationWindow {
public:
    // Zero or less seconds becomes 3.
    static void Show(const std::string& text, float duration);
};

}  // namespace Gravik
