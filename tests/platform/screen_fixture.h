// Helpers of the platform tests: drawing on a fresh screen and reading it back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"

// Runs `body` on a fresh screen without input; fails the test if it does not end normally.
inline void on_fresh_screen(const std::function<void()>& body) {
  const auto r = platform::run_script("", body);
  ASSERT_EQ(r.status, 0) << r.message;
}

// A copy of the whole frame buffer.
inline std::vector<std::uint8_t> frame_copy() {
  return std::vector<std::uint8_t>(platform::frame(), platform::frame() + SCREEN_W * SCREEN_H);
}

// The bounding box of every pixel not 0 within a rectangle; empty when there is none.
struct ink_box {
  int l = 1 << 20, t = 1 << 20, r = -1, b = -1;
  bool empty() const { return r < l; }
};
inline ink_box ink_in(int l, int t, int r, int b) {
  ink_box k;
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x)
      if (getpixel(x, y)) {
        k.l = std::min(k.l, x);
        k.r = std::max(k.r, x);
        k.t = std::min(k.t, y);
        k.b = std::max(k.b, y);
      }
  return k;
}
