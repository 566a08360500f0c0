#pragma once

// The chapter map on a small game run: GameManager and GameController on
// hand-made tables, the map built from a hand-made chapter list under a
// plain canvas, and the sprite names the map draws with.
#include "gameplay/game_run_fixture.hpp"

#include "content/chapter_panel_screen.hpp"

#include "screens/boss_level_ui.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/level_unit_ui.hpp"
#include "screens/ui_main_manager.hpp"

#include "gameplay/sprite_collection.hpp"

#include "engine/scene_object.hpp"
#include "engine/settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <memory>

class ChapterMapTest : public gamerun::GameRunTest {
protected:
    // Chapter 1: five nodes and the boss (points 11..15, boss 100 hp);
    // chapter 2: two nodes and the boss.
    void SetUp() override {
        GameRunTest::SetUp();
        levels = std::make_shared<LevelData>();
        for (int i = 0; i < 5; ++i) {
            levels->levels[1].push_back(gamerun::Level(1, 11 + i, 30));
        }
        levels->levels[1].push_back(gamerun::Level(1, 1, 60, LevelType::Boss_Level, 100));
        levels->levels[2] = {gamerun::Level(2, 21, 30), gamerun::Level(2, 22, 30),
                             gamerun::Level(2, 1, 60, LevelType::Boss_Level, 120)};
        map.chapters = {{"Chapter1", "bg_dusk", 5, {}, 3}, {"Chapter2", "bg_lab", 2, {}, 3}};
    }

    // The scene, then the map; the map starts on the next frame.
    void BuildMap() {
        BuildScene();
        auto sprites = std::make_shared<SpriteCollection>();
        sprites->chapterStepSprite = {"step_none", "step_lock", "step_unlock", "step_complete"};
        sprites->chapterRoadSprite = {"road_none", "road_lock", "road_unlock", "road_complete"};
        Manager().spriteCollection = sprites;
        canvas = engine::SceneObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = &ChapterPanelScreen::Build(canvas->transform(), map);
        UIMainManager::Instance().chapterPanel = panel;
        Frames(1);
    }

    ChapterUI& Chapter(int number) { return *panel->chapters[static_cast<std::size_t>(number - 1)]; }
    LevelUnitUI& Node(int chapter, int index) { return *Chapter(chapter).levels[static_cast<std::size_t>(index)]; }
    const std::string& StepSprite(int chapter, int index) { return Node(chapter, index).stepImage->sprite(); }

    // Wins the level the profile points to, as the level controller does.
    void WinProfileLevel() {
        Controller().NextLevel();
        Controller().WinGame();
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    ChapterPanelScreen::MapLayout map;
    engine::SceneObject* canvas = nullptr;
    ChapterPanel* panel = nullptr;
};
