// output.h - what a run leaves in its output directory.
//
// Index
//   tsv_header, tsv_row     the table series.tsv: its title line and one row per spectrum
//   jsonl_row               series.jsonl: one JSON object per spectrum
//   series_output           the run's writer: both files through working copies, --keep
//   rows_done               the whole rows an interrupted run left (for --resume)
//
// While a run goes on, the rows are appended (each one whole, at once) to OUT/series.tsv.part
// and OUT/series.jsonl.part; at the end both are renamed to series.tsv and series.jsonl. A
// killed run therefore leaves whole files only (a last row cut short is dropped by --resume),
// and --resume goes on from the rows both working copies hold.
//
// series.tsv columns: number, spectrum, status ("ok" or "failed"), N, R, sigma2, lambda, E0 of
// each of the three shells (empty for shells not fitted), chi2, iterations, points, free,
// reduced_chi2, R_factor, u_n1, u_d1, u_s1, u_l123, u_e1, u_n2, u_d2, u_s2, u_e2, u_n3, u_d3,
// u_s3, u_e3 (empty for a parameter held fixed or not determined), then edge (the edge used,
// eV), step and reason (of a failure). Numbers as tavro prints them ("%f").
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "series/series.h"

// The title line of series.tsv (with its line end).
std::string tsv_header();
// The row of one result (with its line end); tabs and line ends in names become blanks.
std::string tsv_row(const series_result& r);
// The JSON object of one result on one line (with its line end): number, spectrum, status,
// step and reason of a failure, the edge used, the recipe's blocks as recorded, and tavro's
// --json object of the fit ("fit", null without one); each block's values as [label, value].
std::string jsonl_row(const series_result& r, const series_config& c);

// The number of whole rows an interrupted run left in out (both working copies), which are
// cut to that many rows; 0 when there are none. stem names the tables ("series", or
// "series.I-of-N" for a part of a run: series/parts.h).
std::size_t rows_done(const std::string& out, const std::string& stem = "series");

class series_output {
 public:
  // Opens the working copies in out (appending when resume) of the tables stem.tsv and
  // stem.jsonl. False with the reason in why.
  bool open(const std::string& out, const series_config& c, bool resume, std::string& why,
            const std::string& stem = "series");
  // Writes one result (rows, and its spectrum's files with --keep).
  void write(const series_result& r);
  // Renames the working copies to their final names. False with the reason in why.
  bool close(std::string& why);
  ~series_output();

 private:
  std::string out_, stem_;
  const series_config* c_ = nullptr;
  int tsv_ = -1, jsonl_ = -1;
  bool failed_ = false;
  std::string error_;
};
