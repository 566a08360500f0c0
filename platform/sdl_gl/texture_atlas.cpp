#include "platform/sdl_gl/texture_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

void TextureAtlas::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    pending_.push_back({std::move(name), width, height, std::move(rgba)});
}

bool TextureAtlas::Pack(std::vector<std::string>& failed) {
    constexpr int PADDING = 2; // keeps filtering from bleeding between neighbours
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_) * 4, 0);
    regions_.clear();
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.height > b.height; });
    int x = PADDING, y = PADDING, rowHeight = 0;
    for (auto& p : pending_) {
        if (x + p.width + PADDING > size_) {
            x = PADDING;
            y += rowHeight + PADDING;
            rowHeight = 0;
        }
        if (p.width + 2 * PADDING > size_ || y + p.height + PADDING > size_ ||
            p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) {
            failed.push_back(p.name);
            continue;
        }
        for (int row = 0; row < p.height; ++row) {
            std::memcpy(&pixels_[(static_cast<size_t>(y + row) * static_cast<size_t>(size_) + static_cast<size_t>(x)) * 4],
                        &p.rgba[static_cast<size_t>(row) * static_cast<size_t>(p.width) * 4],
                        static_cast<size_t>(p.width) * 4);
        }
        float s = static_cast<float>(size_);
        regions_[p.name] = {x, y, p.width, p.height, static_cast<float>(x) / s, static_cast<float>(y) / s,
                            static_cast<float>(x + p.width) / s, static_cast<float>(y + p.height) / s};
        x += p.width + PADDING;
        rowHeight = std::max(rowHeight, p.height);
    }
    pending_.clear();
    return failed.empty();
}

const TextureAtlas::Region* TextureAtlas::Find(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

} // namespace platform
