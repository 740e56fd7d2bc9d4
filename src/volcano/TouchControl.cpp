// Tap input on the volcano: a ray from the camera through the finger or the mouse, against the tap layers.
#include "volcano/TouchControl.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "volcano/VolcanoControl.h"

using namespace plat;

int TouchControl::fingerCount(const Input& input) { return input.fingerCount(); }

void TouchControl::onStart() {
    // Checked once: the frame hook below skips quietly, so a broken scene does not flood the log.
    if (!MCam) log().warning("TouchControl on " + gameObject().name() + ": no camera MCam set; taps are ignored");
    GameObject* target = VC.get();
    if (!target || !target->getComponent<VolcanoControl>())
        log().warning("TouchControl on " + gameObject().name() + ": VC carries no VolcanoControl; taps are ignored");
}

void TouchControl::onFrame() {
    const Input& in = input();
    int fingers = fingerCount(in);
    if (!in.mouseButton(0) && fingers == 0) return;
    Vec2 point = in.mousePosition();
    if (fingers > 0) {
        point = in.touch(0).position;
        Doub = true;
    }
    Camera* cam = MCam.get();
    if (!cam) return;
    ray = cam->screenPointToRay(point);
    auto found = physics().raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                                   static_cast<std::uint32_t>(Maskedlayers));
    if (!found) return;
    hit = *found;
    GameObject* struck = hit.object.get();
    if (!struck || !struck->compareTag("Volcano1")) return;
    GameObject* target = VC.get();
    VolcanoControl* vc = target ? target->getComponent<VolcanoControl>() : nullptr;
    if (vc) vc->Delayer += Doub ? 0.45f : 0.1f;
}
