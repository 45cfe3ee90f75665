// json: tavro's fit summary as one JSON object, for series processing.
//
//   json_output        file named by --json on the command line ("" = none)
//   fit_json           the JSON object of a run: inputs, fitted parameters, statistics
//   write_fit_json     writes it to json_output
//
// Written with nlohmann-json: valid JSON whatever bytes the names and values hold (control
// characters, quotes and backslashes escaped; bytes that are not UTF-8 written as U+FFFD).
// The object (every number a JSON number, null where a value is not determined):
//   {"program": "tavro", "parameter_file": ..., "parameters": {key: text, ... all 54 keys},
//    "inputs": {"in_file", "out_file", "phase": [...], "amplitude": [...] (the used shells),
//               "shells", "kmin", "kmax", "kweight", "max_iter", "stop_fit",
//               "start": [{"N","R","sigma2","lambda","E0"} per shell],
//               "fixed": [{"N","R","sigma2","lambda","E0"} per shell, true when fixed]},
//    "results": {"shells": [{"N","R","sigma2","lambda","E0"} per shell],
//                "uncertainties": [{"N","R","sigma2","lambda","E0"} per shell, null when fixed],
//                "chi2", "reduced_chi2", "r_factor", "points", "free_parameters",
//                "iterations", "k_first", "k_last", "kweight",
//                "space": "k" or "r", "rmin", "rmax" (null in k space),
//                "window": {"number", "name", "limits": [4], "tau"} (null in k space),
//                "independent_points" (the points when each is independent),
//                "uncertainty_scale" (the factor of the uncertainties; null when none),
//                "free": ["n1", "d1", ...],
//                "correlation_matrix": [[...], ...] (rows and columns in the order of "free"),
//                "strong_correlations": [{"a": "d1", "b": "e1", "r": 0.865}, ...] (|r| > 0.8)},
//    "fit_file": ..., "fit_file_saved": true|false}
// Lambda of every shell is the common mean free path, "l123".
#pragma once

#include "fitter/statistics.h"

#include <string>
#include <vector>

// File that receives the JSON summary of the run; empty when none was asked.
extern std::string json_output;

// The JSON text of a run: the parameter file's name and values, the file names as used
// (files: the experimental file, the output file, phase1 to phase3, amplitude1 to
// amplitude3), the statistics s and whether the fitted curve was written.
std::string fit_json(const std::string& parameter_file, const std::vector<std::string>& par,
                     const std::vector<std::string>& files, const fit_statistics& s, bool curve_saved);

// Writes text to json_output (through a temporary and a rename). False, with a message on
// standard error naming the file and the system's reason, when it cannot be written.
bool write_fit_json(const std::string& text);
