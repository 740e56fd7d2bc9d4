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

using namespace plat;

// Breaks up an iceberg when it meets a trigger tagged "ICEHIT" or "ICEHITdeck": onTriggerEnter
// retags it, hides the hull part's mesh, spawns fragments and starts a chain of three sounds.
// ActivateAni is called by ICEhit instead and needs ANI to be set: without it no animation starts,
// even if the iceberg has an animator of its own.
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
    // ICEhit reacts only to "ICE" and "ICED", so from here on the iceberg counts as ice for the
    // bow.
    gameObject().setTag("ICE");
    if (auto* mesh = other->getComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (auto* scrapes = other->getComponent<Scrapes>()) scrapes->ScrapsSet();
    const Vec3 at = other->transform().position();
    GameObject* copy = nullptr;
    if (GameObject* tpl = (hull ? IceBreakup1 : IceBreakup1Deck).get()) copy = instantiate(*tpl, at, identityQuat());
    playRandom(at, 0.5f);
    callLater(&ICEbreak::Sounds1, random().range(2.f, 4.f));
    // As a child of the iceberg, the fragments travel with it while ICEhit pushes it.
    if (copy) copy->transform().setParent(&transform(), true);
    if (GameObject* w = Wash.get()) w->setActive(true);
}

void ICEbreak::playRandom(Vec3 at, float volume) {
    audio().playClipAtPoint(randomClip(playsound, random()), at, volume);
}

void ICEbreak::Sounds1() {
    playRandom(transform().position(), 0.3f);
    // The last sound comes 4 to 9 s after the contact: 2 to 4 s, then 2 to 5 s more.
    callLater(&ICEbreak::Sounds2, random().range(2.f, 5.f));
}

void ICEbreak::Sounds2() { playRandom(transform().position(), 0.2f); }
