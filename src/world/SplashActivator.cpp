// The splash markers' schedule.
#include "world/SplashActivator.h"

#include "platform/GameObject.h"

#include <algorithm>

using namespace plat;

void SplashActivator::onCreate() {
    splashObjects.clear();
    for (GameObject* o : findAllWithTag("SPLASH")) splashObjects.emplace_back(o);
    for (auto& o : splashObjects)
        if (GameObject* marker = o.get()) marker->setActive(false);
    RepeatTime = 37.f;
}

void SplashActivator::StartWaveChecks() {
    // A repeated call replaces the running schedule, so two loops never shorten RepeatTime
    // together. RepeatTime itself keeps its current value.
    if (isRunning(waveCheckRoutine)) stopSequence(waveCheckRoutine);
    waveCheckRoutine = startSequence(&SplashActivator::WaveChecks);
}

Sequence SplashActivator::WaveChecks() {
    co_await Wait{30.0};
    for (;;) {
        CheckDistances();
        // The check has already taken 1.5 off, so from 37 the first wait is 35.5 s and the next 34
        // s, down to the 5 s floor.
        co_await Wait{std::max(RepeatTime, 5.f)};
    }
}

void SplashActivator::CheckDistances() {
    for (auto& o : splashObjects) {
        GameObject* marker = o.get();
        // Markers that are gone or already switched on are passed over.
        if (!marker || marker->activeSelf()) continue;
        if (marker->transform().position().y <= activationHeight) marker->setActive(true);
    }
    RepeatTime = std::max(RepeatTime - 1.5f, 4.f);
}
