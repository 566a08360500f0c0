#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The shapes the templates build their models from.
enum class PrimitiveKind { Box, Sphere, Capsule, Cylinder, Cone, Quad, Count };

bool ParsePrimitiveKind(std::string_view name, PrimitiveKind& out);

// Interleaved triangles: position (x, y, z) then normal (x, y, z) per vertex.
// Every shape is centred on the origin: box and quad 1 across, sphere of
// diameter 1, capsule, cylinder and cone 1 across and 2 tall along y (cone
// tip up), matching engine::PrimitiveKind, so a template's scale sizes it.
struct MeshData {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    static constexpr int FLOATS_PER_VERTEX = 6;
    int VertexCount() const { return static_cast<int>(vertices.size()) / FLOATS_PER_VERTEX; }
};

// Builds the mesh of a primitive; `segments` sets the smoothness of round ones.
MeshData BuildPrimitive(PrimitiveKind kind, int segments = 24);

} // namespace platform
