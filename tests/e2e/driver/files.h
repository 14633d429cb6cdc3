// Where the built programs and the test data are, and the small file chores tests need
// (fresh scratch folders, copying the recorder under another name, reading logs).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/wide.h"  // Narrow and Widen, for the tests too

namespace e2e {

// Windows path of a file in the build tree, e.g. BuildPath(L"main\\Vorlek.exe"). The build tree
// is reached through Wine's Z: drive.
std::wstring BuildPath(std::wstring_view relative);
// Windows path of a file in the source tree, e.g. SourcePath(L"tests\\e2e\\data\\page.html").
std::wstring SourcePath(std::wstring_view relative);
// A folder under the build tree's e2e-scratch\ named name, emptied and created anew; empty on failure.
std::wstring ScratchDir(std::wstring_view name);
// Folder for screenshots and other artefacts a test leaves for people to look at (build tree's
// e2e-artifacts\), created on first use.
std::wstring ArtifactPath(std::wstring_view file_name);

bool FileExists(const std::wstring& path);
bool FileCopy(const std::wstring& from, const std::wstring& to);
bool FileDelete(const std::wstring& path);
// The whole file as bytes (UTF-8 for our own logs); nullopt when it cannot be read.
std::optional<std::string> FileReadBytes(const std::wstring& path);
bool FileWriteBytes(const std::wstring& path, std::string_view bytes);
// Removes a folder and everything below it.
bool DirRemoveTree(const std::wstring& path);

// Joins a folder and a name with one backslash between them.
std::wstring PathJoin(std::wstring_view dir, std::wstring_view name);
// The part after the last backslash or slash.
std::wstring PathBaseName(std::wstring_view path);

}  // namespace e2e
