/*
 * Forwards whole-file reads and writes to Files and logs the error of a failed result before
 * returning that result, so callers must still test it but need not log it again.
 */
#include "core/values/FileUtility.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"

using namespace engine;

namespace Gravik {

FileResult<void> FileUtility::WriteToFile(const std::filesystem::path& path, std::span<const uint8_t> data) {
    FileResult<void> result = Files::WriteAllBytes(path, data);
    if (!result) Log::Error(result.Error());
    return result;
}

FileResult<std::vector<uint8_t>> FileUtility::ReadFromFile(const std::filesystem::path& path) {
    FileResult<std::vector<uint8_t>> result = Files::ReadAllBytes(path);
    if (!result) Log::Error(result.Error());
    return result;
}

}  // namespace Gravik
