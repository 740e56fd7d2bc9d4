// The camera views of a liner scene: the start camera, the deck camera (top and captain's positions), the
// free-roam rig, the action shots and the plunge camera, switched by the view buttons; the camera of the
// current view goes to the telegraph for its touch ray.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Animator;
class Button;
class Camera;
class Canvas;
} // namespace plat

class ViewControls : public plat::Component {
public:
    static constexpr const char* kTypeName = "ViewControls";

    plat::Ref<plat::GameObject> DeckCamMain;       ///< the deck camera rig
    plat::Ref<plat::GameObject> DeckCamMainCanvas; ///< its control canvas
    plat::Ref<plat::GameObject> FreeRoamCam;       ///< the free-roam rig (carries the SmoothRotator)
    plat::Ref<plat::GameObject> FreeRoamCamCanvas; ///< its canvas
    plat::Ref<plat::Camera> OnDecCAM;              ///< the camera on the deck rig
    plat::Ref<plat::Camera> RotateCAM;             ///< the first camera under the free-roam rig
    plat::Ref<plat::Animator> Ani;                 ///< the deck rig's animator ("CAMposTop", "CAMposCap")
    plat::Ref<plat::Animator> AniActionCam;        ///< the action rig's animator ("ACTIONcam1" to "ACTIONcam6")
    bool CapOn = false;                            ///< the next captain's-view press goes to the captain
    bool Views = false;                            ///< the next view switch goes to the free-roam view
    plat::Ref<plat::Canvas> canvas;                ///< the canvas of the deck control canvas object
    plat::Ref<plat::GameObject> TouchController;   ///< holder of the telegraph
    bool CathSettings = false;                     ///< this copy serves the rescue ship
    plat::Ref<plat::GameObject> CaptainCab;        ///< the high-detail captain's cabin (optional)
    plat::Ref<plat::GameObject> CaptainCabLOWres;  ///< the low-detail cabin
    plat::Ref<plat::GameObject> ActionCam;         ///< the action-camera rig (optional)
    plat::Ref<plat::GameObject> ActionCanvas;      ///< its canvas (optional)
    plat::Ref<plat::GameObject> StartCam;          ///< the start camera (optional)
    plat::Ref<plat::GameObject> CAPviewButton;     ///< the captain's-view button
    plat::Ref<plat::GameObject> SETposCAM;         ///< the plunge camera (optional)
    plat::Ref<plat::GameObject> SETposCAMCanvas;   ///< its canvas
    int ACopt = 0;                                 ///< the action shot drawn last, 1 to 6
    std::string ACoptName;                         ///< its state name
    plat::Ref<plat::Button> ChanceViewRotate;      ///< "ViewChangeHIDEnow"
    plat::Ref<plat::Button> ChanceViewAction;      ///< "ActionCambutton"
    plat::Ref<plat::Button> ChanceViewCap;         ///< "ViewChange (CAP VIEW)"
    plat::Ref<plat::Button> BridgeButton;          ///< "NextViewBridge"
    plat::Ref<plat::Button> ChancePlunge;          ///< "PlungeView"
    plat::Ref<plat::Button> ChangeSetViewButton;   ///< "ViewChangeSetCam"
    plat::Ref<plat::Button> ChangeActViewButton;   ///< "ViewChangeActionBut"

    NV_FIELDS(DeckCamMain, DeckCamMainCanvas, FreeRoamCam, FreeRoamCamCanvas, OnDecCAM, RotateCAM, Ani, AniActionCam,
              CapOn, Views, canvas, TouchController, CathSettings, CaptainCab, CaptainCabLOWres, ActionCam,
              ActionCanvas, StartCam, CAPviewButton, SETposCAM, SETposCAMCanvas, ACopt, ACoptName, ChanceViewRotate,
              ChanceViewAction, ChanceViewCap, BridgeButton, ChancePlunge, ChangeSetViewButton, ChangeActViewButton)
    NV_OPS(ChangeCamViews, ChangeCaptainsView, ChangeActionCam, ChangeActionCamSET1, ExitActionCam, GoToRotateCam,
           TOPdownView, ExitSetCam, StartCamEnable, WaitGoMainCAM)

    /// Toggles between the deck view and the free-roam view.
    void ChangeCamViews();
    /// Toggles the deck camera between the captain's and the top position.
    void ChangeCaptainsView();
    /// One random action shot for up to 35 s.
    void ChangeActionCam();
    /// The set camera for the plunge.
    void ChangeActionCamSET1();
    /// Leaves the action and set cameras for the free-roam rig.
    void ExitActionCam();
    /// The free-roam view for the end of the sinking.
    void GoToRotateCam();
    /// The deck camera in its top position (mission failed).
    void TOPdownView();
    /// Hides the plunge camera and puts the low-detail cabin in place.
    void ExitSetCam();
    /// Shows the start camera and moves to the deck view 10 s later.
    void StartCamEnable();
    /// Leaves the start camera for the deck view.
    void WaitGoMainCAM();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void wireButtons();
    void findRigs();
    void lowDetailCabin();
    void showActionRig(bool on);
    void showSetCamera(bool on);
    void setRotatorOn(bool on);
    void setCameraSpace();
    void handToTelegraph(const plat::Ref<plat::Camera>& camera);
    plat::Sequence actionCamExit();

    plat::SequenceHandle actionCamExitRoutine; // the running exit timer of the action camera, or none
};
