#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// Packs named RGBA pictures into one square page with a simple shelf packer:
// pictures sorted by height fill rows left to right. One page is enough for
// the game's few dozen pictures; a picture that does not fit is reported.
class TextureAtlas final {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    explicit TextureAtlas(int pageSize = 2048) : size_(pageSize) {}

    // Queues a picture (RGBA, row-major, top row first).
    void Add(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Packs every queued picture; false (and `failed` lists them) when some did not fit.
    bool Pack(std::vector<std::string>& failed);

    const Region* Find(const std::string& name) const;
    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    struct Pending {
        std::string name;
        int width, height;
        std::vector<uint8_t> rgba;
    };
    int size_;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, Region> regions_;
    std::vector<uint8_t> pixels_;
};

} // namespace platform
