// The ambient manager and the smoke registry.
#include "world/ParticalLookAt.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderable.h"
#include "platform/Time.h"
#include "world/AmbientSteering.h"
#include "world/BirdFly.h"
#include "world/FollowMotion.h"

#include <algorithm>
#include <cstring>

using namespace plat;

// ---- the smoke registry ---------------------------------------------------------------------------------

void SmokeRegistry::add(GameObject& smoke) {
    // Removing first keeps one entry per object and also sweeps out this world's dead entries. An
    // object added again therefore moves to the end of the walking order.
    remove(smoke);
    entries_.push_back({&smoke.world(), Ref<GameObject>(&smoke)});
}

void SmokeRegistry::remove(const GameObject& smoke) {
    const World* w = &smoke.world();
    // Dead entries are swept only for the world of `smoke`; those of other worlds stay until a
    // removal there, and readers pass over them.
    std::erase_if(entries_, [&](const Entry& e) { return e.world == w && (!e.object || e.object.get() == &smoke); });
}

void SmokeRegistry::forEachLive(const World& world, const std::function<void(GameObject&)>& fn) const {
    // By index, so that `fn` may add or remove entries without the walk going astray.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // `e` must not be read once `fn` has been called: an add inside `fn` may reallocate the
        // vector and leave the reference dangling. The object pointer is copied out first for that
        // reason.
        const Entry& e = entries_[i];
        if (e.world == &world)
            if (GameObject* o = e.object.get()) fn(*o);
    }
}

std::size_t SmokeRegistry::count(const World& world) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.world == &world && e.object; }));
}

SmokeRegistry& ParticalLookAt::Smoke() {
    // One registry serves every world in the process, which is why each entry carries its world
    // and each reader filters by it.
    static SmokeRegistry registry;
    return registry;
}

// ---- set-up ---------------------------------------------------------------------------------------------

namespace {
// Positions closer than this (squared) count as the same: the reference point has not moved.
constexpr float kMovedSquared = 9.99999944e-11f;
constexpr float kCloudHeight = 4.f;

std::vector<Ref<GameObject>> refsOf(const std::vector<GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}
} // namespace

void ParticalLookAt::onCreate() {
    // A negative TU counts as expired. While Player is missing it just goes on falling, so the
    // re-aim comes on the first step that finds a viewer.
    TU = -1.f; // the first physics step re-aims at once
    CheckCloudPos();
}

void ParticalLookAt::onStart() {
    // The speed gains up to a fifth of itself: 10 becomes something from 10 to 12.
    mySpeed += random().range(0.f, mySpeed / 5.f);
    FlowOfset = 0.5f;
    alpha = 1.f;
    if (Transform* p = Player.get()) lastPosition = p->position();
    Animals = refsOf(findAllWithTag("Animal"));
    SeaAnimals = refsOf(findAllWithTag("SeaCre"));
    Clouds = refsOf(findAllWithTag("Clouds"));
    spreadClouds();
    std::vector<Transform*> clouds;
    clouds.reserve(Clouds.size());
    // A missing cloud still takes a slot, as nullptr, so that index i means the same cloud in
    // Clouds, cloudTransforms, distances, colors and cloudRenderers_.
    for (const auto& c : Clouds) clouds.push_back(c ? &c->transform() : nullptr);
    cloudTransforms.assign(clouds);
    // Sized here, before any job runs, because updateClouds writes through raw pointers by index
    // and never grows these arrays.
    distances.assign(Clouds.size(), 0.f);
    colors.assign(Clouds.size(), Color(0.f, 0.f, 0.f, 0.f));
    cloudRenderers_.assign(Clouds.size(), nullptr);
    materialPropertyBlock.clear();
    // The flag has to drop together with the cleared block; otherwise a colour equal to the old
    // blockColor_ would never be written again.
    blockColorSet_ = false;
}

void ParticalLookAt::spreadClouds() {
    for (const auto& c : Clouds) {
        GameObject* cloud = c.get();
        if (!cloud) continue;
        Vec3 p = cloud->transform().position();
        const float dx = random().range(-PosChangeAmount, PosChangeAmount);
        const float dz = random().range(-PosChangeAmount, PosChangeAmount);
        // Only x and z are scattered around the placed position; the height is replaced outright,
        // whatever it was in the scene.
        cloud->transform().setPosition({p.x + dx, kCloudHeight, p.z + dz});
    }
}

void ParticalLookAt::onDestroy() {
    // With cloudTransforms empty, updateClouds returns before it touches the emptied arrays.
    transformArray.clear();
    transformArray2.clear();
    cloudTransforms.clear();
    distances = {};
    colors = {};
    cloudRenderers_ = {};
}

// ---- each physics step ------------------------------------------------------------------------------------

bool ParticalLookAt::positionOf(const Ref<Transform>& ref, const char* name, bool& warned, Vec3& out) {
    if (Transform* t = ref.get()) {
        out = t->position();
        return true;
    }
    // The flag is never reset, so a reference that comes back and is lost again stays silent. On
    // failure `out` keeps the caller's value.
    if (!warned) {
        warned = true;
        log().warning(std::string("ParticalLookAt on \"") + gameObject().name() + "\": no " + name +
                      " assigned, its part of the ambient work is skipped");
    }
    return false;
}

void ParticalLookAt::onPhysicsStep() {
    const float dt = time().deltaTime();
    TU -= dt;
    Vec3 viewer{0.f};
    const bool hasViewer = positionOf(Player, "Player", warnedPlayer_, viewer);
    if (TU < 0.f && hasViewer) reaim(viewer);
    // With mySpeed 10 and a step of 0.02 s, birds advance 0.24 units and sea creatures 0.04. Both
    // lists are as the last re-aim left them.
    moveForward(transformArray, dt * mySpeed * 1.2f);
    moveForward(transformArray2, dt * (mySpeed / 5.f));
    Vec3 m{0.f};
    if (!positionOf(MainTransform, "MainTransform", warnedMain_, m)) return;
    const Vec3 moved = m - lastPosition;
    // The limit is about 1e-5 units of movement since the previous step; a resting reference point
    // costs no cloud or smoke work. The colours must be computed by updateClouds before
    // uploadCloudColors reads them.
    if (glm::dot(moved, moved) >= kMovedSquared) {
        updateClouds(m);
        uploadCloudColors();
        turnSmokeToward(m);
    }
    lastPosition = m;
}

void ParticalLookAt::reaim(Vec3 viewer) {
    auto showNear = [&](GameObject& o) {
        o.setActive(distance(o.transform().position(), viewer) <= MaxDistanceFromPlayer);
    };
    for (const auto& a : Animals) {
        GameObject* bird = a.get();
        if (!bird) continue;
        if (auto* fly = bird->getComponent<BirdFly>()) fly->CheckBirdLP();
        // The reference is read again because the object may be gone after CheckBirdLP.
        if (a.get()) showNear(*bird);
    }
    for (const auto& s : SeaAnimals) {
        GameObject* creature = s.get();
        if (!creature) continue;
        if (auto* follow = creature->getComponent<FollowMotion>()) follow->CheckFMLP();
        if (s.get()) showNear(*creature);
    }
    TU = static_cast<float>(random().range(1, 9)); // integer draw: 1 to 8 whole seconds
    // Runs after the showing and hiding above, so the new job lists hold only live objects that
    // are active, parents included. Anything hidden stays out of the movement until a later
    // re-aim.
    auto shown = [](const Objects& list) {
        std::vector<Transform*> out;
        for (const auto& r : list)
            if (GameObject* o = r.get(); o && o->activeInHierarchy()) out.push_back(&o->transform());
        return out;
    };
    transformArray.assign(shown(Animals));
    transformArray2.assign(shown(SeaAnimals));
}

void ParticalLookAt::moveForward(TransformJobList& list, float step) {
    if (list.empty()) return;
    list.run([step](std::size_t, Pose& pose) { pose.position += pose.rotation * kForward * step; });
}

float ParticalLookAt::cloudAlpha(float d, float threshold) {
    if (d >= threshold) return 1.f;
    const float dd = std::max(d, 0.01f);
    return clamp01(dd / 12.f + 0.5f - 6.f / dd);
}

void ParticalLookAt::updateClouds(Vec3 reference) {
    if (cloudTransforms.empty()) return;
    // Settings and array pointers are copied into locals so that the jobs capture plain values
    // instead of reading the component. Each job writes only its own index, so parallel jobs never
    // share an element.
    const float threshold = FadeDistanceThreshold;
    const float tint = DAY ? 1.f : 0.1f;
    float* dist = distances.data();
    Color* col = colors.data();
    cloudTransforms.run([=](std::size_t i, Pose& pose) {
        const float d = glm::length(pose.position - reference);
        dist[i] = d;
        col[i] = Color(tint, tint, tint, cloudAlpha(d, threshold));
        pose.rotation = ambient::horizontalLook(pose.rotation, pose.position, reference);
    });
}

void ParticalLookAt::uploadCloudColors() {
    for (std::size_t i = 0; i < Clouds.size() && i < colors.size(); ++i) {
        GameObject* cloud = Clouds[i].get();
        if (!cloud) continue;
        Renderable* renderer = cloudRenderer(i, *cloud);
        if (!renderer) continue; // a cloud without a renderer has nothing to tint
        // The block still holds the colour set for the cloud before: the same bits again would change nothing.
        if (!blockColorSet_ || std::memcmp(&blockColor_, &colors[i], sizeof(Color)) != 0) {
            materialPropertyBlock.setColor("_Color", colors[i]);
            // The cached colour must change together with the block, since the comparison above
            // trusts it to say what the block holds.
            blockColor_ = colors[i];
            blockColorSet_ = true;
        }
        // Most clouds are far off and keep full alpha: their block already holds this one.
        if (!(renderer->propertyBlock() == materialPropertyBlock)) renderer->setPropertyBlock(materialPropertyBlock);
    }
}

Renderable* ParticalLookAt::cloudRenderer(std::size_t i, GameObject& cloud) {
    // The renderer found last time stands while it lives; otherwise the cloud is asked again.
    if (i >= cloudRenderers_.size()) cloudRenderers_.resize(i + 1);
    Renderable* r = cloudRenderers_[i].get();
    if (r && !r->destroyed()) return r;
    r = cloud.getComponent<Renderable>();
    // A null result is stored too, so a cloud without a renderer is asked again on each upload and
    // one added later is picked up.
    cloudRenderers_[i] = r;
    return r;
}

void ParticalLookAt::turnSmokeToward(Vec3 point) const {
    // Only smoke of this component's own world is turned, one object after another in a plain
    // loop.
    Smoke().forEachLive(world(), [&](GameObject& smoke) {
        Transform& t = smoke.transform();
        t.setRotation(ambient::horizontalLook(t.rotation(), t.position(), point));
    });
}

// ---- the visibility check ---------------------------------------------------------------------------------

void ParticalLookAt::CheckCloudPos() {
    Vec3 viewer{0.f};
    if (!positionOf(Player, "Player", warnedPlayer_, viewer)) return;
    auto showNear = [&](const Objects& list) {
        for (const auto& r : list) {
            GameObject* o = r.get();
            if (!o) continue;
            // Only visibility changes here; the job lists and TU are left alone. A bird shown by
            // this check starts moving forward only after the next re-aim has put it in the list.
            dfp = distance(o->transform().position(), viewer);
            o->setActive(dfp <= MaxDistanceFromPlayer);
        }
    };
    showNear(Animals);
    showNear(SeaAnimals);
    turnSmokeToward(viewer);
}
