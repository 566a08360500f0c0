/*
 * Turns the argument list into Options in steps whose order matters. Describe declares the options
 * to CLI11, the numeric ones with validators that parse the text and discard the number; CLI11
 * stores the texts in a Raw; Convert then parses them again into typed values. Both passes share
 * ParseWhole, ParseDecimal and ParsePair, so the limits given in Describe and in Convert must
 * agree: a text accepted by the first pass but refused by the second would silently count as not
 * given. Help, version and errors return before Convert runs.
 */
#include "app/command_line.hpp"

#include "engine/float_from_chars.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// Accepts the text only if the number uses up all of it and lies within the limits, both included.
// "12x" stops before the end, "" yields no number, and a value too big for T sets the error code.
// On failure `out` keeps its old value, which lets callers rely on the return value alone.
template <class T> bool ParseWhole(std::string_view text, T min, T max, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// A decimal number from `min` to `max`, e.g. "0.75".
bool ParseDecimal(std::string_view text, float min, float max, float& out) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::FloatFromChars(text.data(), end, value);
    // The finite test is needed besides the limits: a NaN compares false with both, so it would
    // otherwise pass as in range.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value) || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

// A CLI11 validator answers with an empty string to accept and with the error text to refuse. The
// limits and the wording are captured by copy, since the validator is run long after this function
// has returned. The empty last argument is the validator's description, which keeps extra wording
// out of the help.
CLI::Validator Decimal(float min, float max, std::string expected) {
    return CLI::Validator(
        [=](std::string& text) {
            float ignored = 0.0f;
            return ParseDecimal(text, min, max, ignored) ? std::string() : expected + ", got \"" + text + "\"";
        },
        "");
}

// "A-B" with both parts whole numbers; the separator is `sep`.
bool ParsePair(std::string_view text, char sep, int minFirst, int minSecond, int& first, int& second) {
    // Splits at the first separator, so with '-' the text "3--1" gives "3" and "-1", and the
    // second part then fails its minimum.
    const size_t at = text.find(sep);
    if (at == std::string_view::npos) {
        return false;
    }
    constexpr int MAX = std::numeric_limits<int>::max();
    // The first part is written before the second is checked. After a false result `first` may
    // already have changed, so callers must use the pair only on true.
    return ParseWhole(text.substr(0, at), minFirst, MAX, first) &&
           ParseWhole(text.substr(at + 1), minSecond, MAX, second);
}

// The limits appear in the message as well as in the check, so both come from the same two
// arguments.
template <class T> CLI::Validator WholeNumber(T min, T max) {
    const std::string expected =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) {
            T ignored{};
            return ParseWhole<T>(text, min, max, ignored) ? std::string()
                                                          : expected + ", got \"" + text + "\"";
        },
        "");
}

// The match is exact, including upper and lower case.
CLI::Validator OneOf(std::vector<std::string> choices) {
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) {
        // Joins the choices as a sentence would: two give "fake or simulated", four give "info,
        // warning, error or exception". Testing i == 0 first keeps a single choice free of any
        // joining word.
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    }
    return CLI::Validator(
        [choices, list](std::string& text) {
            return std::find(choices.begin(), choices.end(), text) != choices.end()
                       ? std::string()
                       : "expected " + list + ", got \"" + text + "\"";
        },
        "");
}

CLI::Validator Pair(char sep, int minFirst, int minSecond, std::string expected) {
    return CLI::Validator(
        [=](std::string& text) {
            int a = 0;
            int b = 0;
            return ParsePair(text, sep, minFirst, minSecond, a, b) ? std::string()
                                                                   : expected + ", got \"" + text + "\"";
        },
        "");
}

// A language code names a file under the data folder: letters, digits and
// dashes only, so no path can reach outside it.
CLI::Validator LanguageCode() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The ranges are spelled out so that the answer does not depend on the locale, and the
            // length is capped at 16 characters.
            const bool sound = !text.empty() && text.size() <= 16 &&
                               std::all_of(text.begin(), text.end(), [](unsigned char c) {
                                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                          c == '-' || c == '_';
                               });
            return sound ? std::string()
                         : "expected a language code such as en or pt-BR (letters, digits, - or _), got \"" + text + "\"";
        },
        "");
}

CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) { return text.empty() ? "expected a value, got \"\"" : ""; },
                          "");
}

// A folder the game may create and write in: the nearest part of the path
// that exists must be a folder (a file anywhere on the way makes it
// impossible).
CLI::Validator FolderToUse() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) {
                return "expected a value, got \"\"";
            }
            std::error_code ec;
            std::filesystem::path at = text;
            // Climbs from the full path towards its root until something exists. For
            // "notes.txt/saves", where notes.txt is a file, the first step finds nothing and the
            // second finds the file, so the message names notes.txt as the obstacle. For
            // "new/saves" with neither part present, the path runs empty and is accepted.
            while (!at.empty()) {
                const std::filesystem::file_status status = std::filesystem::status(at, ec);
                if (std::filesystem::exists(status)) {
                    if (std::filesystem::is_directory(status)) {
                        return {};
                    }
                    return at == std::filesystem::path(text)
                               ? "\"" + text + "\" is a file, not a folder"
                               : "\"" + text + "\" cannot be a folder: \"" + at.string() + "\" is a file";
                }
                // The parent of "/" is "/" itself, so without this stop the climb would never end.
                if (!at.has_relative_path() || at.parent_path() == at) {
                    break;
                }
                at = at.parent_path();
            }
            return {}; // a relative path under the working folder
        },
        "");
}

// A file the game can write: an existing one must be a regular file it may
// write; a new one needs a writable folder to be made in.
CLI::Validator WritableFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) {
                return "expected a value, got \"\"";
            }
            const std::filesystem::path path = text;
            std::error_code ec;
            // The status follows symbolic links, so a link to a regular file is judged as that
            // file.
            const std::filesystem::file_status status = std::filesystem::status(path, ec);
            if (std::filesystem::exists(status)) {
                if (!std::filesystem::is_regular_file(status)) {
                    return "cannot write \"" + text + "\": it is not a regular file";
                }
                // Opened for appending and closed again: nothing in it changes,
                // and the answer holds for every user, root included.
                const int fd = ::open(text.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (fd < 0) {
                    return "cannot write \"" + text + "\": " + std::strerror(errno);
                }
                ::close(fd);
                return {};
            }
            // A bare name such as "trace.jsonl" has no parent part, so the working folder is the
            // one tested.
            const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
            if (!std::filesystem::is_directory(folder, ec)) {
                return "cannot write \"" + text + "\": there is no folder \"" + folder.string() + "\"";
            }
            // Making a file in a folder takes both write and search permission on it.
            if (::access(folder.c_str(), W_OK | X_OK) != 0) {
                return "cannot write \"" + text + "\": folder \"" + folder.string() + "\": " +
                       std::strerror(errno);
            }
            return {};
        },
        "");
}

// The raw texts CLI11 fills in; they become Options once the whole line has
// been checked.
struct Raw {
    // An empty text means the option was not given; Convert depends on this to leave the matching
    // optional unset.
    std::string frames, seed, start, saveDir, dataDir, input, record, trace, remoteConfig, ads, screenshot,
        screenshotFrame, window, logLevel, botSkill, language, gallery;
    bool headless = false, bot = false, fullscreen = false, checkData = false, checkLayout = false;
};

// CLI11 keeps references to the fields of `raw` and writes to them while parsing, so `raw` must
// stay in place until the parse is over.
void Describe(CLI::App& app, Raw& raw) {
    app.name("starhop");
    app.description("Starhop: hop between floating platforms, collect diamonds, dodge the traps.");
    // Must come before the options are added, because each one copies these defaults when it is
    // created. With TakeLast a repeated option is no error: "--seed 1 --seed 2" gives 2.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Replaces CLI11's built-in help flag, so the short form -h is not available.
    app.set_help_flag("--help", "Print this help and exit");
    app.set_version_flag("--version", "starhop " STARHOP_VERSION, "Print the version and exit");
    app.footer("Saves and stored settings live in $XDG_DATA_HOME/starhop (default ~/.local/share/starhop)\n"
               "unless --save-dir names another folder.");

    constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
    constexpr uint32_t MAX_SEED = std::numeric_limits<uint32_t>::max();

    app.add_flag("--headless", raw.headless,
                 "Run without a window: fixed frames of 1/60 s and a simulated wall clock");
    app.add_option("--frames", raw.frames, "Quit after N frames (quitting saves)")
        ->type_name("N")
        ->check(WholeNumber<int64_t>(0, MAX64));
    app.add_option("--seed", raw.seed, "Seed of the shared random generator (default: taken from the clock)")
        ->type_name("N")
        ->check(WholeNumber<uint32_t>(0, MAX_SEED));
    app.add_option("--save-dir", raw.saveDir, "Folder of the saves and stored settings")
        ->type_name("DIR")
        ->check(FolderToUse());
    // The check is CLI11's own, with its description emptied so that the help shows just DIR.
    app.add_option("--data-dir", raw.dataDir,
                   "Folder of the authored data (default: the built-in data folder)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory.description(""));
    app.add_option("--start", raw.start,
                   "Skip the splash and the chapter map; play chapter C (from 1), level index L (from 0)")
        ->type_name("C-L")
        ->check(Pair('-', 1, 0, "expected C-L with chapter C from 1 and level index L from 0"));
    app.add_option("--input", raw.input, "Play scripted input: JSON lines of frame, control path and value")
        ->type_name("FILE")
        ->check(CLI::ExistingFile.description(""));
    // Only an empty name is refused here; whether the file can be written shows when the run opens
    // it.
    app.add_option("--record", raw.record, "Write the live input to FILE, in the format --input reads")
        ->type_name("FILE")
        ->check(NonEmpty());
    app.add_flag("--bot", raw.bot, "Let the built-in bot play");
    app.add_option("--bot-skill", raw.botSkill,
                   "How well the bot plays, from 0 (slow to react, poor aim) to 1 (default)")
        ->check(Decimal(0.0f, 1.0f, "expected a number from 0 to 1"));
    app.add_option("--trace", raw.trace,
                   "Write JSON lines of bus events, analytics calls, advertisement calls and log lines")
        ->type_name("FILE")
        ->check(WritableFile());
    app.add_option(
           "--remote-config", raw.remoteConfig,
           "Fetch the remote configuration from URL, or read it from FILE (default: built-in defaults)")
        ->type_name("URL|FILE")
        ->check(NonEmpty());
    app.add_option("--ads", raw.ads,
                   "Advertisement network: fake grants every advertisement at once, simulated loads and "
                   "shows them in the window")
        ->type_name("fake|simulated")
        ->check(OneOf({"fake", "simulated"}));
    app.add_option("--screenshot", raw.screenshot, "Save a PNG picture of the window to FILE")
        ->type_name("FILE")
        ->check(NonEmpty());
    // That this needs --screenshot is enforced in Parse, after the whole line has been read.
    app.add_option("--screenshot-frame", raw.screenshotFrame, "Frame at which --screenshot is taken")
        ->type_name("N")
        ->check(WholeNumber<int64_t>(0, MAX64));
    app.add_flag("--fullscreen", raw.fullscreen, "Open the window full screen");
    app.add_option("--window", raw.window, "Size of the window in pixels")
        ->type_name("WxH")
        ->check(Pair('x', 1, 1, "expected WxH with width W and height H from 1"));
    app.add_option("--log-level", raw.logLevel, "Lowest level of the log lines written (default: info)")
        ->type_name("LEVEL")
        ->check(OneOf({"info", "warning", "error", "exception"}));
    app.add_flag("--check-data", raw.checkData,
                 "Check the authored data files, report every problem and exit (0 when all are sound)");
    app.add_option("--language", raw.language,
                   "Language of the on-screen texts, the name of a file in the data folder's text/ (default: en; "
                   "texts it lacks are shown in English)")
        ->type_name("CODE")
        ->check(LanguageCode());
    app.add_option("--gallery", raw.gallery,
                   "Draw every screen state at 540x960 and 1280x720 into DIR with an index.html, and exit "
                   "(needs a display)")
        ->type_name("DIR")
        ->check(FolderToUse());
    app.add_flag("--check-layout", raw.checkLayout,
                 "Lay out every screen at the supported window sizes, report overlaps, clipped texts and "
                 "controls under the banner, and exit (0 when all are sound)");
}

void Convert(const Raw& raw, Options& o) {
    // Starts from the defaults, so nothing left in the caller's object from earlier use survives.
    o = Options{};
    o.headless = raw.headless;
    o.bot = raw.bot;
    o.fullscreen = raw.fullscreen;
    o.checkData = raw.checkData;
    o.checkLayout = raw.checkLayout;
    o.language = raw.language;
    o.galleryDir = raw.gallery;
    o.saveDir = raw.saveDir;
    o.dataDir = raw.dataDir;
    o.inputFile = raw.input;
    o.recordFile = raw.record;
    o.traceFile = raw.trace;
    o.remoteConfig = raw.remoteConfig;
    o.screenshotFile = raw.screenshot;
    constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
    // An option that was not given has an empty text, which fails to parse and leaves the optional
    // unset. "0" does parse, so zero frames stays distinct from no limit. The numeric options and
    // pairs below work the same way.
    if (int64_t n = 0; ParseWhole<int64_t>(raw.frames, 0, MAX64, n)) {
        o.frames = n;
    }
    if (uint32_t n = 0; ParseWhole<uint32_t>(raw.seed, 0, std::numeric_limits<uint32_t>::max(), n)) {
        o.seed = n;
    }
    if (int64_t n = 0; ParseWhole<int64_t>(raw.screenshotFrame, 0, MAX64, n)) {
        o.screenshotFrame = n;
    }
    if (StartLevel s; ParsePair(raw.start, '-', 1, 0, s.chapter, s.level)) {
        o.start = s;
    }
    if (WindowSize w; ParsePair(raw.window, 'x', 1, 1, w.width, w.height)) {
        o.window = w;
    }
    if (float skill = 0.0f; ParseDecimal(raw.botSkill, 0.0f, 1.0f, skill)) {
        o.botSkill = skill;
    }
    if (!raw.ads.empty()) {
        // The validator let through only the two names, so whatever is not "fake" is "simulated".
        o.ads = raw.ads == "fake" ? AdsMode::Fake : AdsMode::Simulated;
    }
    if (engine::LogLevel level{}; !raw.logLevel.empty() && engine::ParseLogLevel(raw.logLevel, level)) {
        o.logLevel = level;
    }
}

std::string Message(const CLI::ParseError& e) {
    std::string text = e.what();
    // CLI11 says "--frames: 1 required N missing" for an option left without
    // its value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && text.ends_with(" missing")) {
        // Keeps the part before the colon: "--frames: 1 required N missing" becomes "--frames:
        // missing its value".
        text = text.substr(0, text.find(':')) + ": missing its value";
    }
    // Line breaks become spaces so that the error stays on one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

} // namespace

// The help and version handlers must stand before the ParseError one, since CLI11 derives both of
// those from it and they would otherwise be reported as errors. `options` is written only after a
// successful parse; on every other path the caller's object is left as it was.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args, Options& options,
                                       std::ostream& out, std::ostream& err) {
    CLI::App app;
    Raw raw;
    Describe(app, raw);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
        // Thrown inside the try block, so it is reported through the same handler as CLI11's own
        // errors.
        if (!raw.screenshotFrame.empty() && raw.screenshot.empty()) {
            throw CLI::RequiresError("--screenshot-frame", "--screenshot");
        }
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return {false, 0};
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return {false, 0};
    } catch (const CLI::ParseError& e) {
        err << "starhop: " << Message(e) << '\n' << app.help();
        return {false, USAGE_ERROR};
    }
    Convert(raw, options);
    return {true, 0};
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv, Options& options, std::ostream& out,
                                       std::ostream& err) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args, options, out, err);
}

std::string CommandLine::Usage() {
    // Nothing is parsed here; `raw` exists only because Describe needs fields to bind the options
    // to.
    CLI::App app;
    Raw raw;
    Describe(app, raw);
    return app.help();
}

} // namespace app
