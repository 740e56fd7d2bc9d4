// A hull marker that swaps the low reflection's mesh when the bow first reaches the sea.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Mesh;
}

class ReflactionChange : public plat::Component {
public:
    static constexpr const char* kTypeName = "ReflactionChange";

    std::shared_ptr<plat::Mesh> NewReflection;
    bool Once = false; ///< set before the first frame, cleared at the first trigger contact

    NV_FIELDS(NewReflection, Once)

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    plat::Ref<plat::GameObject> Reflaction; // "HullNorvess.Reflection.Control"
};
