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
#include <limits>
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
    int index = 0;
    const int limit = static_cast<int>(shadowPool.size());
    for (const auto& ref : men) {
        GameObject* man = ref.get();
        if (!man) continue;
        if (index >= limit || index >= maxShadows) break;
        const Vec3 m = man->transform().position();
        Transform* nearest = nullptr;
        Transform* second = nullptr;
        float nearestSqr = std::numeric_limits<float>::infinity(), secondSqr = nearestSqr;
        for (const auto& lightRef : LightSources) {
            Transform* light = lightRef.get();
            if (!light) continue; // a port light that was destroyed
            const Vec3 d = m - light->position();
            const float q = glm::dot(d, d);
            if (q < nearestSqr) {
                second = nearest, secondSqr = nearestSqr;
                nearest = light, nearestSqr = q;
            } else if (q < secondSqr) {
                second = light, secondSqr = q;
            }
        }
        ApplyShadow(m, nearest, nearestSqr, index);
        ApplyShadow(m, second, secondSqr, index);
    }
    hideFrom(static_cast<std::size_t>(index));
}

void DynamicShaddow::ApplyShadow(Vec3 m, Transform* light, float q, int& index) {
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
    const Vec3 l = light->position();
    const float a = std::atan2(m.x - l.x, m.z - l.z) * 57.29578f;
    t.setEulerAngles({0.f, a, 0.f});
    const float f = std::clamp(std::sqrt(q) / maxDistance, 0.f, 1.f);
    const Vec3 s = originalScales[i];
    child->setLocalScale({s.x, (f * 1.8f + 0.2f) * s.y, s.z});
    sprite->color.a = (1.f - f) * 0.8f;
    if (Transform* root = mainControl.get()) {
        const Vec3 r = originalChildRotations[i];
        child->setLocalEulerAngles({r.x + root->eulerAngles().z, r.y, r.z});
    }
    ++index;
}

void DynamicShaddow::DisableAllShadows() { hideFrom(0); }

void DynamicShaddow::hideFrom(std::size_t first) {
    for (std::size_t i = first; i < shadowPool.size(); ++i)
        if (GameObject* s = shadowPool[i].get(); s && s->activeSelf()) s->setActive(false);
}
