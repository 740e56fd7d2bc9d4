// Recording application services.
#include "platform/backend/null/AppNull.h"

namespace plat {

bool AppNull::openUrl(std::string_view url) {
    if (!acceptWebAddress(url, log_)) return false;
    openedUrls.emplace_back(url);
    return true;
}

} // namespace plat
