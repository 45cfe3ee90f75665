// failing_dirs.h - directories where writing fails as a user meets it: a read-only one, a
// name taken by a directory, and a full file system.
//
// Index
//   unprivileged        a scope with the rights of an ordinary user (root writes anywhere)
//   small_file_system   a tmpfs of a given size on a directory, seen by this process alone
//   unmount             takes it away
//   fill_up             fills a file system, leaving a given room free
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace failing {

// The user id of "nobody", whose rights a test as root takes to meet a read-only directory.
constexpr uid_t nobody = 65534;

// For its lifetime the process has the rights of an ordinary user when it runs as root (who
// writes in any directory), and its own rights otherwise.
class unprivileged {
 public:
  unprivileged() : was_root_(::geteuid() == 0) {
    if (was_root_ && (::setegid(nobody) != 0 || ::seteuid(nobody) != 0)) was_root_ = false;
  }
  ~unprivileged() {
    if (was_root_) {
      if (::seteuid(0) != 0 || ::setegid(0) != 0) _exit(99);
    }
  }
  unprivileged(const unprivileged&) = delete;
  unprivileged& operator=(const unprivileged&) = delete;

 private:
  bool was_root_;
};

// Mounts a file system of `bytes` (tmpfs) on dir, made when missing, in a mount namespace
// of this process and its children alone: it goes when they end. False when the system
// does not allow it (a test run without root's rights), which the caller reports as a skip.
inline bool small_file_system(const std::string& dir, std::size_t bytes) {
  static bool own_namespace = false;
  if (!own_namespace) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    own_namespace = true;
  }
  ::mkdir(dir.c_str(), 0777);
  const std::string size = "size=" + std::to_string(bytes) + ",mode=0777";
  return ::mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// Takes away the file system small_file_system mounted on dir (its files with it).
inline void unmount(const std::string& dir) { ::umount2(dir.c_str(), MNT_DETACH); }

// Fills the file system of dir with the file dir/filler until a write fails for want of
// room, then gives `room` bytes back (the file system counts in pages of 4 kB).
inline void fill_up(const std::string& dir, std::size_t room = 0) {
  const std::string path = dir + "/filler";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  if (room > 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(room))
      if (::ftruncate(fd, st.st_size - static_cast<off_t>(room)) != 0) {
      }
  }
  ::close(fd);
}

}  // namespace failing
