// The physics wrapper against bare Bullet with the same bodies: a plane and 1,000 or 5,000 boxes and spheres
// in rows of 40, dropped from 0.6 to 2.4 m, settling for 5 s and then at rest. Each case times both in the same
// run, alternating in runs of a few steps, and reports their ratio. Both build their bodies before the timed steps.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlatformTypes.h"
#include "platform/Rigidbody.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 0.02;
constexpr int kSettleSteps = 250;
constexpr int kRestSteps = 500;
constexpr int kRun = 10; // steps of one pile between two of the other's
static_assert(kSettleSteps % kRun == 0);

plat::Vec3 startOf(int i) { return {1.5f * (i % 40), 0.6f + 0.2f * (i % 10), 1.5f * (i / 40)}; }

/// Counts the contact hooks of its object, so that every contact is delivered to a component.
class ContactCounter : public plat::Component {
public:
    static constexpr const char* kTypeName = "ContactCounter";
    long hooks = 0;

protected:
    void onCollisionEnter(const plat::Contact&) override { ++hooks; }
    void onCollisionStay(const plat::Contact&) override { ++hooks; }
    void onCollisionExit(const plat::Contact&) override { ++hooks; }
};

struct WrappedPile {
    plat::Log log;
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;

    explicit WrappedPile(int bodies) {
        log.setEcho(false);
        world = std::make_unique<plat::World>(types, log);
        plat::registerPhysicsTypes(types, world->sceneLibrary().decoders());
        types.add<ContactCounter>();
        world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        world->createObject("Ground").addComponent<plat::PlaneCollider>();
        for (int i = 0; i < bodies; ++i) {
            plat::GameObject& o = world->createObject("Body " + std::to_string(i));
            o.transform().setPosition(startOf(i));
            o.addComponent<plat::Rigidbody>();
            if (i % 2) o.addComponent<plat::BoxCollider>();
            else o.addComponent<plat::SphereCollider>();
            o.addComponent<ContactCounter>();
        }
        // The bare pile makes its Bullet objects before the clock starts; so does this one: a ray cast builds
        // whatever joined since the last step.
        world->physics().raycast(plat::Vec3(0.f, 100.f, 0.f), plat::Vec3(0.f, -1.f, 0.f), 1.f, ~0u, false);
    }
    void step() { world->frame(kStep); }
};

/// The same scene on Bullet alone, with the settings the wrapper uses, reading every touching point after each
/// step as a program with contact events would.
struct BarePile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphere{0.5f};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    long touching = 0;

    explicit BarePile(int count) {
        config.setConvexConvexMultipointIterations();
        config.setPlaneConvexMultipointIterations();
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_useContinuous = true;
        box.setMargin(0.04f);
        ground.setCollisionShape(&plane);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground);
        for (int i = 0; i < count; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&box) : &sphere;
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape, inertia);
            auto b = std::make_unique<btRigidBody>(info);
            plat::Vec3 p = startOf(i);
            b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            b->setSleepingThresholds(0.1f, 0.1f);
            b->setCcdMotionThreshold(0.5f);
            b->setCcdSweptSphereRadius(0.4f);
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
    }
    void step() {
        world.stepSimulation(static_cast<btScalar>(kStep), 0);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0.01f) ++touching;
        }
        benchmark::DoNotOptimize(touching);
    }
    ~BarePile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
};

template <class Pile> double timeSteps(Pile& pile, int n) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) pile.step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void report(benchmark::State& state, double wrapped, double bare, long steps) {
    state.counters["wrapper_us_per_step"] = 1e6 * wrapped / static_cast<double>(steps);
    state.counters["bare_us_per_step"] = 1e6 * bare / static_cast<double>(steps);
    state.counters["ratio"] = bare > 0 ? wrapped / bare : 0;
}

void BM_Settling(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    double wrapped = 0, bare = 0;
    long steps = 0;
    for (auto _ : state) {
        auto w = std::make_unique<WrappedPile>(bodies);
        auto b = std::make_unique<BarePile>(bodies);
        // Alternated in small runs, as at rest, so that both see the same load as they settle.
        for (int done = 0; done < kSettleSteps; done += kRun) {
            wrapped += timeSteps(*w, kRun);
            bare += timeSteps(*b, kRun);
        }
        steps += kSettleSteps;
    }
    report(state, wrapped, bare, steps);
}
BENCHMARK(BM_Settling)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AtRest(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    WrappedPile w(bodies);
    BarePile b(bodies);
    timeSteps(w, kRestSteps);
    timeSteps(b, kRestSteps);
    double wrapped = 0, bare = 0;
    long steps = 0;
    for (auto _ : state) {
        // Alternated in small runs, so that both see the same load.
        wrapped += timeSteps(w, kRun);
        bare += timeSteps(b, kRun);
        steps += kRun;
    }
    report(state, wrapped, bare, steps);
}
BENCHMARK(BM_AtRest)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
