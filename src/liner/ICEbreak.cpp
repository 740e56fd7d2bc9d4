// Iceberg break-up at the hull's ice triggers.
#include "liner/ICEbreak.h"

#include "liner/Scrapes.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/World.h"

using namespace plat;

void ICEbreak::describe(ClassBuilder<ICEbreak>& c) {
    c.field("IceBreakup1", &ICEbreak::IceBreakup1)
        .field("IceBreakup1Deck", &ICEbreak::IceBreakup1Deck)
        .field("ANI", &ICEbreak::ANI)
        .field("Wash", &ICEbreak::Wash)
        .field("playsound", &ICEbreak::playsound)
        .op("ActivateAni", &ICEbreak::ActivateAni)
        .op("WashNull", &ICEbreak::WashNull)
        .op("Sounds1", &ICEbreak::Sounds1)
        .op("Sounds2", &ICEbreak::Sounds2);
}

void ICEbreak::ActivateAni() {
    if (!ANI) return;
    // The scene may point ANI at an animator below the iceberg; keep that one when the iceberg itself has none.
    if (auto* own = gameObject().getComponent<Animator>()) ANI = own;
    else log().info("ICEbreak: no animator on \"" + gameObject().name() + "\"; using the one the scene set");
    ANI->setEnabled(true);
}

void ICEbreak::WashNull() {
    if (GameObject* w = Wash.get()) w->transform().detach();
}

void ICEbreak::onTriggerEnter(const Contact& contact) {
    const bool hull = contact.compareTag("ICEHIT");
    if (!hull && !contact.compareTag("ICEHITdeck")) return;
    GameObject* other = contact.gameObject();
    if (!other) return;
    gameObject().setTag("ICE");
    if (auto* mesh = other->getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (auto* scrapes = other->getComponent<Scrapes>()) scrapes->ScrapsSet();
    const Vec3 at = other->transform().position();
    GameObject* copy = nullptr;
    if (GameObject* tpl = (hull ? IceBreakup1 : IceBreakup1Deck).get()) copy = world().instantiate(*tpl, at, identityQuat());
    playRandom(at, 0.5f);
    callLater("Sounds1", random().range(2.f, 4.f));
    if (copy) copy->transform().setParent(&transform(), true);
    if (GameObject* w = Wash.get()) w->setActive(true);
}

void ICEbreak::playRandom(Vec3 at, float volume) {
    audio().playClipAtPoint(randomClip(playsound, random()), at, volume);
}

void ICEbreak::Sounds1() {
    playRandom(transform().position(), 0.3f);
    callLater("Sounds2", random().range(2.f, 5.f));
}

void ICEbreak::Sounds2() { playRandom(transform().position(), 0.2f); }
