// The screen gallery draws every screen state in a real window (on the
// virtual display the test runs under); a few of its pictures are checked
// by their pixels against the elements the gallery lists for them.

#include "support/run_starhop.hpp"
#include "support/temp_dir.hpp"
#include "support/window_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::Picture;

struct Box {
    int x0, y0, x1, y1; // pixels from the top left, end exclusive
};

// The gallery's picture of one state at one size, and its listing.
class GalleryTest : public testsupport::WindowFixture {
protected:
    static void SetUpTestSuite() {
        if (!HasDisplay()) {
            return;
        }
        work = new testsupport::TempDir;
        dir = new fs::path(work->path() / "gallery");
        const testsupport::Exit run = testsupport::RunStarhop({"--gallery", dir->string()}, work->path());
        exitCode = run.code;
        errors = new std::string(run.err);
        std::ifstream in(*dir / "gallery.json");
        listing = new nlohmann::json(nlohmann::json::parse(in, nullptr, false));
    }
    static void TearDownTestSuite() {
        delete work;
        delete dir;
        delete errors;
        delete listing;
        work = nullptr;
        dir = nullptr;
        errors = nullptr;
        listing = nullptr;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_EQ(exitCode, 0) << *errors;
        ASSERT_TRUE(listing->is_array());
    }

    static const nlohmann::json* Entry(const std::string& size, const std::string& id) {
        for (const nlohmann::json& p : *listing) {
            if (p["size"] == size && p["id"] == id) {
                return &p;
            }
        }
        return nullptr;
    }
    static void Load(const nlohmann::json& entry, Picture& picture) {
        const fs::path file = *dir / entry["file"].get<std::string>();
        picture = Picture::FromFile(file);
        ASSERT_FALSE(picture.empty()) << file;
        ASSERT_EQ(picture.w, entry["width"].get<int>());
        ASSERT_EQ(picture.h, entry["height"].get<int>());
    }
    // The box of the element named `name`, shrunk by `inset` pixels.
    static Box BoxOf(const nlohmann::json& entry, const std::string& name, int inset = 0) {
        for (const nlohmann::json& e : entry["elements"]) {
            if (e["name"] == name) {
                const auto& r = e["rect"];
                return {static_cast<int>(r[0].get<float>()) + inset, static_cast<int>(r[1].get<float>()) + inset,
                        static_cast<int>(r[0].get<float>() + r[2].get<float>()) - inset,
                        static_cast<int>(r[1].get<float>() + r[3].get<float>()) - inset};
            }
        }
        ADD_FAILURE() << "no element " << name << " in " << entry["file"];
        return {0, 0, 0, 0};
    }
    // The share of pixels in `box` where the two pictures differ clearly.
    static double Differing(const Picture& a, const Picture& b, Box box) {
        int differ = 0, all = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const uint8_t* p = a.At(x, y);
                const uint8_t* q = b.At(x, y);
                ++all;
                differ += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48 ? 1 : 0;
            }
        }
        return all == 0 ? 0.0 : static_cast<double>(differ) / all;
    }

    static testsupport::TempDir* work;
    static fs::path* dir;
    static std::string* errors;
    static nlohmann::json* listing;
    static int exitCode;
};

testsupport::TempDir* GalleryTest::work = nullptr;
fs::path* GalleryTest::dir = nullptr;
std::string* GalleryTest::errors = nullptr;
nlohmann::json* GalleryTest::listing = nullptr;
int GalleryTest::exitCode = -1;

TEST_F(GalleryTest, EveryStateIsDrawnAtBothSizesAndIndexed) {
    std::ifstream in(*dir / "index.html");
    const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* size : {"540x960", "1280x720"}) {
        for (const char* id : {"chapter-map", "shop", "win-panel-with-ad", "revive-panel", "hud-boss", "gift-panel"}) {
            SCOPED_TRACE(std::string(size) + " " + id);
            const nlohmann::json* entry = Entry(size, id);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(fs::is_regular_file(*dir / (*entry)["file"].get<std::string>()));
            EXPECT_NE(index.find("src=\"" + (*entry)["file"].get<std::string>() + "\""), std::string::npos);
            EXPECT_NE(index.find((*entry)["caption"].get<std::string>()), std::string::npos);
        }
    }
}

TEST_F(GalleryTest, TheLosePanelIsDrawnWithItsTitle) {
    for (const char* size : {"540x960", "1280x720"}) {
        SCOPED_TRACE(size);
        const nlohmann::json* lose = Entry(size, "lose-panel");
        const nlohmann::json* hud = Entry(size, "hud");
        ASSERT_TRUE(lose && hud);
        Picture withPanel, without;
        Load(*lose, withPanel);
        Load(*hud, without);

        // The plate covers the level where it stands (its walls and
        // platforms are gone there) with its own even, light colour.
        const Box plate = BoxOf(*lose, "LosePlate", 12);
        EXPECT_GT(Differing(withPanel, without, plate), 0.2) << "the level shows through the plate";
        const uint8_t* corner = withPanel.At(plate.x0 + 2, (plate.y0 + plate.y1) / 2);
        EXPECT_GT((corner[0] * 3 + corner[1] * 6 + corner[2]) / 10, 180) << "the plate is not light";
        int even = 0, plateAll = 0;
        for (int y = plate.y0; y < plate.y1; ++y) {
            for (int x = plate.x0; x < plate.x1; ++x) {
                const uint8_t* p = withPanel.At(x, y);
                even += std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) < 24 ? 1 : 0;
                ++plateAll;
            }
        }
        EXPECT_GT(even, plateAll * 6 / 10) << "the panel's plate is missing";

        // Dark letters on the light plate, where the title's box is.
        const Box title = BoxOf(*lose, "LoseTitle");
        int dark = 0, light = 0, all = 0;
        for (int y = title.y0; y < title.y1; ++y) {
            for (int x = title.x0; x < title.x1; ++x) {
                const uint8_t* p = withPanel.At(x, y);
                const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
                dark += luma < 90 ? 1 : 0;
                light += luma > 180 ? 1 : 0;
                ++all;
            }
        }
        EXPECT_GT(dark, all / 50) << "no title letters";
        EXPECT_GT(light, all / 4) << "no plate behind the title";
    }
}

// The level's states stand on the room's backdrop as a level in play does
// (the backdrop's picture is chosen when a level starts; without it the
// room stood on a flat white fill). Looked at beside the room, at the
// window's left edge, where no wall, platform or HUD part is drawn.
TEST_F(GalleryTest, TheLevelStatesShowTheRoomsBackdrop) {
    for (const char* size : {"540x960", "1280x720"}) {
        for (const char* id : {"hud", "hud-without-ui"}) {
            SCOPED_TRACE(std::string(size) + " " + id);
            const nlohmann::json* entry = Entry(size, id);
            ASSERT_NE(entry, nullptr);
            Picture picture;
            Load(*entry, picture);
            const int strip = std::max(2, picture.w / 20);
            int white = 0, all = 0;
            std::set<int> colours;
            for (int y = 0; y < picture.h; y += 2) {
                for (int x = 0; x < strip; ++x) {
                    const uint8_t* p = picture.At(x, y);
                    white += std::min({p[0], p[1], p[2]}) >= 240 ? 1 : 0;
                    colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
                    ++all;
                }
            }
            EXPECT_LT(white, all / 20) << "the room stands on a white fill, not its backdrop";
            EXPECT_GE(colours.size(), 4u) << "one flat colour beside the room";
        }
    }
}

TEST_F(GalleryTest, NothingOfTheHudIsDrawnWhereTheBannerGoes) {
    for (const char* size : {"540x960", "1280x720"}) {
        SCOPED_TRACE(size);
        const nlohmann::json* hud = Entry(size, "hud");
        const nlohmann::json* bare = Entry(size, "hud-without-ui");
        ASSERT_TRUE(hud && bare);
        Picture withUi, level;
        Load(*hud, withUi);
        Load(*bare, level);
        // The simulated network's banner: the lowest 6 % of the window.
        const int banner = static_cast<int>(std::lround(withUi.h * 0.06));
        EXPECT_LT(Differing(withUi, level, {0, withUi.h - banner, withUi.w, withUi.h}), 0.005);
        // The check sees the UI where it is: the move buttons just above.
        EXPECT_GT(Differing(withUi, level, {0, withUi.h / 2, withUi.w, withUi.h - banner}), 0.02);
    }
}

} // namespace
