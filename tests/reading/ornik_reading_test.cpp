// ornik driven through its menus in script mode: reading files, the file menu's lists, the
// master path, the pixel count and the help viewer.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fichier.h"
#include "tests/support/ornik_run.h"
#include "tests/support/scratch_dir.h"

using namespace ornik_test;

namespace {

// A pixel file of 1024 counts value(p), then the text tail.
template <class F>
std::string pixel_text(F value, const std::string& tail) {
  // Every count ends with its own line break, so the tail starts on a new line, and an empty tail
  // leaves a file that ends after the last count.
  std::string s;
  for (int p = 0; p < 1024; ++p) s += std::to_string(value(p)) + "\r\n";
  return s + tail;
}

// The first n numbers of a file.
std::vector<float> first_numbers(const std::string& path, int n) {
  // Extraction runs across line breaks, so a table comes out row after row in one sequence. It
  // ends early at the first text that is no number, and the result is then shorter than n: a
  // caller has to check the size before indexing.
  std::ifstream in(path);
  std::vector<float> v;
  float x;
  while (static_cast<int>(v.size()) < n && in >> x) v.push_back(x);
  return v;
}

// Script: from the title to the file menu.
const char* to_file_menu = "key Space\nline 2\n";
// Script: from the file menu back to the main menu, then leaving.
const std::string leave_from_file_menu = std::string("key Esc\n") + quit_ornik();

// The script plays the user: each "line" answers the prompt open at that moment, "key" presses a
// key, and "screen" keeps what is shown under a name for the checks below. The steps depend on
// each other, so one prompt more or less shifts all the answers after it.
TEST(OrnikReading, GaasThreeColumnFileInModeFive) {
  const std::string dir = run_dir("gaas");
  fs::copy_file(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", dir + "gaas.dat");
  // A plain two-column file, read after the three-column one, to show that mode 5 does not carry
  // over to a comparison.
  put_file(dir + "pairs.abs", "1 2\n3 4\n5 6\n");
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 1\n"            // Experimental
                                   "line 5\n"            // E: col(1) abs=log[col(2)/col(3)]
                                   "screen dialog\n"
                                   "line " + dir + "\n"
                                   "line gaas\n"
                                   "screen after\n"
                                   "line 9\n"            // Edit: Treatment
                                   "screen first\n"
                                   "key End\n"
                                   "screen last\n"
                                   "key Esc\n"
                                   "line 3\n"  // Compare
                                   "line 1\n"  // Energy ABS
                                   "line " + dir + "\n"
                                   "line pairs\n"
                                   "line 10\n"  // Edit: Other
                                   "key Enter\n"  // Compar, the only one
                                   "screen compared\n"
                                   "key Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("dialog", "1 Read File"));
  // The screen is kept before a name is typed, so 45 blanks stand in front of the extension.
  EXPECT_TRUE(r.shows("dialog", std::string(45, ' ') + ".dat"));
  // An absorption in energy: no calibration message, straight back to the file menu.
  EXPECT_TRUE(r.shows("after", "FILE MENU"));
  EXPECT_TRUE(r.shows("first", "FULL EDITION"));
  // ln(179062.34 / 207601.486852) = -0.14789...
  EXPECT_TRUE(r.shows("first", "1:  11649.9940  -.1478"));
  // 320 rows of three columns make 960 numbers. Row 320 begins at index 319 * 3 = 957, so its
  // energy is rows[957] and the two intensities are rows[958] and rows[959].
  std::vector<float> rows = first_numbers(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", 960);
  ASSERT_EQ(rows.size(), 960u);
  const std::string last = "320:  " + ftoc(rows[957], 4) + "  " + ftoc(std::log(rows[958] / rows[959]), 4);
  EXPECT_TRUE(r.shows("last", last)) << last << "\n" << r.screens["last"];
  // The list must end with the last row of the file.
  EXPECT_FALSE(r.shows("last", "321:"));
  // A comparison file read after it is plain two-column data again.
  EXPECT_TRUE(r.shows("compared", "FULL EDITION"));
  EXPECT_TRUE(r.shows("compared", "1:  1.0000  2.0000"));
  EXPECT_TRUE(r.shows("compared", "3:  5.0000  6.0000"));
}

// The shared XDI file typed by its own name in the one-file dialog, read by its column
// labels: the absorption of gaas.dat. Its four columns without the XDI header are a table
// of another shape for the three-column reading: refused with a message.
TEST(OrnikReading, XdiFileTakenByItsOwnNameAndAFourColumnTableRefused) {
  const std::string dir = run_dir("xdi");
  const std::string xdi = std::string(FIXTURE_DIR) + "/gaas/gaas_roomt_01.xdi";
  fs::copy_file(xdi, dir + "gaas_roomt_01.xdi");
  std::string four;
  {
    // Only the line that begins with "# XDI" is dropped. The column labels stay as ordinary
    // comments, which shows that without that line they are not used and the four numbers on each
    // row are counted instead.
    std::ifstream in(xdi);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("# XDI", 0) != 0) four += line + "\n";
  }
  put_file(dir + "four.dat", four);
  // One pass through the one-file dialog: Experimental, mode 5, directory, name, then the screen
  // that follows. The name may carry its extension, as the .xdi does; "four" has none and is
  // completed to four.dat.
  auto read = [&dir](const std::string& name, const std::string& tag) {
    return "line 1\nline 5\nline " + dir + "\nline " + name + "\nscreen " + tag + "\n";
  };
  // The refusal waits for a key, hence the Space after the second read; without it the Esc meant
  // for the file menu would go to the message.
  ornik_run r = run_in(dir, std::string(to_file_menu) + read("gaas_roomt_01.xdi", "after") +
                                "line 9\nscreen first\nkey End\nscreen last\nkey Esc\n" + read("four", "refused") +
                                "key Space\n" + leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("after", "FILE MENU"));
  EXPECT_TRUE(r.shows("first", "1:  11649.9940  -.1478"));
  std::vector<float> rows = first_numbers(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", 960);
  ASSERT_EQ(rows.size(), 960u);
  const std::string last = "320:  " + ftoc(rows[957], 4) + "  " + ftoc(std::log(rows[958] / rows[959]), 4);
  EXPECT_TRUE(r.shows("last", last)) << last << "\n" << r.screens["last"];
  EXPECT_TRUE(r.shows("refused", "four.dat: 4 columns on every line, not the 3 of this type")) << r.screens["refused"];
}

TEST(OrnikReading, TwoPixelFilesGiveLnTenAndZeroWhereIIsZero) {
  const std::string dir = run_dir("two");
  // Only pixel 500 has the count 0, so a single line of the listing must show zero between lines
  // of ln(1000 / 100).
  put_file(dir + "DATA1.PIX", pixel_text([](int p) { return p == 500 ? 0 : 100; }, "I\n"));
  put_file(dir + "DATA2.PIX", pixel_text([](int) { return 1000; }, "I0\n"));
  std::string down;
  // Twenty-five PgDn and the one Down added in the script end on entry 501, which is pixel 500.
  // The numbers hang on the page length of the listing: if that changes, they have to change with
  // it.
  for (int k = 0; k < 25; ++k) down += "key PgDn\n";
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 1\n"
                                   "line 2\n"  // 2 PIX Files
                                   "screen dialog\n"
                                   "line " + dir + "\n"
                                   "line 1\n"
                                   "line 2\n"
                                   "line ratio\n"
                                   "screen calibration\n"
                                   "key Space\n"
                                   "line 9\n"
                                   "screen first\n" +
                                   down + "key Down\nscreen zero\nkey Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  // The dialog names the two files as differences with the black level because no separate black
  // files are given in this mode.
  EXPECT_TRUE(r.shows("dialog", "Read PIX Files"));
  EXPECT_TRUE(r.shows("dialog", "I-Iblack :"));
  EXPECT_TRUE(r.shows("dialog", "Io-Ioblack :"));
  EXPECT_TRUE(r.shows("dialog", "LOG File"));
  EXPECT_TRUE(r.shows("calibration", "The file has not been calibrated. To do it, read first"));
  EXPECT_TRUE(r.shows("calibration", "an ENE file or do an energy-CALIBRATION"));
  // 1023 points: more than the 1000 a two-column listing holds.
  EXPECT_TRUE(r.shows("first", "PARTIAL EDITION"));
  // Entries count from 1 and pixels from 0. The listing cuts the decimals and drops a leading
  // zero: ln 10 = 2.302585 appears as 2.3025, where rounding would give 2.3026, and 0 appears as
  // .0000.
  EXPECT_TRUE(r.shows("first", "1:  .0000  2.3025"));
  EXPECT_TRUE(r.shows("first", "2:  1.0000  2.3025"));
  // The current line (pixel 500) is drawn in colour 12.
  shown_text zero = r.find("zero", "501:  500.0000  .0000");
  EXPECT_EQ(zero.colour, 12) << r.screens["zero"];
  // The neighbour keeps its value, so the zero is confined to the one pixel without counts.
  EXPECT_TRUE(r.shows("zero", "500:  499.0000  2.3025"));
}

TEST(OrnikReading, FourDispersiveFilesThroughThePixelFilesDialog) {
  const std::string dir = run_dir("four");
  // The fixtures are copied because the run also saves gaas.log into the directory it reads from,
  // which would otherwise be the shared one.
  for (int k = 1; k <= 4; ++k) {
    const std::string name = "DATA" + std::to_string(k) + ".PIX";
    fs::copy_file(std::string(FIXTURE_DIR) + "/dispersive/" + name, dir + name);
  }
  // The four numbers are given in the order of the dialog: sample, no sample, then the two black
  // files. The spectrum is saved with F7 before its history is looked at, and the last part opens
  // the history of another spectrum than the current one.
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 1\n"
                                   "line 4\n"  // 4 PIX Files
                                   "screen dialog\n"
                                   "line " + dir + "\n"
                                   "line 1\nline 2\nline 3\nline 4\n"
                                   "line gaas\n"
                                   "key Space\n"  // the calibration message
                                   "line 9\n"
                                   "screen values\n"
                                   "key Esc\n"
                                   "line 5\n"   // View: Treatment
                                   "key F7\n"   // Save
                                   "line " + dir + "\n"
                                   "line gaas\n"
                                   "key F10\n"
                                   "line 7\n"  // Information: Treatment
                                   "screen history\n"
                                   "key Esc\n"
                                   "line 8\n"  // Information: Other
                                   "screen others\n"
                                   "key Down\nkey Enter\n"  // I0
                                   "screen i0\n"
                                   "key Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* label : {"I :", "Io :", "Iblack :", "Ioblack :"})
    EXPECT_TRUE(r.shows("dialog", label)) << label;

  std::vector<float> counts[4];
  // counts[k] belongs to DATA(k + 1).PIX, so 0 to 3 are I, I0, Iblack and I0black. absorption()
  // indexes them directly and relies on each file beginning with its 1024 counts.
  for (int k = 0; k < 4; ++k)
    counts[k] = first_numbers(dir + "DATA" + std::to_string(k + 1) + ".PIX", 1024);
  auto absorption = [&](int p) {
    // The differences are formed in float, and the results are then compared as text, down to the
    // six decimals of the saved file.
    float num = counts[1][p] - counts[3][p], den = counts[0][p] - counts[2][p];
    return std::log(num / den);
  };
  EXPECT_TRUE(r.shows("values", "1:  .0000  " + ftoc(absorption(0), 4))) << r.screens["values"];
  // Entry 39 is pixel 38: the entry number is always one more than the pixel.
  EXPECT_TRUE(r.shows("values", "39:  38.0000  " + ftoc(absorption(38), 4)));
  // n_pix - 1 points: the last pixel is read but not kept.
  std::ifstream saved(dir + "gaas.log", std::ios::binary);
  // getline takes off the \n only, so each row keeps the carriage return written before it. That
  // is why the expected text ends in \r.
  std::vector<std::string> rows;
  for (std::string line; std::getline(saved, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 1023u);
  char expected[64];
  // The last row is pixel 1022, written as 1022.000000, with two blanks after each number.
  std::snprintf(expected, sizeof expected, "%f  %f  \r", 1022.0, absorption(1022));
  EXPECT_EQ(rows[1022], expected);

  // The history is headed by the name just saved, while the names of the pixel files it came from
  // stand further down.
  EXPECT_TRUE(r.shows("history", "FILE NAME: gaas.log"));
  EXPECT_TRUE(r.shows("history", "READ FILE"));
  EXPECT_TRUE(r.shows("history", dir + "DATA1.PIX"));
  EXPECT_TRUE(r.shows("history", "INFORMATION"));
  EXPECT_TRUE(r.shows("history", "Channel: I (sample)"));
  for (const char* text : {"I: DATA1.pix", "I0: DATA2.pix", "Inoir: DATA3.pix",
                           "I0noir: DATA4.pix"})
    EXPECT_TRUE(r.shows("others", text)) << text;
  // The history of the spectrum picked, not of the current one.
  EXPECT_TRUE(r.shows("i0", "FILE NAME: DATA2.pix"));
  EXPECT_TRUE(r.shows("i0", "Channel: I0 (no sample)"));
  // The sample's channel must be absent: this is what tells the history of the picked entry from
  // that of the current spectrum.
  EXPECT_FALSE(r.shows("i0", "Channel: I (sample)"));
}

TEST(OrnikReading, SevenAmplitudeFilesRotateThroughTheSlots) {
  const std::string dir = run_dir("amp");
  std::string script = to_file_menu;
  // Seven reads go to the slots 1, 2, 3 and then 1, 2, 3, 4. The files amp1 to amp3 are thus
  // replaced by amp4 to amp6, and amp7 is the first to use the fourth slot.
  for (int k = 1; k <= 7; ++k) {
    put_file(dir + "amp" + std::to_string(k) + ".amp", "3.0 0.5\n3.5 0.6\n");
    script += "line 4\nline 2\nline " + dir + "\nline amp" + std::to_string(k) + "\n";
  }
  script += "line 8\nscreen others\nkey Esc\n" + leave_from_file_menu;
  ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  const char* expected[] = {"Amp1: amp4.amp", "Amp2: amp5.amp", "Amp3: amp6.amp",
                            "Amp4: amp7.amp"};
  // Starting at -1 lets a first text at y = 0 pass; after that each text must lie below the one
  // before.
  int y = -1;
  for (const char* text : expected) {
    shown_text t = r.find("others", text);
    // The expected position is 8 * (25 + 2) = 216, the same for all entries, so they stand in one
    // column.
    EXPECT_EQ(t.x, 8 * (25 + 2)) << text << "\n" << r.screens["others"];
    EXPECT_GT(t.y, y) << text;  // in slot order, one under the other
    y = t.y;
  }
  EXPECT_TRUE(r.shows("others", "Use arrows to make your choice"));
  EXPECT_TRUE(r.shows("others", "To validate press -Enter-"));
}

TEST(OrnikReading, OnePixelFileFoundInLowerCaseWithItsInformationInTheHistory) {
  const std::string dir = run_dir("one");
  // The file is in lower case while the script types DATA12. The screens must show the name as it
  // is on disk.
  put_file(dir + "data12.pix",
             pixel_text([](int p) { return p; }, "Synthetic GaAs\r\nExposure: 100 x 10 ms\r\n"));
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 1\nline 1\n"  // 1 PIX File
                                   "line " + dir + "\n"
                                   "line DATA12\n"
                                   "screen calibration\n"
                                   "key Space\n"
                                   "line 7\n"
                                   "screen history\n"
                                   "key Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("calibration", "an ENE file or do an energy-CALIBRATION"));
  // The list is in the order expected on the screen, since the loop demands a growing y. The two
  // lines of the file's text appear as two entries, without their carriage returns.
  const char* lines[] = {"FILE NAME: data12.pix", "READ FILE", "FILE NAME", "INFORMATIONS",
                         "Synthetic GaAs", "Exposure: 100 x 10 ms"};
  int y = -1;
  for (const char* text : lines) {
    shown_text t = r.find("history", text);
    EXPECT_EQ(t.x, 8 * (1 + 2)) << text << "\n" << r.screens["history"];
    EXPECT_GT(t.y, y) << text;
    y = t.y;
  }
  EXPECT_TRUE(r.shows("history", dir + "data12.pix"));
}

TEST(OrnikReading, FileMenuWithNothingReadAndAnUnknownChoice) {
  const std::string dir = run_dir("empty");
  // Each choice that fails shows a message that waits for a key, so a Space follows every screen
  // before the next menu number. The first four need a spectrum, which this run never reads; the
  // last three are numbers without an entry in their menus.
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 5\nscreen view\nkey Space\n"
                                   "line 6\nscreen other\nkey Space\n"
                                   "line 7\nscreen info\nkey Space\n"
                                   "line 9\nscreen edit\nkey Space\n"
                                   "line 12\nscreen unknown\nkey Space\n"
                                   "line 1\nline 8\nscreen experimental\nkey Space\n"
                                   "line 4\nline 6\nscreen special\nkey Space\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"view", "other", "info", "edit"})
    EXPECT_TRUE(r.shows(name, "No file available")) << name;
  for (const char* name : {"unknown", "experimental", "special"})
    EXPECT_TRUE(r.shows(name, "Option unknown")) << name;
}

TEST(OrnikReading, PixelSpectrumWithAnEnergyFileAsksForTheCalibration) {
  const std::string dir = run_dir("calib");
  // The table has only two entries, enough to bring up the question but not to calibrate 1023
  // points.
  put_file(dir + "disp.ene", "0 11700\n1023 12651.385\n");
  put_file(dir + "DATA1.PIX", pixel_text([](int) { return 7; }, ""));
  // The energy file has to be read before the pixel file: the question comes only when a table is
  // there, and without one the message about a missing calibration appears instead. The same file
  // is read twice, once to decline with n and once to accept with y.
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 4\nline 3\n"  // Special, Energy-Pixel File
                                   "line " + dir + "\nline disp\n"
                                   "line 1\nline 1\n"  // one PIX file
                                   "line " + dir + "\nline DATA1\n"
                                   "screen question\n"
                                   "line n\n"
                                   "screen menu\n"
                                   "line 1\nline 1\nline " + dir + "\nline DATA1\n"
                                   "line y\n"
                                   "screen yes\n"
                                   "key Space\n"
                                   "line 6\n"
                                   "screen others\n"
                                   "key Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("question", "Energy Calibration..."));
  EXPECT_TRUE(r.shows("question", "O.K.? (y/*)"));
  // Declining goes straight back to the menu, with no message to dismiss, so the script sends no
  // key here.
  EXPECT_TRUE(r.shows("menu", "FILE MENU"));
  // A table of two pixels has no energy for the pixels 2 to 1023: the spectrum stays in
  // pixels and the user is told so.
  EXPECT_TRUE(r.shows("yes", "energy table: it stays in pixels"));
  EXPECT_TRUE(r.shows("others", "Energie: disp.ene"));
}

TEST(OrnikReading, AFileThatCannotBeOpenedAsksToTryAgain) {
  const std::string dir = run_dir("missing");
  put_file(dir + "k.exk", "2 0.1\n2.03 0.2\n");
  // The name "nothing" fails, y opens the dialog again, and the script then gives directory and
  // name once more: a retry starts from the first field.
  ornik_run r = run_in(dir, std::string(to_file_menu) +
                                   "line 2\nline 4\n"  // Treatment, K EXK
                                   "line " + dir + "\nline nothing\n"
                                   "screen question\n"
                                   "line y\n"
                                   "screen again\n"
                                   "line " + dir + "\nline k\n"
                                   "line 9\n"
                                   "screen values\n"
                                   "key Esc\n" +
                                   leave_from_file_menu);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("question", "Unknown file or path"));
  EXPECT_TRUE(r.shows("question", "Try again ? (y/*)"));
  EXPECT_TRUE(r.shows("again", "1 Read File"));
  EXPECT_TRUE(r.shows("again", dir));  // the path confirmed before is proposed again
  // The second try must load the file in full; 2.03 and 0.2 are shown with four decimals.
  EXPECT_TRUE(r.shows("values", "2:  2.0300  .2000"));
}

TEST(OrnikReading, MasterPathCreatesItsSubdirectoriesAndIsProposed) {
  const std::string dir = run_dir("master");
  fs::create_directory(dir + "SPECTRA");
  // The master path is switched on, a file dialog opened to see its proposal, then the path is
  // switched off and the same dialog opened again. Two Esc are needed each time, one for the
  // dialog and one for the file menu.
  ornik_run r = run_in(dir, "key Space\n"
                               "line 1\n"  // System
                               "line 3\n"  // Master Path
                               "screen dialog\n"
                               "line a\n"
                               "line " + dir + "SPECTRA\n"
                               "screen activated\n"
                               "key Space\n"
                               "line 0\n"
                               "line 2\nline 2\nline 4\n"  // Files, Treatment, K EXK
                               "screen exk\n"
                               "key Esc\n"
                               "key Esc\n"
                               "line 1\nline 3\n"
                               "screen reopened\n"
                               "key Esc\n"  // Esc switches the master path off
                               "line 0\n"
                               "line 2\nline 2\nline 4\n"
                               "screen off\n"
                               "key Esc\nkey Esc\n" +
                               std::string(quit_ornik()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("dialog", "Master Path"));
  EXPECT_TRUE(r.shows("dialog", "Active (a) / Desactive (d):"));
  EXPECT_TRUE(r.shows("dialog", "d"));
  EXPECT_TRUE(r.shows("activated", "Correct Master Path Activation"));
  EXPECT_TRUE(r.shows("activated", "GO ON"));
  // Only SPECTRA itself was created beforehand, so each of these directories must come from the
  // activation.
  for (const char* sub : {"dat", "pix", "log", "abs", "eex", "exk", "tf1", "tf2", "tf3", "ti1",
                          "ti2", "ti3", "pha", "amp", "ene", "fit"})
    EXPECT_TRUE(fs::is_directory(dir + "SPECTRA/" + sub)) << sub;
  EXPECT_TRUE(r.shows("exk", dir + "SPECTRA/exk/")) << r.screens["exk"];
  EXPECT_TRUE(r.shows("reopened", "a"));
  // The path was typed without a closing slash and is kept with one, so that a subdirectory can be
  // joined on directly.
  EXPECT_TRUE(r.shows("reopened", dir + "SPECTRA/"));
  EXPECT_TRUE(r.shows("off", "/"));
  // The proposal of the master path must be gone after it is switched off, although its
  // directories still exist on disk.
  EXPECT_FALSE(r.shows("off", dir + "SPECTRA/exk/"));
}

TEST(OrnikReading, PixelCountAcceptsUpTo4095) {
  const std::string dir = run_dir("npix");
  // The choice is opened again after every answer, so each screen shows the stored value and not
  // the text just typed. That is how the refusal of 4096 can be seen to leave 4095 in place.
  ornik_run r = run_in(dir, "key Space\n"
                               "line 1\n"
                               "line 4\n"
                               "screen first\n"
                               "line 4095\n"
                               "line 4\n"
                               "screen accepted\n"
                               "line 4096\n"
                               "line 4\n"
                               "screen refused\n"
                               "key Esc\n"
                               "line 0\n" +
                               std::string(quit_ornik()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("first", "Number of points of the PIX files"));
  EXPECT_TRUE(r.shows("first", "1024"));
  EXPECT_TRUE(r.shows("accepted", "4095"));
  EXPECT_EQ(r.beeps("accepted"), 0);
  EXPECT_TRUE(r.shows("refused", "4095"));
  // The value one above the limit is refused with a single beep, while the limit itself gives
  // none.
  EXPECT_EQ(r.beeps("refused"), 1);
}

TEST(OrnikHelp, TenAndThirtyLineFilesAndAMissingDirectory) {
  const std::string dir = run_dir("help");
  fs::create_directory(dir + "hlp");
  std::string ten, thirty;
  for (int k = 1; k <= 10; ++k) ten += "main help " + std::to_string(k) + "\r\n";
  for (int k = 1; k <= 30; ++k) thirty += "system help " + std::to_string(k) + "\r\n";
  put_file(dir + "hlp/M_main.hlp", ten);
  put_file(dir + "hlp/m_syst.hlp", thirty);
  const std::string script = "key Space\n"
                             "line 4\n"
                             "screen ten\n"
                             "key Esc\n"
                             "screen main\n"
                             "line 1\n"
                             "line 5\n"
                             "screen thirty\n"
                             "key Esc\n"
                             "line 0\n" +
                             std::string(quit_ornik());
  ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  shown_text title = r.find("ten", "ON LINE HELP");
  // The first box starts its text at 8 * 3 = 24.
  EXPECT_EQ(title.x, 8 * 3);
  EXPECT_TRUE(r.shows("ten", "main help 10"));
  EXPECT_TRUE(r.shows("ten", "Use arrows to displace"));
  EXPECT_TRUE(r.shows("ten", "To quit -Scape-"));
  EXPECT_TRUE(r.shows("main", "MAIN MENU"));
  // 31 entries: 20 in the first box, the rest in the second one beside it.
  EXPECT_EQ(r.find("thirty", "system help 19").x, 8 * 3);
  EXPECT_EQ(r.find("thirty", "system help 20").x, 8 * (1 + 38 + 2));
  EXPECT_EQ(r.find("thirty", "system help 30").x, 8 * (1 + 38 + 2));
  EXPECT_EQ(r.find("thirty", "system help 20").y, r.find("thirty", "ON LINE HELP").y);

  // Without the hlp directory every help choice goes straight back to its menu.
  const std::string bare = run_dir("nohelp");
  // There is no Esc after the help choices here. If a viewer opened all the same, it would receive
  // the next menu number and the screens below would not show the menus.
  r = run_in(bare, "key Space\n"
                      "line 4\n"
                      "screen main\n"
                      "line 1\n"
                      "line 5\n"
                      "screen system\n"
                      "line 0\n" +
                      std::string(quit_ornik()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("main", "MAIN MENU"));
  EXPECT_FALSE(r.shows("main", "ON LINE HELP"));
  EXPECT_TRUE(r.shows("system", "SYSTEM MENU"));
  EXPECT_FALSE(r.shows("system", "ON LINE HELP"));
}

}  // namespace
