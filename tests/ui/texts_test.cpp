/*
 * Checks the path of a text from a language file to a label on screen. Each test gets a temporary
 * data folder with an English file, which Texts reads through TextTable, choosing a wording by
 * input device and filling in marks such as {number}. Texts, the resource folder and the input
 * system are shared by the whole process, so the fixture points them at its own data and puts them
 * back afterwards. Later tests cover translations, faulty files, the check for required keys, and
 * labels that follow the device and the common values.
 */
#include "ui/localized_text.hpp"
#include "ui/text_table.hpp"
#include "ui/texts.hpp"

#include "ui_test_fixture.hpp"

#include "support/temp_dir.hpp"

#include "engine/input/input_devices.hpp"
#include "engine/json_reader.hpp"
#include "engine/input/input_system.hpp"
#include "engine/resources.hpp"
#include "engine/ui/text.hpp"

#include <fstream>
#include <string>
#include <vector>

using engine::InputDeviceKind;
using Zelmar::UI::LocalizedText;
using Zelmar::UI::TextTable;
using Zelmar::UI::Texts;

namespace {

// Owns the temporary data folder. It is a member, so it is removed only after TearDown has pointed
// the resources elsewhere.
class TextsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // An output stream does not create folders, so without this the writes below would fail
        // silently.
        std::filesystem::create_directories(dir / "text");
        // The keys cover the different shapes: one wording for all devices, one for each device,
        // and "run", which has none for the gamepad.
        Write("en", R"({
            "greeting": "Hello",
            "chapter": "Chapter {number} of {count}",
            "jump": {"touch": "Tap to jump", "keyboard": "Press Space to jump", "gamepad": "Press A to jump"},
            "run": {"touch": "Hold the arrow buttons to run", "keyboard": "Hold A or D to run"},
            "only.english": "Only in English"
        })");
        engine::Resources::SetDataDirectory(dir.path());
        // Texts keeps what it has loaded, so it must forget that before it can read from the new
        // folder.
        Texts::Reset();
    }
    // Undoes the changes to shared state, the default device included, since a later test in the
    // same process would otherwise read texts or a device left over from this one.
    void TearDown() override {
        Texts::SetLanguage("");
        Texts::Reset();
        engine::Resources::SetDataDirectory(STARHOP_SOURCE_DATA_DIR);
        engine::InputSystem::Instance().SetDefaultDevice(InputDeviceKind::Touch);
        UITest::TearDown();
    }
    void Write(const std::string& language, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the caller goes on. An existing file is replaced, which lets a test swap the English
        // texts.
        std::ofstream(dir / ("text/" + language + ".json")) << json;
    }

    testsupport::TempDir dir;
};

TEST_F(TextsTest, AKeyGivesItsWordingForTheDeviceInUse) {
    struct Case {
        const char* key;
        InputDeviceKind device;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"greeting", InputDeviceKind::Keyboard, "Hello"},
        {"jump", InputDeviceKind::Touch, "Tap to jump"},
        {"jump", InputDeviceKind::Keyboard, "Press Space to jump"},
        {"jump", InputDeviceKind::Gamepad, "Press A to jump"},
        // A device without its own wording reads the touch one.
        {"run", InputDeviceKind::Gamepad, "Hold the arrow buttons to run"},
        {"run", InputDeviceKind::Keyboard, "Hold A or D to run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::string(engine::InputDeviceKindName(c.device)));
        // The device is passed in, so no input has to be simulated for this table.
        EXPECT_EQ(Texts::Get(c.key, c.device), c.expected);
    }
    EXPECT_TRUE(Texts::VariesByDevice("jump"));
    EXPECT_FALSE(Texts::VariesByDevice("greeting"));
    EXPECT_TRUE(Texts::MissingKeys().empty());
}

TEST_F(TextsTest, NumbersAreSubstitutedByName) {
    // The values are given in the opposite order to the marks, which shows that they are matched
    // by name and not by position.
    EXPECT_EQ(Texts::Format("chapter", {{"count", 5}, {"number", 2}}), "Chapter 2 of 5");
    // A value that looks like a mark is not substituted again.
    EXPECT_EQ(Texts::Substitute("{a} {b}", {{"a", "{b}"}, {"b", "x"}}), "{b} x");
}

// The key itself is shown so that a gap is visible on screen. The second lookup must add neither
// another list entry nor another error, or a label drawn again and again would flood the log.
TEST_F(TextsTest, AMissingKeyShowsAsItselfAndIsListedOnce) {
    EXPECT_EQ(Texts::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(Texts::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(Texts::MissingKeys(), std::vector<std::string>{"no.such.key"});
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "no.such.key"), 1);
}

TEST_F(TextsTest, ATranslationFallsBackToEnglishKeyByKey) {
    // Leaves out "only.english" on purpose; that key must come from the English file without
    // counting as missing.
    Write("de", R"({"greeting": "Hallo", "jump": {"touch": "Tippen zum Springen", "keyboard": "Leertaste zum Springen"}})");
    Texts::SetLanguage("de");
    EXPECT_EQ(Texts::Get("greeting"), "Hallo");
    EXPECT_EQ(Texts::Get("jump", InputDeviceKind::Keyboard), "Leertaste zum Springen");
    EXPECT_EQ(Texts::Get("only.english"), "Only in English");
    EXPECT_TRUE(Texts::MissingKeys().empty());

    // A language without a file is English, with a warning.
    Texts::SetLanguage("xx");
    EXPECT_EQ(Texts::Get("greeting"), "Hello");
    EXPECT_TRUE(log->Contains("no text/xx.json for language \"xx\""));
}

// Each case holds exactly one fault, and exactly one must be reported, with its place in the file.
// A fault in the syntax or at the top level leaves nothing readable, while a fault under one key
// leaves "greeting" intact.
TEST_F(TextsTest, ABrokenFileIsReportedClearlyAndCostsOnlyWhatIsBroken) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
        const char* stillReadable; // a key that must survive, or ""
    };
    // Places are written as JSON pointers, in which "/" inside a key becomes "~1" and "~" becomes
    // "~0"; the key a/b~c is therefore reported as /a~1b~0c.
    const std::vector<Case> cases = {
        {"not JSON", R"({"greeting": "Hello",)", "t.json: not valid JSON: parse error at line 1", ""},
        {"not an object", R"(["Hello"])", "t.json: expected an object at the top of the file, got a list", ""},
        {"a number too large to read", R"({"greeting": "Hello", "count": 1e400})",
         "t.json: not valid JSON: number overflow", ""},
        {"a number", R"({"greeting": "Hello", "count": 3})",
         "t.json: /count: expected a text, or an object of texts for touch, keyboard and gamepad, got 3", "greeting"},
        {"an empty key", R"({"greeting": "Hello", "": "Nothing"})",
         "t.json: /: expected a text key that is not empty, got \"\"", "greeting"},
        {"an unknown device", R"({"greeting": "Hello", "jump": {"touch": "Tap", "mouse": "Click"}})",
         "t.json: /jump/mouse: unknown device, expected touch, keyboard or gamepad", "greeting"},
        {"no touch wording", R"({"greeting": "Hello", "jump": {"keyboard": "Press Space"}})",
         "t.json: /jump/touch: missing, expected a text", "greeting"},
        {"a wording that is no text", R"({"greeting": "Hello", "jump": {"touch": ["Tap"]}})",
         "t.json: /jump/touch: expected a text, got a list", "greeting"},
        {"a key with a slash", R"({"greeting": "Hello", "a/b~c": 1})",
         "t.json: /a~1b~0c: expected a text, or an object of texts for touch, keyboard and gamepad, got 1", "greeting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::JsonFault> problems;
        engine::JsonReader reader("t.json", problems);
        const TextTable table = TextTable::Parse(c.json, reader);
        ASSERT_EQ(problems.size(), 1u);
        // Finding the message at position 0 means the report starts with it; the JSON library may
        // add its own details after that.
        EXPECT_EQ(problems[0].Text().rfind(c.message, 0), 0u) << problems[0].Text();
        if (*c.stillReadable != '\0') {
            EXPECT_TRUE(table.Has(c.stillReadable));
        }
        // One bad wording drops the whole key: with "mouse" beside a good "touch", "jump" is not
        // kept with the touch text alone.
        EXPECT_FALSE(table.Has("jump"));
    }

    // In play: the file is named with its fault, and the game goes on.
    Write("en", R"({"greeting": "Hello", "count": 3})");
    // Without this the texts loaded earlier would still answer and the faulty file would not be
    // read.
    Texts::Reset();
    EXPECT_EQ(Texts::Get("greeting"), "Hello");
    // The rejected key acts like a missing one and shows as itself.
    EXPECT_EQ(Texts::Get("count"), "count");
    EXPECT_TRUE(log->Contains("Texts: text/en.json: /count: expected a text, or an object of texts"));
}

TEST_F(TextsTest, TheDataCheckNamesEveryRequiredKeyAFileLacks) {
    auto texts = [](const std::vector<engine::JsonFault>& faults) {
        std::vector<std::string> out;
        for (const engine::JsonFault& fault : faults) {
            out.push_back(fault.Text());
        }
        return out;
    };
    // Faults follow the order of the required keys. "greeting" and "jump" exist, so only the
    // second and fourth names are reported.
    EXPECT_EQ(texts(Texts::CheckFile(dir.path(), "en", {"greeting", "win.title", "jump", "lose.title"})),
              (std::vector<std::string>{"text/en.json: /win.title: missing, expected a text",
                                        "text/en.json: /lose.title: missing, expected a text"}));
    // A file that cannot be read is a fault of its own, even when no keys are required.
    EXPECT_EQ(texts(Texts::CheckFile(dir.path(), "fr", {})), std::vector<std::string>{"text/fr.json: cannot be read"});
}

// Values such as the bound keys fill the marks a caller leaves; a keyed
// label on screen follows them as they change.
TEST_F(TextsTest, CommonValuesFillTheMarksACallerLeavesAndLabelsFollowThem) {
    Write("en", R"({
        "hint": {"touch": "Tap now", "keyboard": "Press {test.key} now"},
        "pair": "{test.who} and {test.other}"
    })");
    Texts::Reset();
    int changes = 0;
    // The callback refers to a local variable, so it has to be removed before the test ends; a
    // later change of a value would otherwise write to a counter that is gone.
    const int listener = Texts::valuesChanged().Add([&changes] { ++changes; });
    Texts::SetValue("test.key", "Space");
    Texts::SetValue("test.who", "them");
    Texts::SetValue("test.who", "them");
    // Three calls but two changes: the key once and "them" once.
    EXPECT_EQ(changes, 2) << "setting the same value again changes nothing";

    struct Case {
        const char* name;
        std::string shown;
        const char* expected;
    };
    // The texts are fetched while this array is built, so they show the values as set above,
    // before "W" replaces "Space" below.
    const Case cases[] = {
        {"Get fills it", Texts::Get("hint", InputDeviceKind::Keyboard), "Press Space now"},
        {"the caller's value wins", Texts::Format("pair", {{"test.who", "me"}}), "me and {test.other}"},
        {"a value nobody set stays a mark", Texts::Get("pair", InputDeviceKind::Touch), "them and {test.other}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, c.expected) << c.name;
    }

    engine::InputDevices::Press("<Keyboard>/d");
    // The press takes effect when a frame runs. It makes the keyboard the device in use, so the
    // label picks the wording that contains {test.key}.
    Frames(1);
    engine::SceneObject* label = MakeRect("Hint");
    auto& text = label->AddComponent<engine::Text>();
    LocalizedText::Set(text, "hint");
    EXPECT_EQ(text.text(), "Press Space now");
    Texts::SetValue("test.key", "W");
    // No frame runs in between: the label must react to the change of the value itself.
    EXPECT_EQ(text.text(), "Press W now");
    Texts::valuesChanged().Remove(listener);
}

TEST_F(TextsTest, AKeyedLabelFollowsTheDeviceWhileItShows) {
    engine::SceneObject* label = MakeRect("Hint");
    auto& text = label->AddComponent<engine::Text>();
    LocalizedText::Set(text, "jump");
    EXPECT_EQ(text.text(), "Tap to jump");

    engine::InputDevices::Press("<Keyboard>/d");
    // Nothing sets the text again here; the label finds its new wording from the change of device
    // alone.
    Frames(1);
    EXPECT_EQ(text.text(), "Press Space to jump");
    engine::InputDevices::Press("<Gamepad>/buttonSouth");
    Frames(1);
    EXPECT_EQ(text.text(), "Press A to jump");

    // Hidden, it is brought up to date when it shows again.
    label->SetActive(false);
    // The pointer switches the device back to touch while the label is hidden. The label must
    // catch up on becoming active, with no further frame before the check.
    engine::InputDevices::Set("<Pointer>/press", 1.0f);
    Frames(1);
    label->SetActive(true);
    EXPECT_EQ(text.text(), "Tap to jump");

    // Keyed again with values, the new key holds.
    LocalizedText::Set(text, "chapter", {{"number", 3}, {"count", 4}});
    engine::InputDevices::Press("<Keyboard>/space");
    // Switching the device makes the label refresh. If it still held the old key it would now read
    // "Press Space to jump", and if it had lost its values the marks would show.
    Frames(1);
    EXPECT_EQ(text.text(), "Chapter 3 of 4");
}

} // namespace
