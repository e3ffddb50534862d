#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/io/IoResult.h"

namespace Gravik {

// Whole-file reads and writes. A failure (a missing file, no right to write) is logged and comes
// back in the result.
struct FileUtility {
    // Creates the file or replaces its contents with `data`; the old contents stay whole if the
    // write fails part-way.
    static engine::FileResult<void> WriteToFile(const std::filesystem::path& path,
                                                std::span<const uint8_t> data);
    static engine::FileResult<std::vector<uint8_t>> ReadFromFile(const std::filesystem::path& path);
};

}  // namespace Gravik
