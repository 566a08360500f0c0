#pragma once

namespace Zelmar::Core::Runtime::Pool {

// Implemented by components of pooled copies that want to hear about being
// taken from and returned to their pool (PoolItemNotificationType::Interface).
class IFastPoolItem {
public:
    virtual ~IFastPoolItem() = default;
    // The copy was taken from the cache and is active again.
    virtual void OnFastInstantiate() = 0;
    // The copy was returned and is about to be deactivated.
    virtual void OnFastDestroy() = 0;
};

} // namespace Zelmar::Core::Runtime::Pool
