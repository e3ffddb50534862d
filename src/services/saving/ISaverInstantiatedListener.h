#pragma once

namespace Gravik {

// Told by the restore that its object is a copy just made from a template, before the copy takes
// its stored save id: the place to re-attach save actions that were added at run time.
class ISaverInstantiatedListener {
public:
    virtual ~ISaverInstantiatedListener() = default;
    virtual void OnSaverInstantiated() = 0;
};

}  // namespace Gravik
