// The staggered activation rule shared by crowd releases and lifeboat boarding.
#pragma once

#include "platform/Ref.h"
#include "platform/Sequence.h"

#include <vector>

namespace plat {
class GameObject;
class Random;
} // namespace plat

/// A timed sequence (start it with the owner's startSequence): waits `firstDelay`, then for each entry in
/// order waits U(minDelay, 2.6 x maxDelay) seconds (drawn when its turn comes) and shows the entry if it
/// still exists; a gone entry still costs its wait. A zero wait lasts until the next frame.
plat::Sequence staggeredActivation(std::vector<plat::Ref<plat::GameObject>> list, float firstDelay, float minDelay,
                                   float maxDelay, plat::Random& random);
