/*
 * Scrolls a grid of cells vertically while keeping cells only for the rows that cross the
 * viewport. Changes of count, geometry or scroll end in UpdateShown, which works out the visible
 * index range, recycles shown cells outside it and calls Request for indices without a cell.
 * Request runs the provider, which takes cells through NewListViewItem, then stamps the returned
 * cell with its index and places it. A cell on display is in shown_; a recycled one waits,
 * inactive, in pool_ under its template name.
 */
#include "engine/ui/grid_view.hpp"

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_view_item.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void GridView::SetColumnCount(int columns) {
    columnCount_ = std::max(1, columns);
    UpdateContentSize();
    RefreshAllShownItem();
}

void GridView::SetCellSize(Vector2 size) {
    cellSize_ = size;
    UpdateContentSize();
    RefreshAllShownItem();
}

void GridView::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    UpdateContentSize();
    RefreshAllShownItem();
}

void GridView::SetPadding(RectOffset padding) {
    padding_ = padding;
    UpdateContentSize();
    RefreshAllShownItem();
}

// Rounds up, so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
int GridView::rowCount() const {
    return count_ <= 0 ? 0 : (count_ + columnCount_ - 1) / columnCount_;
}

// Created on first use, so it may be called before Awake. The anchors stretch the content across
// the viewport's top edge and the pivot sits on its own top, so a positive anchored y of scroll_
// moves it up by that much.
RectTransform* GridView::content() {
    if (!content_) {
        SceneObject* c = SceneObject::CreateWith<RectTransform>("Content", &transform());
        auto* rt = static_cast<RectTransform*>(&c->transform());
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0.0f, ContentHeight()});
        rt->SetAnchoredPosition({0.0f, scroll_});
        content_ = rt;
    }
    return content_.Get();
}

void GridView::Awake() {
    if (!GetComponent<RectMask2D>()) {
        gameObject().AddComponent<RectMask2D>();
    }
    content();
    lastViewportHeight_ = ViewportHeight();
}

void GridView::Update() {
    const float h = ViewportHeight();
    if (h != lastViewportHeight_) {
        lastViewportHeight_ = h;
        // Setting the same position again clamps it to the new range and fills or recycles rows
        // for the new height.
        SetScrollPosition(scroll_);
    }
}

float GridView::ViewportHeight() const {
    const auto* rt = ComponentCast<const RectTransform>(&transform());
    return rt ? rt->rect().height : 0.0f;
}

float GridView::ContentHeight() const {
    const int rows = rowCount();
    float h = static_cast<float>(padding_.vertical());
    if (rows > 0) {
        // Spacing lies only between rows: 3 rows of height 100 with spacing 10 take 300 + 20 =
        // 320, plus the padding.
        h += static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
    }
    return h;
}

float GridView::maxScrollPosition() const {
    return std::max(0.0f, ContentHeight() - ViewportHeight());
}

void GridView::UpdateContentSize() {
    if (RectTransform* c = content_.Get()) {
        c->SetSizeDelta({0.0f, ContentHeight()});
    }
}

void GridView::InitGridView(int itemTotalCount, CellProvider provider) {
    provider_ = std::move(provider);
    SetListItemCount(itemTotalCount, true);
}

void GridView::SetListItemCount(int itemTotalCount, bool resetPosition) {
    count_ = std::max(0, itemTotalCount);
    if (resetPosition) {
        scroll_ = 0.0f;
    }
    UpdateContentSize();
    // Clamped after count_ is updated, since the limit depends on the new content height; a
    // shorter list pulls the view back up.
    scroll_ = std::clamp(scroll_, 0.0f, maxScrollPosition());
    if (RectTransform* c = content()) {
        c->SetAnchoredPosition({0.0f, scroll_});
    }
    RefreshAllShownItem();
}

GridViewItem* GridView::NewListViewItem(std::string_view templateName) {
    GridViewItem* item = nullptr;
    if (auto it = pool_.find(templateName); it != pool_.end()) {
        auto& free = it->second;
        // Pooled references can outlive their cells, so dead ones are dropped until a live cell
        // turns up or the list is empty.
        while (!free.empty() && !item) {
            item = free.back().Get();
            free.pop_back();
        }
    }
    if (item) {
        item->gameObject().SetActive(true);
    } else {
        const Template* t = Resources::LoadTemplate(templateName);
        if (!t) {
            Log::Error("Grid view '" + gameObject().name + "' has no cell template named '" +
                       std::string(templateName) + "'");
            return nullptr;
        }
        SceneObject* root = Instantiate(*t, content());
        if (!ComponentCast<RectTransform>(&root->transform())) {
            Log::Warning("Cell template '" + t->name +
                         "' has no RectTransform root; its cells cannot be placed");
        }
        item = root->GetComponent<GridViewItem>();
        if (!item) {
            item = &root->AddComponent<GridViewItem>();
        }
        item->templateName_ = std::string(templateName);
        item->view_ = this;
        ++created_;
    }
    // Only cells taken during a provider call are recorded, so that Request can reclaim the ones
    // the provider does not return.
    if (providing_) {
        handedOut_.emplace_back(item);
    }
    return item;
}

// Anchors the cell to the content's top left corner and adds the pivot's share of the cell, so any
// pivot gives the same rectangle. With no padding, row 2, height 100, spacing 10 and pivot y 0.5,
// y is 220 + 50 = 270, negated because rows run downwards.
void GridView::Place(GridViewItem& item) const {
    auto* rt = ComponentCast<RectTransform>(&item.transform());
    if (!rt) {
        return;
    }
    rt->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt->SetSizeDelta(cellSize_);
    const Vector2 pivot = rt->pivot();
    const float x = static_cast<float>(padding_.left) +
                    static_cast<float>(item.column_) * (cellSize_.x + spacing_.x) + cellSize_.x * pivot.x;
    const float y = static_cast<float>(padding_.top) +
                    static_cast<float>(item.row_) * (cellSize_.y + spacing_.y) +
                    cellSize_.y * (1.0f - pivot.y);
    rt->SetAnchoredPosition({x, -y});
}

bool GridView::Request(int itemIndex) {
    if (!provider_) {
        return false;
    }
    // Items fill row by row: with 3 columns, index 7 is row 2, column 1.
    const int row = itemIndex / columnCount_;
    const int column = itemIndex % columnCount_;
    providing_ = true;
    handedOut_.clear();
    // A copy: the provider may replace the provider.
    CellProvider provider = provider_;
    GridViewItem* item = provider(*this, itemIndex, row, column);
    providing_ = false;
    // Cells taken but not returned go back to the pool.
    for (auto& r : handedOut_) {
        if (GridViewItem* taken = r.Get(); taken && taken != item) {
            Recycle(taken);
        }
    }
    handedOut_.clear();
    if (!item || !item->IsAlive()) {
        return false;
    }
    item->itemIndex_ = itemIndex;
    item->row_ = row;
    item->column_ = column;
    Place(*item);
    shown_.emplace_back(item);
    return true;
}

// Callers remove the cell from shown_ themselves. The pool key is the template name stored when
// the cell was created.
void GridView::Recycle(GridViewItem* item) {
    if (!item || !item->IsAlive()) {
        return;
    }
    item->itemIndex_ = -1;
    item->row_ = -1;
    item->column_ = -1;
    item->gameObject().SetActive(false);
    pool_[item->templateName_].emplace_back(item);
}

void GridView::RecycleAll() {
    // In reverse, so the pool hands the cells back in index order.
    for (size_t i = shown_.size(); i-- > 0;) {
        Recycle(shown_[i].Get());
    }
    shown_.clear();
}

void GridView::RefreshAllShownItem() {
    RecycleAll();
    UpdateShown();
}

void GridView::RefreshItemByItemIndex(int itemIndex) {
    for (size_t i = 0; i < shown_.size(); ++i) {
        GridViewItem* item = shown_[i].Get();
        if (item && item->itemIndex_ == itemIndex) {
            // Taken out of shown_ before the provider runs. The recycled cell is now last in its
            // pool, so a provider asking for the same template gets it straight back.
            shown_.erase(shown_.begin() + static_cast<long>(i));
            Recycle(item);
            Request(itemIndex);
            return;
        }
    }
}

GridViewItem* GridView::GetShownItemByItemIndex(int itemIndex) const {
    for (const auto& r : shown_) {
        if (GridViewItem* item = r.Get(); item && item->itemIndex_ == itemIndex) {
            return item;
        }
    }
    return nullptr;
}

void GridView::UpdateShown() {
    std::erase_if(shown_, [](const Ref<GridViewItem>& r) { return !r; });
    // This empty range stands when there are no rows or none is in view, and every shown cell is
    // then recycled.
    int first = 0;
    int last = -1;
    const int rows = rowCount();
    const float step = cellSize_.y + spacing_.y;
    if (rows > 0) {
        // Rows that do not advance downwards cannot be mapped from a scroll position, so all items
        // are shown.
        if (step <= 0.0f) {
            last = count_ - 1;
        } else {
            const float top = static_cast<float>(padding_.top);
            const float h = ViewportHeight();
            // The first row is the first whose bottom edge lies below the scroll position, the
            // last one the last whose top lies above the viewport's bottom. With no top padding,
            // height 100, spacing 10, scroll 250 and viewport 300, that is floor(150 / 110) + 1 =
            // 2 and ceil(550 / 110) - 1 = 4; 3 columns then give indices 6 to 14, or fewer if the
            // items run out.
            int firstRow = static_cast<int>(std::floor((scroll_ - top - cellSize_.y) / step)) + 1;
            int lastRow = static_cast<int>(std::ceil((scroll_ + h - top) / step)) - 1;
            firstRow = std::max(0, firstRow);
            lastRow = std::min(rows - 1, lastRow);
            if (lastRow >= firstRow) {
                first = firstRow * columnCount_;
                last = std::min(count_ - 1, (lastRow + 1) * columnCount_ - 1);
            }
        }
    }
    // Runs backwards so that erasing does not shift entries still to be visited, and before the
    // requests so that departing cells can be reused for arriving ones.
    for (size_t i = shown_.size(); i-- > 0;) {
        GridViewItem* item = shown_[i].Get();
        if (item->itemIndex_ < first || item->itemIndex_ > last) {
            shown_.erase(shown_.begin() + static_cast<long>(i));
            Recycle(item);
        }
    }
    // A place the provider left empty has no entry in shown_, so it is asked for again on each
    // pass while in view.
    for (int index = first; index <= last; ++index) {
        if (!GetShownItemByItemIndex(index)) {
            Request(index);
        }
    }
    // A provider may have destroyed cells.
    std::erase_if(shown_, [](const Ref<GridViewItem>& r) { return !r; });
    std::sort(shown_.begin(), shown_.end(), [](const Ref<GridViewItem>& a, const Ref<GridViewItem>& b) {
        return a.Get()->itemIndex_ < b.Get()->itemIndex_;
    });
}

void GridView::SetScrollPosition(float position) {
    // std::clamp would pass NaN through, so it is caught first.
    if (std::isnan(position)) {
        position = 0.0f;
    }
    scroll_ = std::clamp(position, 0.0f, maxScrollPosition());
    if (RectTransform* c = content()) {
        c->SetAnchoredPosition({0.0f, scroll_});
    }
    UpdateShown();
}

void GridView::MovePanelToItemByIndex(int itemIndex, float offset) {
    // An empty grid yields index 0. SetScrollPosition clamps the result, so rows near the end may
    // stop short of the top.
    itemIndex = std::clamp(itemIndex, 0, std::max(0, count_ - 1));
    const int row = itemIndex / columnCount_;
    SetScrollPosition(static_cast<float>(padding_.top) +
                      static_cast<float>(row) * (cellSize_.y + spacing_.y) + offset);
}

void GridView::MovePanelToItemByRowColumn(int row, int column, float offset) {
    // The column is clamped so that it cannot spill into another row: with 3 columns, row 2,
    // column 5 becomes index 6 + 2 = 8.
    MovePanelToItemByIndex(row * columnCount_ + std::clamp(column, 0, columnCount_ - 1), offset);
}

void GridView::OnBeginDrag(PointerEventData&) {}

void GridView::OnDrag(PointerEventData& eventData) {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Dividing by the canvas scale turns the pointer's movement into canvas units: a delta of 30
    // at scale 2 scrolls by 15.
    SetScrollPosition(scroll_ + eventData.delta.y / (scale > 0.0f ? scale : 1.0f));
}

void GridView::OnEndDrag(PointerEventData&) {}

} // namespace engine
