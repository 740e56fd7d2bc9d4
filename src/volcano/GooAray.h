// The scene's register of lava goo splats, which keeps their number within a limit. The register belongs to
// the scene that is loaded, so a new load starts it empty.
#pragma once

#include "platform/Component.h"

#include <vector>

class GooAray : public plat::Component {
public:
    static constexpr const char* kTypeName = "GooAray";

    /// The live goo splats, oldest first.
    std::vector<plat::Ref<plat::GameObject>> GooSplats;
    /// Not used.
    std::vector<plat::Ref<plat::GameObject>> RockSplats;
    int GooLenth = 0;
    int RockLenth = 0;

    NV_FIELDS(GooSplats, RockSplats, GooLenth, RockLenth)

    /// Live splats beyond this many make the newcomer go.
    static constexpr std::size_t kLimit = 90;

    /// Adds a splat; false (and the splat is not kept) when the register would then hold more than the limit.
    bool add(plat::GameObject& splat);
    /// Takes a splat out (an absent one is ignored); entries whose splat is gone go too.
    void remove(const plat::GameObject& splat);
};
