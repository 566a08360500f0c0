/*
 * Turns an SVG file into tightly packed RGBA bytes with straight alpha. librsvg draws the document
 * into a cairo surface, and the pixels are then converted one by one into `out`. Once the file has
 * loaded, success and failure share the same release of context, surface and handle at the end.
 */
#include "platform/bake/svg_rasterizer.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace platform {

bool RasterizeSvg(const std::filesystem::path& file, int width, int height, RasterImage& out, std::string& error) {
    GError* gerr = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerr);
    if (!handle) {
        error = gerr ? gerr->message : "cannot open";
        if (gerr) {
            g_error_free(gerr);
        }
        return false;
    }
    gdouble w = 0, h = 0;
    // An SVG without a usable size in pixels counts as 64 by 64. This matters only when the caller
    // gives no size.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        w = 64;
        h = 64;
    }
    // If either side is missing, both are replaced by the document's own size, rounded up so that
    // 20.3 becomes 21 and no edge is cut.
    if (width <= 0 || height <= 0) {
        width = static_cast<int>(std::ceil(w));
        height = static_cast<int>(std::ceil(h));
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The viewport spans the whole surface, so the document is scaled to the requested size.
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerr);
    if (!ok) {
        error = gerr ? gerr->message : "cannot render";
        if (gerr) {
            g_error_free(gerr);
        }
    } else {
        // Cairo asks for a flush before its pixels are read directly; pending drawing could be
        // missing otherwise.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        out.width = width;
        out.height = height;
        out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            // Rows are found by cairo's stride, while the output has no padding between rows.
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                // Cairo keeps premultiplied native-endian ARGB; undo both.
                uint32_t px = row[x];
                uint32_t a = px >> 24;
                // Divides the alpha back out, with a / 2 added to round to nearest: alpha 128 and
                // colour 64 give (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and gives
                // 0 instead, and the cap keeps the result within a byte.
                auto un = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255u + a / 2) / a); };
                size_t o = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                out.rgba[o + 0] = static_cast<uint8_t>(un((px >> 16) & 0xff));
                out.rgba[o + 1] = static_cast<uint8_t>(un((px >> 8) & 0xff));
                out.rgba[o + 2] = static_cast<uint8_t>(un(px & 0xff));
                out.rgba[o + 3] = static_cast<uint8_t>(a);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

} // namespace platform
