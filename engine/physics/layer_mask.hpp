#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a bit mask (bit n: layer n), convertible to and from
// int so masks and layer arithmetic mix freely. The static helpers read the
// project's layer table (see Physics::LoadSettings).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    // The layer's name; empty for an unnamed layer or a number outside 0–31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    template <class... Names> static int GetMask(const Names&... layerNames) {
        return GetMask({std::string_view(layerNames)...});
    }
};

} // namespace engine
