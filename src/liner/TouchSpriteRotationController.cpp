// Engine-order telegraph and captain's prompts.
#include "liner/TouchSpriteRotationController.h"

#include "gameflow/SceneNames.h"
#include "liner/UserControl.h"
#include "liner/WaterPump.h"
#include "people/LifeBoatdeploy.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/Time.h"

#include <cmath>

using namespace plat;
using Self = TouchSpriteRotationController;

namespace {
// Turns pointer input into engine orders and runs the captain's prompts. onFrame feeds presses to
// processPointer, which ray-tests the start of a press and then waits for a sideways swipe. The
// swipe picks the next notch, and step stores its angle and passes the order to the UserControl,
// while onFrame eases the wheel toward that angle. The same ray test can open the lifeboat prompt,
// which shares its buttons with the pump prompt. Agreeing to the latter starts the pumps one by
// one in random order.
void setShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}
} // namespace

void Self::onCreate() {
    CAPtext = findComponentOn<Text>("CAP ORDERS COPY");
    CAPbuttonYES = findComponentOn<Button>("YES..orders");
    CAPbuttonNO = findComponentOn<Button>("NO..orders");
    CAPbuttonMain = find("StartCAPorder");
    CAPbuttonORDERS = find("CAP ORDERS");
    setShown(CAPbuttonORDERS, false);
    setShown(CAPbuttonMain, false);
}

void Self::onStart() {
    if (!inputCamera) inputCamera = findComponentOn<Camera>("CameraOnDecks");
    UC = findComponentOn<UserControl>(names::kNorvessaMainControl);
    if (GameObject* wheel = targetSprite.get()) targetTransform = &wheel->transform();
    // The wheel starts one small notch from the middle with order 2, the same pair that a left
    // swipe from the middle sets.
    targetAngle = -smallAngle;
    if (UserControl* uc = UC.get()) uc->CruSetting = 2;
}

void Self::onFrame() {
    Transform* wheel = targetTransform.get();
    // Without a wheel no pointer is read either, so a tap on a lifeboat opens no prompt.
    if (!wheel) return;
    Input& in = input();
    auto touch = in.primaryTouch();
    if (in.touchSupported() && touch && touch->pressed()) {
        processPointer(touch->position);
    } else if (in.mousePresent() && in.mouseButton(0)) {
        processPointer(in.mousePosition());
    } else if (isInteracting) {
        // The pointer was released, so the next press gets a ray test of its own.
        isInteracting = false;
        isTouchOnSprite = false;
    }
    // The press may have destroyed or switched things; look again.
    wheel = targetTransform.get();
    // NoControl is checked after the pointer handling: it freezes the wheel, but lifeboat prompts
    // can still open.
    if (!wheel || NoControl) return;
    float z = wheel->localEulerAngles().z;
    // Maps the angle to -180 to 180 so that the easing takes the short way: 350 becomes -10, and a
    // target of -20 is then 10 degrees off instead of 370.
    if (z > 180.f) z -= 360.f;
    float dt = time().deltaTime();
    // The clamp stops a long frame at the target instead of letting it overshoot. A rotationSpeed
    // of 5 and a frame of 0.02 s would close a tenth of the gap.
    wheel->setLocalEulerAngles({0.f, 0.f, z + (targetAngle - z) * clamp01(dt * rotationSpeed)});
}

// The first call of a press only settles whether it began on the wheel; later calls measure the
// swipe from that point. A press that began elsewhere is ignored until release.
void Self::processPointer(Vec2 p) {
    if (!isInteracting) {
        isInteracting = true;
        isTouchOnSprite = wheelTest(p);
        if (isTouchOnSprite) startPosition = p;
        return;
    }
    if (!isTouchOnSprite) return;
    float dx = p.x - startPosition.x;
    if (std::fabs(dx) > swipeThreshold) {
        if (dx > 0) RotateLeft();
        else RotateRight();
        // Ends the swipe even if the pointer is still down. The next frame then tests afresh from
        // the current position, so a long drag that is still on the wheel can move another notch.
        isInteracting = false;
        isTouchOnSprite = false;
    }
}

// The set camera and the main one only need an active object; the fallback search also requires
// the camera to be enabled.
Camera* Self::GetActiveCamera() {
    if (Camera* c = inputCamera.get(); c && c->gameObject().activeInHierarchy()) return c;
    if (Camera* c = Camera::main(*this); c && c->gameObject().activeInHierarchy()) return c;
    for (Camera* c : Camera::allCameras(*this, true))
        if (c->enabled() && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

// The test has a side effect: hitting a lifeboat opens its prompt. The result is true only for the
// wheel, so such a tap does not begin a swipe.
bool Self::wheelTest(Vec2 p) {
    Camera* cam = GetActiveCamera();
    if (!cam) {
        log().warning("No active camera found for input detection!");
        return false;
    }
    Ray ray = cam->screenPointToRay(p);
    auto hit = physics().raycast(ray.origin, ray.direction);
    if (!hit) return false;
    GameObject* hitObject = hit->object.get();
    if (!hitObject) return false;
    if (hitObject->compareTag("Ldeploy") && CAPbuttonMain)
        if (auto* boat = hitObject->getComponent<LifeBoatdeploy>()) openLifeboatPrompt(*boat);
    return targetSprite && hitObject == targetSprite.get();
}

void Self::step(float angle, int order) {
    // Set even when no UserControl is bound, because the next swipe picks its notch from this
    // angle.
    targetAngle = angle;
    if (UserControl* uc = UC.get()) {
        uc->CruSetting = order;
        uc->CheckSmokeStacks();
    }
}

void Self::RotateLeft() {
    // The notch is judged from the target, not from the wheel's present angle, so quick swipes
    // need not wait for the easing. From 0, two left swipes give -smallAngle with order 2 and
    // -largeAngle with order 3; a third returns to 0 with order 1.
    if (approximately(targetAngle, 0.f)) step(-smallAngle, 2);
    else if (approximately(targetAngle, -smallAngle)) step(-largeAngle, 3);
    else step(0.f, 1); // +smallAngle and both end notches return to the middle
}

// From 0, two right swipes give smallAngle with order 0 and largeAngle with order -1; a third
// returns to 0 with order 1.
void Self::RotateRight() {
    if (approximately(targetAngle, 0.f)) step(smallAngle, 0);
    else if (approximately(targetAngle, -smallAngle)) step(0.f, 1);
    else if (approximately(targetAngle, smallAngle)) step(largeAngle, -1);
    else step(0.f, 1);
}

// Rebinds wheel, camera and UserControl together. A lookup that finds nothing clears its
// reference, so the earlier one is not kept by accident.
void Self::CathSettings() {
    targetSprite = find("ControlerSet.Cath");
    inputCamera = findComponentOn<Camera>("CameraOnDecks.Cath");
    UC = findComponentOn<UserControl>(names::kCarpathiaMainControl);
    targetTransform = targetSprite ? &targetSprite->transform() : nullptr;
    targetAngle = -smallAngle;
    if (UserControl* uc = UC.get()) uc->CruSetting = 2;
}

// Puts the wheel in the middle but sends order 0, where step pairs the middle with order 1. The
// delay of 1 s gives the wheel time to ease over before NoControl freezes it.
void Self::AllSptop() {
    targetAngle = 0.f;
    if (UserControl* uc = UC.get()) {
        uc->VoiceOFF = false;
        uc->CruSetting = 0;
        uc->IceDrag = 3.f;
        uc->CheckSmokeStacks();
        uc->ICEhitvoice();
    }
    callLater(&TouchSpriteRotationController::DisableSctipt, 1.0);
}

void Self::DisableSctipt() { NoControl = true; }

namespace {
/// A listener that calls an operation of the telegraph while it still exists.
std::function<void()> call(Self& self, void (Self::*op)()) {
    return [ref = Ref<Self>(&self), op] {
        if (Self* s = ref.get()) (s->*op)();
    };
}
} // namespace

void Self::showPrompt(const char* caption) {
    setShown(CAPbuttonMain, true);
    if (Text* t = CAPtext.get()) t->setText(caption);
    if (GameObject* main = CAPbuttonMain.get())
        if (Button* b = main->getComponent<Button>()) {
            // Both prompts use this button, so old listeners are dropped to keep them from piling
            // up with each prompt.
            b->removeAllListeners();
            b->addListener(call(*this, &Self::OpenCAPordersYN));
        }
}

void Self::openLifeboatPrompt(LifeBoatdeploy& boat) {
    showPrompt("Deploy Lifeboat?");
    if (Button* yes = CAPbuttonYES.get()) {
        yes->removeAllListeners();
        // The listener holds a Ref, so a press does nothing once the boat is gone.
        yes->addListener([ref = Ref<LifeBoatdeploy>(&boat)] {
            if (LifeBoatdeploy* b = ref.get()) b->DeployLifeBoat();
        });
        yes->addListener(call(*this, &Self::CloseButtons));
    }
    if (Button* no = CAPbuttonNO.get()) {
        no->removeAllListeners();
        no->addListener(call(*this, &Self::CloseButtons));
    }
    // A hide call left from an earlier prompt would cut this one short: a boat tapped 4 s after
    // another would lose its button after 1 s.
    cancelCalls(&TouchSpriteRotationController::HideCAPButton);
    callLater(&TouchSpriteRotationController::HideCAPButton, 5.0);
}

// Takes over the yes and no buttons from any lifeboat prompt, so the prompt opened last decides
// what they do.
void Self::SetpumpButton() {
    showPrompt("Start Pumps?");
    if (Button* yes = CAPbuttonYES.get()) {
        yes->removeAllListeners();
        yes->addListener(call(*this, &Self::StartPumps));
        yes->addListener(call(*this, &Self::CloseButtons));
    }
    if (Button* no = CAPbuttonNO.get()) {
        no->removeAllListeners();
        no->addListener(call(*this, &Self::CloseButtons));
    }
    cancelCalls(&TouchSpriteRotationController::HideCAPButton);
    callLater(&TouchSpriteRotationController::HideCAPButton, 10.0);
}

void Self::OpenCAPordersYN() { setShown(CAPbuttonORDERS, true); }

void Self::CloseButtons() {
    setShown(CAPbuttonMain, false);
    setShown(CAPbuttonORDERS, false);
    if (Button* yes = CAPbuttonYES.get()) yes->removeAllListeners();
    if (Button* no = CAPbuttonNO.get()) no->removeAllListeners();
}

// Leaves CAPbuttonORDERS alone, so a yes/no panel that is already open outlasts the time limit.
void Self::HideCAPButton() { setShown(CAPbuttonMain, false); }

void Self::StartPumps() {
    PumpsON = true;
    startSequence(pumpStartRoutine());
}

Sequence Self::pumpStartRoutine() {
    log().info("START  PUMPS  ROUTINE STARTED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    // Kept as Refs because the loop below spans many seconds, and a pump may be destroyed between
    // two waits.
    std::vector<Ref<GameObject>> pumps;
    for (GameObject* o : findAllWithTag("WaterPump")) pumps.emplace_back(o);
    const int n = static_cast<int>(pumps.size());
    // Shuffles in place: slot i swaps with a slot drawn from i to n - 1, possibly itself. With 3
    // pumps, the first draw is from 0 to 2 and the last can only be 2.
    for (int i = 0; i < n; ++i)
        std::swap(pumps[static_cast<std::size_t>(i)], pumps[static_cast<std::size_t>(random().range(i, n))]);
    for (auto& p : pumps) {
        if (GameObject* o = p.get())
            if (auto* pump = o->getComponent<WaterPump>()) pump->StartPump();
        // With 4 pumps, the last one starts 9 to 21 s after the first.
        co_await Wait{random().range(3.f, 7.f)};
    }
}
