// The below-water check.
#include "world/CheckHight.h"

#include "platform/GameObject.h"

// Tests world height once at start; an object exactly at the limit stays.
void CheckHight::onStart() {
    if (transform().position().y < kLowest) destroyObject();
}
