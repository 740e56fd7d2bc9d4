// The passenger link: set-up, the people holder hand-over and the bag drop.
#include "people/MANcontrol.h"

#include "people/PassangerMove.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "world/RandomMesh.h"

using namespace plat;

// Resolves a passenger's links once at start, then serves two hand-overs to the `ship` holder. The
// armature and walker are sought up the parents, the bag among the children. ParentTOship looks
// the walker up again, while DropBag relies on the bag found at start and does nothing without
// one.
void MANcontrol::onStart() {
    MAINmanArmature = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (o->name() == "Armature") {
            MAINmanArmature = o->transform();
            break;
        }
    if (auto* mesh = gameObject().getComponentInChildren<RandomMesh>()) Bag = mesh->gameObject();
    hasbag = static_cast<bool>(Bag);
    auto* walker = gameObject().getComponentInParent<PassangerMove>();
    MainMAN = walker ? walker->MAINman.get() : nullptr;
}

void MANcontrol::ParentTOship() {
    Transform* holder = ship.get();
    if (!holder) {
        log().warning("Ship not assigned!");
        return;
    }
    auto* walker = gameObject().getComponentInParent<PassangerMove>();
    if (!walker) return;
    // The walk must stop first: a frame loop still running would go on writing route positions
    // under the new parent.
    walker->FinalSequence();
    if (Transform* root = walker->MAINman.get()) root->setParent(holder, true);
}

void MANcontrol::DropBag() {
    GameObject* bag = Bag.get();
    if (!bag) return;
    // An unset `ship` skips only the re-parenting; the bag still falls.
    if (Transform* holder = ship.get()) bag->transform().setParent(holder, true);
    if (auto* box = bag->getComponent<BoxCollider>()) box->setEnabled(true);
    if (auto* body = bag->getComponent<Rigidbody>()) {
        body->useGravity = true;
        body->isKinematic = false;
    }
}
