#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Integer lists in the stored settings, kept as decimal numbers joined by
// single commas ("2,1,0"); an empty list is the empty text.
class StoredListExtension final {
public:
    StoredListExtension() = delete;

    static void SetListInt(std::string_view key, std::span<const int> list);
    // No list when the text is empty or absent. A piece that is not a decimal
    // integer is logged and skipped, so later entries move up by one.
    static std::optional<std::vector<int>> GetListInt(std::string_view key);
};
