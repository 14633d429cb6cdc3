#include "driver/process.h"

#include <tlhelp32.h>

#include <map>

#include "driver/files.h"

namespace e2e {

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                    TRUE) == CSTR_LESS_THAN;
    }
};

// The inherited environment with the overrides applied, as a CreateProcessW environment block.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& overrides) {
    std::map<std::wstring, std::wstring, CaseInsensitiveLess> variables;
    std::vector<std::wstring> drive_entries;  // "=C:=C:\..." entries keep their place at the front
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
            const std::wstring text = entry;
            const size_t equals = text.find(L'=', 1);
            if (text[0] == L'=' || equals == std::wstring::npos) {
                drive_entries.push_back(text);
                continue;
            }
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : overrides) variables[name] = value;
    std::wstring result;
    for (const auto& entry : drive_entries) result += entry + L'\0';
    for (const auto& [name, value] : variables) result += name + L'=' + value + L'\0';
    result += L'\0';
    return result;
}

bool SameImageName(const std::wstring& a, const std::wstring& b) {
    const std::wstring base_a = PathBaseName(a), base_b = PathBaseName(b);
    return CompareStringOrdinal(base_a.c_str(), -1, base_b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        ProcessTerminate(*this);
        process_ = std::move(other.process_);
        job_ = std::move(other.job_);
        pid_ = std::exchange(other.pid_, 0);
    }
    return *this;
}

Process::~Process() { ProcessTerminate(*this); }

Process ProcessLaunch(const std::wstring& exe, const LaunchOptions& options) {
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return {};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

    std::wstring command_line = L"\"" + exe + L"\"";
    if (!options.args.empty()) command_line += L" " + options.args;
    std::wstring environment = EnvironmentBlock(options.env);
    std::wstring work_dir = options.work_dir;
    if (work_dir.empty()) {
        const size_t slash = exe.find_last_of(L"\\/");
        if (slash != std::wstring::npos) work_dir = exe.substr(0, slash);
    }

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.show);
    PROCESS_INFORMATION info = {};
    // Suspended until it is in the job, so even its first child is caught by the job.
    if (!CreateProcessW(exe.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                        work_dir.empty() ? nullptr : work_dir.c_str(), &startup, &info))
        return {};
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    AssignProcessToJobObject(job.Get(), info.hProcess);
    ResumeThread(info.hThread);
    return Process(std::move(process), std::move(job), info.dwProcessId);
}

bool ProcessWaitExit(const Process& process, milliseconds timeout) {
    if (!process) return true;
    return WaitForSingleObject(process.Handle(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

std::optional<DWORD> ProcessExitCode(const Process& process) {
    DWORD code = 0;
    if (!process || !GetExitCodeProcess(process.Handle(), &code)) return std::nullopt;
    if (code == STILL_ACTIVE && ProcessIsRunning(process)) return std::nullopt;
    return code;
}

bool ProcessIsRunning(const Process& process) {
    return process && WaitForSingleObject(process.Handle(), 0) == WAIT_TIMEOUT;
}

void ProcessTerminate(Process& process) {
    if (process.job_) TerminateJobObject(process.job_.Get(), 1);
    if (process.process_) {
        if (WaitForSingleObject(process.process_.Get(), 0) == WAIT_TIMEOUT) TerminateProcess(process.process_.Get(), 1);
        WaitForSingleObject(process.process_.Get(), 5000);
    }
    process.job_.Reset();
    process.process_.Reset();
}

std::vector<DWORD> ProcessIdsByImageName(const std::wstring& image_name) {
    std::vector<DWORD> pids;
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return pids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (SameImageName(entry.szExeFile, image_name)) pids.push_back(entry.th32ProcessID);
    }
    return pids;
}

bool ProcessIdIsRunning(DWORD pid) {
    UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

int ProcessKillAllByImageName(const std::wstring& image_name) {
    int killed = 0;
    for (DWORD pid : ProcessIdsByImageName(image_name)) {
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (process && TerminateProcess(process.Get(), 1)) {
            WaitForSingleObject(process.Get(), 5000);
            ++killed;
        }
    }
    return killed;
}

DWORD ProcessWaitStartedByImageName(const std::wstring& image_name, milliseconds timeout) {
    DWORD pid = 0;
    WaitUntil(
        [&] {
            const auto pids = ProcessIdsByImageName(image_name);
            pid = pids.empty() ? 0 : pids.front();
            return pid != 0;
        },
        timeout);
    return pid;
}

bool ProcessWaitGoneByImageName(const std::wstring& image_name, milliseconds timeout) {
    return WaitUntil([&] { return ProcessIdsByImageName(image_name).empty(); }, timeout);
}

}  // namespace e2e
