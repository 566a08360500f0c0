#pragma once

#include "screens/skin_item_data.hpp"
#include "screens/skin_preview_changed_event.hpp"

#include "gameplay/skin_info.hpp"

#include "ui/base_ui.hpp"

#include "engine/object.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GridView;
class GridViewItem;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine
class ImposterItemClickEvent;
class PlayerProfile;
class SkinPreviewScene;

// The skin shop: every skin in a scrolling grid, the chosen one on the
// turning preview model, and one action button that wears an owned skin or
// buys a locked one for coins (shown as stars) or for watched rewarded
// advertisements. The skins' states live in the profile; the shop only
// changes them through it.
class SkinPanel final : public Zelmar::UI::BaseUI {
public:
    static constexpr std::string_view ITEM_TEMPLATE = "ImposterSkinItem";

    SkinPanel();
    ~SkinPanel() override;

    void OnSkinItemClick(const ImposterItemClickEvent& eventData);
    // Previews `newSkinType`: redraws the grid and the action button and
    // dresses the model.
    void ChangeSelectedSkin(ImposterSkinType newSkinType);
    void OnSelectButtonClicked();
    void Back();
    // The grid's cell provider; nullptr past the last entry.
    engine::GridViewItem* OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex, int row, int column);
    // nullptr when out of range / absent.
    const SkinItemData* GetItemDataByIndex(int index) const;
    const SkinItemData* GetItemDataById(ImposterSkinType skinType) const;
    int TotalItemCount() const { return static_cast<int>(skinDataList.size()); }
    // Draws the action button for the previewed skin.
    void RefreshSelectedSkinView();
    // A message that rises from the action button and fades.
    void FlyText(std::string_view text);

    engine::Ref<engine::GridView> mLoopGridView;
    engine::Ref<engine::Button> selectBut;
    engine::Ref<engine::RectTransform> previewSkin;
    engine::Ref<engine::Image> selectButBg;
    engine::Ref<engine::Text> selectTxt;
    engine::Ref<engine::SceneObject> pointPriceGo;
    engine::Ref<engine::Text> pointPriceTxt;
    engine::Ref<engine::SceneObject> adsGo;
    engine::Ref<engine::Text> adsTxt;
    std::vector<SkinItemData> skinDataList;
    ImposterSkinType selectedSkin = ImposterSkinType::Red;
    SkinInfo skinInfo;
    SkinPreviewChangedEvent skinPreviewChangedEvent;

protected:
    void Start() override;
    void OnDestroy() override;
    void OnInAnimationStart() override;
    void OnOutAnimationFinish() override;

private:
    void BuySkin();
    void BuyWithAds();
    void BuyWithPoints();
    // Wears the skin and shows it as worn.
    void WearSkin(ImposterSkinType skin);
    // The profile entry of selectedSkin into skinInfo; false when the skin
    // has no entry.
    bool RefreshSkinInfo();
    static PlayerProfile* Profile();
    static SkinPreviewScene* Preview();

    bool listening = false;
};
