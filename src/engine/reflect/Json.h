#pragma once
// The JSON tree type for code that reads or writes data files through the engine.
#include <nlohmann/json.hpp>
