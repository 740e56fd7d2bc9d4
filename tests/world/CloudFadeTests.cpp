// Cloud fading near the viewer: the nearest cloud decides, the fade takes 1 s at the default speed without
// overshooting, each cloud has its own material copy, and the copies go with their clouds.
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "support/EffectsWorld.h"
#include "world/CloudFade.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Places tagged clouds that share one material around a viewer and follows the fade through the
// component's alpha and the clouds' own materials. Sharing the material is deliberate: it lets the
// tests see that fading one cloud's copy leaves the common original untouched. In both tests the
// viewer is activated only after the clouds exist and the component is added, and one frame then
// runs before anything is read.
plat::GameObject& cloud(test::EffectsWorld& t, const std::string& name, plat::Vec3 at,
                        const std::shared_ptr<plat::Material>& m) {
    plat::GameObject& c = t.world->createObject(name);
    c.setTag("Clouds");
    c.transform().setPosition(at);
    c.addComponent<plat::MeshRenderer>().setSharedMaterial(m);
    return c;
}
} // namespace

TEST(CloudFade, FadesOutInOneSecondNearTheNearestCloudAndLeavesTheSharedMaterialAlone) {
    test::EffectsWorld t;
    auto shared = std::make_shared<plat::Material>("Unlit");
    shared->setColor(plat::Color(0.8f, 0.7f, 0.6f, 1.f));
    plat::GameObject& a = cloud(t, "A", {0, 0, 5}, shared);
    cloud(t, "B", {0, 0, 5}, shared);
    cloud(t, "Far", {0, 0, 50}, shared);
    plat::GameObject& viewer = t.object("Camera");
    auto& f = viewer.addComponent<CloudFade>();
    viewer.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(f.GetClosestCloud(), &a); // the first of equals
    // Just short of the full second the fade must still be under way; the next 0.04 s carries it
    // past the end, where alpha has to be exactly 0.
    t.seconds(0.96);
    EXPECT_GT(f.alpha(), 0.f);
    t.seconds(0.04);
    EXPECT_EQ(f.alpha(), 0.f);
    t.seconds(1);
    EXPECT_EQ(f.alpha(), 0.f);
    const auto own = a.getComponent<plat::MeshRenderer>()->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->color(), plat::Color(0.8f, 0.7f, 0.6f, 0.f));
    EXPECT_EQ(shared->color().a, 1.f);

    // From z 100 even the cloud at z 50 is 50 away, so alpha climbs from 0 at 1 per second and
    // reads 0.5 after half a second.
    viewer.transform().setPosition({0, 0, 100}); // clear of the clouds: back in
    t.seconds(0.5);
    EXPECT_NEAR(f.alpha(), 0.5f, 1e-4f);
}

TEST(CloudFade, TheCopiesGoWithTheirCloudsAndNoCloudsChangeNothing) {
    test::EffectsWorld t;
    auto shared = std::make_shared<plat::Material>("Unlit");
    plat::GameObject& a = cloud(t, "A", {0, 0, 1}, shared);
    plat::GameObject& viewer = t.object("Camera");
    auto& f = viewer.addComponent<CloudFade>();
    viewer.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    // A weak pointer watches the copy without owning it; a shared one would keep it alive and the
    // expiry check could not succeed.
    std::weak_ptr<plat::Material> copy = a.getComponent<plat::MeshRenderer>()->material();
    t.world->destroy(&a);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_TRUE(copy.expired());
    const float before = f.alpha();
    t.seconds(1);
    EXPECT_EQ(f.alpha(), before);
    EXPECT_EQ(f.GetClosestCloud(), nullptr);
}
