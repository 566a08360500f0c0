/*
 * Builds a shared page from queued pictures and serves others that are loaded when looked up. Add
 * only queues; Pack tries several page widths through Layout, copies the pixels into the best one
 * and fills regions_. Find searches regions_ first, then onDemand_, where a missing page is made
 * by the loader and the upload handler. Find stamps entries with frame_, which EndFrame advances,
 * so releasing idle pages depends on EndFrame running once per frame.
 */
#include "platform/sdl_gl/texture_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr int PADDING = 2; // keeps filtering from bleeding between neighbours
// Each neighbour copies its border one texel into the gap between them.
static_assert(PADDING >= 2);
constexpr int MIN_PAGE_WIDTH = 64;
} // namespace

void TextureAtlas::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // The buffer's size is not checked here: Layout turns a mismatch down, and the name then comes
    // out in Pack's failed list.
    pending_.push_back({std::move(name), width, height, std::move(rgba)});
}

// Writes only to `places`, so Pack can try one width after another on the same queue.
int TextureAtlas::Layout(int pageWidth, std::vector<std::pair<int, int>>& places) const {
    places.assign(pending_.size(), {-1, -1});
    int x = PADDING, y = PADDING, rowHeight = 0, used = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        // A margin is needed on both sides: in a page 64 wide a picture of 60 fits and one of 61
        // does not. The byte count must match too, or Pack's row copies would read past the
        // buffer.
        if (p.width + 2 * PADDING > pageWidth ||
            p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
            continue;
        }
        // With a page of 64 and two pictures 30 wide, the first sits at x = 2 and moves x to 34;
        // 34 + 30 + 2 is over 64, so the second starts a new row.
        if (x + p.width + PADDING > pageWidth) {
            x = PADDING;
            y += rowHeight + PADDING;
            rowHeight = 0;
        }
        // Goes on instead of stopping, because a later, shorter picture may still fit below.
        if (y + p.height + PADDING > maxSide_) {
            continue;
        }
        places[i] = {x, y};
        used = std::max(used, y + p.height + PADDING);
        x += p.width + PADDING;
        rowHeight = std::max(rowHeight, p.height);
    }
    return used;
}

// Needs one free texel on every side of the picture, which PADDING provides, and width_ already
// set for the page.
void TextureAtlas::ExtrudeEdges(int x, int y, int width, int height) {
    // Filtering at a picture's border reads one texel beyond it. Left
    // transparent, that texel fades every opaque edge out over half a texel
    // of the picture, which a small fill stretched over the screen turns into
    // a wide soft band. A copy of the border keeps the edge where it is drawn.
    if (width <= 0 || height <= 0) {
        return;
    }
    const auto at = [this](int px, int py) {
        return &pixels_[(static_cast<size_t>(py) * static_cast<size_t>(width_) + static_cast<size_t>(px)) * 4];
    };
    for (int row = 0; row < height; ++row) {
        std::memcpy(at(x - 1, y + row), at(x, y + row), 4);
        std::memcpy(at(x + width, y + row), at(x + width - 1, y + row), 4);
    }
    // Two texels wider than the picture, so the side columns written above are copied along and
    // fill the corners. Done before the columns, the corners would stay empty.
    const size_t span = static_cast<size_t>(width + 2) * 4;
    std::memcpy(at(x - 1, y - 1), at(x - 1, y), span);
    std::memcpy(at(x - 1, y + height), at(x - 1, y + height - 1), span);
}

// Replaces all earlier regions, so pointers Find gave into them are no longer valid. `failed` is
// appended to and decides the result, so it should come in empty.
bool TextureAtlas::Pack(std::vector<std::string>& failed) {
    regions_.clear();
    // Must precede Layout, whose places are matched to pending_ by index. Equal heights keep the
    // order they were added in.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.height > b.height; });
    // The narrowest power-of-two width that holds everything the widest
    // page holds, with the least area: a page sized to its content.
    std::vector<std::pair<int, int>> places, best;
    auto placedCount = [](const std::vector<std::pair<int, int>>& v) {
        return std::count_if(v.begin(), v.end(), [](const std::pair<int, int>& p) { return p.first >= 0; });
    };
    int bestWidth = maxSide_;
    int bestHeight = Layout(maxSide_, best);
    const auto mostPlaced = placedCount(best);
    for (int w = MIN_PAGE_WIDTH; w < maxSide_; w *= 2) {
        int h = Layout(w, places);
        // Strictly less, so a tie keeps the earlier choice. 512 x 300 (153600) beats 2048 x 100
        // (204800).
        if (placedCount(places) == mostPlaced &&
            static_cast<int64_t>(w) * h < static_cast<int64_t>(bestWidth) * bestHeight) {
            bestWidth = w;
            bestHeight = h;
            best = places;
        }
    }
    width_ = bestWidth;
    // Rounds up to a multiple of four, 101 to 104; an empty queue still gets a height of 1.
    height_ = std::max(1, (bestHeight + 3) / 4 * 4);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    pixels_.shrink_to_fit();
    const float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        auto [x, y] = best[i];
        if (x < 0) {
            failed.push_back(p.name);
            continue;
        }
        for (int row = 0; row < p.height; ++row) {
            std::memcpy(&pixels_[(static_cast<size_t>(y + row) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4],
                        &p.rgba[static_cast<size_t>(row) * static_cast<size_t>(p.width) * 4],
                        static_cast<size_t>(p.width) * 4);
        }
        ExtrudeEdges(x, y, p.width, p.height);
        // Copied: the picture's own pixels go now, not after the whole page.
        std::vector<uint8_t>().swap(pending_[i].rgba);
        // A repeated name overwrites the earlier region, though both pictures take up space in the
        // page.
        regions_[p.name] = {x,
                            y,
                            p.width,
                            p.height,
                            static_cast<float>(x) / fw,
                            static_cast<float>(y) / fh,
                            static_cast<float>(x + p.width) / fw,
                            static_cast<float>(y + p.height) / fh,
                            0};
    }
    pending_.clear();
    pending_.shrink_to_fit();
    return failed.empty();
}

void TextureAtlas::ReleasePixels() {
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void TextureAtlas::AddOnDemand(std::string name, Loader loader) {
    OnDemand& entry = onDemand_[std::move(name)];
    entry.loader = std::move(loader);
}

void TextureAtlas::SetPageHandlers(Upload upload, Release release) {
    upload_ = std::move(upload);
    release_ = std::move(release);
}

void TextureAtlas::EndFrame(int keepFrames) {
    ++frame_;
    for (auto& [name, entry] : onDemand_) {
        // With keepFrames 120, a picture last asked for at frame 10 goes at frame 131. A value of
        // -1 releases every resident page.
        if (entry.resident && frame_ - entry.lastUsed > keepFrames) {
            if (release_) {
                release_(entry.region.page);
            }
            entry.resident = false;
        }
    }
}

int TextureAtlas::residentOnDemand() const {
    return static_cast<int>(std::count_if(onDemand_.begin(), onDemand_.end(),
                                          [](const auto& kv) { return kv.second.resident; }));
}

// Const for callers, yet it loads pictures and updates the mutable onDemand_.
const TextureAtlas::Region* TextureAtlas::Find(const std::string& name) const {
    if (auto it = regions_.find(name); it != regions_.end()) {
        return &it->second;
    }
    auto od = onDemand_.find(name);
    if (od == onDemand_.end()) {
        return nullptr;
    }
    OnDemand& entry = od->second;
    entry.lastUsed = frame_;
    if (entry.resident) {
        return &entry.region;
    }
    // A missing upload handler does not mark the entry as failed, so it can still load once
    // handlers are set.
    if (entry.failed || !upload_ || !entry.loader) {
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    int page = -1;
    if (entry.loader(w, h, rgba) && w > 0 && h > 0 &&
        rgba.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        page = upload_(w, h, rgba);
    }
    if (page < 0) {
        entry.failed = true; // asked once; a broken picture does not stall every frame
        return nullptr;
    }
    entry.region = {0, 0, w, h, 0.0f, 0.0f, 1.0f, 1.0f, page};
    entry.resident = true;
    return &entry.region;
}

} // namespace platform
