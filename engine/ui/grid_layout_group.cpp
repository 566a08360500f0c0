/*
 * Arranges children in a grid of equal cells. The two Calculate methods report the size the grid
 * asks for, from the child count and the constraint; SetCellsAlongAxis then sizes the children in
 * the horizontal pass and places them in the vertical one. Column and row counts are worked out
 * afresh in each step, not stored. Every setter marks the layout dirty, so a new setting shows up
 * through the next layout.
 */
#include "engine/ui/grid_layout_group.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up: 7 over 3 gives 3. The 0.001 keeps float error from lifting an exact quotient, so 6
// over 3 stays 2. It also turns a quotient below 0.001 into 0, which callers needing at least one
// row or column must catch.
int CeilDiv(int n, int d) {
    if (d <= 0) {
        return n;
    }
    return static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(d) - 0.001f));
}
} // namespace

void GridLayoutGroup::SetCellSize(Vector2 v) {
    cellSize_ = v;
    SetLayoutDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
    spacing_ = v;
    SetLayoutDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    startCorner_ = c;
    SetLayoutDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    startAxis_ = a;
    SetLayoutDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetLayoutDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // SetCellsAlongAxis divides by this count, so zero and negative values are stored as 1.
    constraintCount_ = std::max(1, n);
    SetLayoutDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, constraintCount_);
    } else {
        minColumns = 1;
        // With no constraint the preferred shape is close to a square: 10 children ask for 4
        // columns, though one column is accepted as the minimum.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    auto width = [&](int cols) {
        // Each column brings one spacing and the last has none after it. Three columns of 100 with
        // spacing 10 and padding 20 make 20 + 330 - 10 = 340.
        return pad + (cellSize_.x + spacing_.x) * static_cast<float>(cols) - spacing_.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int minRows = 0;
    const RectTransform* rt = rectTransform();
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        // The fixed count is asked for even when fewer children would fill fewer rows.
        minRows = constraintCount_;
    } else {
        // The rows follow from how many columns fit the present width, so the height is right only
        // once the width is settled.
        float width = rt ? rt->rect().width : 0.0f;
        int cellCountX =
            std::max(1, static_cast<int>(std::floor(
                            (width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                            (cellSize_.x + spacing_.x))));
        minRows = CeilDiv(n, cellCountX);
    }
    const float h = static_cast<float>(padding().vertical()) +
                    (cellSize_.y + spacing_.y) * static_cast<float>(minRows) - spacing_.y;
    SetLayoutInputForAxis(h, h, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

// Axis 0 writes both sizes with a temporary position of 0, and axis 1 gives every child its real
// position on both axes. The vertical pass therefore has to follow the horizontal one.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions come with the vertical pass, as both need
        // the final cell counts.
        for (RectTransform* child : children) {
            SetChildAlongAxis(*child, 0, 0.0f, cellSize_.x);
            SetChildAlongAxis(*child, 1, 0.0f, cellSize_.y);
        }
        return;
    }
    const RectTransform* rt = rectTransform();
    // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
    // which std::clamp doesn't allow.
    if (!rt || n == 0) {
        return;
    }
    const float width = rt->rect().width;
    const float height = rt->rect().height;
    int cellCountX = 1;
    int cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns need 2 + 1 = 3 rows.
        if (n > cellCountX) {
            cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) {
            cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // One spacing is added back because the last cell needs none: width 340, padding 20, cells
        // of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding
        // down. A step of zero or less would never fill the width, so the count is then unlimited.
        cellCountX =
            cellSize_.x + spacing_.x <= 0.0f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor(
                                  (width - static_cast<float>(padding().horizontal()) + spacing_.x + 0.001f) /
                                  (cellSize_.x + spacing_.x))));
        cellCountY =
            cellSize_.y + spacing_.y <= 0.0f
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor(
                                  (height - static_cast<float>(padding().vertical()) + spacing_.y + 0.001f) /
                                  (cellSize_.y + spacing_.y))));
    }
    // The numeric values of Corner matter here: an odd one mirrors the columns, and 2 or 3 mirrors
    // the rows.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // The actual counts cover just the cells in use, so the block is aligned by its real size:
        // 2 children under 5 fixed columns count as 2 wide. This also brings an INT_MAX count down
        // to the number of children.
        actualCellCountX = std::clamp(cellCountX, 1, n);
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, n);
        // Filling by columns can leave some unused: 4 children under 3 fixed columns give 2 rows,
        // so 2 columns are enough.
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
    }
    const Vector2 required{static_cast<float>(actualCellCountX) * cellSize_.x +
                               static_cast<float>(actualCellCountX - 1) * spacing_.x,
                           static_cast<float>(actualCellCountY) * cellSize_.y +
                               static_cast<float>(actualCellCountY - 1) * spacing_.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrored within the columns in use, which keeps the cells inside the aligned block: with
        // 3 columns, column 0 becomes 2.
        if (cornerX == 1) {
            px = actualCellCountX - 1 - px;
        }
        if (cornerY == 1) {
            py = actualCellCountY - 1 - py;
        }
        RectTransform& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(px),
                          cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(py),
                          cellSize_.y);
    }
}

// Copies the fields directly rather than through the setters, so the copying itself doesn't mark
// the layout dirty for each one. A new setting has to be added here too, or clones lose it.
Component* GridLayoutGroup::CloneInto(SceneObject& target) const {
    auto& g = target.AddComponent<GridLayoutGroup>();
    CopyLayoutGroupTo(g);
    g.cellSize_ = cellSize_;
    g.spacing_ = spacing_;
    g.startCorner_ = startCorner_;
    g.startAxis_ = startAxis_;
    g.constraint_ = constraint_;
    g.constraintCount_ = constraintCount_;
    return &g;
}

} // namespace engine
