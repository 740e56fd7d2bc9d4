// The lens flare's sprites follow the flare point on the screen and fade with its intensity.
#include "volcano/LensFlare.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"

#include <algorithm>

using namespace plat;

void LensFlare::onStart() {
    base_.clear();
    for (const auto& s : sprites) base_.push_back(s ? s->color : Color::white);
}

void LensFlare::onFrame() {
    if (sprites.empty()) return; // a flare without pieces (a port light's) has nothing to place
    Camera* cam = camera ? camera.get() : Camera::main(*this);
    float share = std::clamp(intensity, 0.f, 1.f);
    Vec2 point{0.f};
    if (!cam) {
        share = 0.f;
    } else {
        Vec3 screen = cam->worldToScreenPoint(transform().position());
        Vec2 size = cam->targetSize();
        // Behind the camera (or at its eye) the point has no place on the screen.
        if (!(screen.z > cam->nearClipPlane) || size.x <= 0.f || size.y <= 0.f) share = 0.f;
        else point = {screen.x / size.x, screen.y / size.y};
    }
    shown_ = share;
    place(point, share);
}

void LensFlare::place(Vec2 fraction, float share) {
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        Image* image = sprites[i].get();
        if (!image) continue;
        Color c = i < base_.size() ? base_[i] : image->color;
        image->color = Color(c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a * share);
        if (share <= 0.f) continue;
        RectTransform* rect = image->gameObject().getComponent<RectTransform>();
        Canvas* canvas = image->gameObject().getComponentInParent<Canvas>();
        if (!rect || !canvas) continue;
        // The canvas lays out on its reference screen, from the bottom left.
        rect->anchorMin = rect->anchorMax = Vec2(0.f);
        rect->anchoredPosition = fraction * canvas->referenceResolution;
    }
}
