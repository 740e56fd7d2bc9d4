// A cube map made from the sky material.
#include "platform/ReflectionProbe.h"

#include <gtest/gtest.h>

using plat::Color;

TEST(ReflectionProbe, ASkyCubeMapShowsTheSkyGradientOnItsFaces) {
    auto sky = std::make_shared<plat::Material>("Skybox");
    sky->setColor("_Color", Color::blue);
    sky->setColor("_HorizonColor", Color::white);
    sky->setColor("_GroundColor", Color::black);
    auto cube = plat::ReflectionProbe::cubeFromSky(sky, 8);
    ASSERT_TRUE(cube->isCube());
    ASSERT_EQ(cube->faces().size(), 6u);
    auto texel = [&](int face, int x, int y) {
        const auto& px = cube->faces()[std::size_t(face)]->pixels();
        std::size_t i = (std::size_t(y) * 8 + std::size_t(x)) * 4;
        return Color{px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f, 1.f};
    };
    EXPECT_GT(texel(2, 4, 4).b, 0.9f); // +y: the zenith
    EXPECT_LT(texel(2, 4, 4).r, 0.3f);
    EXPECT_LT(texel(3, 4, 4).b, 0.2f); // -y: the ground
    EXPECT_GT(texel(4, 4, 4).r, 0.6f); // +z at its middle: the horizon
}
