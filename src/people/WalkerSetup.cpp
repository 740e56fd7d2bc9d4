#include "people/WalkerSetup.h"

#include "gameflow/SettingsKeys.h"
#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace people {

bool thinOut(plat::Component& walker, bool& dontMove) {
    const int level = walker.settings().getInt(keys::PeopleLevel);
    bool remove = false;
    if (level == 0) remove = walker.random().range(1, 3) == 2;      // 1 in 2
    else if (level == 1) remove = walker.random().range(1, 5) == 2; // 1 in 4
    if (!remove) return false;
    // The destruction lands at the end of the frame; nothing of the set-up may run on meanwhile.
    dontMove = true;
    walker.destroyObject();
    walker.setEnabled(false);
    return true;
}

plat::GameObject* linerRoot(plat::Component& walker, bool& dontMove) {
    plat::GameObject* liner = walker.find("Norvessa3");
    if (!liner) {
        walker.log().warning("Norvessa3 not found!");
        dontMove = true;
        walker.setEnabled(false);
    }
    return liner;
}

} // namespace people
