#pragma once
// The animation content formats (docs/animator-controller.md): clips, controllers and override
// controllers, read into records by the field walk and then built and checked, every fault a line
// "{file}: {field path}: {problem}" through the caller's report.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine {

class AnimClip;
class FieldReport;
struct AnimControllerDef;

namespace detail {

// A clip from a clip file, or from a clip object at `path` inside another file; none after its
// faults were reported.
std::unique_ptr<AnimClip> ReadAnimClip(const nlohmann::json& json, FieldReport& report,
                                       const std::string& path = {});
// A controller's state machine from its file's parts; none after its faults were reported.
std::unique_ptr<AnimControllerDef> ReadAnimController(const nlohmann::json& parameters,
                                                      const nlohmann::json& clips,
                                                      const nlohmann::json& layers, FieldReport& report);
// An override controller's clips by the base clip each replaces, checked against the base; false
// after its faults were reported.
bool ReadAnimOverrides(const nlohmann::json& overrides, const AnimControllerDef& base,
                       std::map<std::string, std::unique_ptr<AnimClip>>& out, FieldReport& report);

}  // namespace detail
}  // namespace engine
