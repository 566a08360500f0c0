#pragma once

#include "engine/behaviour.hpp"
#include "engine/object.hpp"

#include <string>

namespace engine {

class GridView;

// The root behaviour of a cell of a GridView (added to the cell made from
// the template when the template does not add one).
class GridViewItem final : public Behaviour {
public:
    int itemIndex() const { return itemIndex_; }
    int row() const { return row_; }
    int column() const { return column_; }
    // The template the cell was made from.
    const std::string& templateName() const { return templateName_; }
    GridView* parentGridView() const { return view_.Get(); }

    // For the cell provider: set once it has done the cell's one-time set-up.
    bool isInitHandlerCalled = false;

private:
    friend class GridView;
    int itemIndex_ = -1;
    int row_ = -1;
    int column_ = -1;
    std::string templateName_;
    Ref<GridView> view_;
};

} // namespace engine
