#pragma once
#include <string>

#include "engine/reflect/ReferenceResolver.h"

namespace Gravik {

// Lets serialized data name assets by their id in the resource database. It only reads such
// data: the ids are written by the authoring side, so CanReference gives none.
class ResourceReferenceResolver : public engine::IStringReferenceResolver {
public:
    // Held for a chain of resolvers; never consulted.
    engine::IStringReferenceResolver* NextResolver = nullptr;

    // True for any engine object, false for none; the id stays empty.
    bool CanReference(const engine::Object* value, std::string& id) override;
    bool TryResolveReference(const std::string& id, engine::Object*& value) override;
};

}  // namespace Gravik
