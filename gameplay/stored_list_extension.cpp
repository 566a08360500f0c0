/*
 * Writes integer lists to the stored settings as comma-joined text and reads them back. GetListInt
 * cuts the text at commas and passes each piece to ParseDecimal, which accepts a piece only if all
 * of it is one int.
 */
#include "gameplay/stored_list_extension.hpp"

#include "gameplay/stored_value_reader.hpp"

#include "engine/log.hpp"
#include "engine/settings.hpp"

#include <charconv>
#include <string>

namespace {

// Only narrows the view; the characters still belong to the caller's text.
std::string_view TrimSpaces(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool ParseDecimal(std::string_view piece, int& out) {
    std::string_view digits = TrimSpaces(piece);
    // from_chars takes a minus sign but no plus, so a leading plus is removed here. The check
    // after it stops "+-5" from passing as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return false;
        }
    }
    if (digits.empty()) {
        return false;
    }
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, out);
    // Both tests are needed: "12x" parses as 12 but stops before the end, and a number too large
    // for int reaches the end with an error.
    return error == std::errc() && stop == end;
}

} // namespace

void StoredListExtension::SetListInt(std::string_view key, std::span<const int> list) {
    // Saving runs for every skin list on each pause; one buffer keeps that
    // from allocating a fresh text each time.
    static std::string buffer;
    buffer.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            buffer += ',';
        }
        buffer += std::to_string(list[i]);
    }
    engine::StoredSettings::SetString(key, buffer);
}

std::optional<std::vector<std::optional<int>>> StoredListExtension::GetListInt(std::string_view key) {
    const std::string text = StoredValueReader::GetString(key, "");
    // An empty list saved by SetListInt comes back this way too, so the caller cannot tell it from
    // an absent key.
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::optional<int>> values;
    bool damaged = false;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma the length is npos and the piece is all that remains. "2,,0" gives 2, an
        // empty entry and 0, and a trailing comma adds one more empty entry.
        const std::string_view piece = rest.substr(0, comma);
        int value = 0;
        if (ParseDecimal(piece, value)) {
            values.emplace_back(value);
        } else {
            engine::Log::Error("GetListInt error : parse to int failed : " + std::string(piece));
            values.emplace_back(std::nullopt);
            damaged = true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    // Waits until the whole text is read, so several bad pieces lead to one call.
    if (damaged) {
        StoredValueReader::KeepDamagedFile("stored list \"" + std::string(key) +
                                           "\" has an entry that is not an integer");
    }
    return values;
}
