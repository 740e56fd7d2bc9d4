// The six planes of a view (or a light's box) and the test of a world box against them.
#pragma once

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace plat {

struct Frustum {
    Vec4 planes[6]; // inside where dot(plane.xyz, p) + plane.w >= 0

    /// The planes of a projection times view matrix (clip space -w..w on every axis).
    static Frustum of(const Mat4& viewProj) {
        Frustum f;
        Mat4 t = glm::transpose(viewProj);
        f.planes[0] = t[3] + t[0], f.planes[1] = t[3] - t[0];
        f.planes[2] = t[3] + t[1], f.planes[3] = t[3] - t[1];
        f.planes[4] = t[3] + t[2], f.planes[5] = t[3] - t[2];
        return f;
    }
    /// False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool sees(const Bounds& b) const {
        for (const Vec4& p : planes) {
            Vec3 far{p.x >= 0.f ? b.max.x : b.min.x, p.y >= 0.f ? b.max.y : b.min.y, p.z >= 0.f ? b.max.z : b.min.z};
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.f) return false;
        }
        return true;
    }
};

} // namespace plat
