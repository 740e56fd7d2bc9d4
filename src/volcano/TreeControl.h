// A tree on the island: a lava bomb's hit lets it fall and sets it burning; every hit adds a fire.
#pragma once

#include "platform/Component.h"

#include <vector>

namespace plat {
class Rigidbody;
}

class TreeControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "TreeControl";

    /// Fires lit at the tree.
    std::vector<plat::Ref<plat::GameObject>> Fire;
    /// Not used.
    bool Once = true;
    bool AutoFire = false;
    /// Own body and transform, taken before the first frame.
    plat::Ref<plat::Rigidbody> R;
    plat::Ref<plat::Transform> T;

    NV_FIELDS(Fire, Once, AutoFire, R, T)
    NV_OPS(CatchFire)

    /// The tree falls free and a fire starts at it.
    void CatchFire();

protected:
    void onStart() override;
};
