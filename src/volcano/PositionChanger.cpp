// The flash light's jitter.
#include "volcano/PositionChanger.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

void PositionChanger::onStart() {
    T = &transform();
    originalPosition = transform().position();
}

void PositionChanger::ChangePos() {
    // A call before the first frame still moves the object from where it stands now.
    if (!T) onStart();
    float a = random().range(-maxDistance, maxDistance);
    float b = random().range(-maxDistance, maxDistance);
    T->setPosition({originalPosition.x + a, originalPosition.y, originalPosition.z + b});
}
