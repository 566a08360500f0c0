/*
 * Turns a std::type_info into a readable class name where <cxxabi.h> is available, and otherwise
 * returns the implementation's own spelling.
 */
#include "core/type_name.hpp"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define ZELMAR_HAS_CXXABI 1
#endif

namespace Zelmar::Core {

std::string TypeName::Of(const std::type_info& type) {
#ifdef ZELMAR_HAS_CXXABI
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    if (status == 0 && demangled) {
        return demangled.get();
    }
#endif
    return type.name();
}

} // namespace Zelmar::Core
