/*
 * Judges the system language from environment variables alone.
 */
#include "services/settings/ApplicationUtility.h"

#include <cstdlib>
#include <string_view>

namespace Gravik {

bool ApplicationUtility::IsChinese() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset; the first non-empty one decides, so LC_ALL=en_US
        // hides LANG=zh_CN.
        if (!value || !*value) continue;
        return std::string_view(value).starts_with("zh");
    }
    return false;
}

}  // namespace Gravik
