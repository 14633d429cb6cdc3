#include "support/maker_site.h"

#include <gtest/gtest.h>

#include "support/standin_sites.h"

namespace e2e {

std::string MakerUrl(const std::string& path) { return "http://127.0.0.1:" + std::to_string(kMakerSitePort) + path; }

void SetVersionFile(const std::string& body) {
  if (!SitesControlPost(kMakerSitePort, "ver", body)) ADD_FAILURE() << "the maker site does not answer";
}

void SetBlacklistFile(const std::string& body) {
  if (!SitesControlPost(kMakerSitePort, "black", body)) ADD_FAILURE() << "the maker site does not answer";
}

void UploadMakerFile(const std::string& name, const std::string& bytes) {
  if (!SitesControlPost(kMakerSitePort, "file?name=" + name, bytes)) ADD_FAILURE() << "upload of " << name << " failed";
}

void SetMakerKnob(const std::string& name, const std::string& value) {
  // A knob counts as taken only when the answer echoes "name=value" back; for example,
  // SetMakerKnob("delay", "3") needs "delay=3" somewhere in the reply.
  const auto answer = SitesControl(kMakerSitePort, "set?" + name + "=" + value);
  if (!answer || answer->find(name + "=" + value) == std::string::npos)
    ADD_FAILURE() << "knob " << name << "=" << value << " not taken: " << answer.value_or("(no answer)");
}

int MakerRequestCount(const std::string& path) { return SitesRequestCount(kMakerSitePort, path); }

std::wstring AnswerVorlekBox(DWORD pid, int button, milliseconds timeout) {
  HWND box = DialogWait(L"Vorlek", pid, timeout);
  // When no box comes in time, the result is empty text and no button is pressed.
  if (!box) return {};
  const std::wstring text = MessageBoxText(box);
  EXPECT_TRUE(DialogPressButton(box, button)) << "the box \"" << Narrow(text) << "\" has no such button";
  return text;
}

}  // namespace e2e
