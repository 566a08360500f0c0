#pragma once

#include "engine/behaviour.hpp"
#include "engine/math/vector2.hpp"
#include "engine/object.hpp"
#include "engine/ui/i_begin_drag_handler.hpp"
#include "engine/ui/i_drag_handler.hpp"
#include "engine/ui/i_end_drag_handler.hpp"
#include "engine/ui/rect_offset.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GridViewItem;
class RectTransform;

// A scrolling grid that makes cells only for the items in view and reuses
// them as the view scrolls. Put it on the viewport (a RectTransform; it
// adds a RectMask2D and a "Content" child). Items are laid out in
// `columnCount` columns of `cellSize` cells, row 0 at the top; the view
// scrolls vertically, by code or by dragging (the drag needs a hit-testable
// graphic under the pointer: a cell's, or the viewport's own).
//
// The cell provider is called for each item that comes into view and for
// each shown item on a redraw. It takes a cell with NewListViewItem (a
// recycled one when there is one, else a copy of the named template,
// engine::Resources::LoadTemplate), fills it and returns it; nullptr leaves
// that place empty. Cells leaving the view are deactivated and kept for
// reuse by template name.
class GridView final : public Behaviour,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    using CellProvider = std::function<GridViewItem*(GridView& view, int itemIndex, int row, int column)>;

    int columnCount() const { return columnCount_; }
    // At least 1.
    void SetColumnCount(int columns);
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding);

    // Starts the grid with that many items, scrolled to the top.
    void InitGridView(int itemTotalCount, CellProvider provider);
    // Changes the count and redraws the shown items.
    void SetListItemCount(int itemTotalCount, bool resetPosition = true);
    int itemTotalCount() const { return count_; }
    int rowCount() const;

    // A cell for the provider to fill; nullptr (with an error line) when
    // there is no template of that name.
    GridViewItem* NewListViewItem(std::string_view templateName);
    // Calls the provider again for every shown item.
    void RefreshAllShownItem();
    void RefreshItemByItemIndex(int itemIndex);

    int shownItemCount() const { return static_cast<int>(shown_.size()); }
    GridViewItem* GetShownItemByItemIndex(int itemIndex) const;
    // Cells made from templates so far (recycled ones are not counted again).
    int createdItemCount() const { return created_; }

    // Canvas units scrolled down from the top (0 … maxScrollPosition).
    float scrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float maxScrollPosition() const;
    // Scrolls so the item's row is at the top (plus `offset`).
    void MovePanelToItemByIndex(int itemIndex, float offset = 0.0f);
    void MovePanelToItemByRowColumn(int row, int column, float offset = 0.0f);
    RectTransform* content();

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Update() override;

private:
    float ViewportHeight() const;
    float ContentHeight() const;
    void UpdateContentSize();
    void UpdateShown();
    void RecycleAll();
    void Recycle(GridViewItem* item);
    bool Request(int itemIndex);
    void Place(GridViewItem& item) const;

    int columnCount_ = 1;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    RectOffset padding_;
    int count_ = 0;
    CellProvider provider_;
    float scroll_ = 0.0f;
    float lastViewportHeight_ = -1.0f;
    int created_ = 0;
    bool providing_ = false;
    Ref<RectTransform> content_;
    std::vector<Ref<GridViewItem>> shown_;
    std::vector<Ref<GridViewItem>> handedOut_;
    std::map<std::string, std::vector<Ref<GridViewItem>>, std::less<>> pool_;
};

} // namespace engine
