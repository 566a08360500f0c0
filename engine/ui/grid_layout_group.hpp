#pragma once

#include "engine/math/vector2.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

// Lays its children out in a grid of equal cells (every child is sized to
// cellSize), filling rows (startAxis Horizontal) or columns from the start
// corner. The column (or row) count is fixed by the constraint or, when
// Flexible, as many as fit.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v);
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 v);
    Corner startCorner() const { return startCorner_; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return startAxis_; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    int constraintCount() const { return constraintCount_; }
    // At least 1.
    void SetConstraintCount(int n);

protected:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    Component* CloneInto(SceneObject& target) const override;

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace engine
