// A placeholder for crash reports; it has no behaviour.
#pragma once

#include "platform/Component.h"

#include <string>

class CrashDetection : public plat::Component {
public:
    static constexpr const char* kTypeName = "CrashDetection";

    std::string crashLogPath;
    std::string lastErrorMessage = "No crashes detected";

    NV_FIELDS(crashLogPath, lastErrorMessage)
};
