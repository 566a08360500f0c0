#pragma once

#include <charconv>

namespace engine {

// std::from_chars for floating point (general format, C locale: no leading
// whitespace, no '+', no "0x"), also where the standard library has only the
// integer forms (libc++ 14, the browser build's).
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

namespace detail {
// The stand-in used without a library from_chars: strtod on a bounded copy,
// answering as from_chars does. Always built, so it is tested everywhere.
std::from_chars_result StrtodFromChars(const char* first, const char* last, double& value);
std::from_chars_result StrtodFromChars(const char* first, const char* last, float& value);
} // namespace detail

} // namespace engine
