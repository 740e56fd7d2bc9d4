// The explosion's delayed blast sound, its panic cries, and the smoke clouds turned toward the viewer.
#include "volcano/ExplosControl.h"

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

#include <algorithm>

using namespace plat;

void ExplosControl::onStart() {
    GameObject* viewer = find("PLAYERcontroler");
    if (!viewer) {
        log().warning("ExplosControl on " + gameObject().name() +
                      ": no PLAYERcontroler in the scene; the blast stays silent");
        return;
    }
    Player = &viewer->transform();
    // Entries already in the list are dropped, so it holds just the tagged objects found now.
    Clouds.clear();
    for (GameObject* o : findAllWithTag("SmokeLook")) Clouds.emplace_back(o);
    // Measured once: the blast's delay and volume both use this value, even if the viewer moves
    // during the wait. The plat:: prefix is needed because the field of the same name hides the
    // function.
    distance = plat::distance(transform().position(), Player->position());
    CheckCludsFac();
    startSequence(&ExplosControl::PlaySounds);
}

void ExplosControl::CheckCludsFac() {
    if (!Player) return;
    Vec3 above = Player->position() + Vec3(0.f, 90.f, 0.f);
    for (const auto& ref : Clouds) {
        GameObject* cloud = ref.get();
        if (!cloud) continue;
        Vec3 look = above - cloud->transform().position();
        if (magnitude(look) > 1e-5f) cloud->transform().setRotation(lookRotation(look, kUp));
    }
}

void ExplosControl::cry(float divisor) {
    auto clip = randomClip(Panic, random());
    // A larger divisor makes a quieter cry: with SoundLevel 1, a divisor of 1.25 gives 0.8.
    audio().playClipAtPoint(clip, transform().position(), SoundLevel / divisor);
}

// The integer range leaves out its upper end, hence b + 1: wholeWait(3, 4) draws from range(3, 5)
// and waits 3 or 4 s.
Wait ExplosControl::wholeWait(int a, int b) { return Wait{double(random().range(a, b + 1))}; }

Sequence ExplosControl::PlaySounds() {
    // At distance 0 the blast is heard at once.
    double travel = distance / kSoundSpeed;
    if (travel > 0) co_await Wait{travel};
    // Checked again because the viewer may have gone during the wait; the cries follow either way.
    if (Player) {
        // Past the fade distance the blast is silent, never a negative volume.
        float volume = std::max(0.f, SoundLevel - distance / kFadeDistance);
        // With SoundLevel 1, a viewer 22 units away gets volume 0.5 after about 6.3 s, and one at
        // 44 units or more gets 0.
        audio().playClipAtPoint(randomClip(Explosion, random()), Player->position(), volume);
    }
    // The waits from here on add up to between 13 and 28 s, and the object has to last until they
    // are over.
    co_await wholeWait(3, 4);
    cry(random().range(1.f, 1.4f));
    co_await wholeWait(1, 2);
    cry(random().range(1.f, 1.4f));
    co_await Wait{1};
    cry(random().range(1.f, 1.3f));
    // This wait can be zero, so two cries may overlap.
    co_await wholeWait(0, 2);
    cry(1.f);
    co_await Wait{random().range(0.8f, 3.f)};
    cry(random().range(1.f, 1.2f));
    co_await wholeWait(0, 1);
    cry(random().range(1.f, 1.2f));
    co_await Wait{random().range(0.8f, 2.f)};
    cry(1.f);
    co_await Wait{random().range(0.4f, 3.f)};
    cry(1.f);
    co_await wholeWait(1, 2);
    cry(random().range(1.f, 1.1f));
    co_await wholeWait(1, 2);
    cry(1.f);
    co_await Wait{1};
    cry(random().range(1.f, 1.1f));
    co_await wholeWait(1, 2);
    cry(1.f);
    co_await wholeWait(1, 2);
    // The last two cries can drop to half of SoundLevel, lower than the ones before.
    cry(random().range(1.f, 2.f));
    co_await Wait{1};
    cry(random().range(1.f, 2.f));
    // The explosion is spent once its last cry has started.
    destroyObject();
}
