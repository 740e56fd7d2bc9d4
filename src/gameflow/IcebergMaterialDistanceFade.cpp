// Race and voyage tracker: distance checks, race finish, sea-object culling and the iceberg look by distance.
#include "gameflow/IcebergMaterialDistanceFade.h"

#include "gameflow/MenuNorvessa.h"
#include "gameflow/SettingsKeys.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Renderable.h"
#include "platform/Rigidbody.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {

// Tracks a voyage in two rhythms. onFrame() adds up the race time and culls sea objects, and once
// updateInterval has passed it calls check(), which updates the icebergs, measures the distance
// and may end the race through finish(). Both distance passes work on the lists filled by
// ICEsearch(), so they change nothing until it has run. The scene flags set in onCreate() choose
// the work: a SINKlevel scene still measures and samples the distance but has no culling, iceberg
// pass or finish.
const std::string kScoreCanvas = "CANVAS" + std::string(20, '.') + " (SCORE)";

// Text that does not parse as a colour gives white.
Color colorOf(std::string_view hex) { return parseHtmlColor(hex).value_or(Color::white); }

// Squared lengths are compared with squared radii, which spares a square root per object.
float squared(Vec3 v) { return glm::dot(v, v); }

} // namespace

void IcebergMaterialDistanceFade::onCreate() {
    const std::string& scene = activeSceneName();
    if (scene == "NorvessaICE1") ICEchallange1 = true;
    if (scene == "NorvessaICE1fenmarra") MINElevel = true;
    if (scene == "NorvessaSINK" || scene == "NorvessaICE2pack") SINKlevel = true;
    // The default 30 units become 900. SINKlevel scenes never cull, so the value is not needed
    // there.
    if (!SINKlevel) disableDistanceSqr_ = disableDistance * disableDistance;
}

void IcebergMaterialDistanceFade::onStart() {
    ScoreCanvas = find(kScoreCanvas);
    if (GameObject* c = ScoreCanvas.get()) c->setActive(false);
    playerName = settings().getString(keys::PlayerName);
    if (playerName.empty()) playerName = "Captain unknown";
    Once = true;
    if (GameObject* ocean = find("OceanCollider")) OceanCollider = &ocean->transform();
    else log().warning("IcebergMaterialDistanceFade: \"OceanCollider\" not found; the distance is not measured");
    StartTransform = &transform();
    settingOneColor = colorOf("#787c7d");
    settingTwoColor = colorOf("#205748");
    settingOneColorDAY = colorOf("#dcdcdc");
    settingTwoColorDAY = colorOf("#c7cfcd");
    // The look goes through property blocks by name; these ids only number the three properties.
    baseColorID = 1, metallicID = 2, smoothnessID = 3;
    // Icebergs are shown within 13 units, since 13 * 13 = 169. This radius is separate from
    // disableDistanceSqr_, which serves the sea objects.
    disableDistSqr_ = 169.f;
    fadeStartSqr_ = fadeStart * fadeStart;
    callLater(&IcebergMaterialDistanceFade::ICEsearch, 0.15);
    // The display keeps its own copy: a later change to MaxDistance moves the finish but not the
    // distance shown to go.
    DTGO_ = MaxDistance;
}

// Rebuilds both lists from the tags, so it can be called again without doubling entries. An
// iceberg with no renderer on or below it is left out and gets neither look nor physics from the
// tracker.
void IcebergMaterialDistanceFade::ICEsearch() {
    SeaObject.clear();
    for (GameObject* o : findAllWithTag("SEAOBJ")) SeaObject.emplace_back(o);
    icebergs_.clear();
    for (GameObject* o : findAllWithTag("ICE")) {
        Renderable* r = o->getComponentInChildren<Renderable>();
        if (!r) continue;
        IcebergData d;
        d.transform = &o->transform();
        d.renderer = r;
        d.meshCollider = o->getComponent<MeshCollider>();
        d.rigidbody = o->getComponent<Rigidbody>();
        icebergs_.push_back(std::move(d));
    }
}

void IcebergMaterialDistanceFade::SaveDistance() {
    // A ship flung out of the world measures no distance; the sample taken before it stays.
    if (!std::isfinite(distance)) {
        log().warning("IcebergMaterialDistanceFade: the distance is not a number; it is not stored");
        return;
    }
    settings().setFloat(keys::LoyaltyDistance, distance);
    settings().save();
}

void IcebergMaterialDistanceFade::GoToMenu() {
    time().setTimeScale(0.f);
    loadScene("MenuMain");
}

void IcebergMaterialDistanceFade::onFrame() {
    const float dt = time().deltaTime();
    timer_ += dt;
    RaceTime += dt;
    // The small allowance lets a sum of frame times that rounding left just short of the interval
    // still count as due.
    if (timer_ + 1e-6f >= updateInterval) check();
    if (!SINKlevel) cullSeaObjects();
}

void IcebergMaterialDistanceFade::check() {
    timer_ = 0.f;
    // Comes before the ocean test below, because the icebergs need only the ship.
    if (!SINKlevel) ProcessIcebergs();
    Transform* ship = referenceTransform.get();
    Transform* ocean = OceanCollider.get();
    if (!ship || !ocean) {
        if (!warnedNoShip_)
            log().warning("IcebergMaterialDistanceFade: no tracked ship or \"OceanCollider\"; no check");
        warnedNoShip_ = true;
        return;
    }
    const Vec3 at = ship->position();
    ocean->setPosition({at.x, ocean->position().y, at.z});
    // The ocean object has the ship's x and z but keeps its own height, so the ship's rise and
    // fall does not count. If it lies 3 units below the start and the ship is 4 away across the
    // water, the distance is 5.
    distance = glm::distance(ocean->position(), StartTransform ? StartTransform->position() : transform().position());
    if (random().range(1, 11) == 10) SaveDistance(); // one check in ten
    if (SINKlevel) return;
    if (distance > MaxDistance && Once) finish();
    showDistanceToGo();
}

void IcebergMaterialDistanceFade::finish() {
    // Cleared before the failure tests, so a failed run that returns early is not looked at again
    // by later checks.
    Once = false;
    // A run that already failed (a mine, an iceberg) is no record: its panel stays and nothing is stored, and
    // the rescue ship sailing past the race distance afterwards is no record either.
    if (auto* menu = gameObject().getComponent<MenuNorvessa>()) {
        if (menu->missionHasFailed()) return;
        if (GameObject* failed = menu->MissionFAILED.get(); failed && failed->activeInHierarchy()) return;
    }
    const std::string suffix = keys::difficultySuffix(settings());
    auto store = [&](std::string_view key) {
        settings().setInt(keys::RunCompleted, 1);
        settings().setFloat(std::string(key) + suffix, RaceTime);
        settings().save();
        if (GameObject* c = ScoreCanvas.get()) c->setActive(true);
        time().setTimeScale(0.01f);
    };
    if (ICEchallange1) store(keys::FastestTime);
    if (MINElevel) store(keys::FastestTimeMine);
    // Reached in a scene with neither race flag too: nothing is stored there, but the menu still
    // follows.
    callLater(&IcebergMaterialDistanceFade::GoToMenu, 1.0);
}

void IcebergMaterialDistanceFade::showDistanceToGo() {
    // With 500 to sail and 120.5 covered it shows 379.5; past the finish it stays at 0.
    if (Text* t = DistanceTrack.get()) t->text = formatFixed(std::max(0.f, DTGO_ - distance), 1);
}

void IcebergMaterialDistanceFade::cullSeaObjects() {
    Transform* ship = referenceTransform.get();
    if (!ship) return;
    const Vec3 p = ship->position();
    for (const auto& r : SeaObject)
        if (GameObject* o = r.get()) {
            const bool near = squared(o->transform().position() - p) <= disableDistanceSqr_;
            // Switches only on a change of side, so objects that stay near or far are not touched
            // each frame.
            if (o->activeSelf() != near) o->setActive(near);
        }
}

void IcebergMaterialDistanceFade::ProcessIcebergs() {
    Transform* ship = referenceTransform.get();
    if (!ship) return;
    const Vec3 p = ship->position();
    // Runs from the back, so erasing a vanished iceberg shifts only entries already handled.
    for (std::size_t i = icebergs_.size(); i-- > 0;) {
        IcebergData& d = icebergs_[i];
        Transform* t = d.transform.get();
        if (!t) {
            icebergs_.erase(icebergs_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float d2 = squared(t->position() - p);
        // While DN is set, icebergs are hidden at every distance.
        const bool visible = d2 <= disableDistSqr_ && !DN;
        Renderable* r = d.renderer.get();
        if (r && r->gameObject().activeSelf() != visible) r->gameObject().setActive(visible);
        if (!visible) continue;
        // With fadeStart 10 and fadeEnd 5, c is 0 at 10 units, 0.5 at 7.5 and 1 at 5. Equal limits
        // would divide by zero, so c is then 0 everywhere.
        const float c =
            fadeStart == fadeEnd ? 0.f : std::clamp((std::sqrt(d2) - fadeStart) / (fadeEnd - fadeStart), 0.f, 1.f);
        // The share of the second colour: 1 at fadeStart and beyond, 0 at fadeEnd and nearer. As
        // it grows, metallic falls from 0.4 to 0 and smoothness from 0.1 to 0.
        const float e = std::clamp(1.f - c, 0.f, 1.f);
        if (r) {
            r->getPropertyBlock(d.block);
            const Color& a = settingOneColor;
            const Color& b = settingTwoColor;
            d.block.setColor("_BaseColor", {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e,
                                            a.a + (b.a - a.a) * e});
            d.block.setFloat("_Metallic", 0.4f - 0.4f * e);
            d.block.setFloat("_Smoothness", 0.1f - 0.1f * e);
            r->setPropertyBlock(d.block);
        }
        // With fadeStart 10 the limit is 100 / 20 = 5 squared units, about 2.24 units. Only
        // icebergs inside it get an enabled collider and a body moved by forces and gravity.
        const bool near = d2 < fadeStartSqr_ / 20.f;
        if (MeshCollider* mc = d.meshCollider.get(); mc && mc->enabled() != near) mc->setEnabled(near);
        if (Rigidbody* rb = d.rigidbody.get()) {
            if (rb->isKinematic == near) rb->isKinematic = !near;
            if (rb->useGravity != near) rb->useGravity = near;
        }
    }
}
