// What one save of the stored settings costs: the game writes one at the end
// of every frame that made progress, so its time is a frame-budget matter.
#include "engine/log.hpp"
#include "engine/settings.hpp"
#include "platform/files/linux_file_system.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A save folder with a profile as large as a player's late in the game.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "starhop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
        engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
        engine::StoredSettings::Open(path);
        for (int chapter = 1; chapter <= 6; ++chapter) {
            const std::string name = "Chapter" + std::to_string(chapter);
            engine::StoredSettings::SetString(name, "11111111111");
            engine::StoredSettings::SetInt(name + "_Level", 10);
            engine::StoredSettings::SetInt(name + "_Key", 2);
        }
        engine::StoredSettings::SetString("skin_state", "1,1,2,1,0,0,1,0,0,1,0,0");
        engine::StoredSettings::SetString("skin_progress", "0,0,0,0,2,1,0,0,0,0,0,0");
        engine::StoredSettings::SetString("already_reward", "[\"1\",\"2\",\"3\"]");
        for (const char* key : {"coin", "level", "chapter", "shield_booter", "bonus_coin_booter", "step"}) {
            engine::StoredSettings::SetInt(key, 7);
        }
    }
    ~SaveFolder() {
        engine::StoredSettings::Reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_StoredSettingsSave(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Exception);
    SaveFolder folder;
    int coin = 0;
    for (auto _ : state) {
        engine::StoredSettings::SetInt("coin", ++coin);
        benchmark::DoNotOptimize(engine::StoredSettings::Save());
    }
}
BENCHMARK(BM_StoredSettingsSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
