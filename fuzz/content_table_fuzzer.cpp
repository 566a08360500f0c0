// Feeds one authored table file of the content tables (which one is fixed at
// build time by STARHOP_FUZZ_TABLE_FILE) through the whole loader: parse,
// field checks, enumerations, rows and the problem texts.
#include "gameplay/content_tables.hpp"

#include "fuzz/fuzz_support.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef STARHOP_FUZZ_TABLE_FILE
#error "STARHOP_FUZZ_TABLE_FILE names the table file this target feeds"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = fuzzsupport::ScratchDir() / "data";
    static const bool made = std::filesystem::create_directories(dir) || true;
    (void)made;
    fuzzsupport::WriteBytes(dir / STARHOP_FUZZ_TABLE_FILE, data, size);

    ContentTables tables;
    std::vector<ContentProblem> problems;
    tables.Load(dir, problems);
    std::size_t length = 0;
    for (const ContentProblem& problem : problems) {
        length += problem.Text().size();
    }
    // Loading the same folder again must give the same problems: the
    // loader keeps no state between loads.
    std::vector<ContentProblem> again;
    tables.Load(dir, again);
    if (again.size() != problems.size()) {
        __builtin_trap();
    }
    return length == SIZE_MAX ? 1 : 0;
}
