// starhop-bake: rasterises the authored pictures, the window's icon and the
// glyph page ahead of time (see platform::PictureBaker). The build runs it
// whenever the art changes, so the game itself needs no SVG renderer;
// tools/build-web runs it with --web for the browser build.
#include "platform/bake/picture_baker.hpp"
#include "platform/sdl_gl/art_limits.hpp"
#include "platform/sdl_gl/baked_art.hpp"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Bakes Starhop's pictures and glyphs into DIR"};
    std::string dataDir = STARHOP_DEFAULT_DATA_DIR, outDir;
    bool web = false;
    app.add_option("--data-dir", dataDir, "The authored data (default: the source tree's)")->type_name("DIR");
    app.add_flag("--web", web,
                 "Only what the browser build draws: the full-size pictures and the glyph page");
    app.add_option("DIR", outDir, "Where the baked files go")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    std::vector<float> scales{1.0f};
    std::string icon;
    if (!web) {
        scales.assign(platform::BakedArt::SCALES.begin(), platform::BakedArt::SCALES.end());
        icon = platform::WINDOW_ICON;
    }
    return platform::PictureBaker::Bake(dataDir, outDir, std::cout, scales, icon);
}
