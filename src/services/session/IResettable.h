#pragma once

namespace Gravik {

// A session record: `Reset` writes its starting values into a zero-initialised record.
class IResettable {
public:
    virtual ~IResettable() = default;
    virtual void Reset() = 0;

protected:
    IResettable() = default;
    IResettable(const IResettable&) = default;
    IResettable& operator=(const IResettable&) = default;
};

}  // namespace Gravik
