/*
 * Checks the camera's conversions between world, screen and viewport, the choice of main camera,
 * screen points in UI rectangles, the copying of render components and the loading of materials.
 * Screen and Materials are reached through static calls, so tests set or clear them before relying
 * on them.
 */
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/materials.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

#include "engine/engine_fixture.hpp"

#include <cmath>
#include <vector>

using engine::Camera;
using engine::Material;
using engine::Materials;
using engine::MeshRenderer;
using engine::PrimitiveKind;
using engine::Quaternion;
using engine::SceneObject;
using engine::Screen;
using engine::Vector3;

namespace {

using CameraTest = EngineTest;

// Compares by component with a tolerance, because projecting and unprojecting leaves small float
// errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The tilt on two axes and the off-centre position make a swapped axis or a dropped rotation show
// up. Both the field of view and the orthographic size are set, so one helper serves either
// projection.
Camera& MakeCamera(bool orthographic) {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition({1.0f, 2.0f, -20.0f});
    o->transform().SetEulerAngles({10.0f, 5.0f, 0.0f});
    auto& cam = o->AddComponent<Camera>();
    cam.orthographic = orthographic;
    cam.fieldOfView = 30.0f;
    cam.orthographicSize = 8.0f;
    return cam;
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        // Removes the camera of the previous pass; the size is set afterwards so that it holds
        // whatever the reset does to it.
        engine::Engine::Instance().Reset();
        Screen::SetSize(540, 960);
        Camera& cam = MakeCamera(ortho);
        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{3, -4, 2}, Vector3{-6, 7, -5}}) {
            // The z of a screen or viewport point carries the distance from the camera. Without it
            // the way back would give a ray rather than one point.
            Vector3 screen = cam.WorldToScreenPoint(world);
            ExpectNear(cam.ScreenToWorldPoint(screen), world);
            Vector3 viewport = cam.WorldToViewportPoint(world);
            ExpectNear(cam.ViewportToWorldPoint(viewport), world);
            ExpectNear(cam.ViewportToScreenPoint(viewport), screen);
        }
    }
}

TEST_F(CameraTest, ScreenCentreAndEdgesOfAPerspectiveView) {
    Screen::SetSize(1080, 1920);
    SceneObject* o = SceneObject::Create("Camera");
    o->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& cam = o->AddComponent<Camera>();
    cam.fieldOfView = 90.0f;
    ExpectNear(cam.WorldToScreenPoint({0.0f, 0.0f, 0.0f}), {540.0f, 960.0f, 10.0f});
    // At distance 10 a 90° view is 20 high: y = 10 is the top edge.
    ExpectNear(cam.WorldToScreenPoint({0.0f, 10.0f, 0.0f}), {540.0f, 1920.0f, 10.0f});
    // Half the height at distance 10 is 10, and the width follows the aspect: 10 * 1080 / 1920 =
    // 5.625 is the right edge, so viewport x is 1 while y stays at the middle, 0.5.
    ExpectNear(cam.WorldToViewportPoint({10.0f * 1080.0f / 1920.0f, 0.0f, 0.0f}), {1.0f, 0.5f, 10.0f});
    engine::Ray ray = cam.ScreenPointToRay({540.0f, 960.0f});
    ExpectNear(ray.direction, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Camera::main(), &cam) << "the only camera is the main one";
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    // The untagged camera is made first, so the tag and not the order of creation must decide.
    SceneObject::Create("Other")->AddComponent<Camera>();
    Camera& tagged = MakeCamera(false);
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.SetEnabled(false);
    // A disabled camera is passed over even when tagged, which leaves the other one as the main
    // camera.
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), &tagged);
}

TEST_F(CameraTest, OverlayScreenPointsMapIntoRectangles) {
    SceneObject* o = SceneObject::CreateWith<engine::RectTransform>("Hand");
    // The cast holds because the object was created with a RectTransform as its transform.
    auto& rt = *static_cast<engine::RectTransform*>(&o->transform());
    rt.SetPosition({500.0f, 600.0f, 0.0f});
    engine::Vector2 local;
    // With no camera, screen units are taken as world units, so the local point is the plain
    // difference: 520 - 500 = 20 and 590 - 600 = -10.
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {520.0f, 590.0f},
                                                                                 nullptr, local));
    EXPECT_EQ(local, engine::Vector2(20.0f, -10.0f));
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(rt, {520.0f, 590.0f}));
    // Seen edge-on, the rectangle's plane runs along the line of sight, so there is no single hit
    // point and the call reports false.
    rt.SetEulerAngles({90.0f, 0.0f, 0.0f}); // edge-on to the screen
    EXPECT_FALSE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {520.0f, 590.0f},
                                                                                  nullptr, local));
}

TEST_F(CameraTest, RenderComponentsCopyTheirData) {
    SceneObject* o = SceneObject::Create("Body");
    auto& mr = o->AddComponent<MeshRenderer>();
    mr.primitive = PrimitiveKind::Capsule;
    mr.materials = {Material{"a", engine::Color::red()}, Material{"b"}, Material{"c"}};
    o->AddComponent<engine::SpriteRenderer>().sprite = "warning";
    o->AddComponent<engine::Light>().intensity = 0.7f;
    SceneObject* copy = engine::Instantiate(*o);
    auto* cmr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cmr, nullptr);
    EXPECT_EQ(cmr->primitive, PrimitiveKind::Capsule);
    EXPECT_EQ(cmr->materials, mr.materials);
    // Three materials fill indices 0 to 2, so index 3 is one past the end and gives null instead
    // of failing.
    EXPECT_EQ(cmr->GetMaterial(3), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::SpriteRenderer>()->sprite, "warning");
    EXPECT_EQ(copy->GetComponent<engine::Light>()->intensity, 0.7f);
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(CameraTest, MaterialsReadFromDataAndFallBackToWhite) {
    Materials::Clear();
    // Two of the six entries are good. Each of the others is skipped with its own warning and does
    // not stop the rest from loading: a string without the hash form, a number, an object whose
    // key is spelled colour, and a value with five digits.
    EXPECT_EQ(Materials::LoadFromJson(R"({"suit_red_upper": "#ff0000", "wood": {"color": "#00ff0080"},
                                          "bad": "red", "worse": 3, "plank": {"colour": "#00ff00"},
                                          "stone": {"color": "#12345"}})",
                                      "materials.json"),
              2u);
    for (const char* fault : {
             "materials.json: /bad: expected a colour \"#rrggbb\" or \"#rrggbbaa\", or an object with \"color\", "
             "got \"red\"; it is skipped",
             "materials.json: /worse: expected a colour \"#rrggbb\" or \"#rrggbbaa\", or an object with \"color\", "
             "got 3; it is skipped",
             "materials.json: /plank/color: missing, expected a colour \"#rrggbb\" or \"#rrggbbaa\"; it is skipped",
             "materials.json: /stone/color: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\"; it is "
             "skipped",
         }) {
        EXPECT_EQ(log->Count(engine::LogLevel::Warning, fault), 1) << fault;
    }
    EXPECT_EQ(Materials::Find("plank"), nullptr);
    EXPECT_EQ(Materials::Find("stone"), nullptr);
    EXPECT_EQ(Materials::Get("suit_red_upper").color, engine::Color::red());
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(Materials::Find("wood")->color.a, 128.0f / 255.0f, 1e-3f);
    Material m = Materials::Get("nope");
    // The second request repeats the fallback but not the warning, so a missing name used again
    // does not flood the log.
    Materials::Get("nope");
    EXPECT_EQ(m.name, "nope");
    EXPECT_EQ(m.color, engine::Color::white());
    EXPECT_EQ(log->Count(engine::LogLevel::Warning, "nope"), 1);
    // Empties the shared table so that later tests do not find these entries.
    Materials::Clear();
}

} // namespace
