#pragma once

#include "gameplay/content_problem.hpp"

#include <filesystem>
#include <ostream>
#include <vector>

// `starhop --check-data`: every authored file the game reads, checked the
// way the game itself reads it. The tables go through their own rules
// (DataCheck); every other file is read by the loader the game uses for it,
// and any warning or error that loader would log at run time is a problem
// of that file: the remote-configuration table, the advertising settings,
// the animation presets, the picture index and its SVG files, the room, the
// physics settings, the object pool, the template tunings (each template is
// built once), the UI layouts and the chapter map. Pictures named by the
// tables and layouts must be in the picture index.
class AuthoredDataCheck final {
public:
    // One line per problem, then a summary, to report. 0 when the data is
    // sound, 1 otherwise. The data directory of the resource store is put
    // back afterwards; the templates stay registered as built from dataDir.
    static int Run(const std::filesystem::path& dataDir, std::ostream& report);
    // The problems alone.
    static void Collect(const std::filesystem::path& dataDir, std::vector<ContentProblem>& problems);

    AuthoredDataCheck() = delete;
};
