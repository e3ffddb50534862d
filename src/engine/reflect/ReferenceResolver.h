#pragma once
#include <string>

namespace engine {

class Object;

// Lets serialized data name objects outside itself (assets) by a text id instead of holding them.
// The serializer installs one for the length of a call; handle codecs consult it.
class IStringReferenceResolver {
public:
    virtual ~IStringReferenceResolver() = default;
    // True, with the id to store, when this resolver can name the object.
    virtual bool CanReference(const Object* value, std::string& id) = 0;
    // True, with the object, when the id names one.
    virtual bool TryResolveReference(const std::string& id, Object*& value) = 0;
};

// The resolver in force on this thread, or nullptr.
IStringReferenceResolver* CurrentStringReferenceResolver();

class ScopedStringReferenceResolver {
public:
    explicit ScopedStringReferenceResolver(IStringReferenceResolver* resolver);
    ~ScopedStringReferenceResolver();
    ScopedStringReferenceResolver(const ScopedStringReferenceResolver&) = delete;
    ScopedStringReferenceResolver& operator=(const ScopedStringReferenceResolver&) = delete;

private:
    IStringReferenceResolver* previous_;
};

}  // namespace engine
