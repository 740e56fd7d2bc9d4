// Scrape marks of the hull's ice triggers.
#include "liner/Scrapes.h"

#include "gameflow/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

using namespace plat;

// Looks up the bow and the scrape sprite at creation and hides the mark. A later ScrapsSet parents
// the mark to the bow and schedules DelayScrape, which reveals it. A failed lookup leaves its
// reference empty, and each later step checks for that.
void Scrapes::onCreate() {
    GameObject* front = find(names::kHullFront);
    NorvessaFront = front ? &front->transform() : nullptr;
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) {
        ScrapeMark = &sprite->gameObject();
        ScrapeMark->setActive(false);
    }
}

void Scrapes::ScrapsSet() {
    GameObject* mark = ScrapeMark.get();
    if (!mark) return;
    if (Transform* front = NorvessaFront.get()) mark->transform().setParent(front, true);
    callLater(&Scrapes::DelayScrape, 0.5);
}

void Scrapes::DelayScrape() {
    if (GameObject* mark = ScrapeMark.get()) mark->setActive(true);
}
