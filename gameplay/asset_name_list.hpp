#pragma once

#include <string>
#include <string_view>
#include <vector>

// Pictures, materials and texts are referenced by name; the collections hand
// them out by index. An index outside the list gives the empty name and one
// error line naming the list, so a bad index shows nothing instead of failing.
const std::string& AssetNameAt(const std::vector<std::string>& list, long long index,
                               std::string_view listName);
