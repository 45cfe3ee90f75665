// hostfs.h - the file and directory services of the whole suite, on POSIX.
//
// Paths use "/" and have no drive part; names and paths are kept whole, of any length.
// A file or directory not found under its exact name is looked up without regard to case in
// its directory (DATA12.PIX finds data12.pix), one path part at a time.
//
// Index
//   with_final_slash     a directory path ending with "/"
//   host_path            a path written the DOS way (drive, backslashes) in this system's form
//   resolve_path         the existing spelling of a path, parts matched without case
//   file_exists          a regular file exists
//   file_size            size in bytes, -1 when there is no such file
//   dir_exists           a directory exists
//   make_dir             creates a directory (an existing one is fine)
//   change_dir           changes the current directory
//   current_dir          the current directory, absolute, without final "/" (except root)
//   absolute_dir         a directory path made absolute and normalised
//   read_file            whole file into a string
//   write_all            every byte to an open file descriptor
//   read_lines           a text file as lines, without their line ends
//   split_lines          the same for a text in memory
//   read_input_lines     the same, "-" naming the standard input (the console programs)
//   write_result         outcome of a replacing write
//   replace_file         writes a file through a temporary beside it and a rename
//   stage_file ...       the same in two steps, so that two files change together
//   create_file          the same for a new file, never replacing one
//   copy_file            byte-for-byte copy onto a destination, replacing it the same way
//   remove_dead_temporaries  temporaries of killed processes removed from a directory
//   remove_file          deletes a file
//   dir_entry            one entry of a directory listing
//   list_dir             entries of a directory matching a pattern with * and ?
//   match_pattern        the pattern test of list_dir
//   free_memory          the system's available memory in bytes
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A path typed or stored the DOS way, as this system writes it: a leading drive letter and
// colon are dropped and every "\" becomes "/" ("c:\tmp\zn.exk" gives "/tmp/zn.exk",
// "data\x.pha" gives "data/x.pha"). A path without them is returned unchanged.
std::string host_path(const std::string& path);

// dir ending with "/": as it is when it does, else with "/" added ("" gives "/").
std::string with_final_slash(const std::string& dir);

// The path as it exists on disk: every part that is not found under its exact name is
// replaced by the one entry of its directory equal to it without regard to case (the first
// in name order when several are). Parts that exist in no spelling are kept as given.
std::string resolve_path(const std::string& path);
// True when path (resolved as above) is a regular file or a link to one.
bool file_exists(const std::string& path);
// Size in bytes of the file path (resolved), -1 when it does not exist.
std::int64_t file_size(const std::string& path);
// True when path (resolved) is a directory.
bool dir_exists(const std::string& path);
// Creates the directory path; 1 when it exists afterwards, else 0.
int make_dir(const std::string& path);
// Makes path (resolved) the current directory; 1 on success, else 0.
int change_dir(const std::string& path);
// The current directory, absolute, without a final "/" unless it is the root.
std::string current_dir();
// path made absolute against the current directory, "." and ".." parts and repeated "/"
// removed, without a final "/" unless it is the root.
std::string absolute_dir(const std::string& path);

// The whole content of the file path (resolved) into bytes; false, bytes untouched, when it
// cannot be read whole (no such file, a directory, a read error).
bool read_file(const std::string& path, std::string& bytes);
// Writes the n bytes at data to the open file descriptor fd, again after an interruption;
// false (errno set) when a write fails.
bool write_all(int fd, const char* data, std::size_t n);
// Appends the lines of the text file path (resolved) to lines, each without its LF or CR LF
// (a CR ending a last line without line break is dropped too); a last line without line
// break counts, an empty file has no line. False, lines untouched, when it cannot be read.
bool read_lines(const std::string& path, std::vector<std::string>& lines);
// The same cut of a text already read; when ends is given, the place where each line ends
// (its line break included) is appended to it.
void split_lines(const std::string& bytes, std::vector<std::string>& lines,
                 std::vector<std::size_t>* ends = nullptr);
// read_lines, except that the path "-" reads the standard input to its end, as the console
// programs take it on their command lines.
bool read_input_lines(const std::string& path, std::vector<std::string>& lines);

// Outcome of replace_file and copy_file.
enum class write_result {
  ok,          // the file now holds exactly the bytes given
  not_opened,  // the temporary beside the file could not be created (nothing touched)
  failed       // writing or renaming failed (disk full, size limit): the old file is intact
};
// How a replacing write ends: a file the user keeps is flushed to disk before it takes the
// place of the old one; a scratch file of the session (temp/) is written whole and renamed
// in the same way, but not flushed (a crash of the machine may lose it, never half of it).
enum class flush_mode { to_disk, scratch };
// Writes bytes to path: first to a new temporary file in the same directory (flushed to disk
// unless scratch), then renamed over path, so that a failed write never destroys what path
// held. An existing file keeps its permissions; a new one gets 0666 less the umask. A path
// whose name exists in another letter case replaces that file. On a failure errno tells why.
// The temporary is named "." + the file's name + "." + this process's id + "." + six
// characters (".run1.abs.4242.Ab3dE9"), so that one left by a killed process can be told.
write_result replace_file(const std::string& path, const std::string& bytes,
                          flush_mode flush = flush_mode::to_disk);
// A file written whole beside its destination, waiting to be put in its place.
struct staged_file {
  std::string tmp;     // the temporary written (empty once committed or discarded)
  std::string target;  // the file it is to replace
  int fd = -1;         // the temporary while it is being written (open_staged), else -1
  int why = 0;         // errno of the first step of the writing that failed, else 0
};
// A file written piece by piece (a table too big to hold whole): open_staged creates the
// temporary beside path (ok or not_opened, nothing touched), append_staged adds bytes
// (false once a write failed), close_staged flushes it to disk and closes it (ok, or failed
// with the temporary removed and errno telling why); then commit_staged puts it in place.
write_result open_staged(const std::string& path, staged_file& staged);
bool append_staged(staged_file& staged, std::string_view bytes);
write_result close_staged(staged_file& staged, flush_mode flush = flush_mode::to_disk);
// The first half of replace_file: writes bytes to a temporary beside path (flushed to disk
// unless scratch); path is not touched. ok, not_opened or failed as replace_file (nothing
// left behind on a failure).
write_result stage_file(const std::string& path, const std::string& bytes, staged_file& staged,
                        flush_mode flush = flush_mode::to_disk);
// The second half: renames the temporary over its target; false (temporary removed, errno
// set) when that fails. Without replace the temporary takes the target's name only when no
// file has it (false with EEXIST otherwise).
bool commit_staged(staged_file& staged, bool replace = true);
// Removes a temporary that is not to be put in place.
void discard_staged(staged_file& staged);
// As replace_file (flushed), for a path that no file has yet: failed with EEXIST, nothing
// touched, when one has it.
write_result create_file(const std::string& path, const std::string& bytes);
// Copies the bytes of source onto destination through replace_file; not_opened when the
// source cannot be read.
write_result copy_file(const std::string& source, const std::string& destination,
                       flush_mode flush = flush_mode::to_disk);
// Removes the temporaries of replace_file left in directory dir by processes that no longer
// run (killed during a write); those of a live process are left alone. Returns how many.
int remove_dead_temporaries(const std::string& dir);
// The process id in the name of a temporary of replace_file, 0 when name is not one.
long temporary_owner(const std::string& name);
// Removes the file path (resolved); 1 when it is gone, else 0.
int remove_file(const std::string& path);

// One entry of a directory listing.
struct dir_entry {
  std::string name;        // name within the directory
  bool is_dir = false;     // a directory (links are followed)
  std::int64_t size = 0;   // size in bytes of a file, 0 for a directory
};
// The entries of directory dir (resolved) whose name matches pattern without regard to
// case ("*" any run of characters, "?" one character; "*.*" and "*" match every name),
// "." and ".." left out, sorted by name. Empty when dir cannot be read.
std::vector<dir_entry> list_dir(const std::string& dir, const std::string& pattern);
// True when name matches pattern as in list_dir.
bool match_pattern(const std::string& pattern, const std::string& name);

// The memory the system has available for new programs, in bytes (MemAvailable).
std::uint64_t free_memory();
