#pragma once

#include <cstdint>

namespace engine {
struct Template;
} // namespace engine

namespace Zelmar::Core::Runtime::Pool {

// Instance identifiers for templates of the resource store, drawn from the
// same sequence as scene objects' ids so a pool keyed by a template never
// collides with one keyed by a scene object. A template keeps its id for the
// whole process (the store never frees templates).
class TemplateIdentity final {
public:
    static int32_t InstanceIdOf(const engine::Template& source);
};

} // namespace Zelmar::Core::Runtime::Pool
