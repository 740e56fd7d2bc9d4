// Play-area boundary.
#include "gameflow/Boundry.h"

#include "gameflow/SceneNames.h"
#include "gameflow/SettingsKeys.h"
#include "liner/ICEhit.h"
#include "liner/SINKcontrol.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"

#include <string>

using namespace plat;

// Turns a first collision with an untagged object into a sinking and, where ICEhit has
// PACKICElevel set, a delayed exit through ScoreScreen() and then GoToMenu(). Once is the latch:
// armed at creation and cleared by the first contact. ScoreCanvas is looked up at creation and
// kept until the score is due.
void Boundry::onCreate() {
    ScoreCanvas = find(names::kScoreCanvas);
    Once = true;
}

void Boundry::onCollisionEnter(const Contact& contact) {
    const GameObject* other = contact.gameObject();
    log().info("Collided with " + (other ? other->name() : std::string()));
    if (!Once) return;
    // Cleared before the tag test, so a first contact with a tagged object also uses up the latch
    // and later untagged ones do nothing.
    Once = false;
    if (!contact.compareTag("Untagged")) return;
    GameObject* root = find(names::kNorvessa3);
    if (auto* sink = root ? root->getComponent<SINKcontrol>() : nullptr) sink->StartSink();
    else log().warning("Boundry: \"Norvessa3\" with its SINKcontrol not found; the sinking does not start");
    GameObject* bow = find(names::kHullFrontCollider);
    const ICEhit* hit = bow ? bow->getComponent<ICEhit>() : nullptr;
    if (hit && hit->PACKICElevel) callLater(&Boundry::ScoreScreen, 2.5);
}

void Boundry::ScoreScreen() {
    settings().setInt(keys::RunCompleted, 1);
    if (GameObject* canvas = ScoreCanvas.get()) canvas->setActive(true);
    time().setTimeScale(0.01f);
    callLater(&Boundry::GoToMenu, 1.0);
}

void Boundry::GoToMenu() {
    time().setTimeScale(0.f);
    loadScene(names::kMenuMain);
}
