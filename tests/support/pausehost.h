// A test machine on which something happens to the files while the program pauses
// after a message: the one way to make a step fail between two others.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/testhost.h"

class PauseHost : public pc::test::TestHost {
 public:
  // act runs once, at the first pause while the screen shows message (UTF-8).
  PauseHost(std::string message, std::function<void()> act) : message_(std::move(message)), act_(std::move(act)) {}

  void pause_seconds(int seconds) override {
    TestHost::pause_seconds(seconds);
    if (!act_ || pause_screens.back().find(message_) == std::string::npos) return;
    act_();
    act_ = nullptr;
  }

 private:
  std::string message_;
  std::function<void()> act_;
};
