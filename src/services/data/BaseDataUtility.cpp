/*
 * Reduces object and asset names to the bare name that can be matched against an enum value.
 */
#include "services/data/BaseDataUtility.h"

namespace Gravik {

namespace data_utility {
namespace {
void RemoveAll(std::string& text, std::string_view part) {
    // Searches on from the cut, where the following text has moved up.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}
void CutBeforeFirst(std::string& text, char c) {
    const size_t at = text.find(c);
    // A match at position 0 cuts nothing, as it would leave an empty text.
    if (at != std::string::npos && at != 0) text.resize(at);
}
}  // namespace

std::string WorkName(std::string_view name) {
    std::string work(name);
    // "CrossbowTurret_2 (Clone)" loses "(Clone)", then the trailing space, then "_2", and ends as
    // "CrossbowTurret".
    RemoveAll(work, "Prefab");
    RemoveAll(work, "(Clone)");
    CutBeforeFirst(work, ' ');
    CutBeforeFirst(work, '_');
    return work;
}

std::string WithoutData(std::string_view assetName) {
    std::string name(assetName);
    RemoveAll(name, "Data");
    return name;
}
}  // namespace data_utility

}  // namespace Gravik
