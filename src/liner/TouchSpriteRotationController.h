// The engine-order telegraph: a wheel on screen turned notch by notch with horizontal swipes, and the
// captain's order prompts ("Deploy Lifeboat?", "Start Pumps?") with their YES/NO panel.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

namespace plat {
class Camera;
class Button;
class Text;
} // namespace plat

class UserControl;
class LifeBoatdeploy;

class TouchSpriteRotationController : public plat::Component {
public:
    static constexpr const char* kTypeName = "TouchSpriteRotationController";

    plat::Ref<plat::GameObject> targetSprite;
    plat::Ref<plat::Transform> targetTransform;
    plat::Ref<UserControl> UC;
    float smallAngle = 20.f;
    float largeAngle = 40.f;
    float rotationSpeed = 5.f;
    float swipeThreshold = 50.f;
    plat::Ref<plat::Camera> inputCamera;
    float targetAngle = 0.f;
    plat::Vec2 startPosition{0.f};
    bool isInteracting = false;
    bool isTouchOnSprite = false;
    plat::Ref<plat::GameObject> CAPbuttonMain;
    plat::Ref<plat::GameObject> CAPbuttonORDERS;
    plat::Ref<plat::Button> CAPbuttonYES;
    plat::Ref<plat::Button> CAPbuttonNO;
    bool NoControl = false;
    plat::Ref<plat::Text> CAPtext;
    bool PumpsON = false;

    NV_FIELDS(targetSprite, targetTransform, UC, smallAngle, largeAngle, rotationSpeed, swipeThreshold, inputCamera,
              targetAngle, startPosition, isInteracting, isTouchOnSprite, CAPbuttonMain, CAPbuttonORDERS, CAPbuttonYES,
              CAPbuttonNO, NoControl, CAPtext, PumpsON)
    NV_OPS(CathSettings, AllSptop, DisableSctipt, SetpumpButton, StartPumps, OpenCAPordersYN, CloseButtons,
           HideCAPButton, RotateLeft, RotateRight)

    /// Switches the telegraph to the rescue ship.
    void CathSettings();
    /// All stop at the start of the sinking; freezes the wheel 1 s later.
    void AllSptop();
    void DisableSctipt();
    /// Shows the "Start Pumps?" prompt.
    void SetpumpButton();
    /// Starts the pumps one by one in shuffled order.
    void StartPumps();
    void OpenCAPordersYN();
    void CloseButtons();
    void HideCAPButton();
    void RotateLeft();
    void RotateRight();
    /// The camera of the current view, or nullptr.
    plat::Camera* GetActiveCamera();

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    void processPointer(plat::Vec2 p);
    bool wheelTest(plat::Vec2 p);
    void step(float angle, int order);
    void openLifeboatPrompt(LifeBoatdeploy& boat);
    void showPrompt(const char* caption);
    plat::Sequence pumpStartRoutine();
};
