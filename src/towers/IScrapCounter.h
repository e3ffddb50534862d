#pragma once

namespace Gravik {

// Anything that holds loot: one draw of the scrap it would yield.
class IScrapCounter {
public:
    virtual ~IScrapCounter() = default;
    virtual float CountScrap() = 0;
};

}  // namespace Gravik
