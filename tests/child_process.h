// Runs part of a test in a forked child (for limits, privileges and kills that must not touch
// the test process) and brings back what went wrong as text.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace child_process {

// Exit code of a child that could not set itself up (e.g. could not drop privileges).
constexpr int kCannotRun = 77;

struct Outcome {
    bool ran = false;     // false: the child exited with kCannotRun
    std::string failure;  // "" when the body reported nothing and the child exited normally
};

// Runs `body` in a child. The body returns "" on success or a description of what failed.
// A child that dies (a signal, a crash) is a failure that names the signal.
inline Outcome Run(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return Outcome{true, "pipe() failed"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return Outcome{true, "fork() failed"};
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string failure = body();
        if (!failure.empty()) {
            const ssize_t ignored = ::write(pipeFds[1], failure.data(), failure.size());
            (void)ignored;
        }
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotRun) return Outcome{false, text};
    if (WIFSIGNALED(status)) {
        return Outcome{true, text + " (child died with signal " + std::to_string(WTERMSIG(status)) + ")"};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Outcome{true, text.empty() ? "child failed" : text};
    }
    return Outcome{true, text};
}

// The user id tests run as when they must not be root (root ignores permission bits).
constexpr uid_t kUnprivilegedId = 65534;

// In a child: becomes an unprivileged user when running as root; exits with kCannotRun when
// that is impossible. A non-root test process is unprivileged already.
inline void DropPrivilegesOrExit() {
    if (::geteuid() != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
        ::setuid(kUnprivilegedId) != 0) {
        ::_exit(kCannotRun);
    }
}

}  // namespace child_process
