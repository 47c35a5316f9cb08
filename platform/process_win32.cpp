// Child processes on Windows: CreateProcessW with a quoted command line, no window, one
// inherited pipe for both output channels, a job object so a kill reaches what it started.
#include <windows.h>

#include <mutex>

#include "platform/command_line_quote.h"
#include "platform/process.h"

namespace platform {
namespace {

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return wide;
}

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr,
                                              0, nullptr, nullptr);
        message.resize(static_cast<size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), bytes,
                            nullptr, nullptr);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
            message.pop_back();
        }
    }
    LocalFree(text);
    return message.empty() ? "error " + std::to_string(code) : message;
}

// A handle closed on destruction.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }
    HANDLE Release() {
        HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    void Reset(HANDLE handle = nullptr) {
        if (m_handle != nullptr) CloseHandle(m_handle);
        m_handle = handle;
    }

private:
    HANDLE m_handle = nullptr;
};

// The environment block: "NAME=value" strings, each ended by a null, and one more null.
std::wstring EnvironmentBlock(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries) {
        block += Wide(entry);
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// A job that kills its processes when they are terminated together; null when jobs are not
// available (then only the child itself is killed).
HANDLE MakeKillJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return job;
}

// Handles are inherited by whichever child is created while they are inheritable; one
// creation at a time keeps another thread's child from taking this one's pipe.
std::mutex& CreationMutex() {
    static std::mutex mutex;
    return mutex;
}

class Win32ChildProcess final : public ChildProcess {
public:
    Win32ChildProcess(HANDLE process, HANDLE job, HANDLE output)
        : m_process(process), m_job(job), m_output(output) {}

    ~Win32ChildProcess() override {
        if (WaitForSingleObject(m_process.Get(), 0) != WAIT_OBJECT_0) {
            Kill();
            WaitForExit();
        }
    }

    bool ReadSome(std::string& output) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_killRequested) return false;
        }
        char buffer[65536];
        DWORD read = 0;
        if (!ReadFile(m_output.Get(), buffer, sizeof buffer, &read, nullptr) || read == 0) {
            return false;  // broken pipe: every writer has gone
        }
        output.append(buffer, read);
        return true;
    }

    ProcessExit WaitForExit() override {
        WaitForSingleObject(m_process.Get(), INFINITE);
        DWORD code = 0;
        ProcessExit exit;
        GetExitCodeProcess(m_process.Get(), &code);
        std::lock_guard<std::mutex> lock(m_mutex);
        exit.killed = m_killRequested;
        exit.normal = !m_killRequested;
        exit.code = static_cast<int>(code);
        return exit;
    }

    void Kill() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_killRequested = true;
        // Ending every process that holds the pipe's write end ends a blocked ReadFile.
        if (m_job.Get() == nullptr || !TerminateJobObject(m_job.Get(), 1)) {
            TerminateProcess(m_process.Get(), 1);
        }
    }

private:
    Handle m_process;
    Handle m_job;
    Handle m_output;
    std::mutex m_mutex;
    bool m_killRequested = false;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const ProcessRequest& request,
                                                  std::string& error) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        error = SystemMessage(GetLastError());
        return nullptr;
    }
    Handle outputRead(readEnd);
    Handle outputWrite(writeEnd);
    SetHandleInformation(outputRead.Get(), HANDLE_FLAG_INHERIT, 0);
    Handle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = input.Get();
    startup.hStdOutput = outputWrite.Get();
    startup.hStdError = outputWrite.Get();

    const std::wstring program = Wide(request.program);
    std::wstring commandLine = Wide(BuildCommandLine(request.program, request.arguments));
    const std::wstring directory = Wide(request.workingDirectory);
    std::wstring environment;
    if (request.environment) environment = EnvironmentBlock(*request.environment);
    Handle job(MakeKillJob());

    PROCESS_INFORMATION created{};
    BOOL ok;
    {
        std::lock_guard<std::mutex> lock(CreationMutex());
        // Suspended until it is in the job, so nothing it starts escapes the kill.
        ok = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                            CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                            request.environment ? environment.data() : nullptr,
                            directory.empty() ? nullptr : directory.c_str(), &startup, &created);
    }
    if (!ok) {
        error = SystemMessage(GetLastError());
        return nullptr;
    }
    Handle thread(created.hThread);
    if (job.Get() != nullptr && !AssignProcessToJobObject(job.Get(), created.hProcess)) {
        job.Reset();
    }
    ResumeThread(thread.Get());
    // Only the child holds the write end now: the pipe breaks when it and its children end.
    outputWrite.Reset();
    return std::make_unique<Win32ChildProcess>(created.hProcess, job.Release(),
                                               outputRead.Release());
}

}  // namespace platform
