// The lava sheet's yaw toward the viewer.
#include "volcano/LavaLook.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace plat;

void LavaLook::onStart() {
    T = &transform();
    if (GameObject* viewer = find("PLAYERcontroler")) Player = &viewer->transform();
    else
        log().warning("LavaLook on " + gameObject().name() +
                      ": no PLAYERcontroler in the scene; it keeps its rotation");
}

void LavaLook::onPhysicsStep() {
    Transform* t = T.get();
    Transform* viewer = Player.get();
    if (!t || !viewer) return;
    Vec3 look = viewer->position() - t->position();
    look.y = 0.f;
    // Straight above or below the sheet there is no direction to face: it stays as it is.
    if (magnitude(look) > 1e-5f) t->setRotation(lookRotation(look, kUp));
}
