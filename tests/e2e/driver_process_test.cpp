// The driver's process functions, proven on the recorder and the fixture app under Wine.
#include <gtest/gtest.h>

#include "driver/driver.h"

using namespace e2e;

namespace {

// Copies the recorder into a fresh scratch folder under name; the copy's log is beside it.
std::wstring RecorderCopy(const std::wstring& folder, const std::wstring& name) {
    // The copy goes to dir\name. An empty path signals a failed copy, and callers test for it with
    // empty().
    const std::wstring dir = ScratchDir(folder);
    const std::wstring exe = PathJoin(dir, name);
    return FileCopy(BuildPath(L"tests\\e2e\\recorder.exe"), exe) ? exe : std::wstring();
}

// One case per recorder start: the test name, the arguments given, and the text expected after the
// program path.
struct CommandLineCase {
    const char* name;
    const wchar_t* args;
    const char* expected_suffix;  // what follows the quoted program path in the log line
};

class RecorderCommandLine : public testing::TestWithParam<CommandLineCase> {};

// The recorder writes its command line to the copy's path plus ".log". For NoArguments the
// expected line is the quoted exe path followed by "\n" alone.
TEST_P(RecorderCommandLine, LogsTheCommandLineItWasStartedWith) {
    const std::wstring exe = RecorderCopy(L"recorder-cmdline", L"Sarvik.exe");
    ASSERT_FALSE(exe.empty());
    Process process = ProcessLaunch(exe, {.args = GetParam().args});
    ASSERT_TRUE(process);
    ASSERT_TRUE(ProcessWaitExit(process));
    EXPECT_EQ(ProcessExitCode(process), 0u);
    const auto log = FileReadBytes(exe + L".log");
    ASSERT_TRUE(log.has_value());
    // The log is read back as bytes and compared as a narrowed string, so the Chinese arguments
    // must match byte for byte.
    EXPECT_EQ(*log, "\"" + Narrow(exe) + "\"" + GetParam().expected_suffix + "\n");
}

// The last argument turns each case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecorderCommandLine,
    testing::Values(CommandLineCase{"NoArguments", L"", ""},
                    CommandLineCase{"ChineseSearch", L"*关键词@123@456", " *关键词@123@456"},
                    CommandLineCase{"Transfer", L"-magnet:?xt=urn:btih:ABC", " -magnet:?xt=urn:btih:ABC"},
                    CommandLineCase{"Quoted", L"\"a b\" c", " \"a b\" c"}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

// VORLEK_RECORDER_LOG sends the log elsewhere. The default log beside the exe must then not be
// created.
TEST(DriverProcess, ExtraEnvironmentReachesTheProgram) {
    const std::wstring exe = RecorderCopy(L"recorder-env", L"iexplore.exe");
    const std::wstring log = PathJoin(ScratchDir(L"recorder-env-log"), L"elsewhere.log");
    Process process = ProcessLaunch(exe, {.args = L"http://127.0.0.1/", .env = {{L"VORLEK_RECORDER_LOG", log}}});
    ASSERT_TRUE(ProcessWaitExit(process));
    EXPECT_FALSE(FileExists(exe + L".log"));
    const auto text = FileReadBytes(log);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("http://127.0.0.1/"), std::string::npos);
}

// The relative log name is only found in work_dir if the process really started there.
TEST(DriverProcess, ProgramRunsInTheGivenWorkingFolder) {
    const std::wstring exe = RecorderCopy(L"recorder-workdir", L"Installer.exe");
    const std::wstring work_dir = ScratchDir(L"recorder-workdir-cwd");
    // A relative log name lands in the working folder.
    Process process = ProcessLaunch(exe, {.work_dir = work_dir, .env = {{L"VORLEK_RECORDER_LOG", L"relative.log"}}});
    ASSERT_TRUE(ProcessWaitExit(process));
    EXPECT_TRUE(FileExists(PathJoin(work_dir, L"relative.log")));
    EXPECT_FALSE(FileExists(exe + L".log"));
}

// With VORLEK_RECORDER_STAY set, the recorder stays alive with a hidden window of class
// VorlekRecorder.
TEST(DriverProcess, StayingRecorderHasItsWindowAndEndsOnClose) {
    const std::wstring exe = RecorderCopy(L"recorder-stay", L"BaiduYunGuanjia.exe");
    Process process = ProcessLaunch(exe, {.env = {{L"VORLEK_RECORDER_STAY", L"1"}}});
    HWND window = WindowWait({.cls = L"VorlekRecorder", .pid = process.Pid()});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(HwndIsVisible(window));
    EXPECT_TRUE(ProcessIsRunning(process));
    // The lookup is given a name whose case differs from the launched copy, yet it must still find
    // exactly this one pid.
    EXPECT_EQ(ProcessIdsByImageName(L"baiduyunguanjia.EXE"), std::vector<DWORD>{process.Pid()});
    // Closing the recorder's window ends it with exit code 0.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(ProcessWaitExit(process));
    EXPECT_EQ(ProcessExitCode(process), 0u);
}

// The parent's Process goes out of scope at the end of the inner block. That destruction must end
// both the parent and JobChild.exe, which the fixture started through "/spawn".
TEST(DriverProcess, DestroyingTheProcessEndsItAndTheChildrenItStarted) {
    const std::wstring child = RecorderCopy(L"job-child", L"JobChild.exe");
    DWORD parent_pid = 0, child_pid = 0;
    {
        Process parent = ProcessLaunch(BuildPath(L"tests\\e2e\\fixture_app.exe"),
                                       {.args = L"/spawn " + child, .env = {{L"VORLEK_RECORDER_STAY", L"1"}}});
        ASSERT_TRUE(parent);
        parent_pid = parent.Pid();
        child_pid = ProcessWaitStartedByImageName(L"JobChild.exe");
        ASSERT_NE(child_pid, 0u);
        EXPECT_TRUE(ProcessIsRunning(parent));
        // A running process has no exit code yet, which is reported as std::nullopt.
        EXPECT_EQ(ProcessExitCode(parent), std::nullopt);
    }
    EXPECT_FALSE(ProcessIdIsRunning(parent_pid));
    EXPECT_TRUE(ProcessWaitGoneByImageName(L"JobChild.exe", 5s));
}

TEST(DriverProcess, KillAllByImageNameEndsEveryCopy) {
    const std::wstring exe = RecorderCopy(L"kill-all", L"KillMe.exe");
    Process first = ProcessLaunch(exe, {.env = {{L"VORLEK_RECORDER_STAY", L"1"}}});
    Process second = ProcessLaunch(exe, {.env = {{L"VORLEK_RECORDER_STAY", L"1"}}});
    // Two copies of one image are started, and the wait lasts until both are listed under that
    // name.
    ASSERT_TRUE(WaitUntil([&] { return ProcessIdsByImageName(L"KillMe.exe").size() == 2; }));
    // The returned count is the number of processes ended. A killed copy reports exit code 1.
    EXPECT_EQ(ProcessKillAllByImageName(L"KillMe.exe"), 2);
    EXPECT_TRUE(ProcessIdsByImageName(L"KillMe.exe").empty());
    EXPECT_FALSE(ProcessIsRunning(first));
    EXPECT_EQ(ProcessExitCode(second), 1u);
}

// Launching a path with no file behind it yields a Process that tests false.
TEST(DriverProcess, LaunchOfAMissingProgramFails) { EXPECT_FALSE(ProcessLaunch(BuildPath(L"no-such-program.exe"))); }

}  // namespace
