/*
 * Resolves an id through the resource database; a failed lookup overwrites the caller's pointer
 * with null as well as returning false.
 */
#include "services/saving/ResourceReferenceResolver.h"

#include "services/saving/ResourceDatabase.h"

namespace Gravik {

bool ResourceReferenceResolver::CanReference(const engine::Object* value, std::string& id) {
    id.clear();
    return value != nullptr;
}

bool ResourceReferenceResolver::TryResolveReference(const std::string& id, engine::Object*& value) {
    value = ResourceDatabase::GetResourceByGuid<engine::Object>(id);
    return value != nullptr;
}

}  // namespace Gravik
