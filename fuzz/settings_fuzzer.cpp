// Feeds a settings file to the stored settings: open (with its fall-backs to
// the backup and the moving aside of a corrupt file), read every value, save,
// and open again; what was read must come back unchanged.
#include "engine/settings.hpp"
#include "platform/files/linux_file_system.hpp"

#include "fuzz/fuzz_support.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The fuzzer picks the keys: every JSON string up to 64 bytes of the input
// is tried as one, so keys the file holds are found.
std::vector<std::string> CandidateKeys(const uint8_t* data, size_t size) {
    std::vector<std::string> keys = {"coin", "level", ""};
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos && keys.size() < 64) {
        const size_t end = text.find('"', at + 1);
        if (end == std::string::npos) {
            break;
        }
        if (end - at - 1 <= 64) {
            keys.push_back(text.substr(at + 1, end - at - 1));
        }
        at = end + 1;
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::StoredSettings;
    engine::FileSystem::Install(&platform::LinuxFileSystem::Shared());
    static const std::filesystem::path dir = fuzzsupport::ScratchDir() / "save";
    fuzzsupport::EmptyDir(dir);
    // The input is the main file; when it holds a NUL byte, what follows is
    // the backup, so the fall-back path is fuzzed too.
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t mainSize = split != nullptr ? static_cast<size_t>(split - data) : size;
    fuzzsupport::WriteBytes(dir / "settings.json", data, mainSize);
    if (split != nullptr) {
        fuzzsupport::WriteBytes(dir / "settings.json.bak", split + 1, size - mainSize - 1);
    }

    StoredSettings::Open(dir);
    const std::vector<std::string> keys = CandidateKeys(data, size);
    std::vector<std::pair<bool, StoredSettings::Value>> read;
    for (const std::string& key : keys) {
        const StoredSettings::Value* value = StoredSettings::Find(key);
        read.emplace_back(value != nullptr, value != nullptr ? *value : StoredSettings::Value{});
        (void)StoredSettings::GetInt(key, 7);
        (void)StoredSettings::GetString(key, "x");
    }
    if (!StoredSettings::Save()) {
        __builtin_trap(); // a writable folder must always take a save
    }
    StoredSettings::Reset();
    StoredSettings::Open(dir);
    for (size_t i = 0; i < keys.size(); ++i) {
        const StoredSettings::Value* value = StoredSettings::Find(keys[i]);
        if ((value != nullptr) != read[i].first || (value != nullptr && *value != read[i].second)) {
            __builtin_trap(); // a saved value did not read back as it was
        }
    }
    StoredSettings::Reset();
    return 0;
}
