/*
 * Lets UI tests build a small tree of scene objects and press a simulated pointer on it.
 * MakeCanvas gives the root, MakeRect and MakeImage hang elements under a parent, and Tap feeds a
 * press through the input devices and runs frames so the UI can react. The builders keep no state,
 * so a test holds on to the returned pointers itself.
 */
#pragma once

#include "engine/input/input_devices.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include "engine/engine_fixture.hpp"

#include <string>

// Builds UI trees and presses the pointer for UI tests.
class UiTest : public EngineTest {
protected:
    static engine::RectTransform& RectOf(engine::SceneObject& o) {
        // The cast is unchecked, so the object must have been created with a RectTransform, as
        // MakeCanvas and MakeRect do.
        return *static_cast<engine::RectTransform*>(&o.transform());
    }
    // A root overlay canvas with a hit-tester.
    static engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::SceneObject* o = engine::SceneObject::CreateWith<engine::RectTransform>(name);
        o->AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
        o->AddComponent<engine::GraphicRaycaster>();
        return o;
    }
    // A centred element of that size at that anchored position.
    static engine::SceneObject* MakeRect(const std::string& name, engine::SceneObject* parent,
                                         engine::Vector2 size, engine::Vector2 position = {}) {
        engine::SceneObject* o = engine::SceneObject::CreateWith<engine::RectTransform>(
            name, parent ? &parent->transform() : nullptr);
        RectOf(*o).SetSizeDelta(size);
        RectOf(*o).SetAnchoredPosition(position);
        return o;
    }
    static engine::SceneObject* MakeImage(const std::string& name, engine::SceneObject* parent,
                                          engine::Vector2 size, engine::Vector2 position = {}) {
        engine::SceneObject* o = MakeRect(name, parent, size, position);
        o->AddComponent<engine::Image>();
        return o;
    }
    void Tap(engine::Vector2 screenPoint) {
        engine::InputDevices::SetPointerPosition(screenPoint);
        engine::InputDevices::SetPointerPressed(true);
        // One frame sees the pointer down and the next sees it up. Without a frame in between,
        // only the released state would be left to see.
        Frames(1);
        engine::InputDevices::SetPointerPressed(false);
        Frames(1);
    }
};
