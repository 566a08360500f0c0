#include "content/authored_data_check.hpp"

#include "content/chapter_panel_screen.hpp"
#include "content/hazard_kit.hpp"
#include "content/model_kit.hpp"
#include "content/object_pool_loader.hpp"
#include "content/room_builder.hpp"
#include "content/scenes.hpp"
#include "content/ui_layout.hpp"

#include "gameplay/content_tables.hpp"
#include "gameplay/data_check.hpp"

#include "screens/text_keys.hpp"

#include "services/ads/ads_settings.hpp"
#include "services/remote_config/remote_config_data_reader.hpp"

#include "ui/anim_preset_loader.hpp"
#include "ui/texts.hpp"

#include "engine/engine.hpp"
#include "engine/json_reader.hpp"
#include "engine/log.hpp"
#include "engine/render/materials.hpp"
#include "engine/resources.hpp"
#include "engine/scene_object.hpp"
#include "engine/template.hpp"
#include "engine/ui/sprites.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The layouts the screens place their parts from.
constexpr std::array<std::string_view, 11> LAYOUT_FILES = {
    UiLayout::DEFAULT_FILE,
    "ui/booster_layout.json",
    "ui/chapter_layout.json",
    "ui/got_booster_layout.json",
    "ui/hand_layout.json",
    "ui/level_reward_layout.json",
    "ui/lose_layout.json",
    "ui/revive_layout.json",
    "ui/skin_layout.json",
    "ui/tutorials_layout.json",
    "ui/win_layout.json",
};
constexpr std::string_view SPRITE_INDEX_FILE = "sprites.json";

// Collects the warning and error lines written while it lives.
class LogCapture final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view text) override {
        if (level >= engine::LogLevel::Warning) {
            lines.emplace_back(text);
        }
    }
    std::vector<std::string> lines;
};

class Collector final {
public:
    Collector(fs::path dataDirectory, std::vector<ContentProblem>& problemList)
        : dataDir(std::move(dataDirectory)), problems(problemList) {}

    void Run() {
        CheckTables();
        Logged(Zelmar::RemoteConfig::RemoteConfigDataReader::DEFAULT_PATH, [this] {
            const auto table = Zelmar::RemoteConfig::RemoteConfigDataReader::Load();
            for (const std::string& fault : Zelmar::RemoteConfig::RemoteConfigDataReader::GameKeyFaults(*table)) {
                Problem(Zelmar::RemoteConfig::RemoteConfigDataReader::DEFAULT_PATH, fault);
            }
        });
        Logged(Zelmar::Ads::AdsSettings::DEFAULT_PATH, [] { Zelmar::Ads::AdsSettings::Load(); });
        Logged(Zelmar::UI::AnimPresetLoader::DEFAULT_FOLDER, [] { Zelmar::UI::AnimPresetLoader::LoadFolder(); });
        CheckPictures();
        for (std::string_view layout : LAYOUT_FILES) {
            Logged(layout, [layout] { UiLayout::Load(layout); });
            CheckSpriteNames(layout, ReadJson(layout));
        }
        Logged(ChapterPanelScreen::MAP_FILE, [] { ChapterPanelScreen::LoadMap(); });
        Logged(RoomBuilder::PHYSICS_FILE, [] { RoomBuilder::ApplyPhysicsSettings(); });
        // The kits read their materials once per process; the check reads
        // them itself so each data folder it checks is read. A bad entry is
        // skipped and leaves what was registered, so this changes no colour.
        for (std::string_view file : {ModelKit::MATERIALS_FILE, HazardKit::MATERIALS_FILE}) {
            Logged(file, [file] { engine::Materials::Load(file); });
        }
        CheckTemplates();
        Logged(ObjectPoolLoader::FILE, [] { ObjectPoolLoader::Load(); });
        Logged(RoomBuilder::ROOM_FILE, [] { RoomBuilder::Build(); });
        CheckTexts();
    }

private:
    void Problem(std::string_view file, std::string message) {
        problems.push_back({std::string(file), "", std::move(message)});
    }

    // Runs `read` with the log captured; each warning or error is a problem
    // of `file`.
    void Logged(std::string_view file, const std::function<void()>& read) {
        auto capture = std::make_shared<LogCapture>();
        engine::Log::AddSink(capture);
        read();
        engine::Log::RemoveSink(capture);
        for (std::string& line : capture->lines) {
            // The texts' own check names their faults once, by file.
            if (line.rfind("Texts: ", 0) == 0) {
                continue;
            }
            // One fault can be logged by every reader of the file (the
            // physics settings by the room and the templates): once is enough.
            if (!seen.insert(line).second) {
                continue;
            }
            // The loaders write their faults as "<file>: <JSON pointer>:
            // <fault>", some after a word on what they load ("UI layout");
            // the named file is the one the problem belongs to.
            const std::size_t colon = line.find(".json: ");
            if (colon != std::string::npos) {
                const std::size_t start = line.rfind(' ', colon);
                const std::size_t from = start == std::string::npos ? 0 : start + 1;
                const std::string named = line.substr(from, colon + 5 - from);
                std::string rest = line.substr(colon + 7);
                const std::size_t split = rest.find(": ");
                if (!rest.empty() && rest.front() == '/' && split != std::string::npos) {
                    problems.push_back({named, rest.substr(0, split), rest.substr(split + 2)});
                } else {
                    Problem(named, std::move(rest));
                }
            } else {
                Problem(file, std::move(line));
            }
        }
    }

    // The English texts hold every key the code and the tutorial captions
    // use; every other language's file reads cleanly and holds no key that
    // English lacks (a misspelt key would never show). A translation may
    // leave keys out: those show in English.
    void CheckTexts() {
        std::vector<std::string_view> required = TextKeys::All();
        for (const std::vector<std::string>* list : {&captions.tutDes, &captions.chapterTutDes, &captions.boosterTutDes}) {
            required.insert(required.end(), list->begin(), list->end());
        }
        const std::string english = Zelmar::UI::Texts::FileOf(Zelmar::UI::Texts::FALLBACK_LANGUAGE);
        for (engine::JsonFault& fault : Zelmar::UI::Texts::CheckFile(dataDir, Zelmar::UI::Texts::FALLBACK_LANGUAGE, required)) {
            problems.push_back(std::move(fault));
        }
        std::error_code error;
        const fs::path folder = dataDir / fs::path(std::string(Zelmar::UI::Texts::FOLDER));
        std::vector<std::string> languages;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".json" && entry.path().stem() != Zelmar::UI::Texts::FALLBACK_LANGUAGE) {
                languages.push_back(entry.path().stem().string());
            }
        }
        std::sort(languages.begin(), languages.end());
        const nlohmann::json englishKeys = ReadJson(english);
        for (const std::string& language : languages) {
            const std::string file = Zelmar::UI::Texts::FileOf(language);
            for (engine::JsonFault& fault : Zelmar::UI::Texts::CheckFile(dataDir, language, {})) {
                problems.push_back(std::move(fault));
            }
            const nlohmann::json keys = ReadJson(file);
            if (keys.is_object() && englishKeys.is_object()) {
                for (const auto& [key, value] : keys.items()) {
                    if (!englishKeys.contains(key)) {
                        // A misspelt key would never show.
                        problems.push_back({file, engine::JsonReader::Join("", key),
                                            "unknown field, expected a key of " + english});
                    }
                }
            }
        }
    }

    nlohmann::json ReadJson(std::string_view relativePath) const {
        std::ifstream in(dataDir / fs::path(std::string(relativePath)), std::ios::binary);
        if (!in) {
            return nlohmann::json();
        }
        return nlohmann::json::parse(in, nullptr, false);
    }

    void CheckTables() {
        ContentTables tables;
        std::vector<ContentProblem> found;
        tables.Load(dataDir, found);
        DataCheck::Validate(tables, found, found);
        problems.insert(problems.end(), found.begin(), found.end());
        // The pictures the tables name must be in the picture index; read
        // after CheckPictures has filled it.
        collection = tables.spriteCollection;
        captions = tables.tutorialDescriptionData;
        collectionLoaded = true;
        for (const ContentProblem& p : found) {
            if (p.file == ContentTables::SPRITE_COLLECTION_FILE && p.location.empty()) {
                collectionLoaded = false;
            }
        }
    }

    // The picture index loads without a warning, every picture it names has
    // its SVG file, and every picture the tables name is in it.
    void CheckPictures() {
        Logged(SPRITE_INDEX_FILE, [] { engine::Sprites::Load(std::string(SPRITE_INDEX_FILE)); });
        const nlohmann::json index = ReadJson(SPRITE_INDEX_FILE);
        if (index.is_object()) {
            for (const auto& [name, entry] : index.items()) {
                std::string file = "art/" + name + ".svg";
                if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
                    file = entry["file"].get<std::string>();
                }
                CheckSvg(name, file);
            }
        }
        if (!collectionLoaded) {
            return;
        }
        const std::string_view file = ContentTables::SPRITE_COLLECTION_FILE;
        auto named = [&](const std::string& where, const std::string& sprite) {
            if (!sprite.empty() && engine::Sprites::Find(sprite) == nullptr) {
                problems.push_back({std::string(file), where,
                                    "picture \"" + sprite + "\" is not in " + std::string(SPRITE_INDEX_FILE)});
            }
        };
        auto list = [&](const char* field, const std::vector<std::string>& sprites) {
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                named(engine::JsonReader::Index(engine::JsonReader::Join("", field), i), sprites[i]);
            }
        };
        list("chapterStepSprite", collection.chapterStepSprite);
        list("chapterRoadSprite", collection.chapterRoadSprite);
        list("levelBg", collection.levelBg);
        list("heartSprite", collection.heartSprite);
        list("imposterSkins", collection.imposterSkins);
        list("iconLevelReward", collection.iconLevelReward);
        named("skinItemBg", collection.skinItemBg);
        named("usedSkinItemBg", collection.usedSkinItemBg);
        named("greenButtonBg", collection.greenButtonBg);
        named("yellowButtonBg", collection.yellowButtonBg);
        named("greyButtonBg", collection.greyButtonBg);
    }

    void CheckSvg(const std::string& name, const std::string& relativeFile) {
        const fs::path path = dataDir / relativeFile;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) {
            Problem(SPRITE_INDEX_FILE, "picture \"" + name + "\": " + relativeFile + " is not a file");
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::string head(512, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        if (head.find("<svg") == std::string::npos) {
            Problem(SPRITE_INDEX_FILE, "picture \"" + name + "\": " + relativeFile + " is not an SVG picture");
        }
    }

    // Every "sprite" a layout names is in the picture index.
    void CheckSpriteNames(std::string_view file, const nlohmann::json& layout) {
        if (!layout.is_object()) {
            return;
        }
        for (const auto& [part, fields] : layout.items()) {
            if (!fields.is_object()) {
                continue;
            }
            const auto sprite = fields.find("sprite");
            if (sprite != fields.end() && sprite->is_string() && !sprite->get<std::string>().empty() &&
                engine::Sprites::Find(sprite->get<std::string>()) == nullptr) {
                problems.push_back({std::string(file),
                                    engine::JsonReader::Join(engine::JsonReader::Join("", part), "sprite"),
                                    "picture \"" + sprite->get<std::string>() + "\" is not in " +
                                        std::string(SPRITE_INDEX_FILE)});
            }
        }
    }

    // Registering reads the template tunings; building each template once,
    // under an inactive holder so nothing wakes, reads every value a copy
    // in play would read.
    void CheckTemplates() {
        Logged("templates", [] { Scenes::Register(); });
        engine::SceneObject* holder = engine::SceneObject::Create("DataCheckTemplates");
        holder->SetActive(false);
        for (const std::string& name : engine::Resources::TemplateNames()) {
            const engine::Template* t = engine::Resources::LoadTemplate(name);
            if (t == nullptr) {
                continue;
            }
            Logged("templates/" + name, [&] { engine::Instantiate(*t, &holder->transform()); });
        }
        engine::Destroy(holder);
    }

    fs::path dataDir;
    std::vector<ContentProblem>& problems;
    SpriteCollection collection;
    // The tutorial captions are text keys.
    TutorialDescriptionData captions;
    bool collectionLoaded = false;
    std::set<std::string> seen;
};

} // namespace

void AuthoredDataCheck::Collect(const fs::path& dataDir, std::vector<ContentProblem>& problems) {
    const fs::path previous = engine::Resources::DataDirectory();
    const engine::LogLevel previousLevel = engine::Log::MinimumLevel();
    // Only what the loaders warn about matters here, not their progress.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Resources::SetDataDirectory(dataDir);
    Collector(dataDir, problems).Run();
    // The room and the templates' copies go with the engine's scenes.
    engine::Engine::Instance().Reset();
    engine::Resources::SetDataDirectory(previous);
    engine::Log::SetMinimumLevel(previousLevel);
}

int AuthoredDataCheck::Run(const fs::path& dataDir, std::ostream& report) {
    std::vector<ContentProblem> problems;
    Collect(dataDir, problems);
    return DataCheck::Report(problems, dataDir, report);
}
