// Timed removal.
#include "world/DestroyObjectTimer.h"

// DeleteTime is read once, at creation, so it must be set before then.
void DestroyObjectTimer::onCreate() { destroyObject(DeleteTime); }
