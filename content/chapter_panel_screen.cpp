/*
 * Turns the chapter map's JSON into the map screen: a page per chapter with winding level nodes,
 * roads between them, a boss node with key slots where the data asks for one, and an avatar.
 * ParseMap and LoadMap give a plain MapLayout; Build makes the shared buttons, then hands each
 * chapter to BuildChapter, and ends with the key popup. BuildChapter works from positions to roads
 * to nodes to links, and leaves the results in the ChapterUI and LevelUnitUI fields. Nodes count
 * from 0 in the data and from 1 in object names and labels.
 */
#include "content/chapter_panel_screen.hpp"

#include "ui/localized_text.hpp"

#include "screens/text_keys.hpp"

#include "content/screen_parts.hpp"
#include "content/ui_layout.hpp"

#include "screens/boss_level_ui.hpp"
#include "screens/chapter_panel.hpp"
#include "screens/chapter_ui.hpp"
#include "screens/level_unit_ui.hpp"

#include "ui/ui_panel.hpp"

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/json_reader.hpp"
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


// Built on the first call and shared by the avatars of all chapters. Both transitions test the
// same flag, so the avatar goes to "Run" when the flag is set and back to "Idle" when it is
// cleared.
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
    // Guards the division below. ParseMap asks for at least one column, but a MapLayout passed
    // straight to Build has not been through that check.
    const int columns = std::max(map.columns, 1);
    const int row = i / columns;
    int column = i % columns;
    // With 3 columns, nodes 0 to 2 run left to right. Node 3 starts row 1 with column 0, which
    // becomes 2, so it sits right above node 2 and the path goes on without a jump across the
    // screen.
    if (row % 2 == 1) {
        column = columns - 1 - column;
    }
    // Centres the row on x = 0: with a spacing of 100, three columns lie at -100, 0 and 100, and
    // two at -50 and 50.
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
    // The long side is the distance between the ends; the other distance is 0 and is raised to the
    // thickness. With a thickness of 12, a piece from (0, 0) to (100, 0) is 100 by 12, and one
    // from (0, 0) to (0, 100) is 12 by 100.
    rect.SetSizeDelta({std::max(std::abs(to.x - from.x), thickness), std::max(std::abs(to.y - from.y), thickness)});
    return road;
}

// Road pieces from `from` to `to`: straight when they share an axis,
// otherwise across first, then up.
std::vector<engine::Image*> Road(const ScreenParts& parts, engine::Transform& parent, engine::Vector2 from,
                                 engine::Vector2 to, const std::string& name) {
    std::vector<engine::Image*> pieces;
    // Exact comparison works for node positions, because NodePosition gives the same x for the
    // same column and the same y for the same row.
    if (from.x == to.x || from.y == to.y) {
        pieces.push_back(&RoadPiece(parts, parent, from, to, name));
        return pieces;
    }
    // The bend takes its x from the end and its y from the start: from (0, 0) to (100, 50) the
    // road turns at (100, 0).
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
    // The button and the unit share one object, so this is the button's own picture.
    node.stepImage = object.GetComponent<engine::Image>();

    engine::Image& effect = parts.Picture("NodeEffect", object.transform());
    node.unlockEffect = &effect.gameObject();
    effect.gameObject().SetActive(false);
    parts.Label("NodeNumber", object.transform()).SetText(std::to_string(index + 1));
    engine::Image& lock = parts.Picture("NodeLock", object.transform());
    node.lockBar = &lock.gameObject();

    // The handler holds a Ref, so a click that arrives after the unit is destroyed does nothing.
    // The other click handlers here follow the same pattern.
    OnClick(button, [unit = engine::Ref<LevelUnitUI>(&node)] {
        if (unit) {
            unit->MoveAmong();
        }
    });
    return node;
}

// Makes the boss node and, beside it under the same parent, the key bag. The bag stays where the
// layout puts it; the given position moves the node alone. The hidden keys go into boss.key in
// slot order, so entry 0 is the key in "KeySlot1".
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
    // Centres the slots in the bag: three slots with a spacing of 40 start at -40 and lie at -40,
    // 0 and 40, while a single slot lies at 0.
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

// The steps depend on each other: roads need the node positions before the nodes exist, links need
// the finished nodes, and the avatar comes last so it draws over both.
ChapterUI& BuildChapter(const ScreenParts& parts, ChapterPanel& panel, engine::Transform& parent,
                        const ChapterPanelScreen::MapLayout& map, const ChapterPanelScreen::ChapterLayout& layout,
                        int number) {
    engine::SceneObject& object = parts.Part("Chapter", parent, layout.name);
    auto& chapter = object.AddComponent<ChapterUI>();
    // The panel's play button must be set before this call, as it is here that each chapter gets
    // it.
    chapter.playBt = panel.playBt;
    engine::Transform& t = object.transform();

    // The art fills the window at its own aspect, past the screens' column.
    engine::Image& art = parts.Picture("ChapterArt", t);
    art.SetCropToFill(true);
    art.gameObject().AddComponent<engine::ScreenFill>();
    // A chapter without art of its own keeps the picture of the "ChapterArt" part.
    if (!layout.art.empty()) {
        art.SetSprite(layout.art);
    }
    Zelmar::UI::LocalizedText::Set(parts.Label("ChapterTitle", t), TextKeys::MAP_CHAPTER_TITLE, {{"number", number}});

    std::vector<engine::Vector2> positions;
    for (int i = 0; i < layout.nodeCount; ++i) {
        positions.push_back(NodePosition(map, i));
    }
    // The boss sits one row above the last node and in the same column, so one straight piece
    // reaches it: a last node at (100, 400) and a row spacing of 150 give (100, 550). Without
    // nodes it takes the middle of the first row.
    const engine::Vector2 bossPosition =
        positions.empty() ? engine::Vector2{0.0f, map.firstRowY}
                          : engine::Vector2{positions.back().x, positions.back().y + map.rowSpacing};

    // Roads first, so they lie under the nodes.
    engine::SceneObject& roads = parts.Part("Roads", t);
    std::vector<std::vector<int>> next = layout.nextSteps;
    // With no links in the data the nodes form a chain: four nodes give 0 to 1, 1 to 2 and 2 to 3,
    // and the last leads nowhere. A single entry in the data turns this off for the whole chapter.
    if (next.empty()) {
        next.resize(static_cast<std::size_t>(layout.nodeCount));
        for (int i = 0; i + 1 < layout.nodeCount; ++i) {
            next[static_cast<std::size_t>(i)] = {i + 1};
        }
    }
    // Brings authored links to one entry per node. A short list is filled up with empty entries,
    // so the loops below can index by node; entries past the last node are dropped.
    next.resize(static_cast<std::size_t>(layout.nodeCount));
    // Pieces are filed under the node their link starts from, so a unit later receives its
    // outgoing roads and not those leading to it.
    std::vector<std::vector<engine::Image*>> roadsOf(static_cast<std::size_t>(layout.nodeCount));
    for (int i = 0; i < layout.nodeCount; ++i) {
        for (int j : next[static_cast<std::size_t>(i)]) {
            // Must come before the casts below: a target of -1 would turn into a huge index. The
            // linking loop further down repeats this test and has to stay in step with it, or
            // units would be linked without a road between them.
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
    // Stays null when the chapter has no nodes, and the boss is then given no road.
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
    // A pass of its own, because a link may lead to a node with a higher number, which the loop
    // above has not made yet. Links are stored both ways: 0 to 1 puts node 1 into nextStep of node
    // 0, and node 0 into preStep of node 1. This relies on levels[i] being node i.
    for (int i = 0; i < layout.nodeCount; ++i) {
        for (int j : next[static_cast<std::size_t>(i)]) {
            if (j < 0 || j >= layout.nodeCount || j == i) {
                continue;
            }
            chapter.levels[static_cast<std::size_t>(i)]->nextStep.push_back(chapter.levels[static_cast<std::size_t>(j)]);
            chapter.levels[static_cast<std::size_t>(j)]->preStep.push_back(chapter.levels[static_cast<std::size_t>(i)]);
        }
    }

    // With no slots there is no boss node and no key bag, and the chapter's fields for them are
    // left as they were.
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
    // The panel gets the shade rather than the box inside it, so switching it shows or hides the
    // dimming, the box and the button together.
    panel.keyPopup = &shade.gameObject();
    parts.Label("KeyPopupText", popup.transform(), TextKeys::MAP_KEY_FOUND);
    engine::Button& collect = parts.Button("KeyPopupButton", popup.transform());
    parts.Label("KeyPopupButtonText", collect.transform(), TextKeys::MAP_COLLECT);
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

} // namespace

// True means the text could be parsed and has a "chapters" list, not that it is without faults: a
// bad chapter entry is skipped and the others are still used. On false, out is left untouched.
bool ChapterPanelScreen::ParseMap(std::string_view text, MapLayout& out) {
    using engine::JsonReader;
    constexpr JsonReader::Need OPTIONAL = JsonReader::Need::Optional;
    std::vector<engine::JsonFault> faults;
    JsonReader reader(std::string(MAP_FILE), faults);
    const std::optional<json> root = reader.Parse(text);
    const json* chapters = root ? reader.Array(*root, "", "chapters") : nullptr;
    bool ok = chapters != nullptr;
    if (ok) {
        MapLayout map;
        reader.Int(*root, "", "columns", map.columns, OPTIONAL, JsonReader::IntRange::AtLeast(1));
        reader.Float(*root, "", "columnSpacing", map.columnSpacing, OPTIONAL);
        reader.Float(*root, "", "firstRowY", map.firstRowY, OPTIONAL);
        reader.Float(*root, "", "rowSpacing", map.rowSpacing, OPTIONAL);
        for (std::size_t c = 0; c < chapters->size(); ++c) {
            const json& entry = (*chapters)[c];
            const std::string where = JsonReader::Index("/chapters", c);
            ChapterLayout chapter;
            // A chapter without its name cannot be matched to its levels.
            if (!entry.is_object()) {
                reader.Expected(where, "a chapter object", entry);
                // A skipped entry leaves no gap. If the second of three is dropped, the third
                // moves up to index 1 and Build titles it chapter 2.
                continue;
            }
            if (!reader.String(entry, where, "name", chapter.name)) {
                continue;
            }
            reader.String(entry, where, "art", chapter.art, OPTIONAL);
            reader.Int(entry, where, "nodes", chapter.nodeCount, OPTIONAL, JsonReader::IntRange::AtLeast(0));
            reader.Int(entry, where, "bossSlots", chapter.bossSlots, OPTIONAL,
                       JsonReader::IntRange::AtLeast(0));
            if (const json* next = reader.Array(entry, where, "next", OPTIONAL)) {
                const std::string nextWhere = JsonReader::Join(where, "next");
                for (std::size_t n = 0; n < next->size(); ++n) {
                    const json& links = (*next)[n];
                    const std::string linksWhere = JsonReader::Index(nextWhere, n);
                    std::vector<int> targets;
                    if (!links.is_array()) {
                        reader.Expected(linksWhere, "a list of node numbers", links);
                    } else {
                        for (std::size_t j = 0; j < links.size(); ++j) {
                            int target = 0;
                            // A target that cannot be read is left out while its neighbours are
                            // kept. Only the lower bound is tested here; BuildChapter tests the
                            // upper one against the node count.
                            if (reader.ReadInt(links[j], JsonReader::Index(linksWhere, j), target,
                                               JsonReader::IntRange::AtLeast(0))) {
                                targets.push_back(target);
                            }
                        }
                    }
                    // Added even when it is empty or faulty, because the place in nextSteps says
                    // which node the links belong to. If entry 0 is not a list and entry 1 is [2],
                    // node 0 gets no links and node 1 still leads to 2.
                    chapter.nextSteps.push_back(std::move(targets));
                }
            }
            map.chapters.push_back(std::move(chapter));
        }
        out = std::move(map);
    }
    // Logged even when the map is usable: AuthoredDataCheck takes what a loader logs as the
    // problems of its file.
    for (const engine::JsonFault& fault : faults) {
        engine::Log::Error("Chapter map " + fault.Text());
    }
    return ok;
}

// A file that cannot be read or parsed gives a default MapLayout. The result does not tell the
// caller so; the log does.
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

    // Made before the buttons so that the maps lie under them, and filled after them, once the
    // play button exists.
    engine::SceneObject& maps = parts.Part("Chapters", t);

    // The buttons are made before the maps so every map shares the play button.
    engine::Button& play = parts.Button("PlayButton", t);
    panel.playBt = &play;
    parts.Picture("PlayIcon", play.transform());
    parts.Label("PlayText", play.transform(), TextKeys::MAP_PLAY);
    OnClick(play, [map = engine::Ref<ChapterPanel>(&panel)] {
        if (map) {
            map->OnClickPlay();
        }
    });
    engine::Button& skins = parts.Button("SkinButton", t);
    parts.Picture("SkinIcon", skins.transform());
    parts.Label("SkinText", skins.transform(), TextKeys::MAP_SKINS);
    OnClick(skins, [map = engine::Ref<ChapterPanel>(&panel)] {
        if (map) {
            map->OnSkinClicked();
        }
    });
    engine::Text& complete = parts.Label("AllCompleteText", t, TextKeys::MAP_ALL_COMPLETE);
    panel.allCompleteInfo = &complete.gameObject();
    complete.gameObject().SetActive(false);

    engine::Image& tut = parts.Picture("Tut", t);
    panel.tut = &ScreenParts::RectOf(tut.gameObject());
    tut.gameObject().SetActive(false);

    // panel.chapters keeps the order of the map data, and a chapter's title number is its index
    // plus one. Pages are switched off as they are built, so none shows until one is switched on.
    for (std::size_t i = 0; i < map.chapters.size(); ++i) {
        ChapterUI& chapter = BuildChapter(parts, panel, maps.transform(), map, map.chapters[i], static_cast<int>(i) + 1);
        panel.chapters.emplace_back(&chapter);
        chapter.gameObject().SetActive(false);
    }

    // Comes after the maps and buttons, so its shade covers them.
    BuildKeyPopup(parts, panel, t);
    // Play first; the nodes and Skins are a step away. The map has no way
    // back of its own: Esc there belongs to the map's menu.
    engine::FocusScope::On(object).AddMain(play);
    return panel;
}
