// Starting, watching and ending the programs under test. Every started process is put into its
// own job object that kills it, and every process it starts, when the job's handle closes; the
// owning Process also terminates it explicitly on destruction, so no test leaves one behind.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/wait.h"
#include "shared/handles.h"

namespace e2e {

struct LaunchOptions {
    std::wstring args;      // appended after the quoted program path, as the program's command line
    std::wstring work_dir;  // empty: the program's own folder
    // Added to (or replacing, by name) the inherited environment.
    std::vector<std::pair<std::wstring, std::wstring>> env;
    int show = SW_SHOWNORMAL;
};

class Process {
 public:
    Process() = default;
    Process(UniqueHandle process, UniqueHandle job, DWORD pid)
        : process_(std::move(process)), job_(std::move(job)), pid_(pid) {}
    Process(Process&&) noexcept = default;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    explicit operator bool() const { return static_cast<bool>(process_); }
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_.Get(); }
    HANDLE Job() const { return job_.Get(); }

 private:
    friend void ProcessTerminate(Process& process);
    UniqueHandle process_;
    UniqueHandle job_;
    DWORD pid_ = 0;
};

// Starts exe ("\"exe\" args"); an empty Process when it could not be started.
Process ProcessLaunch(const std::wstring& exe, const LaunchOptions& options = {});
// True when the process has ended within timeout.
bool ProcessWaitExit(const Process& process, milliseconds timeout = kDefaultTimeout);
// The exit code once the process has ended; nullopt while it runs.
std::optional<DWORD> ProcessExitCode(const Process& process);
bool ProcessIsRunning(const Process& process);
// Ends the process and everything in its job, and waits (bounded) until it has gone.
void ProcessTerminate(Process& process);

// Processes found by image name, such as L"Sarvik.exe" (case-insensitive, base name only), by
// a Toolhelp snapshot: for programs the program under test started.
std::vector<DWORD> ProcessIdsByImageName(const std::wstring& image_name);
bool ProcessIdIsRunning(DWORD pid);
// Terminates every process of that image name; returns how many were ended.
int ProcessKillAllByImageName(const std::wstring& image_name);
// Waits until a process of that image name runs; its id, or 0 after timeout.
DWORD ProcessWaitStartedByImageName(const std::wstring& image_name, milliseconds timeout = kDefaultTimeout);
// Waits until no process of that image name runs.
bool ProcessWaitGoneByImageName(const std::wstring& image_name, milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
