// The Bullet backend's ray casts: Bullet's ray test for shapes, planes by their equation.
#include "platform/GameObject.h"
#include "platform/backend/bullet/BulletState.h"

#include <algorithm>
#include <cmath>

namespace plat::bullet {

namespace {

struct Candidate {
    ColliderRec* collider = nullptr;
    float distance = 0.f;
    Vec3 normal{0.f, 1.f, 0.f};
};

/// Collects every hit, keeping Bullet's own cut-off at the full ray so that all of them are reported.
struct AllHits : btCollisionWorld::RayResultCallback {
    std::uint32_t mask = kAllLayers;
    bool triggers = true;
    float length = 0.f;
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    std::vector<Candidate> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
        if (!tag || tag->plane) return false;
        if (!triggers && tag->trigger) return false;
        return (tag->layers & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
        ColliderRec* c = nullptr;
        if (tag->collider) {
            c = tag->collider;
        } else if (tag->body) {
            const auto& children = tag->body->children;
            const btCollisionWorld::LocalShapeInfo* info = r.m_localShapeInfo;
            if (info && info->m_shapePart == -1 && info->m_triangleIndex >= 0 &&
                static_cast<std::size_t>(info->m_triangleIndex) < children.size()) {
                c = children[static_cast<std::size_t>(info->m_triangleIndex)];
            } else {
                c = concaveChildAt(*tag->body, from.lerp(to, r.m_hitFraction));
                if (!c && !children.empty()) c = children.front();
            }
        }
        if (!c || !(mask & (1u << c->layer)) || (!triggers && c->key.trigger)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, static_cast<float>(r.m_hitFraction) * length, fromBt(n.normalized())});
        return m_closestHitFraction;
    }
};

/// The distance along a unit ray at which it leaves the box, or a negative value when it misses.
float exitDistance(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi) {
    float tNear = 0.f, tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1.f;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return -1.f;
    }
    return tFar;
}

} // namespace

std::vector<RaycastHit> BulletState::cast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                          bool triggers, bool nearestOnly) {
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    // A direction too long for its length to be a float is shortened first (any length will do).
    if (std::isinf(len) && std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z)) {
        direction /= std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
        len = glm::length(direction);
    }
    if (!(len > 1e-12f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || std::isnan(maxDistance) || maxDistance < 0.f)
        return out;
    Vec3 d = direction / len;
    if (sync(false) || !haveBounds) updateBounds();

    // The ray is cut where it leaves the box around every finite collider, so that an endless (or very long)
    // ray gives Bullet scene-sized numbers.
    float inside = haveBounds ? exitDistance(origin, d, fromBt(boundsMin) - Vec3(1.f), fromBt(boundsMax) + Vec3(1.f)) : -1.f;
    float reach = std::min(maxDistance, inside);

    AllHits cb;
    cb.mask = mask;
    cb.triggers = triggers;
    if (reach > 0.f) {
        cb.length = reach;
        cb.from = toBt(origin);
        cb.to = toBt(origin + d * reach);
        world.rayTest(cb.from, cb.to, cb);
    }
    // Planes: hit from above only; a ray that starts below is inside.
    for (ColliderRec* rec : planes) {
        if (!rec->own || !rec->tag.plane || !(mask & (1u << rec->layer)) || (!triggers && rec->key.trigger)) continue;
        const btTransform& t = rec->own->getWorldTransform();
        Vec3 n = fromBt(t.getBasis() * btVector3(0, 1, 0));
        float height = glm::dot(n, origin - fromBt(t.getOrigin()));
        float along = glm::dot(n, d);
        if (height < 0.f || along >= 0.f) continue;
        float dist = -height / along;
        if (dist <= maxDistance) cb.hits.push_back({rec, dist, n});
    }
    // One hit per collider (its nearest), nearest first; ties keep collider creation order.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial < b.collider->serial;
    });
    std::vector<const ColliderRec*> seen;
    for (const Candidate& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        RaycastHit hit;
        hit.collider = h.collider->ref;
        hit.object = h.collider->object;
        if (h.collider->owner) hit.body = h.collider->owner->ref;
        hit.point = origin + d * h.distance;
        hit.normal = h.normal;
        hit.distance = h.distance;
        out.push_back(hit);
        if (nearestOnly) break;
    }
    return out;
}

} // namespace plat::bullet
