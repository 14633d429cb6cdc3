#pragma once
// Starting programs, and facts about the running one.
#include <windows.h>

#include <cstdint>
#include <string>

#include "shared/handles.h"

std::string EnvironmentVariable(const wchar_t* name);
// The temporary folder the system names (GetTempPath), with its trailing separator; empty where
// it names none.
std::string SystemTempFolder();

// Full path of this program's file, and its folder without a trailing separator.
std::string OwnProgramPath();
std::string ProgramFolder();

// Starts a program. The application path is passed on its own, so the command line's own
// parsing never decides which file runs. Returns the new process's handle (with every right),
// or an empty one when the start failed. While the handle is held, the process's id cannot be
// given to another process, and the handle always names this process.
UniqueHandle StartProcess(const std::string& applicationPath, const std::string& commandLine, int showState);

// StartProcess for a caller that needs only the process id; 0 when the start failed.
uint32_t StartProgram(const std::string& applicationPath, const std::string& commandLine, int showState);

// Starts a program given as a path alone (the command line is the quoted path).
uint32_t StartProgramFile(const std::string& path, int showState);
