// Recorder: a stand-in for programs the programs under test start (the worker, Internet
// Explorer, a downloaded installer). Tests copy it under the program's name; it appends its
// command line (UTF-8, one line) to a log so the test can see how it was started. With
// VORLEK_RECORDER_STAY=1 it stays, holding a hidden window of class "VorlekRecorder", until it is
// killed or that window gets WM_CLOSE.
#include <windows.h>

#include <string>

namespace {

std::wstring EnvironmentValue(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    return length > 0 && length < 32768 ? std::wstring(value, length) : std::wstring();
}

// Default log: beside the executable, named after it: "C:\dir\Sarvik.exe" logs to "C:\dir\Sarvik.exe.log".
std::wstring LogPath() {
    std::wstring path = EnvironmentValue(L"VORLEK_RECORDER_LOG");
    if (!path.empty()) return path;
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return std::wstring(exe, length) + L".log";
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

void AppendLine(const std::wstring& path, const std::string& line) {
    // Several recorders may start at once: FILE_APPEND_DATA writes land whole at the end. Retry
    // while another recorder has the file open without sharing.
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
            CloseHandle(file);
            return;
        }
        Sleep(20);
    }
}

LRESULT CALLBACK RecorderWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

int StayUntilClosed(HINSTANCE instance) {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = RecorderWindowProc;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"VorlekRecorder";
    RegisterClassW(&window_class);
    if (!CreateWindowExW(0, L"VorlekRecorder", L"VorlekRecorder", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         instance, nullptr))
        return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    AppendLine(LogPath(), Narrow(GetCommandLineW()) + "\n");
    if (EnvironmentValue(L"VORLEK_RECORDER_STAY") == L"1") return StayUntilClosed(instance);
    return 0;
}
