#pragma once

#include <memory>
#include <string_view>

class ObjectPool;

// Fills the object pool's template lists from data/object_pool.json: each
// slot names a template of the resource store. Templates must be registered
// first; a name nobody registered leaves its slot empty (with a warning),
// and taking from that slot reports it.
class ObjectPoolLoader final {
public:
    static constexpr std::string_view FILE = "object_pool.json";

    static std::shared_ptr<ObjectPool> Load();
};
