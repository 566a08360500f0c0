/*
 * Builds the vertices and triangle indices of the basic shapes around the origin. BuildPrimitive
 * picks the shape: box and quad are laid out directly, while the round ones are profiles of rings
 * that Revolve sweeps around y, with Disc closing flat ends. Each vertex is six floats, position
 * then normal, and each shape winds its triangles counter-clockwise seen from the side its normals
 * point to. Box, sphere and quad are 1 across; capsule, cylinder and cone have radius 0.5 and run
 * from y = -1 to 1.
 */
#include "platform/sdl_gl/primitive_meshes.hpp"

#include <cmath>

namespace platform {

namespace {

constexpr float PI = 3.14159265358979f;

struct Builder {
    MeshData mesh;
    uint32_t Vertex(float x, float y, float z, float nx, float ny, float nz) {
        // Taken before the insert, so the count is the index of the vertex being added.
        auto index = static_cast<uint32_t>(mesh.VertexCount());
        mesh.vertices.insert(mesh.vertices.end(), {x, y, z, nx, ny, nz});
        return index;
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // The corners must go round the face in order, as the quad is split along the diagonal from a
    // to c.
    void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

void BuildBox(Builder& b) {
    // One face per axis direction, each with its own normals for flat shading.
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        // Two tangents perpendicular to the normal.
        float ux = n[1] != 0 ? 1.0f : 0.0f, uy = 0.0f, uz = n[1] != 0 ? 0.0f : (n[0] != 0 ? 1.0f : 0.0f);
        if (n[2] != 0) {
            ux = 1.0f;
            uz = 0.0f;
        }
        // v = n × u
        float vx = n[1] * uz - n[2] * uy, vy = n[2] * ux - n[0] * uz, vz = n[0] * uy - n[1] * ux;
        // As v = n × u, u × v points back along n, so going round the corners from (-1, -1) winds
        // outwards on all six faces. No corner is shared between faces, which makes 24 vertices.
        uint32_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            float su = corners[i][0] * 0.5f, sv = corners[i][1] * 0.5f;
            idx[i] = b.Vertex(n[0] * 0.5f + ux * su + vx * sv, n[1] * 0.5f + uy * su + vy * sv,
                              n[2] * 0.5f + uz * su + vz * sv, n[0], n[1], n[2]);
        }
        b.QuadFace(idx[0], idx[1], idx[2], idx[3]);
    }
}

// A surface of revolution around y: rings of (radius, y, normalRadial, normalY).
struct Ring {
    float radius, y, nr, ny;
};

// Rings must come from the top down: the quads then wind outwards, and a rising order would turn
// them inside out. Each neighbouring pair of rings is joined by one band of quads.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    std::vector<uint32_t> prev;
    for (size_t r = 0; r < rings.size(); ++r) {
        std::vector<uint32_t> cur;
        // One vertex more than there are segments: the last repeats the first angle, so the band
        // can use i + 1 without wrapping round.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            const Ring& g = rings[r];
            cur.push_back(b.Vertex(g.radius * c, g.y, g.radius * sn, g.nr * c, g.ny, g.nr * sn));
        }
        if (!prev.empty()) {
            for (int s = 0; s < segments; ++s) {
                auto i = static_cast<size_t>(s);
                b.QuadFace(prev[i], prev[i + 1], cur[i + 1], cur[i]);
            }
        }
        prev = std::move(cur);
    }
}

// A fan around the centre with one flat normal. It has its own rim vertices, since those of the
// side carry normals pointing outwards.
void Disc(Builder& b, float y, float radius, float ny, int segments) {
    uint32_t centre = b.Vertex(0, y, 0, 0, ny, 0);
    std::vector<uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        rim.push_back(b.Vertex(radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0));
    }
    for (int s = 0; s < segments; ++s) {
        auto i = static_cast<size_t>(s);
        // Angles run from x towards z, which is clockwise seen from above, so the upward disc
        // swaps its rim vertices.
        if (ny > 0) {
            b.Triangle(centre, rim[i + 1], rim[i]);
        } else {
            b.Triangle(centre, rim[i], rim[i + 1]);
        }
    }
}

// A quarter circle of steps + 1 rings between pole and equator. For the top the pole comes first,
// for the bottom the equator, so either way y falls from ring to ring as Revolve needs.
std::vector<Ring> Hemisphere(float centreY, float radius, bool top, int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps); // 0 at the pole
        float phi = t * PI * 0.5f;
        float nr = std::sin(phi);
        float ny = std::cos(phi) * (top ? 1.0f : -1.0f);
        rings.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
    if (!top) {
        // Bottom pole last so the surface winds outwards like the others.
        std::vector<Ring> rev(rings.rbegin(), rings.rend());
        return rev;
    }
    return rings;
}

} // namespace

// Names must match exactly, case included; `out` is left alone when none does.
bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& out) {
    static const std::pair<std::string_view, PrimitiveKind> names[] = {
        {"box", PrimitiveKind::Box},           {"sphere", PrimitiveKind::Sphere},
        {"capsule", PrimitiveKind::Capsule},   {"cylinder", PrimitiveKind::Cylinder},
        {"cone", PrimitiveKind::Cone},         {"quad", PrimitiveKind::Quad}};
    for (auto& [n, k] : names) {
        if (n == name) {
            out = k;
            return true;
        }
    }
    return false;
}

MeshData BuildPrimitive(PrimitiveKind kind, int segments) {
    Builder b;
    // At least 6 segments, which keeps `half` at 3 or more, so the divisions by it and by the step
    // counts are never by zero. Box and quad do not use the number.
    segments = segments < 6 ? 6 : segments;
    int half = segments / 2;
    switch (kind) {
    case PrimitiveKind::Box:
        BuildBox(b);
        break;
    case PrimitiveKind::Sphere: {
        // Rings from the top pole down.
        std::vector<Ring> rings;
        // Both end rings have practically no radius, so one triangle of each quad there collapses
        // to nothing and the other closes the pole.
        for (int i = 0; i <= half; ++i) {
            float theta = PI * static_cast<float>(i) / static_cast<float>(half);
            float nr = std::sin(theta), ny = std::cos(theta);
            rings.push_back({0.5f * nr, 0.5f * ny, nr, ny});
        }
        Revolve(b, rings, segments);
        break;
    }
    case PrimitiveKind::Capsule: {
        auto top = Hemisphere(0.5f, 0.5f, true, half / 2 + 1);
        auto bottom = Hemisphere(-0.5f, 0.5f, false, half / 2 + 1);
        // The two equators, at y = 0.5 and y = -0.5, end up next to each other, and the band
        // Revolve puts between them is the straight side. With 24 segments each half has 8 rings,
        // 16 in all.
        top.insert(top.end(), bottom.begin(), bottom.end());
        Revolve(b, top, segments);
        break;
    }
    case PrimitiveKind::Cylinder:
        // Just two rings with level normals; the ends are separate discs, which keeps the edges
        // sharp in the lighting.
        Revolve(b, {{0.5f, 1.0f, 1, 0}, {0.5f, -1.0f, 1, 0}}, segments);
        Disc(b, 1.0f, 0.5f, 1.0f, segments);
        Disc(b, -1.0f, 0.5f, -1.0f, segments);
        break;
    case PrimitiveKind::Cone: {
        // Side normals lean up by the slope of the side (radius 0.5, height 2).
        float len = std::sqrt(4.0f + 0.25f);
        // The side runs 0.5 out over 2 down, so its normal is (2, 0.5) scaled to length 1, about
        // 0.97 outwards and 0.24 up.
        float nr = 2.0f / len, ny = 0.5f / len;
        // The tip is a ring of radius 0 and not one shared vertex, so each direction keeps its own
        // normal there.
        Revolve(b, {{0.0f, 1.0f, nr, ny}, {0.5f, -1.0f, nr, ny}}, segments);
        Disc(b, -1.0f, 0.5f, -1.0f, segments);
        break;
    }
    case PrimitiveKind::Quad: {
        uint32_t a = b.Vertex(-0.5f, -0.5f, 0, 0, 0, -1);
        uint32_t c = b.Vertex(0.5f, -0.5f, 0, 0, 0, -1);
        uint32_t d = b.Vertex(0.5f, 0.5f, 0, 0, 0, -1);
        uint32_t e = b.Vertex(-0.5f, 0.5f, 0, 0, 0, -1);
        b.QuadFace(a, e, d, c); // faces the camera at negative z
        break;
    }
    // Not a shape: the mesh stays empty.
    case PrimitiveKind::Count:
        break;
    }
    // A member of a local is not moved on return by itself; without std::move the vertex and index
    // arrays would be copied.
    return std::move(b.mesh);
}

} // namespace platform
