#pragma once
// Triangles in 3D: positions, texture coordinates, and indices three per
// triangle. Headless, a mesh is data the game builds and tests read.
#include "engine/core/Result.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;
    std::vector<glm::vec3> normals;

    // Each vertex's normal: the normalised sum of the faces that use it,
    // weighted by their area (winding decides the side).
    void RecalculateNormals();

    // Indices in range and a multiple of three; uv empty or one per vertex.
    Status Validate() const;

    void Clear();
};

}  // namespace engine
