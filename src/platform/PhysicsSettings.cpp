// A scene's physics settings.
#include "platform/PhysicsSettings.h"

#include "platform/Log.h"
#include "platform/World.h"

namespace plat {

// Pushes a scene's gravity and ignored layer pairs into the world's shared physics on enable, and
// restores the defaults on destroy. Disabling alone undoes nothing here, and enabling again only
// adds ignored pairs.
void PhysicsSettings::describe(ClassBuilder<PhysicsSettings>& c) {
    c.field("gravity", &PhysicsSettings::gravity).field("ignoreLayerPairs", &PhysicsSettings::ignoreLayerPairs);
}

void PhysicsSettings::onEnable() {
    Physics& p = world().physics();
    p.setGravity(gravity);
    if (ignoreLayerPairs.size() % 2 != 0)
        log().warning("PhysicsSettings: ignoreLayerPairs holds an odd count of layers; the last one is skipped");
    // The bound i + 1 keeps the pair read inside the list: [8, 9, 10] applies (8, 9) and leaves
    // the lone 10.
    for (std::size_t i = 0; i + 1 < ignoreLayerPairs.size(); i += 2) {
        int a = ignoreLayerPairs[i], b = ignoreLayerPairs[i + 1];
        if (a < 0 || a > 31 || b < 0 || b > 31) {
            log().warning("PhysicsSettings: layer pair (" + std::to_string(a) + ", " + std::to_string(b) +
                          ") is out of 0..31 and skipped");
            continue;
        }
        p.setLayerCollision(a, b, false);
    }
}

void PhysicsSettings::onDestroy() {
    Physics& p = world().physics();
    p.setGravity(kDefaultGravity);
    // Starts b at a because the matrix is symmetric; pairs that other code switched off come back
    // too.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (!p.layersCollide(a, b)) p.setLayerCollision(a, b, true);
}

} // namespace plat
