#pragma once

namespace engine {

// JSON: the value tree as compact UTF-8 text. Binary: MessagePack of the same tree, smaller and
// faster; what saves and level data use.
enum class DataFormat { Binary, JSON };

}  // namespace engine
