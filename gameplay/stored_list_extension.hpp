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
    // integer is logged and read as an empty entry at its own index, so
    // every other entry keeps its place; the file as loaded is kept aside
    // before the reader's default can be saved over the damaged piece.
    static std::optional<std::vector<std::optional<int>>> GetListInt(std::string_view key);
};
