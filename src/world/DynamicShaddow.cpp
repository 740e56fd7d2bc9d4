// The shadow pool, the two nearest lights per passenger, and each shadow's pose, length and fade.
#include "world/DynamicShaddow.h"

#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

using namespace plat;

void DynamicShaddow::onStart() {
    const int level = settings().getInt(keys::ShadowLevel);
    log().info("Shadow level set to: " + std::to_string(level));
    if (level == 0) {
        log().info("Shadows disabled by player preference.");
        setEnabled(false);
        return;
    }
    maxDistanceSqr = maxDistance * maxDistance;
    RefreshMen();
    callRepeating(&DynamicShaddow::RefreshMen, 2.0, 2.0);
    GameObject* root = find(names::kNorvessa3);
    mainControl = root ? &root->transform() : nullptr;
    if (!root) log().warning("Norvessa3 not found!");
    findLights();
    buildPool();
    if (disableUpdate) setEnabled(false);
}

void DynamicShaddow::RefreshMen() {
    men.clear();
    for (GameObject* m : findAllWithTag("MAN")) men.emplace_back(m);
}

void DynamicShaddow::findLights() {
    LightSources.clear();
    for (GameObject* o : findAllWithTag("LightsPort"))
        if (o->name() != "Main.Lights.port.lower") LightSources.emplace_back(&o->transform());
}

void DynamicShaddow::buildPool() {
    GameObject* original = shadowTemplate.get();
    if (!original) {
        log().warning("DynamicShaddow on '" + gameObject().name() + "' has no shadow template: no blob shadows");
        return;
    }
    for (int n = 0; n < maxShadows; ++n) {
        GameObject* copy = instantiate(*original);
        if (!copy) continue;
        SpriteRenderer* r = copy->getComponentInChildren<SpriteRenderer>(true);
        if (!r) {
            // A shadow that cannot be seen or faded is no use to the pool.
            destroy(copy);
            continue;
        }
        copy->setActive(false);
        Transform& child = r->transform();
        shadowPool.emplace_back(copy);
        renderers.emplace_back(r);
        spriteChildren.emplace_back(&child);
        originalScales.push_back(child.localScale());
        originalChildRotations.push_back(child.localEulerAngles());
    }
}

void DynamicShaddow::onFrame() {
    if (!shadowsEnabled) {
        DisableAllShadows();
        return;
    }
    // Laying shadows moves nothing the lights or the liner hang from, so their poses are read once a frame.
    readLights();
    rootRoll_ = std::nullopt;
    int index = 0;
    const int limit = static_cast<int>(shadowPool.size());
    for (const auto& ref : men) {
        GameObject* man = ref.get();
        if (!man) continue;
        if (index >= limit || index >= maxShadows) break;
        const Vec3 m = man->transform().position();
        int nearest = -1, second = -1;
        float nearestSqr = std::numeric_limits<float>::infinity(), secondSqr = nearestSqr;
        for (std::size_t k = 0; k < lights_.size(); ++k) {
            const Vec3 d = m - lights_[k].position;
            const float q = glm::dot(d, d);
            if (q < nearestSqr) {
                second = nearest, secondSqr = nearestSqr;
                nearest = static_cast<int>(k), nearestSqr = q;
            } else if (q < secondSqr) {
                second = static_cast<int>(k), secondSqr = q;
            }
        }
        layShadow(m, nearest, nearestSqr, index);
        layShadow(m, second, secondSqr, index);
    }
    hideFrom(static_cast<std::size_t>(index));
}

void DynamicShaddow::readLights() {
    lights_.clear();
    for (const auto& lightRef : LightSources)
        if (Transform* light = lightRef.get()) // a port light that was destroyed is skipped
            lights_.push_back({light, light->position()});
}

void DynamicShaddow::layShadow(Vec3 m, int light, float q, int& index) {
    if (light < 0) return;
    const LitSource& s = lights_[static_cast<std::size_t>(light)];
    placeShadow(m, s.light, s.position, q, index);
}

void DynamicShaddow::ApplyShadow(Vec3 m, Transform* light, float q, int& index) {
    rootRoll_ = std::nullopt;
    placeShadow(m, light, light ? light->position() : Vec3(0.f), q, index);
}

void DynamicShaddow::placeShadow(Vec3 m, Transform* light, Vec3 l, float q, int& index) {
    // A fade distance of 0 or less leaves no range to cast in (and nothing to divide by).
    if (!light || maxDistance <= 0.f || q > maxDistanceSqr) return;
    if (index >= maxShadows || index >= static_cast<int>(shadowPool.size())) return;
    const auto i = static_cast<std::size_t>(index);
    GameObject* shadow = shadowPool[i].get();
    Transform* child = spriteChildren[i].get();
    SpriteRenderer* sprite = renderers[i].get();
    if (!shadow || !child || !sprite) return;
    if (!shadow->activeSelf()) shadow->setActive(true);
    Transform& t = shadow->transform();
    t.setPosition(m);
    const float a = std::atan2(m.x - l.x, m.z - l.z) * 57.29578f;
    t.setEulerAngles({0.f, a, 0.f});
    const float f = std::clamp(std::sqrt(q) / maxDistance, 0.f, 1.f);
    const Vec3 s = originalScales[i];
    child->setLocalScale({s.x, (f * 1.8f + 0.2f) * s.y, s.z});
    sprite->color.a = (1.f - f) * 0.8f;
    if (Transform* root = mainControl.get()) {
        // The liner's roll, read at the first shadow of the frame (shadows hang from nothing it moves).
        if (!rootRoll_) rootRoll_ = root->eulerAngles().z;
        const Vec3 r = originalChildRotations[i];
        tilt(*child, {r.x + *rootRoll_, r.y, r.z});
    }
    ++index;
}

void DynamicShaddow::tilt(Transform& child, Vec3 euler) {
    // Every shadow of the pool leans by the same angles: the rotation they make is worked out once, and a
    // sprite that leans so already is left as it is.
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(euler)) {
        child.setLocalEulerAngles(euler); // refused and reported there
        return;
    }
    if (!tiltValid_ || std::memcmp(&tiltEuler_, &euler, sizeof euler) != 0) {
        tiltEuler_ = euler;
        tiltRotation_ = quatFromEuler(euler);
        tiltValid_ = true;
    }
    const Quat now = child.localRotation();
    if (std::memcmp(&now, &tiltRotation_, sizeof now) == 0) return;
    child.setLocalEulerAngles(euler);
}

void DynamicShaddow::DisableAllShadows() { hideFrom(0); }

void DynamicShaddow::hideFrom(std::size_t first) {
    for (std::size_t i = first; i < shadowPool.size(); ++i)
        if (GameObject* s = shadowPool[i].get(); s && s->activeSelf()) s->setActive(false);
}
