// The data-file reader on any bytes, read as 1 to 4 columns (the first byte chooses).
#include "core/fichier.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int dim = size ? 1 + data[0] % 4 : 2;
  const std::string path = as_file(data, size);
  done table;
  std::string error;
  if (read_data_file(path, dim, table, error)) {
    if (table.dimen() != dim && table.nnpt() > 0) std::abort();
    // what was read is written back and read again to the same count of points
    const std::string text = format_data_text(table);
    std::vector<float> again;
    if (!parse_data_text(text, dim, "again", again, error)) std::abort();
    if (again.size() != static_cast<std::size_t>(table.nnpt()) * dim) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
