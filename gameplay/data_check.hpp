#pragma once

#include "gameplay/content_problem.hpp"

#include <filesystem>
#include <ostream>
#include <vector>

class ContentTables;

// Checks the authored tables for everything the game relies on: files that
// load, fields of the right kind, chapters 1…N each ending in a boss level,
// levels whose traps can always be drawn, table rows in the order the code
// indexes them, pictures and texts for every index the game asks for, and
// the boss each chapter plays told alike by the level and the boss table.
// The other authored files are checked by their own loaders; the whole
// check is AuthoredDataCheck (content/), behind `starhop --check-data`.
class DataCheck final {
public:
    // Loads every table under dataDir and writes one line per problem, then
    // a summary, to report. 0 when the data is sound, 1 otherwise.
    static int Run(const std::filesystem::path& dataDir, std::ostream& report);
    // Writes one line per problem and a summary line; 0 when there is none, else 1.
    static int Report(const std::vector<ContentProblem>& problems, const std::filesystem::path& dataDir,
                      std::ostream& report);
    // The rules alone, over tables already loaded. Tables whose file could
    // not be read at all are skipped (their load problem says enough).
    static void Validate(const ContentTables& tables, const std::vector<ContentProblem>& loadProblems,
                         std::vector<ContentProblem>& problems);
};
