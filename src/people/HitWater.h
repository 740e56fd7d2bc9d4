// On a falling person's body: the sea takes it with a splash (and now and then leaves a swimmer), hull parts
// ring as it strikes them, and a walker it lands on is knocked over into a ragdoll.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Animator;
class AudioClip;
class Collider;
class Rigidbody;
} // namespace plat

class HitWater : public plat::Component {
public:
    static constexpr const char* kTypeName = "HitWater";
    using ClipList = std::vector<std::shared_ptr<plat::AudioClip>>;

    plat::Ref<plat::GameObject> MainOBJ;         ///< the whole falling figure
    plat::Ref<plat::Rigidbody> rb1;              ///< not read
    plat::Ref<plat::Rigidbody> rb2;              ///< not read
    plat::Ref<plat::Collider> Col1;              ///< switched off at the sea
    plat::Ref<plat::Collider> Col2;              ///< switched off at the sea (optional)
    plat::Ref<plat::GameObject> hitWaterEffect;  ///< the splash template
    plat::Ref<plat::GameObject> SurvivorSwimmer; ///< the swimmer template a sea contact sometimes leaves
    bool Once = true;                            ///< first "HIP" contact
    bool Once2 = true;                           ///< first "Bong" contact
    bool Once3 = true;                           ///< first "Iron" contact
    bool Once4 = true;                           ///< first "MAN" contact (a knock-over)
    plat::Ref<plat::Animator> Anim;              ///< switched off at the splash (optional)
    plat::Ref<plat::GameObject> Ragdoll;         ///< the ragdoll template a knocked-over walker becomes
    plat::Ref<plat::Transform> Hullback;         ///< "HullNorvess.Back", where knocked-over ragdolls ride
    ClipList BongsHits;
    ClipList IronHits;
    ClipList PeopleHits;

    NV_FIELDS(MainOBJ, rb1, rb2, Col1, Col2, hitWaterEffect, SurvivorSwimmer, Once, Once2, Once3, Once4, Anim, Ragdoll,
              Hullback, BongsHits, IronHits, PeopleHits)
    NV_OPS(waterSplash, SWIMMER)

    /// The splash where the body meets the sea; the figure's animation stops.
    void waterSplash();
    /// A swimmer where the body went under.
    void SWIMMER();
    /// Gives `rag` the look of the walker `sourceObj` (mesh, materials, bones by name).
    void SetupRagdollMesh(plat::GameObject& sourceObj, plat::GameObject& rag);

    /// Whether the sea has taken the body.
    bool inSea() const { return inSea_; }

protected:
    void onStart() override;
    void onCollisionEnter(const plat::Contact& c) override { hit(c); }
    void onTriggerEnter(const plat::Contact& c) override { hit(c); }

private:
    void hit(const plat::Contact& c);
    void intoSea();
    void knockOver(plat::GameObject& other);
    void playRandom(const ClipList& clips, float minVolume, float maxVolume);

    bool inSea_ = false;
};
