/*
 * Estimates a label's size from its characters and copies its settings to a clone.
 */
#include "engine/ui/text.hpp"

#include "engine/scene_object.hpp"

#include <algorithm>

namespace engine {

void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
}

Vector2 Text::PreferredSize() const {
    if (text_.empty()) {
        return Vector2::zero();
    }
    size_t longest = 0;
    size_t lines = 1;
    size_t current = 0;
    for (unsigned char c : text_) {
        // A trailing newline counts as one more, empty line.
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((c & 0xC0) != 0x80) { // count code points, not UTF-8 bytes
            ++current;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, current);
    const float em = static_cast<float>(fontSize_);
    // "Hi\nabc" at size 14 and spacing 1 has a longest line of 3 and 2 lines: 21 by 33.6.
    return {0.5f * em * static_cast<float>(longest), 1.2f * em * lineSpacing_ * static_cast<float>(lines)};
}

Component* Text::CloneInto(SceneObject& target) const {
    auto& t = target.AddComponent<Text>();
    CopyGraphicTo(t);
    t.text_ = text_;
    t.font_ = font_;
    t.fontSize_ = fontSize_;
    t.fontStyle_ = fontStyle_;
    t.alignment_ = alignment_;
    t.lineSpacing_ = lineSpacing_;
    return &t;
}

} // namespace engine
