// Random yaw.
#include "world/RandomStartRotation.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

// Replaces the whole rotation, so a pitch or roll set in the scene is lost.
void RandomStartRotation::onStart() { transform().setEulerAngles(plat::Vec3(0.f, random().range(0.f, 360.f), 0.f)); }
