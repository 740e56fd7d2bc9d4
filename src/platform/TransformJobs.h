// A list of transforms for a parallel job: their world poses are copied into a plain array on the main
// thread, the job works on that array alone, and the main thread writes the changed poses back.
#pragma once

#include "platform/Jobs.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

class Transform;

/// A world pose as a job sees it: plain values, no link to the scene.
struct Pose {
    Vec3 position{0.f};
    Quat rotation = identityQuat();
};

class TransformJobList {
public:
    TransformJobList() = default;
    /// The transforms, in order; an absent one takes its slot all the same and is skipped.
    explicit TransformJobList(const std::vector<Transform*>& transforms);

    /// Replaces the list (the old one is released).
    void assign(const std::vector<Transform*>& transforms);
    /// Adds one transform at the end.
    void add(Transform& t);
    /// Releases the list.
    void clear();
    /// Drops the slots whose transform no longer exists (slot numbers after them move down).
    void dropDestroyed();

    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    /// The transform of slot i, or nullptr once it is gone.
    Transform* at(std::size_t i) const;

    /// Runs `job(slot, pose)` over the live slots on the job service and returns when all are done; then
    /// writes every pose the job changed back to its transform. Destroyed transforms are skipped.
    template <class F> void run(F&& job) {
        gather();
        const std::uint8_t* live = live_.data();
        Pose* poses = poses_.data();
        auto body = [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                if (live[i]) job(i, poses[i]);
        };
        jobs().parallelFor(poses_.size(), body);
        scatter();
    }

private:
    void gather();
    void scatter();

    std::vector<Ref<Transform>> refs_;
    std::vector<Pose> poses_, before_;
    std::vector<std::uint8_t> live_;
    std::vector<Transform*> gathered_; // from the gather to the scatter of one run
};

} // namespace plat
