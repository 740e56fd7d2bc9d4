// Later stage marker: the fastest pitch, and the lists it hides and shows.
#include "liner/SINKfast.h"

#include "gameflow/SceneNames.h"
#include "liner/SinkStages.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace plat;

void SINKfast::onStart() {
    Once = true;
    NORVESSA3 = find(names::kNorvessa3);
    sinkstages::hideOwnMesh(*this);
    plat::show(EnableList, false);
}

void SINKfast::onTriggerEnter(const Contact& contact) {
    if (!Once || !contact.compareTag("OceanSurface")) return;
    Once = false;
    log().info("SINKFAST ACTIVATED & START REFLECTION FADE");
    sinkstages::setGrowth(NORVESSA3.get(), 4.3e-7f, 5.6e-5f, log());
    audio().playClipAtPoint(randomClip(playsound, random()), transform().position(), Soundlevel);
    plat::show(DestroyList, false); // this stage hides its list rather than removing it
    plat::show(EnableList, true);
}
