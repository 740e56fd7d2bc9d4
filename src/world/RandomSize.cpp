// Random scale factor.
#include "world/RandomSize.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

void RandomSize::onStart() {
    OigScale = transform().localScale();
    // A single factor multiplies all three axes, so the object keeps its proportions.
    NewScale = OigScale * random().range(0.5f, MultiplyAmount);
    transform().setLocalScale(NewScale);
}
