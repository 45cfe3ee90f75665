// h5_write.h - HDF5 files written through the library's C API for the tests and benchmarks
// of the series: datasets of any shape and type at paths whose groups are made on the way,
// and the stack of a dispersive measurement made from its four pixel files.
#pragma once

#include <hdf5.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace h5w {

// An HDF5 file open for writing (created or truncated); closed when it goes out of scope.
class file {
public:
  explicit file(const std::string& path)
      : id_(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT)) {}
  ~file() {
    if (id_ >= 0) H5Fclose(id_);
  }
  file(const file&) = delete;
  file& operator=(const file&) = delete;
  bool ok() const { return id_ >= 0; }
  // The file's identifier, for datasets made with properties of their own.
  hid_t id() const { return id_; }

  // values (row-major, as many as the product of dims) written to a dataset of file type
  // `stored` (H5T_STD_U32LE, H5T_IEEE_F64LE ...), from memory of type `memory`.
  template <class T>
  bool put(const std::string& path, const std::vector<hsize_t>& dims, hid_t stored, hid_t memory,
           const std::vector<T>& values) {
    return write(path, dims, stored, memory, values.data());
  }
  bool put_floats(const std::string& path, const std::vector<hsize_t>& dims,
                  const std::vector<float>& values, hid_t stored = H5T_IEEE_F32LE) {
    return put(path, dims, stored, H5T_NATIVE_FLOAT, values);
  }
  // A dataset of fixed-length texts (a type the series refuses).
  bool put_text(const std::string& path, const std::vector<std::string>& texts) {
    hid_t type = H5Tcopy(H5T_C_S1);
    H5Tset_size(type, 16);
    std::vector<char> bytes(16 * texts.size(), '\0');
    for (std::size_t k = 0; k < texts.size(); ++k) texts[k].copy(&bytes[16 * k], 15);
    bool done = write(path, {texts.size()}, type, type, bytes.data());
    H5Tclose(type);
    return done;
  }
  // An empty group.
  bool group(const std::string& path) {
    hid_t g = H5Gcreate2(id_, path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (g >= 0) H5Gclose(g);
    return g >= 0;
  }

private:
  // A new dataset at path (its groups made on the way) holding the values at data.
  bool write(const std::string& path, const std::vector<hsize_t>& dims, hid_t stored,
             hid_t memory, const void* data) {
    hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    hid_t ds = H5Dcreate2(id_, path.c_str(), stored, space, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    bool done = ds >= 0 && H5Dwrite(ds, memory, H5S_ALL, H5S_ALL, H5P_DEFAULT, data) >= 0;
    if (ds >= 0) H5Dclose(ds);
    H5Pclose(lcpl);
    H5Sclose(space);
    return done;
  }
  hid_t id_;
};

// The first n counts of a pixel file (white-space separated, the information text after).
inline std::vector<float> pixel_counts(const std::string& path, int n = 1024) {
  std::ifstream in(path);
  std::vector<float> v;
  double x;
  while (static_cast<int>(v.size()) < n && in >> x) v.push_back(static_cast<float>(x));
  return v;
}

// The energy of pixel p on the dispersive detector of the fixtures (truth.txt).
inline double dispersive_energy(int p) {
  return 11700.0 + 0.92 * p + 2.0e-5 * p * p - 1.0e-8 * double(p) * p * p;
}

// A stack of `rows` spectra made from the four pixel files in dir (DATA1 I, DATA2 I0, DATA3
// dark of I, DATA4 dark of I0): /entry/data/I and /entry/monitor/I0 (rows x 1024 counts as
// 32-bit integers; row 0 holds the files' counts, every other row Poisson counts of the
// same means from a fixed seed), /entry/dark/I and /entry/dark/I0 (1-D, the dark files),
// /entry/data/pixel (0 to 1023 as doubles). False when a file or a dataset fails.
inline bool write_dispersive_stack(const std::string& h5, const std::string& dir, int rows,
                                   unsigned seed = 12345) {
  const int n = 1024;
  std::vector<float> c[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = pixel_counts(dir + "/DATA" + std::to_string(k + 1) + ".PIX", n);
    if (static_cast<int>(c[k].size()) != n) return false;
  }
  std::mt19937 gen(seed);
  std::vector<unsigned> i(static_cast<std::size_t>(rows) * n), i0(i.size());
  for (int r = 0; r < rows; ++r)
    for (int p = 0; p < n; ++p) {
      auto draw = [&](float mean) {
        if (r == 0) return static_cast<unsigned>(mean);
        return static_cast<unsigned>(std::poisson_distribution<int>(mean)(gen));
      };
      i[static_cast<std::size_t>(r) * n + p] = draw(c[0][p]);
      i0[static_cast<std::size_t>(r) * n + p] = draw(c[1][p]);
    }
  std::vector<double> pixel(n);
  for (int p = 0; p < n; ++p) pixel[p] = p;
  file f(h5);
  const hsize_t R = static_cast<hsize_t>(rows), N = n;
  return f.ok() && f.put("/entry/data/I", {R, N}, H5T_STD_U32LE, H5T_NATIVE_UINT, i) &&
         f.put("/entry/monitor/I0", {R, N}, H5T_STD_U32LE, H5T_NATIVE_UINT, i0) &&
         f.put_floats("/entry/dark/I", {N}, c[2]) && f.put_floats("/entry/dark/I0", {N}, c[3]) &&
         f.put("/entry/data/pixel", {N}, H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, pixel);
}

}  // namespace h5w
