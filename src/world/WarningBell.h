// The lookout's warning bell: it rings when an iceberg comes within its trigger ahead of the bow, and at
// most once a minute.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class AudioSource;
} // namespace plat

class WarningBell : public plat::Component {
public:
    static constexpr const char* kTypeName = "WarningBell";

    std::vector<std::shared_ptr<plat::AudioClip>> sounds; ///< bell clips

    NV_FIELDS(sounds)
    NV_OPS(ResetTrigger)

    /// Re-arms the bell.
    void ResetTrigger() { canTrigger_ = true; }
    bool canTrigger() const { return canTrigger_; }

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    plat::Ref<plat::AudioSource> audioSource;
    bool canTrigger_ = true;
};
