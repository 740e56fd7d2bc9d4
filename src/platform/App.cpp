// The one check of which addresses the game may open, shared by every application backend.
#include "platform/App.h"

#include "platform/Log.h"

#include <cctype>
#include <string>

namespace plat {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Without the cast, bytes from 0x80 up (UTF-8 text) would be negative where char is signed and
// would count as blanks.
bool isControlOrBlank(char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
}

} // namespace

bool isWebAddress(std::string_view url) {
    std::size_t schemeLength = 0;
    if (startsWithNoCase(url, "http://")) schemeLength = 7;
    else if (startsWithNoCase(url, "https://")) schemeLength = 8;
    else return false;
    for (char c : url) {
        if (isControlOrBlank(c)) return false;
    }
    std::string_view authority = url.substr(schemeLength);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed IPv6 host has colons of its own, so the port is looked for only after the ']';
    // "[]" counts as an empty host.
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        host = host.substr(0, close + 1);
        authority = rest;
    } else {
        std::size_t colon = host.find(':');
        host = host.substr(0, colon);
        // From here `authority` holds just what follows the host: ":80" for "host.org:80", empty
        // without a colon. A lone ":" passes, as no characters are left to test.
        authority = colon == std::string_view::npos ? std::string_view{} : authority.substr(colon);
    }
    if (host.empty()) return false;
    // What is left is an optional ":port", digits only.
    if (!authority.empty()) {
        for (char c : authority.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
    }
    return true;
}

bool acceptWebAddress(std::string_view url, Log& log) {
    if (isWebAddress(url)) return true;
    // Control characters are masked so that a hostile address cannot rewrite the terminal or the log file.
    std::string shown(url);
    for (char& c : shown) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    log.warning("Refused to open '" + shown + "': only http and https addresses are opened");
    return false;
}

} // namespace plat
