// Scrape marks of the hull's ice triggers.
#include "liner/Scrapes.h"

#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

using namespace plat;

void Scrapes::describe(ClassBuilder<Scrapes>& c) {
    c.field("NorvessaFront", &Scrapes::NorvessaFront)
        .field("ScrapeMark", &Scrapes::ScrapeMark)
        .op("ScrapsSet", &Scrapes::ScrapsSet)
        .op("DelayScrape", &Scrapes::DelayScrape);
}

void Scrapes::onCreate() {
    GameObject* front = world().find("HullNorvess.Front");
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
    callLater("DelayScrape", 0.5);
}

void Scrapes::DelayScrape() {
    if (GameObject* mark = ScrapeMark.get()) mark->setActive(true);
}
