// Picks one of several meshes for a prop (a passenger's bag among them). A stand-in until the prop
// randomisers are built: only its presence marks a passenger's bag.
#pragma once

#include "platform/Component.h"

class RandomMesh : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomMesh";
};
