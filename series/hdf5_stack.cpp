// hdf5_stack.cpp - rows of an HDF5 dataset as absorption spectra, through libhdf5's C API.
#include "series/hdf5_stack.h"

#include <hdf5.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "core/absorption.h"
#include "core/fichier.h"
#include "core/hostfs.h"
#include "treatments/calibration.h"

namespace {

// Every call into the library is made under this lock.
std::mutex& hdf5_lock() {
  static std::mutex m;
  return m;
}

// An identifier of the library closed with its own function when it goes out of scope.
class h5id {
public:
  h5id() = default;
  h5id(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
  h5id(const h5id&) = delete;
  h5id& operator=(const h5id&) = delete;
  h5id(h5id&& o) noexcept : id_(o.id_), close_(o.close_) { o.id_ = -1; }
  h5id& operator=(h5id&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = o.id_;
      close_ = o.close_;
      o.id_ = -1;
    }
    return *this;
  }
  ~h5id() { reset(); }
  void reset() {
    if (id_ >= 0 && close_) close_(id_);
    id_ = -1;
  }
  hid_t get() const { return id_; }
  bool valid() const { return id_ >= 0; }

private:
  hid_t id_ = -1;
  herr_t (*close_)(hid_t) = nullptr;
};

// The library prints its own error stack on standard error unless told not to; the
// messages here say what went wrong instead.
void silence_library() {
  static std::once_flag once;
  std::call_once(once, [] { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); });
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* class_name(H5T_class_t c) {
  switch (c) {
    case H5T_STRING: return "text";
    case H5T_COMPOUND: return "compound";
    case H5T_ENUM: return "enumeration";
    case H5T_BITFIELD: return "bit field";
    case H5T_OPAQUE: return "opaque";
    case H5T_REFERENCE: return "reference";
    case H5T_VLEN: return "variable-length";
    case H5T_ARRAY: return "array";
    case H5T_TIME: return "time";
    default: return "unknown";
  }
}

// Rows of more points than this are refused (tables count their points in an int).
constexpr hsize_t max_points = hsize_t{1} << 26;

}  // namespace

// One dataset of the stack: its identifier and shape.
struct dataset_t {
  std::string path;          // as named on the command line
  h5id id;                   // the open dataset
  int rank = 0;              // 1 or 2
  hsize_t rows = 0;          // rows of a 2-D dataset (1 for a 1-D one)
  hsize_t points = 0;        // values per row
  std::vector<float> whole;  // the values of a 1-D dataset, read once at opening
  // The block of rows of a 2-D dataset read last: rows block_first to block_first +
  // block_rows - 1 (under the lock).
  mutable long block_first = -1, block_rows = 0;
  mutable std::vector<float> block;
};

struct hdf5_stack::state {
  std::string file;
  h5id handle;
  dataset_t data, monitor, dark, dark_monitor;
  bool has_monitor = false, has_dark = false, has_dark_monitor = false;
  long first = 0, end = 0;
  std::vector<float> energies;

  // "FILE, dataset PATH: what".
  std::string where(const dataset_t& d, const std::string& what) const {
    return file + ", dataset " + d.path + ": " + what;
  }

  // Opens d.path as a dataset of rank 1 or 2 (1 only when may_be_2d is false) and of a
  // numeric type; fills d's shape.
  bool open_dataset(dataset_t& d, const std::string& path, bool may_be_1d, bool may_be_2d,
                    std::string& error) {
    d.path = path;
    if (path.empty() || path[0] != '/') {
      error = where(d, "a dataset path begins with \"/\"");
      return false;
    }
    // Each group on the way must exist for the library to look further.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
      std::string prefix = path.substr(0, slash);
      if (prefix.size() > 1 && prefix.back() != '/' &&
          H5Lexists(handle.get(), prefix.c_str(), H5P_DEFAULT) <= 0) {
        error = where(d, "no such dataset in the file");
        return false;
      }
      if (slash == std::string::npos) break;
    }
    d.id = h5id(H5Dopen2(handle.get(), path.c_str(), H5P_DEFAULT), H5Dclose);
    if (!d.id.valid()) {
      error = where(d, "not a dataset (a group?)");
      return false;
    }
    h5id type(H5Dget_type(d.id.get()), H5Tclose);
    H5T_class_t c = type.valid() ? H5Tget_class(type.get()) : H5T_NO_CLASS;
    if (c != H5T_INTEGER && c != H5T_FLOAT) {
      error = where(d, std::string("values of a non-numeric type (") + class_name(c) +
                           "); numbers are needed");
      return false;
    }
    h5id space(H5Dget_space(d.id.get()), H5Sclose);
    int rank = space.valid() ? H5Sget_simple_extent_ndims(space.get()) : -1;
    hsize_t dims[H5S_MAX_RANK] = {};
    if (rank > 0) H5Sget_simple_extent_dims(space.get(), dims, nullptr);
    bool ok = (rank == 1 && may_be_1d) || (rank == 2 && may_be_2d);
    if (!ok) {
      std::string need = may_be_1d && may_be_2d ? "1-D or 2-D" : may_be_2d ? "2-D (one spectrum per row)" : "1-D";
      error = where(d, std::to_string(rank < 0 ? 0 : rank) + "-D, " + need + " needed");
      return false;
    }
    d.rank = rank;
    d.rows = rank == 2 ? dims[0] : 1;
    d.points = rank == 2 ? dims[1] : dims[0];
    if (d.points == 0 || d.rows == 0) {
      error = where(d, "empty");
      return false;
    }
    if (d.points > max_points) {
      error = where(d, "rows of " + std::to_string(d.points) + " points, more than " +
                           std::to_string(max_points) + " are not read");
      return false;
    }
    if (rank == 1) {
      d.whole.resize(d.points);
      if (H5Dread(d.id.get(), H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, d.whole.data()) < 0) {
        error = where(d, "cannot be read");
        return false;
      }
    }
    return true;
  }

  // An auxiliary dataset (monitor, dark currents) matches the data: 1-D of its row length
  // or 2-D of its shape.
  bool matches_data(const dataset_t& d, std::string& error) const {
    if (d.points != data.points || (d.rank == 2 && d.rows != data.rows)) {
      error = where(d, (d.rank == 2 ? std::to_string(d.rows) + " rows of " : std::string()) +
                           std::to_string(d.points) + " values, but " + data.path + " holds " +
                           std::to_string(data.rows) + " rows of " +
                           std::to_string(data.points) + " values");
      return false;
    }
    return true;
  }

  // Rows first to first + rows - 1 of the 2-D dataset d into out (row-major); under the lock.
  static bool read_rows(const dataset_t& d, long first, long rows, float* out) {
    h5id space(H5Dget_space(d.id.get()), H5Sclose);
    hsize_t start[2] = {static_cast<hsize_t>(first), 0};
    hsize_t count[2] = {static_cast<hsize_t>(rows), d.points};
    h5id mem(H5Screate_simple(2, count, nullptr), H5Sclose);
    if (!space.valid() || !mem.valid() ||
        H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr) < 0)
      return false;
    return H5Dread(d.id.get(), H5T_NATIVE_FLOAT, mem.get(), space.get(), H5P_DEFAULT, out) >= 0;
  }

  // Row r of d (the whole of a 1-D dataset) into out; under the lock. The rows of a 2-D
  // dataset are read by blocks of up to 1 MB and kept until a row beyond the block is asked
  // for (a series reads its rows in order); a block that cannot be read is read again row
  // by row, so that a damaged row fails alone.
  bool read_into(const dataset_t& d, long r, std::vector<float>& out) const {
    if (d.rank == 1) {
      out = d.whole;
      return true;
    }
    const long n = static_cast<long>(d.points);
    if (r < d.block_first || r >= d.block_first + d.block_rows) {
      const long rows = std::max(1L, std::min({(1L << 18) / n, end - r, 64L}));
      d.block.resize(static_cast<std::size_t>(rows * n));
      d.block_first = r;
      d.block_rows = read_rows(d, r, rows, d.block.data()) ? rows : 0;
      if (d.block_rows == 0) {
        d.block_first = -1;
        out.resize(d.points);
        return read_rows(d, r, 1, out.data());
      }
    }
    const float* row = d.block.data() + (r - d.block_first) * n;
    out.assign(row, row + n);
    return true;
  }

};

bool parse_rows(const std::string& text, hdf5_request& request, std::string& error) {
  std::size_t colon = text.find(':');
  auto number = [](const std::string& t, long& v) {
    if (t.empty()) return true;
    for (char c : t)
      if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long x = std::strtoll(t.c_str(), &end, 10);
    if (errno == ERANGE || x > LONG_MAX) return false;
    v = static_cast<long>(x);
    return true;
  };
  long first = 0, end = -1;
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos ||
      !number(text.substr(0, colon), first) || !number(text.substr(colon + 1), end)) {
    error = "--rows " + text + ": A:B is wanted (rows A to B - 1, from 0; \":B\" and \"A:\" too)";
    return false;
  }
  if (end >= 0 && end <= first) {
    error = "--rows " + text + ": the range holds no row";
    return false;
  }
  request.first = first;
  request.end = end;
  return true;
}

hdf5_stack::hdf5_stack() : s_(std::make_unique<state>()) {}
hdf5_stack::~hdf5_stack() {
  std::lock_guard<std::mutex> lock(hdf5_lock());
  s_.reset();
}

bool hdf5_stack::open(const hdf5_request& request, std::string& error) {
  std::lock_guard<std::mutex> lock(hdf5_lock());
  silence_library();
  s_ = std::make_unique<state>();
  state& s = *s_;
  s.file = request.file;
  if (request.data.empty() || request.axis.empty()) {
    error = request.file + ": --data and --axis name the datasets of the spectra and of their axis";
    return false;
  }
  if ((!request.dark.empty() || !request.dark_monitor.empty()) && request.monitor.empty()) {
    error = request.file + ": dark currents are subtracted from I and I0: --monitor is needed with --dark and --dark-monitor";
    return false;
  }
  std::string path = resolve_path(request.file);
  if (!file_exists(path)) {
    error = request.file + ": cannot be opened (dataset " + request.data + ")";
    return false;
  }
  if (H5Fis_hdf5(path.c_str()) <= 0) {
    error = request.file + ": not an HDF5 file (dataset " + request.data + ")";
    return false;
  }
  s.handle = h5id(H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT), H5Fclose);
  if (!s.handle.valid()) {
    error = request.file + ": the HDF5 file cannot be opened (dataset " + request.data + ")";
    return false;
  }
  if (!s.open_dataset(s.data, request.data, false, true, error)) return false;
  dataset_t axis;
  if (!s.open_dataset(axis, request.axis, true, false, error)) return false;
  if (axis.points != s.data.points) {
    error = s.where(axis, std::to_string(axis.points) + " values, but the rows of " +
                              request.data + " hold " + std::to_string(s.data.points));
    return false;
  }
  struct aux {
    const std::string& path;
    dataset_t& d;
    bool& used;
  } auxes[] = {{request.monitor, s.monitor, s.has_monitor},
               {request.dark, s.dark, s.has_dark},
               {request.dark_monitor, s.dark_monitor, s.has_dark_monitor}};
  for (aux& a : auxes) {
    if (a.path.empty()) continue;
    if (!s.open_dataset(a.d, a.path, true, true, error) || !s.matches_data(a.d, error)) return false;
    a.used = true;
  }
  long rows = static_cast<long>(s.data.rows);
  s.first = request.first;
  s.end = request.end < 0 ? rows : request.end;
  if (s.first < 0 || s.first >= s.end || s.end > rows) {
    error = s.where(s.data, "rows " + std::to_string(request.first) + ":" +
                                (request.end < 0 ? std::string() : std::to_string(request.end)) +
                                " asked for, it holds rows 0 to " + std::to_string(rows - 1));
    return false;
  }
  // A dataset whose values the library cannot give (a compression filter it lacks) is
  // found now rather than on every row.
  std::vector<float> probe;
  for (const dataset_t* d : {&s.data, &s.monitor, &s.dark, &s.dark_monitor}) {
    if (d->rank == 2 && !s.read_into(*d, s.first, probe)) {
      error = s.where(*d, "its values cannot be read (a compression filter this library lacks?)");
      return false;
    }
  }
  s.energies = axis.whole;
  if (!request.calibration.empty()) {
    fichier table;
    std::string why;
    if (!read_data_file(request.calibration, 2, table, why)) {
      error = request.calibration + ": the energy-pixel table cannot be read: " + why;
      return false;
    }
    fichier pixels;
    float** rows2 = matriz(2, static_cast<int>(axis.points));
    for (hsize_t j = 0; j < axis.points; ++j) {
      rows2[0][j] = axis.whole[j];
      rows2[1][j] = 0.0f;
    }
    pixels.data(rows2, 2, static_cast<int>(axis.points));
    free_matriz(rows2);
    if (!convertir_pixels(pixels, table)) {
      error = s.where(axis, "pixels outside the energy-pixel table " + request.calibration +
                                " (" + std::to_string(table.nnpt()) + " pixels)");
      return false;
    }
    for (hsize_t j = 0; j < axis.points; ++j) s.energies[j] = pixels.data(0, static_cast<int>(j));
  }
  return true;
}

long hdf5_stack::first_row() const { return s_->first; }
long hdf5_stack::end_row() const { return s_->end; }
int hdf5_stack::points() const { return static_cast<int>(s_->energies.size()); }
const std::vector<float>& hdf5_stack::energies() const { return s_->energies; }

std::string hdf5_stack::row_name(long r) const {
  return base_name(s_->file) + "[" + std::to_string(r) + "]";
}

bool hdf5_stack::read_row(long r, done& spectrum, std::string& error) const {
  const state& s = *s_;
  if (r < s.first || r >= s.end) {
    error = s.where(s.data, "row " + std::to_string(r) + " is not among the rows taken");
    return false;
  }
  std::vector<float> i, i0, inoir, i0noir;
  {
    std::lock_guard<std::mutex> lock(hdf5_lock());
    const dataset_t* failed = nullptr;
    if (!s.read_into(s.data, r, i)) failed = &s.data;
    else if (s.has_monitor && !s.read_into(s.monitor, r, i0)) failed = &s.monitor;
    else if (s.has_dark && !s.read_into(s.dark, r, inoir)) failed = &s.dark;
    else if (s.has_dark_monitor && !s.read_into(s.dark_monitor, r, i0noir)) failed = &s.dark_monitor;
    if (failed) {
      error = s.where(*failed, "row " + std::to_string(r) + " cannot be read");
      return false;
    }
  }
  const int n = static_cast<int>(s.energies.size());
  // The combination of pixel files: 2 files (I, I0), 3 (and Iblack), 4 (and I0black); a
  // dark current of I0 alone is the 4-file form with Iblack = 0.
  const int nf = s.has_dark_monitor ? 4 : s.has_dark ? 3 : 2;
  spectrum.define(2, n);
  float* x = spectrum.col(0);
  float* y = spectrum.col(1);
  for (int j = 0; j < n; ++j) {
    x[j] = s.energies[j];
    if (!s.has_monitor) {
      y[j] = i[j];
    } else {
      y[j] = absorption_pixel(nf, i[j], i0[j], s.has_dark ? inoir[j] : 0.0f,
                              s.has_dark_monitor ? i0noir[j] : 0.0f);
    }
  }
  spectrum.data(spectrum.data(), 2, n);
  return true;
}
