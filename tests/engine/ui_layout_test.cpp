/*
 * Checks where row, column and grid layout groups place the children of one fixed box, comparing
 * screen rectangles with values worked out by hand. The fixture pins the box to the canvas's lower
 * left corner, so its edges are at x 100 and 500 and y 200 and 500. Most tests add children,
 * configure a group and call Rebuild() before reading positions. The last one leaves out that call
 * and relies on running a frame to update the layout.
 */
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/vertical_layout_group.hpp"

#include "engine/ui_test_support.hpp"

#include <vector>

using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::LayoutElement;
using engine::Rect;
using engine::RectOffset;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vector2;
using engine::VerticalLayoutGroup;

namespace {

class LayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        // A 400 × 300 box whose lower left corner is at screen (100, 200).
        box = MakeRect("Box", canvas, {400.0f, 300.0f});
        // Anchor and pivot both sit at the lower left, so the anchored position is directly the
        // box's lower left corner on screen.
        RectOf(*box).SetAnchors({0, 0}, {0, 0});
        RectOf(*box).SetPivot({0, 0});
        RectOf(*box).SetAnchoredPosition({100.0f, 200.0f});
    }
    // Makes the children in index order, which is the order the layouts below place them in. They
    // start at the given size, which a group keeps unless it controls that axis.
    std::vector<SceneObject*> Children(int n, Vector2 size) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(MakeRect("c" + std::to_string(i), box, size));
        }
        return out;
    }
    static Rect ScreenOf(SceneObject* o) { return RectOf(*o).ScreenRect(); }
    SceneObject* canvas = nullptr;
    SceneObject* box = nullptr;
};

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
    auto kids = Children(3, {50.0f, 40.0f});
    auto& row = box->AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(10.0f);
    // The values are left, right, top and bottom, so only the left (20) and the top (30) are
    // inset.
    row.SetPadding(RectOffset{20, 0, 30, 0});
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    row.Rebuild();
    // Upper left alignment: from the left padding, below the top padding.
    EXPECT_EQ(ScreenOf(kids[0]), Rect(120.0f, 500.0f - 30.0f - 40.0f, 50.0f, 40.0f));
    // One step is the child's width plus the spacing: 120 + 50 + 10 = 180.
    EXPECT_EQ(ScreenOf(kids[1]), Rect(180.0f, 430.0f, 50.0f, 40.0f));
    EXPECT_EQ(ScreenOf(kids[2]), Rect(240.0f, 430.0f, 50.0f, 40.0f));

    row.SetChildAlignment(TextAnchor::MiddleCenter);
    row.Rebuild();
    // Content 170 wide in 380 of room after the padding: 105 either side.
    EXPECT_EQ(ScreenOf(kids[0]).x, 100.0f + 20.0f + 105.0f);
    // Vertically centred in the 270 below the top padding.
    EXPECT_EQ(ScreenOf(kids[0]).y, 200.0f + (270.0f - 40.0f) / 2.0f);
}

TEST_F(LayoutTest, VerticalColumnControllingAndExpandingWidths) {
    auto kids = Children(2, {50.0f, 40.0f});
    auto& column = box->AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(5.0f);
    // With the width controlled, the children's own 50 gives way to the full 400 of the box, while
    // their height stays 40.
    column.SetChildControlWidth(true);
    column.SetChildForceExpandHeight(false);
    column.Rebuild();
    EXPECT_EQ(ScreenOf(kids[0]), Rect(100.0f, 500.0f - 40.0f, 400.0f, 40.0f));
    // Two heights and one gap put the second child's lower edge 40 + 5 + 40 = 85 below the top.
    EXPECT_EQ(ScreenOf(kids[1]), Rect(100.0f, 500.0f - 85.0f, 400.0f, 40.0f));
}

TEST_F(LayoutTest, ControlledSizesShareTheFreeSpaceByFlexibility) {
    auto kids = Children(2, {10.0f, 10.0f});
    auto& e0 = kids[0]->AddComponent<LayoutElement>();
    e0.preferredWidth = 100.0f;
    e0.flexibleWidth = 1.0f;
    auto& e1 = kids[1]->AddComponent<LayoutElement>();
    e1.preferredWidth = 100.0f;
    e1.flexibleWidth = 3.0f;
    auto& row = box->AddComponent<HorizontalLayoutGroup>();
    row.SetChildControlWidth(true);
    // Expansion is off so that the flexible widths alone decide how the spare room is shared.
    row.SetChildForceExpandWidth(false);
    row.Rebuild();
    // 200 left over: a quarter to the first, three quarters to the second.
    EXPECT_EQ(ScreenOf(kids[0]).width, 150.0f);
    EXPECT_EQ(ScreenOf(kids[1]).width, 250.0f);
    // The second child starts where the first ends, at 100 + 150.
    EXPECT_EQ(ScreenOf(kids[1]).x, 250.0f);
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    auto kids = Children(3, {50.0f, 40.0f});
    kids[0]->SetActive(false);
    kids[1]->AddComponent<LayoutElement>().ignoreLayout = true;
    auto& row = box->AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    row.Rebuild();
    // The third child starts at the box's left edge. Had either of the others kept its place, it
    // would be at 150 or further right.
    EXPECT_EQ(ScreenOf(kids[2]).x, 100.0f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheUpperLeft) {
    auto kids = Children(5, {1.0f, 1.0f});
    auto& grid = box->AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100.0f, 50.0f});
    grid.SetSpacing({10.0f, 20.0f});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(3);
    grid.Rebuild();
    const float top = 500.0f;
    EXPECT_EQ(ScreenOf(kids[0]), Rect(100.0f, top - 50.0f, 100.0f, 50.0f));
    // Column 2 starts two steps of 100 + 10 after the left edge, at 320.
    EXPECT_EQ(ScreenOf(kids[2]), Rect(320.0f, top - 50.0f, 100.0f, 50.0f));
    // The second row's lower edge is 50 + 20 + 50 = 120 below the top.
    EXPECT_EQ(ScreenOf(kids[3]), Rect(100.0f, top - 120.0f, 100.0f, 50.0f));
    EXPECT_EQ(ScreenOf(kids[4]), Rect(210.0f, top - 120.0f, 100.0f, 50.0f));

    grid.SetConstraint(GridLayoutGroup::Constraint::Flexible);
    grid.SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    grid.Rebuild();
    // Three columns fit in 400 (3 × 110 − 10); the first cell goes to the right.
    EXPECT_EQ(ScreenOf(kids[0]).x, 320.0f);
}

TEST_F(LayoutTest, LayoutFollowsChangesBeforeTheFrameIsDrawn) {
    auto kids = Children(2, {50.0f, 40.0f});
    auto& row = box->AddComponent<HorizontalLayoutGroup>();
    row.SetChildForceExpandWidth(false);
    // No Rebuild() here or below: running a frame has to bring the layout up to date.
    Frames(1);
    EXPECT_EQ(ScreenOf(kids[1]).x, 150.0f);
    RectOf(*kids[0]).SetSizeDelta({80.0f, 40.0f});
    Frames(1);
    EXPECT_EQ(ScreenOf(kids[1]).x, 180.0f);
    SceneObject* late = MakeRect("late", box, {10.0f, 10.0f});
    // Two changes fall in one frame, a child added and another hidden. The remaining pair closes
    // up from the left, at 100 and then 100 + 50.
    kids[0]->SetActive(false);
    Frames(1);
    EXPECT_EQ(ScreenOf(kids[1]).x, 100.0f);
    EXPECT_EQ(ScreenOf(late).x, 150.0f);

    // A child moved by hand (a tween) stays until the layout changes.
    RectOf(*late).SetAnchoredPosition({300.0f, -20.0f});
    Frames(1);
    // A group that rebuilt in each frame would pull this child back into the row and undo the
    // movement.
    EXPECT_EQ(RectOf(*late).anchoredPosition().x, 300.0f);
}

} // namespace
