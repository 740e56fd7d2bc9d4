// A deck chair falling off the liner: once it hits the sea it turns into a floating chair.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class Chairfloat : public plat::Component {
public:
    static constexpr const char* kTypeName = "Chairfloat";

    plat::Ref<plat::GameObject> DeckChairfloat; ///< template of the floating chair
    bool Once2 = false;                         ///< one-shot flag of the sea contact
    std::vector<std::shared_ptr<plat::AudioClip>> RandomChairPlatesound;

    NV_FIELDS(DeckChairfloat, Once2, RandomChairPlatesound)
    NV_OPS(Floating)

    /// Replaces the chair by a floating copy.
    void Floating();

protected:
    void onStart() override;
    void onCollisionEnter(const plat::Contact& contact) override;
};
