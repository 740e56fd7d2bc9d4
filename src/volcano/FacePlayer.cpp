// The sprite faces along world +z or -z, whichever side the viewer is on.
#include "volcano/FacePlayer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace plat;

void FacePlayer::onCreate() {
    transform().detach();
    if (GameObject* viewer = find("PLAYERcontroler")) {
        Player = &viewer->transform();
        // Only the z difference counts; at the viewer's own z there is no side, so the turn keeps the rotation.
        float dz = Player->position().z - transform().position().z;
        if (dz != 0.f) transform().setRotation(lookRotation(Vec3(0.f, 0.f, dz), kUp));
    } else {
        log().warning("FacePlayer on " + gameObject().name() +
                      ": no PLAYERcontroler in the scene; it keeps its rotation");
    }
    destroyObject(kLifetime);
}
