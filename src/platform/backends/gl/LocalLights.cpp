#include "platform/backends/gl/LocalLights.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// How much a light counts when slots merge: its brightness, and a little for a dark one, so
// lights kept dark (standby headlights) merge to the same place as when lit.
float Weight(glm::vec3 color) {
    return std::max(color.r + color.g + color.b, 1e-3f);
}

} // namespace

void LocalLights::Add(glm::vec4 position, glm::vec3 color, glm::vec4 direction) {
    if (Merge(position, color, direction)) return;
    if (Count == Slots) return;
    auto i = static_cast<size_t>(Count++);
    Position[i] = position;
    Color[i] = glm::vec4(color, Weight(color));
    Direction[i] = direction;
}

void LocalLights::Pad() {
    if (Count == 0) {
        ShaderCount = 0;
        return;
    }
    ShaderCount = Count == 1 ? 1 : Count <= 2 ? 2 : Count <= 4 ? 4 : 8;
    for (auto i = static_cast<size_t>(Count); i < static_cast<size_t>(ShaderCount); ++i) {
        Position[i] = glm::vec4(0, -1e6f, 0, 0.1f); // far below the world, reaching nothing
        Color[i] = glm::vec4(0);
        Direction[i] = glm::vec4(0, -1, 0, -2); // a point light
    }
}

// Lights side by side that shine the same way with the same cone (a truck's headlights, its
// dipped and main beams) light the road as one: each light lit per pixel costs a millisecond or
// more of software fill. The one light sits at their middle and reaches as far as they do on
// average, both weighted by their brightness, so a brighter beam keeps its say.
bool LocalLights::Merge(glm::vec4 position, glm::vec3 color, glm::vec4 direction) {
    for (size_t i = 0; i < static_cast<size_t>(Count); ++i) {
        glm::vec4& other = Position[i];
        glm::vec4& way = Direction[i];
        if (glm::distance(glm::vec3(other), glm::vec3(position)) > 2.5f ||
            std::fabs(other.w - position.w) > 0.25f * std::max(other.w, position.w) ||
            glm::dot(glm::vec3(way), glm::vec3(direction)) < 0.98f || std::fabs(way.w - direction.w) > 0.02f)
            continue;
        glm::vec4& sum = Color[i];
        float had = sum.w, added = Weight(color);
        float share = added / (had + added);
        other = glm::mix(other, position, share);
        way = glm::vec4(glm::normalize(glm::mix(glm::vec3(way), glm::vec3(direction), share)), way.w);
        sum = glm::vec4(glm::vec3(sum) + color, had + added);
        return true;
    }
    return false;
}

} // namespace engine::gl
