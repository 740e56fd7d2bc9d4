// Blending the overrides of the post-processing volumes.
#include "platform/Volume.h"

#include <algorithm>

namespace plat {

PostEffects Volume::blend(const std::vector<const Volume*>& volumes) {
    std::vector<const Volume*> order;
    for (const Volume* v : volumes)
        if (v && v->isGlobal && v->profile && v->weight > 0.f) order.push_back(v);
    // Stable, so among equal priorities the later volume in the input is laid on top.
    std::stable_sort(order.begin(), order.end(),
                     [](const Volume* a, const Volume* b) { return a->priority < b->priority; });
    PostEffects e;
    // Moves the running value part of the way to the override: from 0.9 towards 0.5 at weight 0.5
    // gives 0.7, and the next volume starts from there.
    auto lay = [](float& out, const VolumeParameter& p, float w) {
        if (p.overrideState) out += (p.value - out) * w;
    };
    for (const Volume* v : order) {
        // A weight above 1 would overshoot the override's value; zero and below were filtered out
        // already.
        float w = std::min(1.f, v->weight);
        if (const Bloom* b = v->profile->tryGetBloom(); b && b->active) {
            lay(e.bloomThreshold, b->threshold, w);
            lay(e.bloomIntensity, b->intensity, w);
        }
        if (const ColorAdjustments* c = v->profile->tryGetColorAdjustments(); c && c->active) {
            lay(e.postExposure, c->postExposure, w);
            lay(e.saturation, c->saturation, w);
            lay(e.hueShift, c->hueShift, w);
        }
    }
    // Limits apply only to the final blend, not between volumes.
    e.bloomIntensity = std::max(0.f, e.bloomIntensity);
    e.saturation = std::clamp(e.saturation, -100.f, 100.f);
    return e;
}

} // namespace plat
