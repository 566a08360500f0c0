/*
 * Exercises a scrolling grid that keeps cells only for the rows in view and draws them from a
 * pool. The fixture puts a three-column grid of 100 × 100 cells in a 300 × 300 viewport, and
 * Init() supplies a provider that labels cells and counts its own calls and first-time set-ups.
 * Tests then scroll, resize the list or drag, and read back the shown indices and the number of
 * cells created. The template has to be registered before a grid asks for cells by its name.
 */
#include "engine/resources.hpp"
#include "engine/template.hpp"
#include "engine/ui/grid_view.hpp"
#include "engine/ui/grid_view_item.hpp"
#include "engine/ui/text.hpp"

#include "engine/ui_test_support.hpp"

#include <set>
#include <string>
#include <vector>

using engine::GridView;
using engine::GridViewItem;
using engine::LogLevel;
using engine::Rect;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;

namespace {

class GridViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The provider writes to the Text and the grid hands out the GridViewItem, so the
        // template's root needs both. The last argument makes that root with a RectTransform.
        engine::Resources::RegisterTemplate(engine::Template{"SkinCell",
                                                             [](SceneObject& root) {
                                                                 root.AddComponent<engine::Image>();
                                                                 root.AddComponent<Text>();
                                                                 root.AddComponent<GridViewItem>();
                                                             },
                                                             &SceneObject::CreateWith<RectTransform>});
        SceneObject* canvas = MakeCanvas("Canvas");
        SceneObject* viewport = MakeImage("Viewport", canvas, {300.0f, 300.0f});
        grid = &viewport->AddComponent<GridView>();
        grid->SetColumnCount(3);
        grid->SetCellSize({100.0f, 100.0f});
    }
    // Labels every cell with its item index, as a cell provider does.
    void Init(int count) {
        grid->InitGridView(count, [this](GridView& view, int index, int, int) -> GridViewItem* {
            ++provided;
            GridViewItem* cell = view.NewListViewItem("SkinCell");
            // The flag stays set on a cell that returns from the pool, so setUps counts distinct
            // cells while provided counts calls.
            if (cell && !cell->isInitHandlerCalled) {
                cell->isInitHandlerCalled = true;
                ++setUps;
            }
            if (cell) {
                cell->GetComponent<Text>()->SetText(std::to_string(index));
            }
            return cell;
        });
    }
    // Asks for the items one by one and leaves out those without a cell. It also checks that the
    // label matches the index, which catches a recycled cell still showing its old item, so a
    // provider used with it must write the index as text.
    std::set<int> ShownIndices() const {
        std::set<int> out;
        for (int i = 0; i < grid->itemTotalCount(); ++i) {
            if (GridViewItem* cell = grid->GetShownItemByItemIndex(i)) {
                EXPECT_EQ(cell->GetComponent<Text>()->text(), std::to_string(i));
                EXPECT_TRUE(cell->gameObject().activeSelf());
                out.insert(i);
            }
        }
        return out;
    }
    static std::set<int> Range(int from, int to) {
        std::set<int> s;
        for (int i = from; i <= to; ++i) {
            s.insert(i);
        }
        return s;
    }
    GridView* grid = nullptr;
    int provided = 0;
    int setUps = 0;
};

TEST_F(GridViewTest, MakesCellsOnlyForTheRowsInView) {
    Init(30);
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(ShownIndices(), Range(0, 8));
    EXPECT_EQ(grid->createdItemCount(), 9);
    // Ten rows of 100 make 1000 of content, less the 300 in view.
    EXPECT_EQ(grid->maxScrollPosition(), 700.0f);
    // Item 4 is row 1, column 1 of the 300 × 300 viewport centred on the screen.
    EXPECT_EQ(RectOf(grid->GetShownItemByItemIndex(4)->gameObject()).ScreenRect(),
              Rect(490.0f, 910.0f, 100.0f, 100.0f));
}

TEST_F(GridViewTest, ScrollingRecyclesCellsInsteadOfMakingNewOnes) {
    Init(30);
    grid->SetScrollPosition(150.0f); // rows 1 to 4 are partly in view
    EXPECT_EQ(ShownIndices(), Range(3, 14));
    EXPECT_EQ(grid->createdItemCount(), 12);
    // Far past the end, the position is held at 700, where rows 7 to 9 hold items 21 to 29.
    grid->SetScrollPosition(5000.0f);
    EXPECT_EQ(grid->scrollPosition(), 700.0f);
    EXPECT_EQ(ShownIndices(), Range(21, 29));
    EXPECT_EQ(grid->createdItemCount(), 12) << "every cell came from the pool";
    EXPECT_EQ(setUps, 12) << "a recycled cell is set up once";
    grid->SetScrollPosition(0.0f);
    EXPECT_EQ(ShownIndices(), Range(0, 8));
}

TEST_F(GridViewTest, RefreshRedrawsOnlyTheShownCells) {
    Init(30);
    // Cleared so that only the calls made by the refresh are counted.
    provided = 0;
    grid->RefreshAllShownItem();
    EXPECT_EQ(provided, 9);
    EXPECT_EQ(ShownIndices(), Range(0, 8));
    EXPECT_EQ(grid->createdItemCount(), 9);

    // Item 15 starts row 5, so its top lies at 5 × 100 = 500.
    grid->MovePanelToItemByIndex(15);
    EXPECT_EQ(grid->scrollPosition(), 500.0f);
    EXPECT_EQ(ShownIndices(), Range(15, 23));
}

TEST_F(GridViewTest, CountChangesAndShortLists) {
    Init(4); // two rows, the second one partly filled
    EXPECT_EQ(ShownIndices(), Range(0, 3));
    EXPECT_EQ(grid->maxScrollPosition(), 0.0f);
    grid->SetListItemCount(0);
    EXPECT_EQ(grid->shownItemCount(), 0);
    // Growing from empty reuses the four cells made at first and adds five, which gives nine in
    // all.
    grid->SetListItemCount(12);
    EXPECT_EQ(ShownIndices(), Range(0, 8));
    EXPECT_EQ(grid->createdItemCount(), 9);
}

TEST_F(GridViewTest, ProviderMayLeaveAPlaceEmpty) {
    grid->InitGridView(9, [](GridView& view, int index, int, int) -> GridViewItem* {
        GridViewItem* cell = view.NewListViewItem("SkinCell");
        if (cell) {
            cell->GetComponent<Text>()->SetText(std::to_string(index));
        }
        // The cell taken for item 4 already carries the label "4". It is handed out again for item
        // 5 and relabelled, so eight cells serve nine places.
        return index == 4 ? nullptr : cell; // takes a cell and drops it
    });
    std::set<int> expected = Range(0, 8);
    expected.erase(4);
    EXPECT_EQ(ShownIndices(), expected);
    EXPECT_EQ(grid->createdItemCount(), 8) << "the dropped cell went back to the pool and served item 5";
    grid->RefreshAllShownItem();
    EXPECT_EQ(grid->createdItemCount(), 8);
}

TEST_F(GridViewTest, UnknownTemplateIsAnError) {
    grid->InitGridView(3, [](GridView& view, int, int, int) { return view.NewListViewItem("Nope"); });
    EXPECT_EQ(grid->shownItemCount(), 0);
    // Three items mean three provider calls, and each failed request logs its own error.
    EXPECT_EQ(log->Count(LogLevel::Error, "Nope"), 3);
}

TEST_F(GridViewTest, DraggingUpScrollsDown) {
    Init(30);
    engine::InputDevices::SetPointerPosition({540.0f, 960.0f});
    engine::InputDevices::SetPointerPressed(true);
    // This frame registers the press at the viewport's centre, giving the drag a starting point
    // before the pointer moves.
    Frames(1);
    engine::InputDevices::SetPointerPosition({540.0f, 1080.0f});
    Frames(1);
    // The pointer rose by 1080 − 960 = 120, and the content follows it one to one.
    EXPECT_EQ(grid->scrollPosition(), 120.0f);
    engine::InputDevices::SetPointerPressed(false);
    Frames(1);
    // From 120 to 420 the view touches rows 1 to 4, hence items 3 to 14.
    EXPECT_EQ(ShownIndices(), Range(3, 14));
}

} // namespace
