// Kill zones for lava bombs: LavaKiller marks a bomb on its first entry and removes it on its second; DeletAll
// removes it at once. HugeChunk only marks a template.
#pragma once

#include "platform/Component.h"

class LavaKiller : public plat::Component {
public:
    static constexpr const char* kTypeName = "LavaKiller";

protected:
    void onTriggerEnter(const plat::Contact& contact) override;
};

class DeletAll : public plat::Component {
public:
    static constexpr const char* kTypeName = "DeletAll";

protected:
    void onTriggerEnter(const plat::Contact& contact) override;
};

class HugeChunk : public plat::Component {
public:
    static constexpr const char* kTypeName = "HugeChunk";
};
