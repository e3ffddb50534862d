#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Components without behaviour that mark scene objects for tools and lookups.
class Locator : public engine::Behaviour {};
class GlobalSelectionBase : public engine::Behaviour {};

}  // namespace Gravik
