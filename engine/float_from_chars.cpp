#include "engine/float_from_chars.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
// strtod on a copy (the input need not end in a NUL), with the prefixes
// strtod takes and from_chars refuses turned away first.
template <typename T>
std::from_chars_result Fallback(const char* first, const char* last, T& value) {
    const std::string text(first, last);
    const bool refused = text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' ||
                         text[0] == '\n' || text[0] == '\r' || text[0] == '\f' || text[0] == '\v';
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool hex = text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X');
    if (refused) {
        return {first, std::errc::invalid_argument};
    }
    errno = 0;
    char* end = nullptr;
    // "0x1p3" reads as 0 followed by the rest, as from_chars does.
    const std::string parsed = hex ? text.substr(0, digits + 1) : text;
    const double result = std::strtod(parsed.c_str(), &end);
    const auto used = static_cast<size_t>(end - parsed.c_str());
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = static_cast<T>(result);
    return {first + used, std::errc()};
}
#endif

} // namespace

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    return Fallback(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    return Fallback(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

} // namespace engine
