// Lights: directional (sun, moon) and point lights (lamps, port lights), with colour, intensity and range.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace plat {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

/// A directional light shines along its object's forward axis; point and spot lights fade to nothing at
/// `range`. Only lights that are enabled on active objects shine.
class Light : public Component {
public:
    static constexpr const char* kTypeName = "Light";

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f; ///< full cone angle in degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.f;
    /// Layers lit (bit n for layer n); kept for the scene data, the renderer lights every layer.
    int cullingMask = -1;

    static void describe(ClassBuilder<Light>& c) {
        c.enumField("type", &Light::type, {"Directional", "Point", "Spot"})
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle)
            .enumField("shadows", &Light::shadows, {"None", "Hard", "Soft"})
            .field("shadowStrength", &Light::shadowStrength)
            .field("cullingMask", &Light::cullingMask);
    }

    /// How much of the light reaches `distance` (1 for directional lights; 0 at or past the range).
    float attenuation(float distance) const;
};

} // namespace plat
