/*
 * Index lookup with a bounds check.
 */
#include "gameplay/asset_name_list.hpp"

#include "engine/log.hpp"

const std::string& AssetNameAt(const std::vector<std::string>& list, long long index,
                               std::string_view listName) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string NONE;
    // Negative values are caught before the cast to an unsigned size.
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        engine::Log::Error(std::string(listName) + ": no entry at index " + std::to_string(index) + " (" +
                           std::to_string(list.size()) + " entries)");
        return NONE;
    }
    return list[static_cast<std::size_t>(index)];
}
