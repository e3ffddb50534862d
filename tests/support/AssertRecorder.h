#pragma once
#include <string>
#include <vector>

#include "engine/base/Assert.h"

// Records failed assertions instead of stopping, so a test can check the defined result that
// follows one (what a release build does).
class AssertRecorder {
public:
    AssertRecorder() : previous_(engine::SetAssertHandler(&Record)) { Messages().clear(); }
    ~AssertRecorder() { engine::SetAssertHandler(previous_); }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

private:
    static void Record(const engine::AssertFailure& failure) { Messages().emplace_back(failure.message); }

    engine::AssertHandler previous_;
};
