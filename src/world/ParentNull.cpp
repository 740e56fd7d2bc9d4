// Detach, then removal.
#include "world/ParentNull.h"

#include "platform/GameObject.h"

// Detaches at once and schedules removal after killtime, while the CloudShaddow branch returns
// early and so schedules only the detaching.
void ParentNull::onStart() {
    if (CloudShaddow) {
        callLater(&ParentNull::Shaddow, 0.4);
        return;
    }
    transform().detach();
    callLater(&ParentNull::DS, killtime);
}

void ParentNull::Shaddow() { transform().detach(); }

void ParentNull::DS() { destroyObject(); }
