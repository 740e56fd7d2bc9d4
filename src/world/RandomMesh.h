// Gives a prop (a passenger's bag, deck clutter) one mesh drawn from a list, and hides some of them, so that
// copies of one template look different.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Mesh;
}

class RandomMesh : public plat::Component {
public:
    static constexpr const char* kTypeName = "RandomMesh";

    std::vector<std::shared_ptr<plat::Mesh>> RandomMeshSelect; ///< the meshes to draw from
    bool SkinMesh = false;  ///< give the mesh to the skinned mesh renderer instead of the plain one
    bool RandomDel = false; ///< hide the renderer two times in three

    NV_FIELDS(RandomMeshSelect, SkinMesh, RandomDel)

protected:
    void onStart() override;

private:
    void pickMesh();
};
