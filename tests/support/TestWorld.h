// A world on the null backends with a recording log and a probe component, for platform and game tests.
#pragma once

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "support/LogWatch.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

/// This test process's own scratch folder "nv-<kind>-<pid>" under the system's temporary folder, made on first
/// use and removed with everything in it when the process ends.
std::string scratchFolder(const std::string& kind);

/// Writes "<hook> <object name>" to the log for each hook it gets, and offers a few named operations.
class Probe : public plat::Component {
public:
    static constexpr const char* kTypeName = "Probe";
    int Count = 0;
    float Value = 0.f;
    std::string Label;
    plat::Ref<plat::GameObject> Target;
    plat::Ref<Probe> Other;
    std::vector<plat::Ref<plat::GameObject>> Targets;
    bool DisableSelfOnCreate = false;
    bool HideObjectOnCreate = false;

    static void describe(plat::ClassBuilder<Probe>& c) {
        c.field("Count", &Probe::Count)
            .field("Value", &Probe::Value)
            .field("Label", &Probe::Label)
            .field("Target", &Probe::Target)
            .field("Other", &Probe::Other)
            .field("Targets", &Probe::Targets)
            .field("DisableSelfOnCreate", &Probe::DisableSelfOnCreate)
            .field("HideObjectOnCreate", &Probe::HideObjectOnCreate)
            .op("Bump", &Probe::Bump)
            .op("Add", &Probe::Add);
    }
    void Bump() {
        ++Count;
        note("Bump");
    }
    void Add(int n) { Count += n; }
    void note(const std::string& what) { log().info(what + " " + gameObject().name()); }

protected:
    void onCreate() override {
        note("create");
        if (DisableSelfOnCreate) setEnabled(false);
        if (HideObjectOnCreate) gameObject().setActive(false);
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onTriggerEnter(const plat::Contact&) override { note("trigger"); }
};

/// A world with the test classes registered; frames of 1/60 s unless told otherwise.
class TestWorld {
public:
    TestWorld() {
        log.setEcho(false);
        log.setRecording(true);
        types.add<Probe>();
        world = std::make_unique<plat::World>(types, log);
    }
    /// Runs n frames of dt real seconds.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->frame(dt);
    }
    /// The recorded lines that start with `prefix` (e.g. "create "), in order.
    std::vector<std::string> lines(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (auto& [kind, text] : log.recorded())
            if (text.rfind(prefix, 0) == 0) out.push_back(text);
        return out;
    }
    /// Hook lines only (no step or frame lines), which most order tests compare.
    std::vector<std::string> lifecycle() const {
        std::vector<std::string> out;
        for (auto& l : lines())
            if (l.rfind("step ", 0) != 0 && l.rfind("frame ", 0) != 0) out.push_back(l);
        return out;
    }
    /// Loads a scene from JSON text written to a temporary file.
    bool loadText(const std::string& json, std::string* error = nullptr, const std::string& name = "TestScene");
    std::string tempDir() const;

    plat::Log log;
    /// Fails the test on an error line it does not allow; declared after the log and before the world, so
    /// that it hears the world's teardown too.
    LogWatch watch{log};
    plat::TypeRegistry types;
    std::unique_ptr<plat::World> world;
};

/// A random source that replays scripted values (reals as given; integers as given, clamped into range).
class ScriptedRandom : public plat::Random {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
    int range(int lo, int hi) override;
    float range(float a, float b) override;
    float value() override;

private:
    double next();
    std::vector<double> values_;
    std::size_t i_ = 0;
};

} // namespace test
