#pragma once
// Starting programs, and facts about the running one.
#include <windows.h>

#include <cstdint>
#include <string>

std::string EnvironmentVariable(const wchar_t* name);

// Full path of this program's file, and its folder without a trailing separator.
std::string OwnProgramPath();
std::string ProgramFolder();

// Starts a program. The application path is passed on its own, so the command line's own
// parsing never decides which file runs. Returns the process id, or 0 when the start failed.
uint32_t StartProgram(const std::string& applicationPath, const std::string& commandLine, int showState);

// Starts a program given as a path alone (the command line is the quoted path).
uint32_t StartProgramFile(const std::string& path, int showState);

// Opens the process with the right to terminate it and ends it with exit code 0; failures are ignored.
void TerminateProcessById(uint32_t processId);
