// Engine-order telegraph and captain's prompts.
#include "liner/TouchSpriteRotationController.h"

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
#include "platform/World.h"

#include <cmath>

using namespace plat;
using Self = TouchSpriteRotationController;

void Self::describe(ClassBuilder<Self>& c) {
    c.field("targetSprite", &Self::targetSprite)
        .field("targetTransform", &Self::targetTransform)
        .field("UC", &Self::UC)
        .field("smallAngle", &Self::smallAngle)
        .field("largeAngle", &Self::largeAngle)
        .field("rotationSpeed", &Self::rotationSpeed)
        .field("swipeThreshold", &Self::swipeThreshold)
        .field("inputCamera", &Self::inputCamera)
        .field("targetAngle", &Self::targetAngle)
        .field("startPosition", &Self::startPosition)
        .field("isInteracting", &Self::isInteracting)
        .field("isTouchOnSprite", &Self::isTouchOnSprite)
        .field("CAPbuttonMain", &Self::CAPbuttonMain)
        .field("CAPbuttonORDERS", &Self::CAPbuttonORDERS)
        .field("CAPbuttonYES", &Self::CAPbuttonYES)
        .field("CAPbuttonNO", &Self::CAPbuttonNO)
        .field("NoControl", &Self::NoControl)
        .field("CAPtext", &Self::CAPtext)
        .field("PumpsON", &Self::PumpsON)
        .op("CathSettings", &Self::CathSettings)
        .op("AllSptop", &Self::AllSptop)
        .op("DisableSctipt", &Self::DisableSctipt)
        .op("SetpumpButton", &Self::SetpumpButton)
        .op("StartPumps", &Self::StartPumps)
        .op("OpenCAPordersYN", &Self::OpenCAPordersYN)
        .op("CloseButtons", &Self::CloseButtons)
        .op("HideCAPButton", &Self::HideCAPButton)
        .op("RotateLeft", &Self::RotateLeft)
        .op("RotateRight", &Self::RotateRight);
}

namespace {
void setShown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}
} // namespace

void Self::onCreate() {
    World& w = world();
    CAPtext = w.findComponentOn<Text>("CAP ORDERS COPY");
    CAPbuttonYES = w.findComponentOn<Button>("YES..orders");
    CAPbuttonNO = w.findComponentOn<Button>("NO..orders");
    CAPbuttonMain = w.find("StartCAPorder");
    CAPbuttonORDERS = w.find("CAP ORDERS");
    setShown(CAPbuttonORDERS, false);
    setShown(CAPbuttonMain, false);
}

void Self::onStart() {
    if (!inputCamera) inputCamera = world().findComponentOn<Camera>("CameraOnDecks");
    UC = world().findComponentOn<UserControl>("NORVESSA.MAIN.CONTROL");
    if (GameObject* wheel = targetSprite.get()) targetTransform = &wheel->transform();
    targetAngle = -smallAngle;
    if (UserControl* uc = UC.get()) uc->CruSetting = 2;
}

void Self::onFrame() {
    Transform* wheel = targetTransform.get();
    if (!wheel) return;
    Input& in = input();
    auto touch = in.primaryTouch();
    if (in.touchSupported() && touch && touch->pressed()) {
        processPointer(touch->position);
    } else if (in.mousePresent() && in.mouseButton(0)) {
        processPointer(in.mousePosition());
    } else if (isInteracting) {
        isInteracting = false;
        isTouchOnSprite = false;
    }
    // The press may have destroyed or switched things; look again.
    wheel = targetTransform.get();
    if (!wheel || NoControl) return;
    float z = wheel->localEulerAngles().z;
    if (z > 180.f) z -= 360.f;
    float dt = time().deltaTime();
    wheel->setLocalEulerAngles({0.f, 0.f, z + (targetAngle - z) * clamp01(dt * rotationSpeed)});
}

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
        isInteracting = false;
        isTouchOnSprite = false;
    }
}

Camera* Self::GetActiveCamera() {
    if (Camera* c = inputCamera.get(); c && c->gameObject().activeInHierarchy()) return c;
    if (Camera* c = Camera::main(world()); c && c->gameObject().activeInHierarchy()) return c;
    for (Camera* c : Camera::allCameras(world(), true))
        if (c->enabled() && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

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
    targetAngle = angle;
    if (UserControl* uc = UC.get()) {
        uc->CruSetting = order;
        uc->CheckSmokeStacks();
    }
}

void Self::RotateLeft() {
    if (approximately(targetAngle, 0.f)) step(-smallAngle, 2);
    else if (approximately(targetAngle, -smallAngle)) step(-largeAngle, 3);
    else step(0.f, 1); // +smallAngle and both end notches return to the middle
}

void Self::RotateRight() {
    if (approximately(targetAngle, 0.f)) step(smallAngle, 0);
    else if (approximately(targetAngle, -smallAngle)) step(0.f, 1);
    else if (approximately(targetAngle, smallAngle)) step(largeAngle, -1);
    else step(0.f, 1);
}

void Self::CathSettings() {
    World& w = world();
    targetSprite = w.find("ControlerSet.Cath");
    inputCamera = w.findComponentOn<Camera>("CameraOnDecks.Cath");
    UC = w.findComponentOn<UserControl>("RMS_Carpathia.MAIN.CONTROL");
    targetTransform = targetSprite ? &targetSprite->transform() : nullptr;
    targetAngle = -smallAngle;
    if (UserControl* uc = UC.get()) uc->CruSetting = 2;
}

void Self::AllSptop() {
    targetAngle = 0.f;
    if (UserControl* uc = UC.get()) {
        uc->VoiceOFF = false;
        uc->CruSetting = 0;
        uc->IceDrag = 3.f;
        uc->CheckSmokeStacks();
        uc->ICEhitvoice();
    }
    callLater("DisableSctipt", 1.0);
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
            b->removeAllListeners();
            b->addListener(call(*this, &Self::OpenCAPordersYN));
        }
}

void Self::openLifeboatPrompt(LifeBoatdeploy& boat) {
    showPrompt("Deploy Lifeboat?");
    if (Button* yes = CAPbuttonYES.get()) {
        yes->removeAllListeners();
        yes->addListener([ref = Ref<LifeBoatdeploy>(&boat)] {
            if (LifeBoatdeploy* b = ref.get()) b->DeployLifeBoat();
        });
        yes->addListener(call(*this, &Self::CloseButtons));
    }
    if (Button* no = CAPbuttonNO.get()) {
        no->removeAllListeners();
        no->addListener(call(*this, &Self::CloseButtons));
    }
    cancelCalls("HideCAPButton");
    callLater("HideCAPButton", 5.0);
}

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
    cancelCalls("HideCAPButton");
    callLater("HideCAPButton", 10.0);
}

void Self::OpenCAPordersYN() { setShown(CAPbuttonORDERS, true); }

void Self::CloseButtons() {
    setShown(CAPbuttonMain, false);
    setShown(CAPbuttonORDERS, false);
    if (Button* yes = CAPbuttonYES.get()) yes->removeAllListeners();
    if (Button* no = CAPbuttonNO.get()) no->removeAllListeners();
}

void Self::HideCAPButton() { setShown(CAPbuttonMain, false); }

void Self::StartPumps() {
    PumpsON = true;
    startSequence(pumpStartRoutine());
}

Sequence Self::pumpStartRoutine() {
    log().info("START  PUMPS  ROUTINE STARTED!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    std::vector<Ref<GameObject>> pumps;
    for (GameObject* o : world().findAllWithTag("WaterPump")) pumps.emplace_back(o);
    const int n = static_cast<int>(pumps.size());
    for (int i = 0; i < n; ++i) std::swap(pumps[static_cast<std::size_t>(i)], pumps[static_cast<std::size_t>(random().range(i, n))]);
    for (auto& p : pumps) {
        if (GameObject* o = p.get())
            if (auto* pump = o->getComponent<WaterPump>()) pump->StartPump();
        co_await Wait{random().range(3.f, 7.f)};
    }
}
