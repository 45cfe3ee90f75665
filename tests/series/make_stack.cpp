// make_stack - the HDF5 stacks of the series tests and benchmarks, written through the
// library's C API:
//
//   make_stack dispersive OUT.h5 OUT.ene ROWS [SEED]
//       the dispersive measurement of tests/fixtures/dispersive as ROWS rows (row 0 its
//       counts, the others Poisson copies), with its energy-pixel table OUT.ene
//   make_stack columns SPECTRUM.dat COPIES DIR OUT.h5
//       COPIES noisy copies of a three-column file (energy, I0, I; I varied by 0.3 % from a
//       fixed seed) written as DIR/s001.dat ... and, with the very values those files read
//       back to, as the datasets /entry/energy (1-D), /entry/I0 and /entry/I (COPIES rows)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/fichier.h"
#include "tests/series/h5_write.h"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "make_stack: %s\n", why.c_str());
  return 2;
}

int dispersive(const std::string& h5, const std::string& ene, int rows, unsigned seed) {
  if (!h5w::write_dispersive_stack(h5, FIXTURE_DIR "/dispersive", rows, seed))
    return fail(h5 + ": cannot be written");
  done table;
  table.define(2, 1024);
  for (int p = 0; p < 1024; ++p) {
    table.ldata(0, p, static_cast<float>(h5w::dispersive_energy(p)));
    table.ldata(1, p, static_cast<float>(p));
  }
  if (write_data_file(ene, table) != write_result::ok) return fail(ene + ": cannot be written");
  return 0;
}

int columns(const std::string& source, int copies, const std::string& dir, const std::string& h5) {
  done in;
  std::string why;
  if (!read_data_file(source, 3, in, why)) return fail(why);
  const int n = in.nnpt();
  std::vector<float> energy(in.col(0), in.col(0) + n), i0, i;
  for (int k = 0; k < copies; ++k) {
    std::mt19937 gen(1000u + static_cast<unsigned>(k));
    std::uniform_real_distribution<float> u(-0.0015f, 0.0015f);
    done copy = in;
    for (int j = 0; j < n; ++j) copy.ldata(2, j, in.data(2, j) * (1.0f + u(gen)));
    char name[32];
    std::snprintf(name, sizeof name, "/s%03d.dat", k + 1);
    const std::string path = dir + name;
    done back;
    if (write_data_file(path, copy) != write_result::ok || !read_data_file(path, 3, back, why))
      return fail(path + ": cannot be written");
    for (int j = 0; j < n; ++j) {
      if (back.data(0, j) != energy[j]) return fail(path + ": energies that do not read back");
      i0.push_back(back.data(1, j));
      i.push_back(back.data(2, j));
    }
  }
  h5w::file f(h5);
  const hsize_t R = static_cast<hsize_t>(copies), N = static_cast<hsize_t>(n);
  if (!f.ok() || !f.put_floats("/entry/energy", {N}, energy) ||
      !f.put_floats("/entry/I0", {R, N}, i0) || !f.put_floats("/entry/I", {R, N}, i))
    return fail(h5 + ": cannot be written");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "dispersive" && (argc == 5 || argc == 6))
    return dispersive(argv[2], argv[3], std::atoi(argv[4]),
                      argc == 6 ? static_cast<unsigned>(std::atoi(argv[5])) : 12345u);
  if (what == "columns" && argc == 6) return columns(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
  return fail("usage: make_stack dispersive OUT.h5 OUT.ene ROWS [SEED] | columns SPECTRUM.dat COPIES DIR OUT.h5");
}
