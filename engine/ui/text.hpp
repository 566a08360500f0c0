#pragma once

#include "engine/ui/graphic.hpp"
#include "engine/ui/text_anchor.hpp"

#include <string>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A label in the UI, drawn by the renderer in the element's rectangle.
class Text final : public Graphic {
public:
    static constexpr ComponentKind KIND = ComponentKind::Text;
    using KindClass = Text;
    Text() { MarkKind(KIND); }
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // A font family name; empty for the UI's default face.
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    // At least 1.
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    bool bold() const { return fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    // An estimate from the font size (half an em per character, 1.2 em per
    // line); the renderer measures the real glyphs.
    Vector2 PreferredSize() const override;

protected:
    Component* CloneInto(SceneObject& target) const override;

private:
    std::string text_;
    std::string font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
};

} // namespace engine
