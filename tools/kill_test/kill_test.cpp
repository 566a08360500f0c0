// The kill test: runs the game again and again on one save folder while the
// built-in player makes progress, kills it with SIGKILL at random moments and
// at every step of a save, and after each run checks that the settings file
// still loads and that no progress the previous run had saved is lost.
//
// The steps of a save are reached through the game's STARHOP_SAVE_STOP_AT
// hook, which kills the process right after the named step of the n-th save
// of a run; random kills land anywhere, including between the steps.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// The steps of one save, in the order the engine passes them.
constexpr std::array<const char*, 5> SAVE_STEPS = {"temp-written", "temp-synced", "backup-kept", "renamed",
                                                   "folder-synced"};

struct Options {
    int kills = 1000;
    unsigned seed = 1;
    fs::path binary;
    fs::path folder;
    int framesPerRun = 12000;
    int chains = 1;
    double runTimeout = 120.0;
    bool keep = false;
    bool verbose = false;
};

Clock::time_point After(Clock::time_point from, double seconds) {
    return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the player has earned, as the save holds it. Every field only grows
// while the bot plays (nothing here buys anything), so any drop is a loss.
struct Progress {
    int chapter = 1;
    int level = 0;
    int coin = 0;
    int mapNodes = 0;   // completed nodes over every chapter map
    int ownedSkins = 0; // skins unlocked or worn
    int rewards = 0;    // progress rewards taken
    int boosters = 0;

    std::string Describe() const {
        std::ostringstream out;
        out << "level " << chapter << "-" << level << ", " << coin << " coins, " << mapNodes << " map nodes, "
            << ownedSkins << " skins, " << rewards << " rewards, " << boosters << " boosters";
        return out.str();
    }
};

// Why `now` lost something `before` had, or empty when nothing was lost.
std::string Lost(const Progress& before, const Progress& now) {
    std::string why;
    auto check = [&](bool kept, const char* what) {
        if (!kept) {
            why += (why.empty() ? "" : ", ") + std::string(what);
        }
    };
    check(std::make_pair(now.chapter, now.level) >= std::make_pair(before.chapter, before.level), "level");
    check(now.coin >= before.coin, "coins");
    check(now.mapNodes >= before.mapNodes, "chapter map");
    check(now.ownedSkins >= before.ownedSkins, "skins");
    check(now.rewards >= before.rewards, "rewards");
    return why;
}

int IntOr(const json& doc, const char* key, int otherwise) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_number_integer() ? it->get<int>() : otherwise;
}

// Reads the save the way the game would judge it: one JSON object whose
// values are integers or strings. Empty with `error` set otherwise.
std::optional<Progress> ReadSave(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        error = file.string() + " is missing or not a regular file";
        return std::nullopt;
    }
    const json doc = json::parse(ReadText(file), nullptr, false);
    if (!doc.is_object()) {
        error = file.string() + " does not parse as a JSON object";
        return std::nullopt;
    }
    Progress p;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_number_integer() && !value.is_string()) {
            error = file.string() + ": value of \"" + key + "\" is neither an integer nor a string";
            return std::nullopt;
        }
        // Chapter maps are stored under "Chapter<N>" as one flag per node.
        if (key.rfind("Chapter", 0) == 0 && key.find('_') == std::string::npos && value.is_string()) {
            const std::string flags = value.get<std::string>();
            p.mapNodes += static_cast<int>(std::count(flags.begin(), flags.end(), '1'));
        }
    }
    p.chapter = IntOr(doc, "chapter", 1);
    p.level = IntOr(doc, "level", 0);
    p.coin = IntOr(doc, "coin", 0);
    p.boosters = IntOr(doc, "shield_booter", 0) + IntOr(doc, "bonus_coin_booter", 0);
    if (const auto it = doc.find("skin_state"); it != doc.end() && it->is_string()) {
        std::istringstream states(it->get<std::string>());
        for (std::string piece; std::getline(states, piece, ',');) {
            p.ownedSkins += piece == "1" || piece == "2" ? 1 : 0;
        }
    }
    if (const auto it = doc.find("already_reward"); it != doc.end() && it->is_string()) {
        const json rewards = json::parse(it->get<std::string>(), nullptr, false);
        p.rewards = rewards.is_array() ? static_cast<int>(rewards.size()) : 0;
    }
    return p;
}

// Taps that walk the end-of-level panels (claim, no thanks, try again) and
// the chapter map's Play button, in the 1080 x 1920 reference space, so the
// built-in player keeps playing level after level.
void WriteTaps(const fs::path& file, int frames) {
    const std::array<std::pair<int, int>, 6> points = {
        {{540, 685}, {540, 525}, {540, 785}, {540, 275}, {540, 600}, {540, 330}}};
    std::ofstream out(file, std::ios::trunc);
    std::size_t i = 0;
    for (int frame = 400; frame < frames; frame += 40, ++i) {
        const auto [x, y] = points[i % points.size()];
        out << json{{"frame", frame}, {"control", "<Pointer>/position"}, {"value", {x, y}}}.dump() << '\n';
        out << json{{"frame", frame}, {"control", "<Pointer>/press"}, {"value", 1}}.dump() << '\n';
        out << json{{"frame", frame + 2}, {"control", "<Pointer>/press"}, {"value", 0}}.dump() << '\n';
    }
}

pid_t Start(const std::vector<std::string>& args, const fs::path& workDir, const std::string& stopAt) {
    std::vector<std::string> store = args;
    std::vector<char*> argv;
    for (std::string& a : store) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open((workDir / "run.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((workDir / "run.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) {
            ::_exit(127);
        }
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (stopAt.empty()) {
            ::unsetenv("STARHOP_SAVE_STOP_AT");
        } else {
            ::setenv("STARHOP_SAVE_STOP_AT", stopAt.c_str(), 1);
        }
        // The sanitizers' leak report would only slow a killed run down.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for `pid` until `deadline`; the wait status, or nullopt if it still runs.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string Describe(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit " + std::to_string(WEXITSTATUS(status));
}

// Lines of the run's error stream that say the stored settings were found
// damaged or could not be written.
std::vector<std::string> SettingsTrouble(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        const bool settings = line.find("Stored settings") != std::string::npos;
        const bool bad =
            line.find("[error]") != std::string::npos || line.find("corrupt") != std::string::npos;
        if (settings && bad) {
            lines.push_back(line);
        }
    }
    return lines;
}

// What one chain of runs on one save folder saw.
struct ChainResult {
    std::string failure; // empty when nothing was lost
    std::map<std::string, int> stoppedAt;
    int randomKills = 0;
    int endedFirst = 0;
    int gains = 0;
    Progress first;
    Progress last;
};

ChainResult& Failed(ChainResult& r, const std::ostringstream& failure) {
    r.failure = failure.str();
    return r;
}

// `kills` runs in turn on the save folder under `folder`.
ChainResult RunChain(const Options& o, const fs::path& folder, int kills, unsigned seed,
                     std::mutex& printMutex) {
    ChainResult r;
    std::ostringstream failure;
    std::error_code ec;
    const std::string chainName = folder.filename().string() + " ";
    const fs::path save = folder / "save";
    fs::remove_all(save, ec);
    fs::create_directories(save, ec);
    // A player past the tutorials, so every run goes straight to playing.
    std::ofstream(save / "settings.json") << json{{"is_complete", 1},
                                                  {"step", 9},
                                                  {"room_tut", 1},
                                                  {"key_tut", 1},
                                                  {"is_complete_booster_step", 1}}
                                                 .dump(2)
                                          << '\n';
    const fs::path taps = folder / "taps.jsonl";
    WriteTaps(taps, o.framesPerRun);

    std::mt19937 random(seed);
    std::string error;
    r.first = *ReadSave(save / "settings.json", error);
    r.last = r.first;
    double averageRun = 1.0;
    int timedRuns = 0;
    bool useStart = true;

    for (int i = 0; i < kills; ++i) {
        const bool atStep = i % 2 == 0;
        std::string stopAt;
        if (atStep) {
            // Every step of the first and the second save of a run in turn.
            const int round = i / 2;
            stopAt = std::string(SAVE_STEPS[static_cast<std::size_t>(round) % SAVE_STEPS.size()]) + ":" +
                     std::to_string(1 + (round / static_cast<int>(SAVE_STEPS.size())) % 2);
        }
        std::vector<std::string> args = {o.binary.string(),
                                         "--headless",
                                         "--bot",
                                         "--ads",
                                         "fake",
                                         "--input",
                                         taps.string(),
                                         "--seed",
                                         std::to_string(seed + static_cast<unsigned>(i)),
                                         "--save-dir",
                                         save.string(),
                                         "--frames",
                                         std::to_string(o.framesPerRun),
                                         "--log-level",
                                         "warning"};
        // Each run plays on from where the save stands, until the bot has
        // played past the last level; then runs go through the chapter map.
        if (useStart) {
            args.insert(args.end(),
                        {"--start", std::to_string(r.last.chapter) + "-" + std::to_string(r.last.level)});
        }

        const auto begin = Clock::now();
        const pid_t pid = Start(args, folder, stopAt);
        if (pid < 0) {
            failure << "kill-test: cannot start " << o.binary << '\n';
            return Failed(r, failure);
        }
        std::optional<int> status;
        if (atStep) {
            status = WaitUntil(pid, After(begin, o.runTimeout));
        } else {
            std::uniform_real_distribution<double> moment(0.0, averageRun * 1.2);
            status = WaitUntil(pid, After(begin, moment(random)));
            if (!status) {
                ::kill(pid, SIGKILL);
                ++r.randomKills;
            }
        }
        if (!status) {
            ::kill(pid, SIGKILL);
            status = WaitUntil(pid, Clock::now() + std::chrono::seconds(30));
            if (atStep) {
                failure << "kill-test: run " << i << " (" << stopAt << ") did not end within " << o.runTimeout
                        << " s\n";
                return Failed(r, failure);
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        const bool killed = status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
        if (useStart && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 2) {
            // A position past the tables is a bad argument: every level is won.
            useStart = false;
            --i;
            continue;
        }
        if (atStep) {
            if (killed) {
                ++r.stoppedAt[stopAt.substr(0, stopAt.find(':'))];
            } else {
                ++r.endedFirst;
            }
            // Random kills aim within the length of a whole run.
            averageRun = (averageRun * timedRuns + seconds) / (timedRuns + 1);
            ++timedRuns;
        }
        if (status && !killed && (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)) {
            failure << "kill-test: run " << i << " ended with " << Describe(*status) << ":\n"
                    << ReadText(folder / "run.err");
            return Failed(r, failure);
        }

        const std::string err = ReadText(folder / "run.err");
        if (const auto trouble = SettingsTrouble(err); !trouble.empty()) {
            failure << "kill-test: run " << i << " found the stored settings damaged:\n";
            for (const std::string& line : trouble) {
                failure << "  " << line << '\n';
            }
            failure << "save folder kept: " << save << '\n';
            return Failed(r, failure);
        }
        const std::optional<Progress> now = ReadSave(save / "settings.json", error);
        if (!now) {
            failure << "kill-test: after run " << i << " (" << (atStep ? stopAt : "random kill")
                    << "): " << error << "\nsave folder kept: " << save << '\n';
            return Failed(r, failure);
        }
        if (const std::string lost = Lost(r.last, *now); !lost.empty()) {
            failure << "kill-test: run " << i << " (" << (atStep ? stopAt : "random kill") << ") lost "
                    << lost << "\n  before: " << r.last.Describe() << "\n  after:  " << now->Describe()
                    << "\nsave folder kept: " << save << '\n';
            return Failed(r, failure);
        }
        r.gains += Lost(*now, r.last).empty() ? 0 : 1;
        if (o.verbose) {
            std::lock_guard lock(printMutex);
            std::cout << chainName << "run " << i << " " << (atStep ? stopAt : "random") << " " << seconds
                      << " s " << (status ? Describe(*status) : "?") << ": " << now->Describe() << '\n';
        }
        r.last = *now;
    }

    return r;
}

int Run(const Options& o) {
    std::error_code ec;
    fs::path folder = o.folder;
    if (folder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "starhop-kill-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::cerr << "kill-test: cannot make a temporary folder\n";
            return 2;
        }
        folder = pattern;
    }
    // Chains share nothing but the machine, so they run side by side.
    const int chains = std::min(o.chains, o.kills);
    std::vector<ChainResult> results(static_cast<std::size_t>(chains));
    std::vector<std::thread> threads;
    std::mutex printMutex;
    for (int c = 0; c < chains; ++c) {
        const int kills = o.kills / chains + (c < o.kills % chains ? 1 : 0);
        const fs::path chainFolder = folder / ("chain-" + std::to_string(c + 1));
        fs::create_directories(chainFolder, ec);
        const unsigned seed = o.seed + 100003u * static_cast<unsigned>(c);
        threads.emplace_back([&o, &results, &printMutex, c, kills, chainFolder, seed] {
            results[static_cast<std::size_t>(c)] = RunChain(o, chainFolder, kills, seed, printMutex);
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }

    bool failed = false;
    std::map<std::string, int> stoppedAt;
    int randomKills = 0;
    int endedFirst = 0;
    int gains = 0;
    for (const ChainResult& r : results) {
        if (!r.failure.empty()) {
            std::cerr << r.failure;
            failed = true;
        }
        for (const auto& entry : r.stoppedAt) {
            stoppedAt[entry.first] += entry.second;
        }
        randomKills += r.randomKills;
        endedFirst += r.endedFirst;
        gains += r.gains;
    }
    if (failed) {
        return 1;
    }
    int stepKills = 0;
    for (const auto& entry : stoppedAt) {
        stepKills += entry.second;
    }
    std::cout << "kill-test: " << o.kills << " runs in " << chains << " chain(s), "
              << (stepKills + randomKills) << " SIGKILLs (" << stepKills << " at a save step:";
    for (const char* step : SAVE_STEPS) {
        std::cout << " " << step << " " << stoppedAt[step];
    }
    std::cout << "; " << randomKills << " at random moments); " << endedFirst
              << " step runs ended before reaching their step\n";
    for (std::size_t c = 0; c < results.size(); ++c) {
        std::cout << "kill-test: chain " << c + 1 << " went from " << results[c].first.Describe() << "\n"
                  << "           to " << results[c].last.Describe() << "\n";
    }
    std::cout << "kill-test: " << gains << " runs saved new progress; nothing was lost\n";
    if (!o.keep && o.folder.empty()) {
        fs::remove_all(folder, ec);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Kills the game at random moments and at every step of a save, and checks that the save "
                 "always loads and never loses progress."};
    app.add_option("--kills", o.kills, "number of runs, each ended by a kill or its frame limit")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", o.seed, "seed of the kill moments and the runs");
    app.add_option("--binary", o.binary, "the starhop executable (release or debug)")->required();
    app.add_option("--folder", o.folder, "work folder (kept); a fresh temporary one by default");
    app.add_option("--frames-per-run", o.framesPerRun, "frame limit of a run")->check(CLI::PositiveNumber);
    app.add_option("--run-timeout", o.runTimeout, "seconds a run may take before the test fails");
    app.add_option("--chains", o.chains, "save folders played side by side, the kills shared among them")
        ->check(CLI::PositiveNumber);
    app.add_flag("--keep", o.keep, "keep the temporary work folder");
    app.add_flag("-v,--verbose", o.verbose, "one line per run");
    CLI11_PARSE(app, argc, argv);
    return Run(o);
}
