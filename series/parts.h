// parts.h - a series cut into N parts run apart (a Slurm job array, GNU parallel over
// machines), then joined into the one table a single run would have written.
//
// Index
//   part_spec         part I of N (--part I/N)
//   parse_part        the text of --part
//   part_slice        the positions of the spectrum list a part treats
//   part_stem         "series" or "series.I-of-N": the name of a part's tables in OUT
//   run_fingerprint   what tells the parts of one run from those of another
//   part_record       what a finished part leaves beside its tables
//   begin_part, finish_part   a part's record removed at its start, written at its end
//   failed_rows       the spectra of a table not treated
//   merge_result, merge_parts   --merge OUT
//
// A part treats the I-th of N equal slices of the spectrum list, by position, so that
// every part numbers its spectra as a whole run would. It writes OUT/series.I-of-N.tsv and
// OUT/series.I-of-N.jsonl, and once both are whole the record OUT/series.I-of-N.done:
//   part I of N
//   spectra T           (spectra in the whole list)
//   positions A B       (the slice: positions A to B - 1, from 0)
//   failed K            (spectra of the slice that were not treated)
//   run FINGERPRINT
// A part run again replaces its own files only. The merge takes the parts in order: the
// header line of the tables once, then the rows of each part; a part whose files or record
// are missing, or whose tables hold another number of rows than its slice, is named and
// nothing is written.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Part index of count (1 <= index <= count); count 0: the whole list, no part.
struct part_spec {
  int index = 0;
  int count = 0;
};

// Reads "I/N" (1 <= I <= N, N at most 100000) into part. False with error set otherwise.
bool parse_part(const std::string& text, part_spec& part, std::string& error);

// The positions begin to end - 1 (from 0) of a list of total spectra that part treats:
// floor((I - 1) T / N) to floor(I T / N), so the slices differ by one spectrum at most and
// cover the list in order. The whole list when part.count is 0.
void part_slice(long total, const part_spec& part, long& begin, long& end);

// The name of a run's tables in OUT without their extension: "series", or "series.I-of-N".
std::string part_stem(const part_spec& part);

// A short hexadecimal digest of the words that define a run (the recipe, the fit, the
// spectra, the options that change the rows): the parts of one run carry the same one.
std::string run_fingerprint(const std::vector<std::string>& words);

// What a finished part records.
struct part_record {
  part_spec part;
  long total = 0;       // spectra of the whole list
  long begin = 0;       // its slice: positions begin to end - 1
  long end = 0;
  long failed = 0;      // spectra of the slice not treated
  std::string run;      // run_fingerprint of the run
};

// The record of a part that starts is removed, so that a part killed on its way is seen as
// incomplete; 1, or 0 when it exists and cannot be removed.
int begin_part(const std::string& out, const part_spec& part);
// Writes the record of a part whose tables are whole (through a temporary and a rename);
// true when written.
bool finish_part(const std::string& out, const part_record& record);
// The rows of a series table (its title line left out) whose status, the third column, is
// "failed"; -1 when the table cannot be read.
long failed_rows(const std::string& tsv);

// What --merge did.
struct merge_result {
  int status = 0;                     // 0 joined, every spectrum treated; 1 joined with
                                      // spectra not treated, or parts missing or incomplete
                                      // (then nothing written); 2 OUT is not a directory
  int parts = 0;                      // N
  long rows = 0;                      // rows joined
  long failed = 0;                    // spectra of the parts not treated
  std::vector<std::string> messages;  // one line per problem, naming the part and its file
};

// Joins OUT's parts into OUT/series.tsv and OUT/series.jsonl in input order, each written
// whole through a temporary and a rename, then calls pictures(OUT) (when given) to draw the
// pictures of the joined table; a pictures call that returns false gives status 1.
merge_result merge_parts(const std::string& out,
                         const std::function<bool(const std::string&, std::string&)>& pictures = {});
