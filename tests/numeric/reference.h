// reference.h - reading the reference tables of tests/fixtures/numeric.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ref {

// Rows of numbers of a fixture file, "#" lines skipped.
inline std::vector<std::vector<double>> rows(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/numeric/" + name);
  std::vector<std::vector<double>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    std::vector<double> r;
    double v;
    while (is >> v) r.push_back(v);
    out.push_back(r);
  }
  return out;
}

// Named rows "name v1 v2 ..." of a fixture file.
inline std::map<std::string, std::vector<double>> named(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/numeric/" + name);
  std::map<std::string, std::vector<double>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    std::string key;
    is >> key;
    double v;
    while (is >> v) out[key].push_back(v);
  }
  return out;
}

}  // namespace ref
