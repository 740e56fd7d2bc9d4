// The deck ragdoll trigger: gathering, then the swap sequences for people and for chairs.
#include "people/RagdollOnTrigger.h"

#include "people/MANcontrol.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/SkinnedMeshRenderer.h"

#include <algorithm>

using namespace plat;

namespace {
// Collects objects that touch the trigger into one of two lists, chosen by CheckMan, and drains
// that list in a sequence that replaces the entries one by one. A contact goes from onTriggerEnter
// to a gather method, which adds it once and starts the sequence if none is running. While
// isProcessing_ is set, newcomers only join the list, and the running loop picks them up. The
// collider going off ends the gathering but not the sequence, which runs until its list is empty.
bool contains(const std::vector<Ref<GameObject>>& list, const GameObject& o) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == &o; });
}
} // namespace

void RagdollOnTrigger::onStart() {
    if (auto* marker = gameObject().getComponent<MeshRenderer>()) marker->setEnabled(false);
}

void RagdollOnTrigger::onTriggerEnter(const Contact& c) {
    GameObject* other = c.object.get();
    if (!other) return;
    if (CheckMan) {
        if (c.tag != "MAN") return;
        gatherMan(c);
    } else {
        if (c.tag != "Dchair") return;
        gatherChair(*other);
    }
    if (Once) {
        // Cleared before the call is scheduled, so later contacts neither restart nor prolong the
        // half second.
        Once = false;
        callLater(&RagdollOnTrigger::DisableColliders, 0.5);
    }
}

void RagdollOnTrigger::gatherMan(const Contact& c) {
    GameObject& man = *c.object.get();
    if (random().range(1, 10) == 2) { // one in nine turns solid
        if (Collider* col = c.collider.get()) col->isTrigger = false;
        auto* body = man.getComponent<Rigidbody>();
        if (!body) body = &man.addComponent<Rigidbody>();
        // Kinematic and without gravity, the body stays where its object puts it while others can
        // bump into it.
        body->isKinematic = true;
        body->useGravity = false;
    }
    // The same object can enter more than once; a second entry would have it drawn and swapped
    // twice.
    if (!contains(mansInTrigger, man)) mansInTrigger.emplace_back(&man);
    if (!isProcessing_) startSequence(&RagdollOnTrigger::PeopleSequence);
}

void RagdollOnTrigger::gatherChair(GameObject& chair) {
    if (!contains(Deckchairs, chair)) Deckchairs.emplace_back(&chair);
    if (!isProcessing_) startSequence(&RagdollOnTrigger::ChairSequence);
}

void RagdollOnTrigger::DisableColliders() {
    if (auto* col = gameObject().getComponent<Collider>()) col->setEnabled(false);
}

// Picks the hull that new copies are parented to; null when that reference is empty, and the copy
// is then made with a null parent.
Transform* RagdollOnTrigger::holder() const {
    GameObject* h = (BackOfShip ? Hullback : HullFront).get();
    return h ? &h->transform() : nullptr;
}

GameObject* RagdollOnTrigger::takeRandom(ObjectList& list) {
    // The upper bound is excluded, so three entries draw 0, 1 or 2. The list must not be empty,
    // which both callers check before each draw.
    const auto i = static_cast<std::size_t>(random().range(0, static_cast<int>(list.size())));
    GameObject* o = list[i].get();
    // The entry leaves the list even when its object is gone, so each draw shortens the list and
    // the loops can end.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return o;
}

Sequence RagdollOnTrigger::PeopleSequence() {
    isProcessing_ = true;
    while (!mansInTrigger.empty()) {
        const int batch = random().range(1, static_cast<int>(mansInTrigger.size()) + 1); // 1 to the count
        for (int k = 0; k < batch && !mansInTrigger.empty(); ++k) {
            GameObject* man = takeRandom(mansInTrigger);
            // Only a completed swap is followed by the wait; a dead entry or a refused swap moves
            // straight on to the next draw.
            if (man && swapMan(*man)) co_await Wait{random().range(minDelay, maxDelay)};
        }
        // This pause also follows the last batch, so people gathered during it are still handled
        // before the flag clears.
        co_await Wait{random().range(0.5f, 1.5f)};
    }
    isProcessing_ = false;
}

bool RagdollOnTrigger::swapMan(GameObject& manCollider) {
    if (manCollider.transform().position().y < -0.1f) {
        destroy(&manCollider); // under water already: the collider goes, its walker stays
        return false;
    }
    // The gathered object is only the collider; its link leads to the walker that is really
    // replaced.
    auto* link = manCollider.getComponent<MANcontrol>();
    if (!link) return false;
    // Dropped while the walker still exists, since it is destroyed further down.
    if (link->hasbag) link->DropBag();
    Transform* man = link->MainMAN.get();
    GameObject* original = ragdollTemplate.get();
    if (!man) return false;
    if (!original) {
        log().warning("RagdollOnTrigger: no ragdoll template on " + gameObject().name());
        return false;
    }
    auto* walkerLook = man->gameObject().getComponentInChildren<SkinnedMeshRenderer>();
    // Fetched before the copy is made, so the ragdoll can wear the same body as the walker it
    // replaces.
    auto mesh = walkerLook ? walkerLook->sharedMesh : nullptr;
    Transform* parent = holder();
    GameObject* copy = instantiate(*original, man->position(), man->rotation(), parent);
    auto* look = copy ? copy->getComponentInChildren<SkinnedMeshRenderer>() : nullptr;
    if (look && mesh) {
        look->sharedMesh = mesh;
        if (!BackOfShip) log().info("Ragdoll SMR found on: " + look->gameObject().name());
    } else {
        log().warning("Mesh swap failed");
    }
    // Reached after a failed mesh swap too: the walker goes and the ragdoll keeps the look of its
    // template.
    destroy(&man->gameObject());
    return true;
}

Sequence RagdollOnTrigger::ChairSequence() {
    isProcessing_ = true;
    while (!Deckchairs.empty()) {
        const int batch = random().range(1, static_cast<int>(Deckchairs.size()) + 1); // 1 to the count
        for (int k = 0; k < batch && !Deckchairs.empty(); ++k) {
            GameObject* chair = takeRandom(Deckchairs);
            if (!chair) continue;
            // A chair at -0.06 is removed without a replacement or a wait, while one at -0.04 is
            // still swapped.
            if (chair->transform().position().y < -0.05f) {
                log().info("Chair below threshold, Deleting: ");
                destroy(chair);
                continue;
            }
            if (GameObject* original = DeckChairTemplate.get())
                instantiate(*original, chair->transform().position(), chair->transform().rotation(), holder());
            // Comes after the copy, which reads its position and rotation from this chair. Without
            // a template the chair goes all the same.
            destroy(chair);
            co_await Wait{random().range(minDelay, maxDelay)};
        }
        co_await Wait{random().range(0.5f, 1.5f)};
    }
    isProcessing_ = false;
}
