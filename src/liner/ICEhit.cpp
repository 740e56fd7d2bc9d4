// Iceberg hit: impact reactions, run ends of the ice challenges and the push sequence.
#include "liner/ICEhit.h"

#include "gameflow/MenuNorvessa.h"
#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "liner/ICEbreak.h"
#include "liner/SINKcontrol.h"
#include "liner/ShipPower.h"
#include "liner/UserControl.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <cmath>
#include <limits>
#include <string>

using namespace plat;

namespace {

// The sideways speed is 0.6 / offset; below this offset it would pass 1 unit/s (and be infinite at 0),
// flinging the iceberg off the map, so the offset is read as at least this much there.
constexpr float kMinSideOffset = 0.6f;
constexpr float kPushSeconds = 10.f;
constexpr float kReturnSeconds = 2.5f;

float smooth01(float x) {
    x = clamp01(x);
    return x * x * (3.f - 2.f * x);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void ICEhit::onCreate() {
    SHIPpower = find(names::kSinkPowerOut);
    ScoreCanvas = find(names::kScoreCanvas);
    if (!CathSetting) {
        DeckCollider = find(names::kHullFrontDeckIce);
        show(DeckCollider, false);
    }
    GameObject* left = find("Rcam.POS2");
    GameObject* right = find("Rcam.POS1");
    LEFTPOS = left ? &left->transform() : nullptr;
    RIGHTPOS = right ? &right->transform() : nullptr;
}

// Values saved in the scene for Once and the two level flags are overwritten here. If no
// UserControl is found, the push later runs without its speed part.
void ICEhit::onStart() {
    Once = true;
    if (!CathSetting) {
        SINKcontrol = find(names::kNorvessa3);
        show(ICEdetect, false);
    }
    const std::string& scene = activeSceneName();
    PACKICElevel = scene == names::kNorvessaIce2Pack;
    ICEchallangelevel = scene == names::kNorvessaIce1;
    userControl = gameObject().getComponentInParent<UserControl>();
}

// Armed until the first collision with ice. That hit runs impact or, on the CathSetting copy, just
// the break animation, then starts ApplyForce and disarms, so one object runs a single push.
// Collisions with other tags leave it armed.
void ICEhit::onCollisionEnter(const Contact& contact) {
    if (!Once) return;
    GameObject* other = contact.gameObject();
    const bool ice = contact.compareTag("ICE") || contact.compareTag("ICED");
    if (ice && other) {
        if (CathSetting) {
            if (auto* brk = other->getComponent<ICEbreak>()) brk->ActivateAni();
            // 14 s outlasts the 10 s push, which reads this object's transform while it runs.
            destroyObject(14.0);
        } else {
            impact(*other, contact.compareTag("ICED"));
        }
        startSequence(ApplyForce(Vec3{0.f}, Ref<Transform>(&other->transform())));
        Once = false;
    }
    // Every collision while armed, ice or not, gathers the ice for the collider switch-off.
    ALLBERGS.clear();
    ALLBERGSsmall.clear();
    for (GameObject* o : findAllWithTag("ICE")) ALLBERGS.emplace_back(o);
    for (GameObject* o : findAllWithTag("ICED")) ALLBERGSsmall.emplace_back(o);
    // Each armed collision refills the lists, so a timer set by an earlier one also works on the
    // newest gathering.
    callLater(&ICEhit::DisableIce, 10.0);
}

void ICEhit::impact(GameObject& ice, bool retagIced) {
    if (Collider* own = gameObject().getComponent<MeshCollider>()) own->setEnabled(false);
    else if (Collider* any = gameObject().getComponent<Collider>()) any->setEnabled(false);
    show(DeckCollider, true);
    playRandom(1.f);
    callLater(&ICEhit::Sounds1, random().range(0.4f, 0.8f));
    if (GameObject* root = SINKcontrol.get()) {
        // The leading :: reaches the class, since the member of the same name hides it inside
        // ICEhit.
        if (auto* sink = root->getComponent<::SINKcontrol>()) sink->StartSink();
        else log().warning("ICEhit: \"Norvessa3\" has no SINKcontrol; the sinking does not start");
    } else {
        log().warning("ICEhit: \"Norvessa3\" not found; the sinking does not start");
    }
    if (PACKICElevel) callLater(&ICEhit::ScoreScreen, 1.5);
    else if (ICEchallangelevel) callLater(&ICEhit::MissionOVER, 2.5);
    if (auto* brk = ice.getComponent<ICEbreak>()) {
        log().info("MOVE SIDEWAYS CALLED 1");
        brk->ActivateAni();
    }
    show(ICEdetect, true);
    callLater(&ICEhit::PowerFlikker, random().range(0.5f, 2.f));
    destroy(ICEdetect.get(), 55.0);
    // The callbacks that need this object come sooner: the flicker within 2 s, the sounds within
    // 2.6 s, DisableIce at 10 s.
    destroyObject(14.0);
    // Done before onCollisionEnter gathers by tag, so this iceberg lands in ALLBERGS and not in
    // ALLBERGSsmall.
    if (retagIced) ice.setTag("ICE");
}

void ICEhit::playRandom(float volume) {
    audio().playClipAtPoint(randomClip(playsound, random()), transform().position(), volume);
}

void ICEhit::MissionOVER() {
    if (auto* menu = findComponent<MenuNorvessa>()) menu->MissionFailed();
}

void ICEhit::ScoreScreen() {
    settings().setInt(keys::RunCompleted, 1);
    if (GameObject* canvas = ScoreCanvas.get()) {
        time().setTimeScale(0.01f);
        canvas->setActive(true);
    } else {
        log().warning("ScoreCanvas not found!!!!!!!!!!!!");
        time().setTimeScale(0.5f);
    }
    // The delay counts game time: at scale 0.01 it lasts about 100 real seconds, at the fallback
    // 0.5 about 2.
    callLater(&ICEhit::GoToMenu, 1.0);
}

void ICEhit::GoToMenu() {
    time().setTimeScale(0.f);
    loadScene(names::kMenuMain);
}

void ICEhit::DisableIce() {
    log().info("DISABLE ICE COLLIDERS !!!!!!!!!!!!!!!!!!!");
    for (auto* list : {&ALLBERGS, &ALLBERGSsmall})
        for (auto& r : *list)
            if (GameObject* o = r.get())
                if (auto* col = o->getComponent<Collider>()) col->setEnabled(false);
}

void ICEhit::PowerFlikker() {
    // This runs 0.5 to 2 s after the hit, so the deck collider goes 53.5 to 55 s after it, close
    // to ICEdetect's 55 s.
    destroy(DeckCollider.get(), 53.0);
    GameObject* marker = SHIPpower.get();
    if (!marker) return;
    marker->setActive(true);
    if (auto* power = marker->getComponent<::ShipPower>()) power->PowerOutIce();
}

void ICEhit::Sounds1() {
    playRandom(0.8f);
    callLater(&ICEhit::Sounds2, random().range(0.2f, 0.8f));
}

void ICEhit::Sounds2() {
    playRandom(0.6f);
    callLater(&ICEhit::Sounds3, random().range(0.5f, 1.f));
}

void ICEhit::Sounds3() { playRandom(0.6f); }

// Works frame by frame, moving the iceberg by setPosition rather than by forces. The Rigidbody
// only decides whether anything happens: without one the loop just runs out its time. The Ref is
// read again each frame, because the iceberg may vanish during the push.
Sequence ICEhit::ApplyForce(Vec3 /*direction*/, Ref<Transform> other) {
    Transform* ice = other.get();
    if (!ice) co_return;
    const bool hasBody = ice->gameObject().getComponent<Rigidbody>() != nullptr;
    const float y0 = transform().inverseTransformPoint(ice->position()).y;
    float a = std::fabs(y0);
    const float inf = std::numeric_limits<float>::infinity();
    const float dR = RIGHTPOS ? distance(ice->position(), RIGHTPOS->position()) : inf;
    const float dL = LEFTPOS ? distance(ice->position(), LEFTPOS->position()) : inf;
    // A missing point counts as infinitely far away; on a tie, or with both missing, the side is
    // left.
    const float side = dR < dL ? 1.f : -1.f;
    log().info("ICE COLLISION: Moving " + std::string(side > 0 ? "RIGHT" : "LEFT") +
               " | Current Offset: " + formatFixed(y0, 2) + " | HIT CENTER Offset: " + formatFixed(a, 2) +
               " | RightDist: " + formatFixed(dR, 2) + " LeftDist: " + formatFixed(dL, 2));
    float zP = 0.f;
    if (UserControl* uc = userControl.get()) {
        log().info("Z FORCE APPLIED  " + formatFloat(uc->S * -2.f));
        // S at or above 0 gives 0, and S at or below -251 gives the full 50; S = -100 gives 200 /
        // 502 * 50 = 19.9.
        zP = clamp(-2.f * uc->S, 0.f, 502.f) / 502.f * 10.f * 5.f;
    }
    float F = 0.f, B = 0.f;
    const Ref<Transform> sidePoint = side > 0 ? RIGHTPOS : LEFTPOS;

    for (float t = 0.f; t < kPushSeconds;) {
        const float dt = time().deltaTime();
        ice = other.get();
        if (hasBody && ice) {
            const Vec3 pos = ice->position();
            a = std::fabs(transform().inverseTransformPoint(pos).y);
            // Full 0.05 at offset 0, falling to 0 at 38 or more; an offset of 19 gives 0.025.
            const float K = 0.05f - 0.05f * std::min(a / 38.f, 1.f);
            Vec3 P = pos;
            // The target takes the iceberg's own height, so the pull toward the side stays level.
            // With no side point the target is the iceberg's own position and the pull is zero.
            if (Transform* sp = sidePoint.get()) P = Vec3{sp->position().x, pos.y, sp->position().z};
            const float p = std::min(distance(pos, P) / 10.f, 1.f);
            const float e = clamp01(t * 0.5f);
            const float r = std::min(t / kPushSeconds, 1.f);
            Vec3 D = pos - transform().position();
            D.y = 0.f;
            const float horizontal = magnitude(D);
            // An iceberg almost straight above or below the ship object's origin has no usable
            // direction, so the outward push is dropped instead of dividing by nearly 0.
            D = horizontal > 1e-5f ? D / horizontal : Vec3{0.f};
            const float b = 0.04f / (std::max(a, kMinSideOffset) / 15.f);
            // Rises to b at 9 s, then falls; at 10 s the factor is 1 - 0.1 / 0.2, so the push ends
            // at half of b.
            const float u = r <= 0.9f ? b * clamp01(r / 0.9f) : b * (1.f - clamp01((r - 0.9f) / 0.2f));
            // The speed part: for zP = 50 it starts at 0.056 units per second, is half that at 1 s
            // and is gone at 2 s, when e reaches 1.
            const float w = zP / 900.f * (1.f - smooth01(e));
            const float m = K / (a / 10.f + 2.f) * 2.f * (0.4f + 1.1f * smooth01(p)) * dt;
            const Vec3 next = moveTowards(pos, P, m) + D * u * dt + D * w * dt;
            if (finite(next)) ice->setPosition(next);
            else log().warning("ICEhit: push step gave no finite position; the iceberg stays");

            const float Y = side * (K / (a / 20.f + 6.f) + zP / 800.f / 20.f);
            Transform* ship = SHIP.get();
            if (t < kPushSeconds - kReturnSeconds) {
                if (ship && std::isfinite(Y)) ship->rotate(kUp, Y, Space::World);
                F += Y;
            } else {
                const float X = clamp01((t - (kPushSeconds - kReturnSeconds)) / kReturnSeconds);
                // Only 0.2 * 0.2 = 4% of the gathered yaw is undone: for 2 degrees in F, at most
                // 0.08.
                const float want = std::fabs(F) * 0.2f * 0.2f * smooth01(X);
                // B holds what is already undone, so each frame turns back just the difference and
                // never the other way.
                const float back = std::max(want - B, 0.f);
                if (ship && std::isfinite(back)) ship->rotate(kUp, F >= 0.f ? -back : back, Space::World);
                B += back;
            }
        }
        t += dt;
        co_await NextFrame{};
    }
}
