// One screen run in-process on the script backend, as the screen tests drive them.
//
//   run_screen   runs a screen with a script's keys and returns the beeps it sounded
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"

// Runs screen on a fresh background with the keys of script, its `snap` and `screen` lines
// writing into dir; the run must end normally (the script not running out). Returns the
// beeps the screen itself sounded.
inline int run_screen(const std::string& script, const std::function<void()>& screen,
                      const std::string& dir = ".") {
  int beeps = 0;
  const platform::script_result r = platform::run_script(
      script,
      [&] {
        initfond();
        const int before = platform::beep_count();
        screen();
        beeps = platform::beep_count() - before;
      },
      dir);
  EXPECT_EQ(r.status, 0) << r.message;
  return beeps;
}
