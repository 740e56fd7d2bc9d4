// A scene's physics settings: gravity and the layer pairs that do not collide.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"

#include <vector>

namespace plat {

/// Applies its values to the world's physics when enabled, and puts the defaults back when destroyed
/// (so the next scene starts from every layer colliding and the default gravity).
class PhysicsSettings : public Component {
public:
    static constexpr const char* kTypeName = "PhysicsSettings";
    Vec3 gravity = kDefaultGravity;
    /// Layer pairs that neither touch nor report contacts, two numbers a pair: [8, 9, 10, 10].
    std::vector<int> ignoreLayerPairs;

    /// gravity, ignoreLayerPairs.
    static void describe(ClassBuilder<PhysicsSettings>& c);

protected:
    void onEnable() override;
    void onDestroy() override;
};

} // namespace plat
