// Child processes on POSIX: posix_spawn into a process group of its own, one pipe for both
// output channels, a wake-up pipe so Kill() can end a blocked read.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/process.h"

extern char** environ;

namespace platform {
namespace {

// A descriptor closed on destruction.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// A close-on-exec pipe whose descriptors are above the standard ones, so that duplicating the
// write end onto 1 and 2 in the child never meets itself (a caller may have closed stdout).
bool MakePipe(Fd& readEnd, Fd& writeEnd) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    Fd first(fds[0]);
    Fd second(fds[1]);
    readEnd.Reset(::fcntl(first.Get(), F_DUPFD_CLOEXEC, 3));
    writeEnd.Reset(::fcntl(second.Get(), F_DUPFD_CLOEXEC, 3));
    return readEnd.Get() >= 0 && writeEnd.Get() >= 0;
}

// posix_spawn's attribute and file-action objects, destroyed on every way out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The child starts with default signal handling and an empty mask whatever the parent set up
// (an application may ignore SIGPIPE, which exec would otherwise pass on), in its own group so
// that a kill reaches whatever it starts.
int PrepareAttributes(posix_spawnattr_t& attributes) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, signal);
    }
    int result = posix_spawnattr_setsigmask(&attributes, &none);
    if (result == 0) result = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (result == 0) result = posix_spawnattr_setpgroup(&attributes, 0);
    if (result == 0) {
        result = posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    return result;
}

int PrepareFileActions(posix_spawn_file_actions_t& actions, int outputFd,
                       const std::string& workingDirectory) {
    int result = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (result == 0) result = posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    if (result == 0) result = posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    if (result == 0 && !workingDirectory.empty()) {
        result = posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    return result;
}

std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

class PosixChildProcess final : public ChildProcess {
public:
    PosixChildProcess(pid_t pid, int outputFd, int wakeReadFd, int wakeWriteFd)
        : m_pid(pid), m_output(outputFd), m_wakeRead(wakeReadFd), m_wakeWrite(wakeWriteFd) {}

    ~PosixChildProcess() override {
        if (!Reaped()) {
            Kill();
            WaitForExit();
        }
    }

    bool ReadSome(std::string& output) override {
        pollfd fds[2] = {{m_output.Get(), POLLIN, 0}, {m_wakeRead.Get(), POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (fds[1].revents != 0) return false;  // killed: stop reading at once
            char buffer[65536];
            const ssize_t n = ::read(m_output.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            output.append(buffer, static_cast<size_t>(n));
            return true;
        }
    }

    ProcessExit WaitForExit() override {
        std::lock_guard<std::mutex> waiting(m_waitMutex);
        if (!Reaped()) WaitAndReap();
        return m_exit;
    }

    void Kill() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_killRequested = true;
        // Until it is reaped the id cannot be reused, so the signal reaches only our child.
        if (!m_reaped && ::kill(-m_pid, SIGKILL) != 0) ::kill(m_pid, SIGKILL);
        const char byte = 1;
        const ssize_t ignored = ::write(m_wakeWrite.Get(), &byte, 1);
        (void)ignored;
    }

private:
    bool Reaped() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reaped;
    }

    // Waits without reaping (so Kill() can still signal safely), then reaps under the lock.
    void WaitAndReap() {
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) != 0 &&
               errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(m_pid, &status, 0);
        } while (result < 0 && errno == EINTR);
        m_reaped = true;
        m_exit.killed = m_killRequested;
        if (result == m_pid && WIFEXITED(status)) {
            m_exit.normal = true;
            m_exit.code = WEXITSTATUS(status);
        } else if (result == m_pid && WIFSIGNALED(status)) {
            m_exit.code = WTERMSIG(status);
        }
    }

    const pid_t m_pid;
    Fd m_output;
    Fd m_wakeRead;
    Fd m_wakeWrite;
    std::mutex m_mutex;      // guards m_reaped and m_killRequested
    std::mutex m_waitMutex;  // one waiter at a time
    bool m_reaped = false;
    bool m_killRequested = false;
    ProcessExit m_exit;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const ProcessRequest& request,
                                                  std::string& error) {
    Fd outputRead, outputWrite, wakeRead, wakeWrite;
    if (!MakePipe(outputRead, outputWrite) || !MakePipe(wakeRead, wakeWrite)) {
        error = std::strerror(errno);
        return nullptr;
    }
    SpawnSetup setup;
    int result = PrepareAttributes(setup.attributes);
    if (result == 0) {
        result = PrepareFileActions(setup.actions, outputWrite.Get(), request.workingDirectory);
    }
    std::vector<std::string> argumentTexts{request.program};
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv = PointerList(argumentTexts);
    std::vector<std::string> environmentTexts =
        request.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp = PointerList(environmentTexts);
    pid_t pid = -1;
    if (result == 0) {
        result = ::posix_spawn(&pid, request.program.c_str(), &setup.actions, &setup.attributes,
                               argv.data(), request.environment ? envp.data() : environ);
    }
    if (result != 0) {
        error = std::strerror(result);
        return nullptr;
    }
    // Only the child holds the write end now: the pipe ends when the child and its own
    // children are done with it.
    outputWrite.Reset();
    return std::make_unique<PosixChildProcess>(pid, outputRead.Release(), wakeRead.Release(),
                                               wakeWrite.Release());
}

}  // namespace platform
