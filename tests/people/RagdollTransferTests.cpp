// The look transfer to a ragdoll when one side has no skinned mesh.
#include "people/RagdollTransfer.h"
#include "platform/GameObject.h"
#include "platform/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

TEST(RagdollTransfer, WithoutASkinnedMeshItWarnsAndSkips) {
    test::TestWorld t;
    plat::GameObject& walker = t.world->createObject("Walker");
    plat::GameObject& rag = t.world->createObject("Rag");
    EXPECT_FALSE(transferRagdollLook(walker, rag, t.log));
    EXPECT_TRUE(t.log.contains("Ragdoll transfer skipped"));
}
