#pragma once
// The scene a test of Vorlek's window starts from: no program of an earlier test running and both
// stand-in sites at their defaults. Afterwards Vorlek and its helpers end and the sites are reset
// again, so no knob and no held connection of one test reaches the next.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "main/form.h"
#include "support/standin_sites.h"
#include "support/vorlek_app.h"

namespace e2e {

class VorlekTest : public testing::Test {
 protected:
  void SetUp() override {
    KillHelperProcesses();
    SitesReset();
  }
  void TearDown() override {
    ProcessTerminate(app_.process);
    KillHelperProcesses();
    SitesReset();
  }
  // Starts Vorlek as app_ and waits for its window; a fatal failure when it does not come.
  void StartApp(const std::wstring& scratchName, const VorlekLaunch& launch = {}) {
    app_ = VorlekStart(scratchName, launch);
    ASSERT_NE(app_.form, nullptr);
  }
  HWND SearchButton() const { return app_.Child(kIdSearchButton); }

  VorlekApp app_;
};

}  // namespace e2e
