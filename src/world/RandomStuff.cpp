// Random presence.
#include "world/RandomStuff.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

void RandomStuff::onCreate() {
    // A draw from [1, 1) or below has no number to win with: such an object is simply switched off.
    if (MAXchance <= 1) {
        gameObject().setActive(false);
        return;
    }
    ShowMe = random().range(1, MAXchance);
    if (ShowMe != EnableOn) gameObject().setActive(false);
}
