/*
 * Puts the text into a fresh temporary file in the target's folder, then renames it over the
 * target. The target is untouched until the rename, so an error return leaves its old content. The
 * sync comes first, or a crash could leave the new name on unwritten data.
 */
#include "platform/data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>

std::optional<std::string> AtomicFile::Write(const std::string& path, const std::string& text, mode_t mode) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
  auto fail = [&](const char* what) -> std::optional<std::string> {
    // Built before the cleanup, since close and unlink may change errno.
    const std::string message = std::string(what) + " " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return message;
  };
  if (::fchmod(fd, mode) != 0) return fail("cannot set the mode of");
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    // A write may take only part: after 4 of 10 bytes, the next starts at offset 4 with 6 left.
    written += static_cast<size_t>(n);
  }
  if (s_Flush && ::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return "cannot close " + path + ": " + std::strerror(errno);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string message = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return message;
  }
  // The rename itself reaches the disk with the folder's entry.
  if (!s_Flush) return std::nullopt;
  const auto slash = path.rfind('/');
  // "a.json" gives ".", "/a.json" gives "/", "/x/a.json" gives "/x".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}
