// hdf5_stack.h - a series stored as one HDF5 (NeXus) file: a 2-D dataset holding one
// spectrum per row, beside its axis (energies, or pixels with a calibration table), the
// monitor and the dark currents; each row read as one absorption spectrum.
//
// Index
//   hdf5_request      what the command line names: file, datasets, calibration, rows
//   parse_rows        the text of --rows A:B
//   hdf5_stack        an opened, checked stack
//     open            checks every dataset before any work (the refusals)
//     first_row, end_row, points, energies
//     row_name        the name of row r in the tables ("stack.h5[17]")
//     read_row        row r as a 2-column table (energy or pixel, absorption)
//
// Rows are numbered by their index in the dataset, from 0. The absorption of a row is
// formed pixel by pixel as the reading of pixel files forms it (absorption_pixel):
//   --monitor                           ln(I0 / I)
//   --monitor --dark                    ln(I0 / (I - Idark))
//   --monitor --dark --dark-monitor     ln((I0 - I0dark) / (I - Idark))
//   --monitor --dark-monitor            ln((I0 - I0dark) / I)
// and 0 where a numerator or a denominator is not above 0. Without --monitor a row is an
// absorption already and is taken as it is. With --calibration FILE.ene the axis holds
// pixel numbers, turned into energies through the energy-pixel table as the reading of
// pixel files turns them (convertir_pixels: the energy of pixel trunc(p)); without it the
// axis holds energies. Every row keeps all its points.
//
// Shapes: the data is 2-D (rows x points); the axis 1-D of the row length; the monitor and
// the dark currents either 1-D of the row length (one for every row) or 2-D of the data's
// shape (one per row). Any integer or floating-point type is read, as float.
//
// The HDF5 library is called under one lock, so read_row may be called from several
// threads at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/done.h"

// What the command line names (--hdf5 FILE --data PATH --axis PATH [--monitor PATH]
// [--dark PATH] [--dark-monitor PATH] [--calibration FILE.ene] [--rows A:B]).
struct hdf5_request {
  std::string file;          // the HDF5 file
  std::string data;          // the 2-D dataset of the spectra, one per row (I)
  std::string axis;          // the 1-D axis: energies (eV) or pixel numbers
  std::string monitor;       // I0; empty: the rows are absorptions already
  std::string dark;          // dark current of I; may be empty
  std::string dark_monitor;  // dark current of I0; may be empty
  std::string calibration;   // an ".ene" energy-pixel table; empty: the axis is in eV
  long first = 0;            // first row taken (--rows A:B: A, default 0)
  long end = -1;             // one past the last row taken (B; -1: to the last row)
};

// Reads "A:B" (rows A to B - 1; either side may be left empty: ":100", "9000:") into
// request.first and request.end. False with error set for any other text.
bool parse_rows(const std::string& text, hdf5_request& request, std::string& error);

class hdf5_stack {
public:
  hdf5_stack();
  ~hdf5_stack();
  hdf5_stack(const hdf5_stack&) = delete;
  hdf5_stack& operator=(const hdf5_stack&) = delete;

  // Opens the file and checks everything the request names before any work: the file is
  // HDF5, each dataset exists with the shape and a numeric type as above, the lengths
  // agree, the rows asked for exist, the calibration table reads and covers every pixel
  // of the axis. False with error naming the file and the dataset (or the table).
  bool open(const hdf5_request& request, std::string& error);

  // The rows taken: first_row() to end_row() - 1.
  long first_row() const;
  long end_row() const;
  // Points of every row.
  int points() const;
  // The abscissa of every row: the axis, in energy once calibrated.
  const std::vector<float>& energies() const;
  // The name of row r in tables and messages: the file's name and the row ("stack.h5[17]").
  std::string row_name(long r) const;

  // Row r as a 2-column table: the abscissa (energies()) and the absorption. False with
  // error (naming the file, the dataset and the row) when the library cannot read it; the
  // table is then unchanged. Safe to call from several threads.
  bool read_row(long r, done& spectrum, std::string& error) const;

private:
  struct state;
  std::unique_ptr<state> s_;
};
