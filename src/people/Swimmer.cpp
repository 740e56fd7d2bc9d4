// The swimmer's one choice: drown (and go after 6 s), swim, or keep its pose.
#include "people/Swimmer.h"

#include "gameflow/SettingsKeys.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Settings.h"

using namespace plat;

void Swimmer::onStart() {
    const int level = settings().getInt(keys::PeopleLevel);
    if (level == 0) {
        drown();
    } else if (level == 1) {
        if (random().range(1, 3) == 2) drown();                 // one in two; otherwise the default pose stays
    } else if (SomeTimesDestroy && random().range(1, 5) == 2) { // one in four
        drown();
    } else {
        swim();
    }
}

void Swimmer::drown() {
    ChosenClip = DrownClip1;
    play();
    destroyObject(6.0);
}

void Swimmer::swim() {
    const std::string* clips[] = {&PlayClip1, &PlayClip2, &PlayClip3};
    ChosenClip = *clips[random().range(0, 3)]; // each of the three alike
    play();
}

void Swimmer::play() {
    if (!Anim) Anim = gameObject().getComponent<Animator>();
    Animator* anim = Anim.get();
    if (!anim || ChosenClip.empty()) return;
    anim->play(ChosenClip);
}
