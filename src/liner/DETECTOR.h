// The water-line detector: a trigger at the liner's water line that hands each thing the sea reaches to
// the part of the game that reacts to it (walkers become swimmers, funnels collapse, boats float free...).
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class DETECTOR : public plat::Component {
public:
    static constexpr const char* kTypeName = "DETECTOR";

    plat::Ref<plat::GameObject> Swimmer;                        ///< template that replaces a walker
    plat::Ref<plat::GameObject> DeckChairfloat;                 ///< template of a floating deck chair
    plat::Ref<plat::GameObject> BAGfloat;                       ///< template of a floating bag
    std::vector<std::shared_ptr<plat::AudioClip>> PRESSUREclip; ///< played when a pressure point enters
    float Soundlevel = 0.f; ///< volume of the pressure sound; 0.04 at the start, raised by each pressure point

    NV_FIELDS(Swimmer, DeckChairfloat, BAGfloat, PRESSUREclip, Soundlevel)

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    void splash(plat::GameObject& point);
    void swapWalker(plat::GameObject& entering);
    void snapRope(plat::GameObject& marker);
    void cleanUp(plat::GameObject& point);
    void funnelCable(plat::GameObject& anchor);
    void pressure(plat::GameObject& point);
    void stack(plat::GameObject& object);
    void lifeBoat(plat::GameObject& boat);
    void floatCopy(plat::GameObject& entering, const plat::Ref<plat::GameObject>& copyOf, const char* field);
    void boxColliderOff(plat::GameObject& object, const char* tag);
    /// Whether `object` is already on its way out (a second collider of it entering in the same step).
    bool alreadyTaken(plat::GameObject& object);

    std::vector<plat::Ref<plat::GameObject>> taken_; // swapped objects whose removal has not landed yet
};
