#pragma once

#include "screens/imposter_item_click_event.hpp"
#include "screens/skin_item_data.hpp"

#include "engine/behaviour.hpp"
#include "engine/math/color.hpp"
#include "engine/object.hpp"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
class SceneObject;
} // namespace engine

// One cell of the skin grid: the skin's picture on a plain or in-use
// background, tinted while it is the previewed skin, with a lock mark while
// the skin is locked. Tapping it asks the shop to preview that skin.
class ImposterSkinItem final : public engine::Behaviour {
public:
    ImposterSkinItem();
    ~ImposterSkinItem() override;

    void SetItemData(const SkinItemData& data, int index, int itemRow, int itemColumn);
    // The cell button: raises clickEvent with the cell's skin.
    void OnItemClick();
    // Shows or hides the cell's price for its skin's state.
    void ShowPrice();

    engine::Ref<engine::Image> backgroundImg;
    engine::Color selectedColor{1.0f, 0.84f, 0.35f, 1.0f};
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Image> skinImg;
    engine::Ref<engine::SceneObject> lockGo;
    // What a locked skin costs, on the cell itself: the star price or the
    // advertisements watched out of those needed, with its icon.
    engine::Ref<engine::SceneObject> priceGo;
    engine::Ref<engine::Image> priceIcon;
    engine::Ref<engine::Text> priceTxt;
    std::string pointIconSprite = "star";
    std::string adsIconSprite = "ad_icon";
    int itemIndex = -1;
    int row = -1;
    int column = -1;
    SkinItemData itemData;
    ImposterItemClickEvent clickEvent;
};
