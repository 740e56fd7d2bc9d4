// The falling body's contacts: the sea, hull parts, and walkers it lands on.
#include "people/HitWater.h"

#include "people/MANcontrol.h"
#include "people/RagdollTransfer.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

using namespace plat;

void HitWater::onStart() {
    Once = Once2 = Once3 = Once4 = true;
    if (GameObject* back = find("HullNorvess.Back")) Hullback = back->transform();
}

void HitWater::playRandom(const ClipList& clips, float minVolume, float maxVolume) {
    if (clips.empty()) return;
    auto clip = randomClip(clips, random());
    audio().playClipAtPoint(clip, transform().position(), random().range(minVolume, maxVolume));
}

void HitWater::hit(const Contact& c) {
    if (c.tag == "OceanSurface") {
        intoSea();
        return;
    }
    GameObject* other = c.object.get();
    if (!other || other == &gameObject()) return;
    if (Once && c.tag == "HIP") {
        if (random().range(1, 4) == 2) playRandom(PeopleHits, 0.1f, 0.3f); // one in three
        destroy(MainOBJ.get(), 15.0);
        if (random().range(1, 3) == 2) Once = false; // one in two; otherwise the next "HIP" acts again
    } else if (Once2 && c.tag == "Bong") {
        playRandom(BongsHits, 0.6f, 1.f);
        Once2 = false;
    } else if (Once3 && c.tag == "Iron") {
        playRandom(IronHits, 0.4f, 0.7f);
        Once3 = false;
    } else if (Once4 && c.tag == "MAN") {
        knockOver(*other);
    }
}

void HitWater::intoSea() {
    // Several colliders of one body meet the sea together: only the first contact counts.
    if (inSea_) return;
    inSea_ = true;
    callLater(&HitWater::waterSplash, 0.1);
    if (random().range(0, 4) == 2) callLater(&HitWater::SWIMMER, 0.13); // one in four
    if (Collider* c = Col1.get()) c->setEnabled(false);
    if (Collider* c = Col2.get()) c->setEnabled(false);
    destroy(MainOBJ.get(), 0.25);
}

void HitWater::knockOver(GameObject& other) {
    auto* link = other.getComponent<MANcontrol>();
    if (!link) return;
    // A walker without its root or armature (crew walkers) cannot be swapped; the flag stays for the next one.
    Transform* man = link->MainMAN.get();
    Transform* armature = link->MAINmanArmature.get();
    GameObject* original = Ragdoll.get();
    if (!man || !armature || !original) return;
    // A ragdoll set to copy its own figure would copy itself mid-fall, sea contact and all.
    if (original == MainOBJ.get()) return;
    playRandom(PeopleHits, 0.07f, 0.1f);
    GameObject* copy = instantiate(*original, armature->position(), man->rotation(), Hullback.get());
    if (copy) {
        copy->transform().setLocalScale(original->transform().localScale());
        SetupRagdollMesh(man->gameObject(), *copy);
    }
    destroy(&man->gameObject());
    Once4 = false;
}

void HitWater::SetupRagdollMesh(GameObject& sourceObj, GameObject& rag) { transferRagdollLook(sourceObj, rag, log()); }

void HitWater::waterSplash() {
    if (Animator* a = Anim.get()) a->setEnabled(false);
    GameObject* effect = hitWaterEffect.get();
    if (!effect) return;
    const Vec3 p = transform().position();
    instantiate(*effect, Vec3(p.x, -0.054f, p.z), identityQuat());
}

void HitWater::SWIMMER() {
    GameObject* swimmer = SurvivorSwimmer.get();
    if (!swimmer) return;
    const Vec3 p = transform().position();
    instantiate(*swimmer, Vec3(p.x, -0.11f, p.z), identityQuat());
}
