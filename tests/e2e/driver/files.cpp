/*
 * Path, folder and file helpers for the end-to-end tests, built on Win32 file calls. Build and
 * source paths are joined onto fixed roots with PathJoin. ScratchDir combines DirRemoveTree and
 * DirCreateAll under a per-desktop root from ScratchRoot, so each call yields an emptied folder.
 */
#include "driver/files.h"

#include <windows.h>

#include "shared/handles.h"

namespace e2e {

std::wstring PathJoin(std::wstring_view dir, std::wstring_view name) {
    std::wstring path(dir);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += name;
    return path;
}

std::wstring PathBaseName(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

std::wstring BuildPath(std::wstring_view relative) { return PathJoin(VORLEK_E2E_BUILD_DIR, relative); }

std::wstring SourcePath(std::wstring_view relative) { return PathJoin(VORLEK_E2E_SOURCE_DIR, relative); }

bool DirRemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(PathJoin(path, L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Inside a do-while, continue jumps to the FindNextFileW condition, so skipping . and
            // .. still advances the search.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = PathJoin(path, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DirRemoveTree(child);
            } else {
                // The read-only attribute is cleared first, because DeleteFileW refuses read-only
                // files. Failures inside the tree are ignored; only the final RemoveDirectoryW
                // decides the result, and an already missing folder counts as success.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    return RemoveDirectoryW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
           GetLastError() == ERROR_PATH_NOT_FOUND;
}

static bool DirCreateAll(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    const size_t slash = path.find_last_of(L'\\');
    // Creating Z:\a\b fails while Z:\a is missing, so Z:\a is created recursively and Z:\a\b is
    // retried; a last backslash at index 2 or less is the drive root, where recursion stops.
    if (slash == std::wstring::npos || slash <= 2) return false;
    return DirCreateAll(path.substr(0, slash)) &&
           (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
}

// Tests on different desktops (scripts/e2e.sh) run at the same time: each desktop has scratch
// folders of its own, so two tests that use one folder name never empty each other's.
static std::wstring ScratchRoot() {
    const std::wstring root = BuildPath(L"e2e-scratch");
    wchar_t desktop[16] = {};
    const DWORD length = GetEnvironmentVariableW(L"VORLEK_E2E_DESKTOP", desktop, 16);
    // GetEnvironmentVariableW returns 0 when the variable is unset or empty, and the needed size
    // when the value does not fit the 16-character buffer; both cases use the shared root.
    // VORLEK_E2E_DESKTOP=3 gives e2e-scratch\desktop3.
    if (length == 0 || length >= 16) return root;
    return PathJoin(root, L"desktop" + std::wstring(desktop));
}

std::wstring ScratchDir(std::wstring_view name) {
    const std::wstring dir = PathJoin(ScratchRoot(), name);
    DirRemoveTree(dir);
    return DirCreateAll(dir) ? dir : std::wstring();
}

std::wstring ArtifactPath(std::wstring_view file_name) {
    const std::wstring dir = BuildPath(L"e2e-artifacts");
    DirCreateAll(dir);
    return PathJoin(dir, file_name);
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileCopy(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

bool FileDelete(const std::wstring& path) {
    return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}

std::optional<std::string> FileReadBytes(const std::wstring& path) {
    // Share everything: the program under test may still hold the file open for writing.
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

bool FileWriteBytes(const std::wstring& path, std::string_view bytes) {
    UniqueHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

}  // namespace e2e
