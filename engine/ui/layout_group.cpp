/*
 * Decides which layout groups need a new layout and runs it. Enabled groups sit in one shared
 * list, which RebuildDirtyGroups walks from the shallowest depth down, calling Rebuild where a
 * group is dirty or its Signature no longer matches the stored one. Rebuild finishes the
 * horizontal axis before it measures the vertical one, so heights may depend on widths already
 * set. The alignment and placement helpers turn positions counted from the group's upper left
 * corner into anchored positions.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace engine {

namespace {

// Holds non-owning pointers: OnEnable adds a group and OnDisable takes it out, and an entry that
// outlived its group would dangle.
std::vector<LayoutGroup*>& Enabled() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        ++d;
    }
    return d;
}

// FNV-1a over the values a layout depends on.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h = (h ^ b[i]) * 1099511628211ull;
        }
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void I(int64_t v) { Bytes(&v, sizeof v); }
    void V(Vector2 v) {
        F(v.x);
        F(v.y);
    }
};

} // namespace

void LayoutGroup::SetPadding(RectOffset padding) {
    padding_ = padding;
    dirty_ = true;
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    dirty_ = true;
}

RectTransform* LayoutGroup::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

void LayoutGroup::CollectChildren() {
    children_.clear();
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = ComponentCast<RectTransform>(t.GetChild(i));
        if (!child || !child->IsAlive() || !child->gameObject().activeInHierarchy()) {
            continue;
        }
        // The ignore flag counts only while its LayoutElement is active and enabled.
        auto* e = child->gameObject().GetComponent<LayoutElement>();
        if (e && e->isActiveAndEnabled() && e->ignoreLayout) {
            continue;
        }
        children_.push_back(child);
    }
}

// An override that reads rectChildren() needs this base call first, because Rebuild collects the
// children nowhere else.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) {
        CalculateLayoutInputHorizontal();
    } else {
        // The vertical step does not collect children itself, so a caller asking for axis 1 alone
        // would otherwise measure a stale list.
        CollectChildren();
        CalculateLayoutInputVertical();
    }
}

void LayoutGroup::Rebuild() {
    // Returns with dirty_ still set, so the group is tried again on the next pass.
    if (!rectTransform()) {
        return;
    }
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
    dirty_ = false;
    // Taken after placement, because the passes may change the child sizes that are hashed; an
    // earlier value would differ on the next check and force another rebuild.
    signature_ = Signature();
}

uint64_t LayoutGroup::Signature() const {
    Hasher h;
    if (const RectTransform* rt = rectTransform()) {
        h.V(rt->rect().size());
    }
    const Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto* child = ComponentCast<RectTransform>(t.GetChild(i));
        if (!child || !child->IsAlive()) {
            continue;
        }
        const SceneObject& o = child->gameObject();
        // IDs are hashed in sibling order, so swapping two children changes the result.
        h.I(o.GetInstanceID());
        h.I(o.activeInHierarchy() ? 1 : 0);
        h.V(child->sizeDelta());
        h.V(child->pivot());
        if (auto* e = o.GetComponent<LayoutElement>()) {
            h.I(e->isActiveAndEnabled() ? 1 : 0);
            h.I(e->ignoreLayout ? 1 : 0);
            for (float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight,
                            e->flexibleWidth, e->flexibleHeight}) {
                h.F(v);
            }
        }
        for (const auto& c : o.components()) {
            if (auto* g = ComponentCast<const Graphic>(c.get()); g && g->IsAlive()) {
                h.V(g->PreferredSize());
            }
        }
        if (auto* nested = o.GetComponent<LayoutGroup>()) {
            h.I(nested->isActiveAndEnabled() ? 1 : 0);
        }
    }
    return h.h;
}

// Reads the enum as rows of three: the value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so
// 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    // With a width of 200, padding of 10 on both sides, 100 required and centre alignment, the
    // surplus is 80 and the offset 10 + 40 = 50. Content that does not fit makes the surplus
    // negative, so centred content can start before the padding.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    min_[Index(axis)] = min;
    preferred_[Index(axis)] = preferred;
    flexible_[Index(axis)] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta().x : child.sizeDelta().y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    // With both anchors on one point the anchor rectangle has no size, so sizeDelta is the child's
    // full size.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 sd = child.sizeDelta();
    Vector2 ap = child.anchoredPosition();
    if (axis == 0) {
        sd.x = size;
        ap.x = pos + size * child.pivot().x;
    } else {
        sd.y = size;
        // Positions count downwards from the top while y points up, hence the signs: pos 10, size
        // 40 and pivot 0.5 give -10 - 20 = -30.
        ap.y = -pos - size * (1.0f - child.pivot().y);
    }
    child.SetSizeDelta(sd);
    child.SetAnchoredPosition(ap);
}

// Copies settings only; the target collects its own children and measures its own sizes.
void LayoutGroup::CopyLayoutGroupTo(LayoutGroup& target) const {
    target.padding_ = padding_;
    target.childAlignment_ = childAlignment_;
    target.dirty_ = true;
    target.SetEnabled(enabled());
}

void LayoutGroup::OnEnable() {
    UISystem::Instance();
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
    dirty_ = true;
    Rebuild();
}

void LayoutGroup::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LayoutGroup::RebuildDirtyGroups() {
    // Works on a copy, since a rebuild can enable or disable groups and so change the shared list
    // during the loop.
    std::vector<LayoutGroup*> groups = Enabled();
    std::vector<std::pair<int, LayoutGroup*>> ordered;
    ordered.reserve(groups.size());
    for (LayoutGroup* g : groups) {
        ordered.emplace_back(Depth(g->transform()), g);
    }
    // Parents go first, so a child group resized by its parent shows a new signature later in this
    // same pass.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : ordered) {
        LayoutGroup* g = entry.second;
        // A rebuild may disable or destroy groups further down the list.
        auto& live = Enabled();
        // The pointer is only compared here and not followed until it is found in the live list.
        if (std::find(live.begin(), live.end(), g) == live.end()) {
            continue;
        }
        if (g->dirty_ || g->Signature() != g->signature_) {
            g->Rebuild();
        }
    }
}

} // namespace engine
