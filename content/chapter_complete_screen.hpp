#pragma once

#include "screens/chapter_complete_panel.hpp"

#include <string_view>

namespace engine {
class Transform;
}

// Builds the chapter celebration (placement in
// data/ui/chapter_complete_layout.json): a banner with the
// chapter's name and what opens next, three fireworks and a tap-anywhere
// catcher.
class ChapterCompleteScreen final {
public:
    static constexpr std::string_view LAYOUT_FILE = "ui/chapter_complete_layout.json";
    // Over the win's other panels, under the fireworks overlay and the
    // tutorials.
    static constexpr int SORTING_ORDER = 27;

    static ChapterCompletePanel& Build(engine::Transform& parent);
};
