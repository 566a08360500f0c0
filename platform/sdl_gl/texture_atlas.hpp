#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// Packs named RGBA pictures into one page with a simple shelf packer:
// pictures sorted by height fill rows left to right. The page is only as
// large as its content (its width a power of two up to the maximum side,
// its height the rows used), and its pixels can be dropped once uploaded.
//
// Large pictures (full-screen backgrounds, the logo) stay out of the page:
// they are registered with a loader, rasterised the first time a frame asks
// for them, get a texture page of their own, and are released again once
// no frame has asked for them for a while. Only the chapter shown costs
// memory then, not all six.
class TextureAtlas final {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int page = 0; // texture page the quads of this picture use
    };
    // Rasterises a large picture: fills width, height and rgba; false on failure.
    using Loader = std::function<bool(int& width, int& height, std::vector<uint8_t>& rgba)>;
    // Makes a texture page of the pixels and returns its number (negative on failure).
    using Upload = std::function<int(int width, int height, const std::vector<uint8_t>& rgba)>;
    using Release = std::function<void(int page)>;

    explicit TextureAtlas(int maxSide = 2048) : maxSide_(maxSide) {}

    // Queues a picture (RGBA, row-major, top row first).
    void Add(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Packs every queued picture; false (and `failed` lists them) when some did not fit.
    bool Pack(std::vector<std::string>& failed);
    // Frees the page's CPU copy (after its upload): pixels() is empty then.
    void ReleasePixels();

    // Registers a picture made on first use through `loader`.
    void AddOnDemand(std::string name, Loader loader);
    // How on-demand pictures reach the GPU; without them they are not drawn.
    void SetPageHandlers(Upload upload, Release release);
    // Ends a frame: on-demand pictures that no frame asked for during the
    // last `keepFrames` frames give their page back.
    void EndFrame(int keepFrames);
    int residentOnDemand() const;

    // The picture's place, rasterising an on-demand picture if needed; null
    // for an unknown name or a picture that could not be made.
    const Region* Find(const std::string& name) const;
    int maxSide() const { return maxSide_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

private:
    struct Pending {
        std::string name;
        int width, height;
        std::vector<uint8_t> rgba;
    };
    struct OnDemand {
        Loader loader;
        Region region;
        bool resident = false;
        bool failed = false;
        int64_t lastUsed = 0;
    };
    // Shelf layout of the pending pictures in a page `pageWidth` wide:
    // positions per pending entry (x < 0 for a misfit) and the height used.
    int Layout(int pageWidth, std::vector<std::pair<int, int>>& places) const;
    void ExtrudeEdges(int x, int y, int width, int height);

    int maxSide_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Pending> pending_;
    std::unordered_map<std::string, Region> regions_;
    std::vector<uint8_t> pixels_;
    mutable std::unordered_map<std::string, OnDemand> onDemand_;
    Upload upload_;
    Release release_;
    int64_t frame_ = 0;
};

} // namespace platform
