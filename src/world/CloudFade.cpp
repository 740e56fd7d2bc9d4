// Cloud fading near the viewer.
#include "world/CloudFade.h"

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/Time.h"

using namespace plat;

// Collects the tagged clouds and their materials once at start, then each frame measures the
// distance to the nearest surviving cloud and moves one shared alpha toward 0 or 1. That alpha
// goes to all the collected materials, so distant clouds fade along with the near one. Clouds
// added later are not included.
void CloudFade::onStart() {
    clouds.clear();
    cloudMaterials.clear();
    for (GameObject* c : findAllWithTag(cloudsTag)) {
        clouds.emplace_back(c);
        // The renderer's own copy, so other users of the cloud's first material keep their look.
        if (auto* r = c->getComponent<Renderable>())
            if (auto m = r->material()) cloudMaterials.push_back(m);
    }
}

GameObject* CloudFade::GetClosestCloud() const {
    const Vec3 own = transform().position();
    GameObject* best = nullptr;
    float bestDistance = 0.f;
    for (const auto& r : clouds) {
        GameObject* c = r.get();
        // A destroyed cloud stays in the list as an empty reference and is passed over.
        if (!c) continue;
        const float d = distance(c->transform().position(), own);
        if (!best || d < bestDistance) best = c, bestDistance = d;
    }
    return best;
}

void CloudFade::onFrame() {
    const GameObject* nearest = GetClosestCloud();
    if (!nearest) return;
    const float d = distance(nearest->transform().position(), transform().position());
    const float target = d < triggerDistance ? 0.f : 1.f;
    // The change per frame is capped, so at speed 1 a full fade takes one second, and turning back
    // midway continues from the current alpha without a jump.
    currentAlpha = moveTowards(currentAlpha, target, fadeSpeed * time().deltaTime());
    for (const auto& w : cloudMaterials) {
        auto m = w.lock();
        // The weak pointer no longer locks once the material is gone.
        if (!m) continue;
        Color c = m->color();
        c.a = currentAlpha;
        m->setColor(c);
    }
}

void CloudFade::onDestroy() {
    clouds.clear();
    cloudMaterials.clear();
}
