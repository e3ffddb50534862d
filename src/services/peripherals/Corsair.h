#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Enum.h"

namespace Gravik {

// The game's facade over a peripheral-lighting SDK. This build links no such SDK and loads no
// native library: every call returns at once with the failure value, and the error query reports
// success, so callers all over the game can send their names without caring.
namespace CorsairBridge {

GRAVIK_ENUM(CgSdkError, int32_t, (CgSdkE_Success, 0), (CgSdkE_ServerNotFound, 1), (CgSdkE_NoControl, 2),
            (CgSdkE_ProtocolHandshakeMissing, 3), (CgSdkE_IncompatibleProtocol, 4),
            (CgSdkE_InvalidArguments, 5), (CgSdkE_GameContextMissing, 6), (CgSdkE_UnknownName, 7),
            (CgSdkE_NotSet, 8));

// Key and LED identifiers. Only the first entries are named: nothing in the game passes a key, and
// the facade ignores it anyway.
GRAVIK_ENUM(CgSdkLedId, int32_t, (CgSdkLI_Invalid, 0), (CgSdkLK_Escape, 1), (CgSdkLK_F1, 2));

struct CgSdkProtocolDetails {
    std::string sdkVersion;
    std::string serverVersion;
    int32_t sdkProtocolVersion = 0;
    int32_t serverProtocolVersion = 0;
    bool breakingChanges = false;
};

class Corsair {
public:
    static bool CgSdkSetState(std::string_view) { return false; }
    static bool CgSdkClearState(std::string_view) { return false; }
    static bool CgSdkSetStateWithKey(std::string_view, CgSdkLedId) { return false; }
    static bool CgSdkClearStateWithKey(std::string_view, CgSdkLedId) { return false; }
    static bool CgSdkClearAllStates() { return false; }
    static bool CgSdkSetEvent(std::string_view) { return false; }
    static bool CgSdkSetEventWithKey(std::string_view, CgSdkLedId) { return false; }
    static bool CgSdkClearAllEvents() { return false; }
    static bool CgSdkShowProgressBar(std::string_view) { return false; }
    static bool CgSdkSetProgressBarValue(std::string_view, int32_t) { return false; }
    static bool CgSdkHideProgressBar(std::string_view) { return false; }
    static CgSdkProtocolDetails CgSdkPerformProtocolHandshake() { return {}; }
    static CgSdkError CgSdkGetLastError() { return CgSdkError::CgSdkE_Success; }
    static bool CgSdkRequestControl() { return false; }
    static bool CgSdkSetGame(std::string_view) { return false; }
    static bool CgSdkReleaseControl() { return false; }
    static void LogLastError() {}
};

}  // namespace CorsairBridge

}  // namespace Gravik
