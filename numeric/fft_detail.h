// fft_detail.h - the choice of passes inside four1, for the tests that compare them.
#pragma once

namespace fft_detail {
// Lets four1 take its AVX passes where the processor has them (the default) or not; returns
// the previous setting. The results are the same either way.
bool use_avx(bool on);
}  // namespace fft_detail
