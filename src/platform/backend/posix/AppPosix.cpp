// Starting the web opener with posix_spawnp and collecting it without ever blocking the frame.
#include "platform/backend/posix/AppPosix.h"

#include "platform/Log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {

namespace {

// The spawn settings and actions, released on every path out of openUrl.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

AppPosix::~AppPosix() {
    reapOpeners();
}

bool AppPosix::openUrl(std::string_view url) {
    reapOpeners();
    if (!acceptWebAddress(url, log_)) return false;

    SpawnSetup setup;
    // The opener gets default signal handling and an empty mask whatever the game set for itself, reads
    // nothing from the game's terminal, and sits in its own process group so a Ctrl+C meant for the game
    // does not close the browser.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::string program = opener_;
    std::string address(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv, environ);
    if (rc != 0) {
        log_.warning("Cannot open '" + address + "': no web opener (" + opener_ +
                     ") could be started: " + std::strerror(rc));
        return false;
    }
    children_.push_back({pid, std::move(address)});
    return true;
}

void AppPosix::report(const Child& child, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        // Some C libraries report a missing program this way rather than from posix_spawnp.
        log_.warning("Cannot open '" + child.url + "': no web opener (" + opener_ + ") was found");
    } else if (WIFEXITED(status)) {
        log_.warning(opener_ + " could not open '" + child.url + "' (exit status " +
                     std::to_string(WEXITSTATUS(status)) + ")");
    } else if (WIFSIGNALED(status)) {
        log_.warning(opener_ + " ended by signal " + std::to_string(WTERMSIG(status)) + " while opening '" +
                     child.url + "'");
    }
}

void AppPosix::reap(bool block) {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t got;
        do {
            got = waitpid(it->pid, &status, block ? 0 : WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == 0) {
            ++it;
            continue;
        }
        // got < 0 (ECHILD) means someone else collected it; either way it is gone.
        if (got == it->pid) report(*it, status);
        it = children_.erase(it);
    }
}

void AppPosix::reapOpeners() {
    reap(false);
}

void AppPosix::waitForOpeners() {
    reap(true);
}

} // namespace plat
