// Camera views of a liner scene.
#include "liner/ViewControls.h"

#include "liner/SmoothRotator.h"
#include "liner/TouchSpriteRotationController.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <array>

using namespace plat;

namespace {

/// Seconds the start camera shows, and the longest an action shot lasts.
constexpr double kStartCamSeconds = 10.0;
constexpr double kActionShotSeconds = 35.0;

// A missing object and a missing component both give nullptr, so callers need only one test.
template <class T> T* componentOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}

/// The object's name, with the rescue ship's ending when the copy serves it.
std::string named(bool cath, const char* liner, const char* rescue) { return cath ? rescue : liner; }

} // namespace

// ---- set-up ------------------------------------------------------------------------------------------------

void ViewControls::onCreate() {
    // The rescue ship's copy is wired by the scene.
    if (CathSettings) return;
    CAPviewButton = find("ViewChange (CAP VIEW)");
    SETposCAM = find("CameraSET.posCAM");
    SETposCAMCanvas = find("CanvasSetCam");
    CaptainCab = find("HullNorvess.Front.CapCab  HIRES");
    CaptainCabLOWres = find("HullNorvess.Front.CapCab  LOWRES");
    ActionCam = find("ACTION CAM");
    wireButtons();
}

// Fills each button field and attaches its action from one table, so adding a button means adding
// a row. Several buttons can share one action.
void ViewControls::wireButtons() {
    using Op = void (ViewControls::*)();
    // The button's field, what a press calls, and the object the button sits on.
    struct Wire {
        Ref<Button> ViewControls::*slot;
        Op op;
        const char* name;
    };
    static const std::array<Wire, 7> wires{{
        {&ViewControls::ChanceViewRotate, &ViewControls::ChangeCamViews, "ViewChangeHIDEnow"},
        {&ViewControls::ChanceViewAction, &ViewControls::ChangeActionCam, "ActionCambutton"},
        {&ViewControls::BridgeButton, &ViewControls::ChangeCamViews, "NextViewBridge"},
        {&ViewControls::ChanceViewCap, &ViewControls::ChangeCaptainsView, "ViewChange (CAP VIEW)"},
        {&ViewControls::ChancePlunge, &ViewControls::ChangeActionCamSET1, "PlungeView"},
        {&ViewControls::ChangeSetViewButton, &ViewControls::ExitActionCam, "ViewChangeSetCam"},
        {&ViewControls::ChangeActViewButton, &ViewControls::ExitActionCam, "ViewChangeActionBut"},
    }};
    for (const Wire& w : wires) {
        Button* button = findComponentOn<Button>(w.name);
        // The field is written even when the button isn't found, which leaves it null.
        this->*w.slot = button;
        if (!button) continue;
        // The listener holds a reference rather than the raw this pointer, so a press after this
        // component is gone does nothing.
        Ref<ViewControls> self(this);
        Op op = w.op;
        button->addListener([self, op] {
            if (ViewControls* v = self.get()) (v->*op)();
        });
    }
}

// findRigs has to run before the first switch, which needs the rigs. Views is true here, so
// ChangeCamViews takes the free-roam branch and sets the canvases; the start camera then takes
// over and the free-roam rig is hidden again.
void ViewControls::onStart() {
    show(CaptainCab, false);
    show(SETposCAM, false);
    CapOn = true;
    Views = true;
    findRigs();
    ChangeCamViews();
    show(StartCam, false);
    StartCamEnable();
    show(FreeRoamCam, false);
}

void ViewControls::findRigs() {
    const bool cath = CathSettings;
    DeckCamMain = find(named(cath, "CameraOnDecks", "CameraOnDecks.Cath"));
    OnDecCAM = componentOf<Camera>(DeckCamMain);
    Ani = componentOf<Animator>(DeckCamMain);
    DeckCamMainCanvas = find(named(cath, "Canvas (Controls)", "Canvas (Controls) Catha"));
    // The name ends in exactly 37 dots, built here so the count is easy to check; a different
    // count would not match the scene object.
    TouchController = find("TOUCH CONTROLER" + std::string(37, '.'));
    FreeRoamCam = find(named(cath, "Rotate.Control", "Rotate.Control.Cath"));
    GameObject* rig = FreeRoamCam.get();
    RotateCAM = rig ? rig->getComponentInChildren<Camera>() : nullptr;
    FreeRoamCamCanvas = find(cath ? "CANVAS.................... (Cath)" : "CANVAS" + std::string(20, '.'));
    canvas = componentOf<Canvas>(DeckCamMainCanvas);
    if (GameObject* action = ActionCam.get()) {
        // The action rig starts hidden, along with its canvas, until a shot is asked for.
        action->setActive(false);
        ActionCanvas = find("CanvasACam");
        show(ActionCanvas, false);
        AniActionCam = action->getComponentInChildren<Animator>(true);
    }
    StartCam = find("StartCamHolder");
    // Only a warning: the scene goes on with whichever rigs were found.
    if (!DeckCamMain || !FreeRoamCam || !DeckCamMainCanvas || !FreeRoamCamCanvas || !CaptainCabLOWres)
        log().warning(
            "ViewControls: a camera rig, its canvas or the low-detail cabin is missing; those views are skipped");
}

// ---- the start camera --------------------------------------------------------------------------------------

void ViewControls::StartCamEnable() {
    // Without a start camera the scene would show nothing for ten seconds: go to the deck view now.
    if (!StartCam) {
        // Runs the same hand-over the timer would have made, so both paths end in the deck view.
        WaitGoMainCAM();
        return;
    }
    show(StartCam, true);
    show(DeckCamMain, false);
    // The deck view follows after the ten seconds; until then the deck rig stays hidden.
    callLater(&ViewControls::WaitGoMainCAM, kStartCamSeconds);
    lowDetailCabin();
}

void ViewControls::WaitGoMainCAM() {
    // Forces the deck branch whatever was shown before. ChangeCamViews then flips Views to true,
    // so the next switch goes to free roam.
    Views = false;
    show(StartCam, false);
    ChangeCamViews();
    lowDetailCabin();
}

// ---- switches ----------------------------------------------------------------------------------------------

void ViewControls::ChangeCamViews() {
    show(SETposCAMCanvas, false);
    // Leaving by this switch resets the captain's view, so the next press on its button enters the
    // cabin.
    CapOn = true;
    // Views names the next destination, not the current view: true means free roam comes next. It
    // is copied before the flip because the rest of the method depends on the old value.
    const bool toFreeRoam = Views;
    Views = !Views;
    if (toFreeRoam) {
        log().info("ChangeCamViews() called. Switching to FreeRoamCam.");
        show(DeckCamMain, false);
        show(DeckCamMainCanvas, false);
        setCameraSpace();
    } else {
        log().info("ChangeCamViews() called. Switching to DeckCamMain.");
        show(DeckCamMain, true);
        show(DeckCamMainCanvas, true);
    }
    show(FreeRoamCam, toFreeRoam);
    show(FreeRoamCamCanvas, toFreeRoam);
    setRotatorOn(toFreeRoam);
    // The telegraph gets the camera of the view now showing, since its input is read through that
    // camera.
    handToTelegraph(toFreeRoam ? RotateCAM : OnDecCAM);
    lowDetailCabin();
    show(ActionCam, false);
}

void ViewControls::ChangeCaptainsView() {
    // CapOn true means the next press goes into the cabin. The deck rig itself stays in use: only
    // its animation and the cabin model change.
    const bool toCaptain = CapOn;
    CapOn = !CapOn;
    if (Animator* a = Ani.get()) a->play(toCaptain ? "CAMposCap" : "CAMposTop");
    setCameraSpace();
    if (toCaptain) {
        // The detailed cabin replaces the low-detail one only while the view is inside it, so the
        // two are never both shown by this method.
        show(CaptainCab, true);
        show(CaptainCabLOWres, false);
    } else {
        lowDetailCabin();
    }
    showActionRig(false);
}

void ViewControls::ChangeActionCam() {
    ACopt = random().range(1, 7); // six shots, 1 to 6
    // Builds the animation state name from the draw: 4 gives "ACTIONcam4".
    ACoptName = "ACTIONcam" + std::to_string(ACopt);
    GameObject* action = ActionCam.get();
    // Without an action rig the current view stays (hiding the free-roam rig would leave no camera).
    if (!action) return;
    showActionRig(true);
    if (Animator* a = AniActionCam.get()) a->play(ACoptName);
    lowDetailCabin();
    show(FreeRoamCam, false);
    if (action->activeInHierarchy()) {
        // A new shot stops the previous timer, so it gets its full 35 seconds instead of being cut
        // off by the old one.
        stopSequence(actionCamExitRoutine);
        actionCamExitRoutine = startSequence(&ViewControls::actionCamExit);
    }
}

Sequence ViewControls::actionCamExit() {
    co_await Wait{kActionShotSeconds};
    // The handle is cleared first; otherwise ExitActionCam would see it as pending and stop the
    // very sequence that is calling it.
    actionCamExitRoutine = {};
    ExitActionCam();
}

void ViewControls::ChangeActionCamSET1() {
    if (!SETposCAM) return;
    showSetCamera(true);
    show(FreeRoamCam, false);
    lowDetailCabin();
}

// Serves both exit buttons and the shot timer. It closes the action and set cameras alike and ends
// in the free-roam rig, without changing Views.
void ViewControls::ExitActionCam() {
    // A non-zero id means a shot timer is still pending; stopping it keeps it from forcing a view
    // change later.
    if (actionCamExitRoutine.id != 0) {
        stopSequence(actionCamExitRoutine);
        actionCamExitRoutine = {};
    }
    if (ActionCam) {
        showActionRig(false);
        lowDetailCabin();
    }
    if (SETposCAM) showSetCamera(false);
    show(FreeRoamCam, true);
    setRotatorOn(true);
}

// Goes to free roam from any view, unlike the toggles, and also hides the captain's view button.
void ViewControls::GoToRotateCam() {
    show(FreeRoamCam, true);
    show(CAPviewButton, false);
    // The same value ChangeCamViews leaves after switching to free roam, so the next toggle goes
    // to the deck.
    Views = false;
    setRotatorOn(true);
    show(FreeRoamCamCanvas, true);
    show(DeckCamMain, false);
    show(DeckCamMainCanvas, false);
    handToTelegraph(RotateCAM);
    lowDetailCabin();
    showActionRig(false);
    if (SETposCAM) showSetCamera(false);
}

// Shows the deck rig from above and resets CapOn to match, so the captain's button enters the
// cabin next. Views is not touched.
void ViewControls::TOPdownView() {
    show(DeckCamMain, true);
    show(DeckCamMainCanvas, true);
    CapOn = true;
    if (Animator* a = Ani.get()) a->play("CAMposTop");
    setCameraSpace();
    lowDetailCabin();
    show(FreeRoamCam, false);
    show(FreeRoamCamCanvas, false);
    setRotatorOn(false);
    showActionRig(false);
}

// Hides the set camera but turns no other rig on, so another view has to be showing already.
void ViewControls::ExitSetCam() {
    if (SETposCAM) showSetCamera(false);
    lowDetailCabin();
}

// ---- helpers -----------------------------------------------------------------------------------------------

void ViewControls::lowDetailCabin() {
    show(CaptainCab, false);
    show(CaptainCabLOWres, true);
}

void ViewControls::showActionRig(bool on) {
    show(ActionCam, on);
    show(ActionCanvas, on);
}

void ViewControls::showSetCamera(bool on) {
    show(SETposCAM, on);
    show(SETposCAMCanvas, on);
}

// Without a free-roam rig or a rotator on it, this does nothing.
void ViewControls::setRotatorOn(bool on) {
    if (auto* rotator = componentOf<SmoothRotator>(FreeRoamCam)) rotator->setEnabled(on);
}

// Only the deck canvas is affected, and no method here sets the mode back.
void ViewControls::setCameraSpace() {
    if (Canvas* c = canvas.get()) c->renderMode = CanvasRenderMode::ScreenSpaceCamera;
}

// A null camera is passed on as it is, so the telegraph must cope with having none.
void ViewControls::handToTelegraph(const Ref<Camera>& camera) {
    if (auto* wheel = componentOf<TouchSpriteRotationController>(TouchController)) wheel->inputCamera = camera;
}
