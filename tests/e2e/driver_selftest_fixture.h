// The fixture app started for one test: its process, main window and the controls the driver's
// own tests act on.
#pragma once

#include <gtest/gtest.h>

#include "driver/driver.h"

namespace e2e {

class FixtureAppTest : public testing::Test {
 protected:
    void SetUp() override {
        app_ = ProcessLaunch(BuildPath(L"tests\\e2e\\fixture_app.exe"));
        ASSERT_TRUE(app_);
        main_ =
            WindowWait({.cls = L"VorlekFixture", .title = L"Fixture 窗口", .pid = app_.Pid(), .visible_only = true});
        ASSERT_NE(main_, nullptr);
        edit_ = ChildFindByIndex(main_, L"Edit", 0);
        list_ = ChildFindByIndex(main_, L"SysListView32", 0);
        status_ = ChildFindByIndex(main_, L"Static", 0);
        ASSERT_TRUE(edit_ && list_ && status_) << Narrow(HwndDescribeTree(main_));
    }

    HWND Button(const std::wstring& caption) {
        HWND button = ChildFind(main_, L"Button", caption);
        EXPECT_NE(button, nullptr) << Narrow(HwndDescribeTree(main_));
        return button;
    }

    // The fixture reports each action it saw in its status label.
    bool WaitStatus(const std::wstring& text) { return HwndWaitText(status_, text); }
    std::string Status() { return Narrow(HwndGetText(status_)); }

    Process app_;
    HWND main_ = nullptr;
    HWND edit_ = nullptr;
    HWND list_ = nullptr;
    HWND status_ = nullptr;
};

}  // namespace e2e
