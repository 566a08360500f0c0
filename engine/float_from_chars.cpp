/*
 * Parses a floating-point number from a character range and answers as std::from_chars does: a
 * pointer past the characters used plus an error code, with value written only on success. One
 * template carries the strtod route for double and float, and a preprocessor choice decides
 * whether the public overloads use it or the library's own from_chars.
 */
#include "engine/float_from_chars.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

namespace detail {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

template <typename T>
std::from_chars_result Strtod(const char* first, const char* last, T& value) {
    // strtod needs a terminated string, while the range may run on into other text, so the copy
    // ends at last.
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || IsSpace(text[0])) {
        return {first, std::errc::invalid_argument};
    }
    // from_chars reads "0x1p3" as the 0 before the x; strtod would read hex.
    const size_t sign = text[0] == '-' ? 1 : 0;
    const bool hex = text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X');
    // A sign must be followed by the number itself ("- 1" is no number).
    if (sign == 1 && (text.size() == 1 || IsSpace(text[1]) || text[1] == '+' || text[1] == '-')) {
        return {first, std::errc::invalid_argument};
    }
    const std::string parsed = hex ? text.substr(0, sign + 1) : text;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would be taken
    // for a new one.
    errno = 0;
    char* end = nullptr;
    const double result = std::strtod(parsed.c_str(), &end);
    const auto used = static_cast<size_t>(end - parsed.c_str());
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    // The text "inf" also gives infinity but is valid; ERANGE tells an overflow apart from it.
    const bool tooLarge = std::isinf(result) && errno == ERANGE;
    // 1e39 is finite as a double but exceeds the largest float.
    const bool tooLargeForT = std::isfinite(result) && std::fabs(result) > static_cast<double>(std::numeric_limits<T>::max());
    if (tooLarge || tooLargeForT || (errno == ERANGE && result == 0.0)) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = static_cast<T>(result);
    return {first + used, std::errc()};
}

} // namespace

std::from_chars_result StrtodFromChars(const char* first, const char* last, double& value) {
    return Strtod(first, last, value);
}

std::from_chars_result StrtodFromChars(const char* first, const char* last, float& value) {
    return Strtod(first, last, value);
}

} // namespace detail

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
#define STARHOP_FLOAT_FROM_CHARS detail::StrtodFromChars
#else
#define STARHOP_FLOAT_FROM_CHARS std::from_chars
#endif

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return STARHOP_FLOAT_FROM_CHARS(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return STARHOP_FLOAT_FROM_CHARS(first, last, value);
}

} // namespace engine
