/*
 * Derives vertex normals from the triangles, checks that the arrays fit together, and empties
 * them; RecalculateNormals tolerates index lists that Validate refuses.
 */
#include "engine/graphics/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    const size_t count = vertices.size();
    // A trailing group of one or two indices is left out: with 7 indices, i takes 0 and 3 and
    // stops at 6.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<size_t>(triangles[i]), b = static_cast<size_t>(triangles[i + 1]),
                   c = static_cast<size_t>(triangles[i + 2]);
        // A negative index became a huge size_t in the cast, so comparing with count catches both
        // ends.
        if (a >= count || b >= count || c >= count) continue;
        // The cross product's length is twice the area: big faces weigh more.
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (auto& n : normals) {
        const float length = glm::length(n);
        // A vertex that no face uses, or whose faces cancel out, gets a zero normal instead of a
        // division by 0.
        n = length > 0 ? n / length : glm::vec3(0);
    }
}

Status Mesh::Validate() const {
    if (triangles.size() % 3 != 0) return Error{"Mesh '" + name + "': triangle indices are not a multiple of 3"};
    for (int index : triangles) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            return Error{"Mesh '" + name + "': index " + std::to_string(index) + " is out of range"};
        }
    }
    if (!uv.empty() && uv.size() != vertices.size()) return Error{"Mesh '" + name + "': uv count differs from vertices"};
    return {};
}

void Mesh::Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    normals.clear();
}

}  // namespace engine
