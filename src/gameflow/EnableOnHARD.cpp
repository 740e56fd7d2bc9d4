// Hard-only objects.
#include "gameflow/EnableOnHARD.h"

#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"

// Switches the object off only when the stored difficulty equals Easy; with another value it stays
// as it is.
void EnableOnHARD::onStart() {
    if (settings().getString(keys::Difficulty) == keys::Easy) gameObject().setActive(false);
}
