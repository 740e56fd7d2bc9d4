// The process's job service.
#include "platform/Jobs.h"

namespace plat {

namespace {
// The installed pool; the serial fallback serves while there is none.
std::unique_ptr<Jobs>& installed() {
    static std::unique_ptr<Jobs> service;
    return service;
}
} // namespace

Jobs& jobs() {
    static SerialJobs serial;
    Jobs* j = installed().get();
    return j ? *j : serial;
}

void installJobs(std::unique_ptr<Jobs> service) { installed() = std::move(service); }

} // namespace plat
