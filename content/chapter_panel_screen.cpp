#include "content/chapter_panel_screen.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/boss_level_ui.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/level_unit_ui.hpp"

#include "ui/ui_panel.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/focus_scope.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen_fill.hpp"
#include "engine/ui/text.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace {

using nlohmann::json;

constexpr const char* ALL_COMPLETE_TEXT = "Every chapter complete!";
constexpr const char* KEY_POPUP_TEXT = "You found a key!";

std::shared_ptr<const engine::AnimatorController> AvatarController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ChapterAvatar");
        c->AddBool(ChapterUI::RUN);
        c->AddState({.name = "Idle", .length = 1.0f, .loop = true});
        c->AddState({.name = "Run", .length = 0.4f, .loop = true});
        c->AddTransition(
            {.from = "Idle", .to = "Run", .conditions = {engine::AnimatorCondition::BoolIs(ChapterUI::RUN, true)}});
        c->AddTransition(
            {.from = "Run", .to = "Idle", .conditions = {engine::AnimatorCondition::BoolIs(ChapterUI::RUN, false)}});
        return c;
    }();
    return controller;
}

template <class Handler>
void OnClick(engine::Button& button, Handler handler) {
    button.onClick.Add(std::move(handler));
}

// Where node `i` sits: rows of `columns` nodes winding up the screen, each
// row running the other way from the one below.
engine::Vector2 NodePosition(const ChapterPanelScreen::MapLayout& map, int i) {
    const int columns = std::max(map.columns, 1);
    const int row = i / columns;
    int column = i % columns;
    if (row % 2 == 1) {
        column = columns - 1 - column;
    }
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) * map.columnSpacing;
    return {x, map.firstRowY + static_cast<float>(row) * map.rowSpacing};
}

// An axis-aligned road piece from `from` to `to` (one axis only).
engine::Image& RoadPiece(const ScreenParts& parts, engine::Transform& parent, engine::Vector2 from, engine::Vector2 to,
                         const std::string& name) {
    engine::Image& road = parts.Picture("Road", parent, name);
    const float thickness = parts.layout().Get("Road").size.y;
    auto& rect = ScreenParts::RectOf(road.gameObject());
    rect.SetAnchoredPosition({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f});
    rect.SetSizeDelta({std::max(std::abs(to.x - from.x), thickness), std::max(std::abs(to.y - from.y), thickness)});
    return road;
}

// Road pieces from `from` to `to`: straight when they share an axis,
// otherwise across first, then up.
std::vector<engine::Image*> Road(const ScreenParts& parts, engine::Transform& parent, engine::Vector2 from,
                                 engine::Vector2 to, const std::string& name) {
    std::vector<engine::Image*> pieces;
    if (from.x == to.x || from.y == to.y) {
        pieces.push_back(&RoadPiece(parts, parent, from, to, name));
        return pieces;
    }
    const engine::Vector2 corner{to.x, from.y};
    pieces.push_back(&RoadPiece(parts, parent, from, corner, name + "A"));
    pieces.push_back(&RoadPiece(parts, parent, corner, to, name + "B"));
    return pieces;
}

LevelUnitUI& BuildNode(const ScreenParts& parts, engine::Transform& parent, int index, engine::Vector2 position) {
    engine::Button& button = parts.Button("Node", parent, "Level" + std::to_string(index + 1));
    engine::SceneObject& object = button.gameObject();
    ScreenParts::RectOf(object).SetAnchoredPosition(position);
    auto& node = object.AddComponent<LevelUnitUI>();
    node.stepButton = &button;
    node.stepImage = object.GetComponent<engine::Image>();

    engine::Image& effect = parts.Picture("NodeEffect", object.transform());
    node.unlockEffect = &effect.gameObject();
    effect.gameObject().SetActive(false);
    parts.Label("NodeNumber", object.transform(), std::to_string(index + 1));
    engine::Image& lock = parts.Picture("NodeLock", object.transform());
    node.lockBar = &lock.gameObject();

    OnClick(button, [unit = engine::Ref<LevelUnitUI>(&node)] {
        if (unit) {
            unit->MoveAmong();
        }
    });
    return node;
}

BossLevelUI& BuildBoss(const ScreenParts& parts, ChapterUI& chapter, engine::Transform& parent,
                       engine::Vector2 position, int slots) {
    engine::Button& button = parts.Button("BossNode", parent, "BossLevel");
    engine::SceneObject& object = button.gameObject();
    ScreenParts::RectOf(object).SetAnchoredPosition(position);
    auto& boss = object.AddComponent<BossLevelUI>();
    OnClick(button, [map = engine::Ref<ChapterUI>(&chapter)] {
        if (map) {
            map->MoveToBoss();
        }
    });

    engine::Image& bag = parts.Picture("KeyBag", parent);
    chapter.keyBag = &ScreenParts::RectOf(bag.gameObject());
    const UiLayout::Part& slot = parts.layout().Get("KeySlot");
    const float first = -slot.spacing * static_cast<float>(slots - 1) / 2.0f;
    for (int i = 0; i < slots; ++i) {
        engine::Image& empty = parts.Picture("KeySlot", bag.transform(), "KeySlot" + std::to_string(i + 1));
        ScreenParts::RectOf(empty.gameObject()).SetAnchoredPosition({first + slot.spacing * static_cast<float>(i), 0.0f});
        engine::Image& key = parts.Picture("KeyInSlot", empty.transform(), "Key" + std::to_string(i + 1));
        key.gameObject().SetActive(false);
        boss.key.emplace_back(&key.gameObject());
    }
    return boss;
}

ChapterUI& BuildChapter(const ScreenParts& parts, ChapterPanel& panel, engine::Transform& parent,
                        const ChapterPanelScreen::MapLayout& map, const ChapterPanelScreen::ChapterLayout& layout,
                        int number) {
    engine::SceneObject& object = parts.Part("Chapter", parent, layout.name);
    auto& chapter = object.AddComponent<ChapterUI>();
    chapter.playBt = panel.playBt;
    engine::Transform& t = object.transform();

    // The art fills the window at its own aspect, past the screens' column.
    engine::Image& art = parts.Picture("ChapterArt", t);
    art.SetCropToFill(true);
    art.gameObject().AddComponent<engine::ScreenFill>();
    if (!layout.art.empty()) {
        art.SetSprite(layout.art);
    }
    parts.Label("ChapterTitle", t, "Chapter " + std::to_string(number));

    std::vector<engine::Vector2> positions;
    for (int i = 0; i < layout.nodeCount; ++i) {
        positions.push_back(NodePosition(map, i));
    }
    const engine::Vector2 bossPosition =
        positions.empty() ? engine::Vector2{0.0f, map.firstRowY}
                          : engine::Vector2{positions.back().x, positions.back().y + map.rowSpacing};

    // Roads first, so they lie under the nodes.
    engine::SceneObject& roads = parts.Part("Roads", t);
    std::vector<std::vector<int>> next = layout.nextSteps;
    if (next.empty()) {
        next.resize(static_cast<std::size_t>(layout.nodeCount));
        for (int i = 0; i + 1 < layout.nodeCount; ++i) {
            next[static_cast<std::size_t>(i)] = {i + 1};
        }
    }
    next.resize(static_cast<std::size_t>(layout.nodeCount));
    std::vector<std::vector<engine::Image*>> roadsOf(static_cast<std::size_t>(layout.nodeCount));
    for (int i = 0; i < layout.nodeCount; ++i) {
        for (int j : next[static_cast<std::size_t>(i)]) {
            if (j < 0 || j >= layout.nodeCount || j == i) {
                engine::Log::Warning("Chapter map " + layout.name + ": node " + std::to_string(i) +
                                     " leads to node " + std::to_string(j) + ", which is not on the map");
                continue;
            }
            const auto pieces = Road(parts, roads.transform(), positions[static_cast<std::size_t>(i)],
                                     positions[static_cast<std::size_t>(j)],
                                     "Road" + std::to_string(i + 1) + "_" + std::to_string(j + 1));
            auto& list = roadsOf[static_cast<std::size_t>(i)];
            list.insert(list.end(), pieces.begin(), pieces.end());
        }
    }
    engine::Image* roadToBoss = nullptr;
    if (!positions.empty()) {
        roadToBoss = &RoadPiece(parts, roads.transform(), positions.back(), bossPosition, "RoadToBoss");
    }

    engine::SceneObject& nodes = parts.Part("Nodes", t);
    for (int i = 0; i < layout.nodeCount; ++i) {
        LevelUnitUI& node = BuildNode(parts, nodes.transform(), i, positions[static_cast<std::size_t>(i)]);
        for (engine::Image* road : roadsOf[static_cast<std::size_t>(i)]) {
            node.roadImages.emplace_back(road);
        }
        chapter.levels.emplace_back(&node);
    }
    for (int i = 0; i < layout.nodeCount; ++i) {
        for (int j : next[static_cast<std::size_t>(i)]) {
            if (j < 0 || j >= layout.nodeCount || j == i) {
                continue;
            }
            chapter.levels[static_cast<std::size_t>(i)]->nextStep.push_back(chapter.levels[static_cast<std::size_t>(j)]);
            chapter.levels[static_cast<std::size_t>(j)]->preStep.push_back(chapter.levels[static_cast<std::size_t>(i)]);
        }
    }

    if (layout.bossSlots > 0) {
        BossLevelUI& boss = BuildBoss(parts, chapter, nodes.transform(), bossPosition, layout.bossSlots);
        boss.roadToBoss = roadToBoss;
        chapter.bossLevel = &boss;
    }

    engine::Image& avatar = parts.Picture("Among", t);
    chapter.among = &avatar.transform();
    chapter.amongAnim = &avatar.gameObject().AddComponent<engine::Animator>(AvatarController());
    return chapter;
}

void BuildKeyPopup(const ScreenParts& parts, ChapterPanel& panel, engine::Transform& parent) {
    // The popup dims the map and takes its touches, so the only way on is
    // its button.
    engine::Image& shade = parts.Picture("KeyPopupShade", parent, {}, true);
    shade.gameObject().AddComponent<engine::ScreenFill>();
    engine::Image& popup = parts.Picture("KeyPopup", shade.transform(), {}, true);
    panel.keyPopup = &shade.gameObject();
    parts.Label("KeyPopupText", popup.transform(), KEY_POPUP_TEXT);
    engine::Button& collect = parts.Button("KeyPopupButton", popup.transform());
    parts.Label("KeyPopupButtonText", collect.transform(), "Collect");
    OnClick(collect, [map = engine::Ref<ChapterPanel>(&panel)] {
        if (map) {
            map->KeyEffect();
        }
    });
    // Its own scope: while it shows, Collect is the only way on, by key too.
    engine::FocusScope::On(shade.gameObject()).AddMain(collect).AddBack(collect);
    shade.gameObject().SetActive(false);

    // Drawn over everything on the panel while it flies to its slot.
    engine::Image& key = parts.Picture("KeyIcon", parent);
    panel.keyIcon = &ScreenParts::RectOf(key.gameObject());
    key.gameObject().SetActive(false);
}

int IntOr(const json& object, const char* field, int fallback) {
    auto it = object.find(field);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float FloatOr(const json& object, const char* field, float fallback) {
    auto it = object.find(field);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

} // namespace

bool ChapterPanelScreen::ParseMap(std::string_view text, MapLayout& out) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("chapters") || !root["chapters"].is_array()) {
        engine::Log::Error("Chapter map: expected an object with a \"chapters\" array");
        return false;
    }
    MapLayout map;
    map.columns = std::max(IntOr(root, "columns", map.columns), 1);
    map.columnSpacing = FloatOr(root, "columnSpacing", map.columnSpacing);
    map.firstRowY = FloatOr(root, "firstRowY", map.firstRowY);
    map.rowSpacing = FloatOr(root, "rowSpacing", map.rowSpacing);
    for (const json& entry : root["chapters"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            engine::Log::Error("Chapter map: a chapter without a name is left out");
            continue;
        }
        ChapterLayout chapter;
        chapter.name = entry["name"].get<std::string>();
        if (entry.contains("art") && entry["art"].is_string()) {
            chapter.art = entry["art"].get<std::string>();
        }
        chapter.nodeCount = std::max(IntOr(entry, "nodes", 0), 0);
        chapter.bossSlots = std::max(IntOr(entry, "bossSlots", chapter.bossSlots), 0);
        if (entry.contains("next") && entry["next"].is_array()) {
            for (const json& links : entry["next"]) {
                std::vector<int> targets;
                if (links.is_array()) {
                    for (const json& j : links) {
                        if (j.is_number_integer()) {
                            targets.push_back(j.get<int>());
                        }
                    }
                }
                chapter.nextSteps.push_back(std::move(targets));
            }
        }
        map.chapters.push_back(std::move(chapter));
    }
    out = std::move(map);
    return true;
}

ChapterPanelScreen::MapLayout ChapterPanelScreen::LoadMap(std::string_view relativePath) {
    MapLayout map;
    if (auto text = engine::Resources::ReadText(relativePath)) {
        ParseMap(*text, map);
    } else {
        engine::Log::Error("Chapter map: cannot read " + std::string(relativePath));
    }
    return map;
}

ChapterPanel& ChapterPanelScreen::Build(engine::Transform& parent) { return Build(parent, LoadMap()); }

ChapterPanel& ChapterPanelScreen::Build(engine::Transform& parent, const MapLayout& map) {
    const UiLayout layout = UiLayout::Load(LAYOUT_FILE);
    const ScreenParts parts(layout);
    engine::SceneObject& object = parts.Part("ChapterPanel", parent);
    Zelmar::UI::UIPanel& uiPanel = parts.Panel(object, SORTING_ORDER, false);
    auto& panel = object.AddComponent<ChapterPanel>();
    panel.uiPanel = &uiPanel;
    engine::Transform& t = object.transform();

    engine::SceneObject& maps = parts.Part("Chapters", t);

    // The buttons are made before the maps so every map shares the play button.
    engine::Button& play = parts.Button("PlayButton", t);
    panel.playBt = &play;
    parts.Picture("PlayIcon", play.transform());
    parts.Label("PlayText", play.transform(), "Play");
    OnClick(play, [map = engine::Ref<ChapterPanel>(&panel)] {
        if (map) {
            map->OnClickPlay();
        }
    });
    engine::Button& skins = parts.Button("SkinButton", t);
    parts.Picture("SkinIcon", skins.transform());
    parts.Label("SkinText", skins.transform(), "Skins");
    OnClick(skins, [map = engine::Ref<ChapterPanel>(&panel)] {
        if (map) {
            map->OnSkinClicked();
        }
    });
    engine::Text& complete = parts.Label("AllCompleteText", t, ALL_COMPLETE_TEXT);
    panel.allCompleteInfo = &complete.gameObject();
    complete.gameObject().SetActive(false);

    engine::Image& tut = parts.Picture("Tut", t);
    panel.tut = &ScreenParts::RectOf(tut.gameObject());
    tut.gameObject().SetActive(false);

    for (std::size_t i = 0; i < map.chapters.size(); ++i) {
        ChapterUI& chapter = BuildChapter(parts, panel, maps.transform(), map, map.chapters[i], static_cast<int>(i) + 1);
        panel.chapters.emplace_back(&chapter);
        chapter.gameObject().SetActive(false);
    }

    BuildKeyPopup(parts, panel, t);
    // Play first; the nodes and Skins are a step away. The map has no way
    // back of its own: Esc there belongs to the map's menu.
    engine::FocusScope::On(object).AddMain(play);
    return panel;
}
