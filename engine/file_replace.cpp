// Replacing a file as a whole through a fresh file beside it.
#include "engine/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Symbolic links followed before a name counts as a loop (the kernel's own bound).
constexpr int kMaxLinkHops = 40;
// Longest file name in a folder; the fresh file's name is cut to fit.
constexpr std::size_t kMaxNameBytes = NAME_MAX;
// mkostemp requires the name to end in six X characters, which it overwrites.
constexpr char kUniqueSuffix[] = ".XXXXXX";
constexpr std::size_t kWriteBuffer = 1 << 16;

// The folder part of a path, with its final slash; empty for a bare name.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A path that ends in a slash gives an empty name, which the constructor refuses.
std::string nameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's umask, read without changing it where the system tells it.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "Umask:") == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  // umask can only be read by setting it, so the second call puts the old value back.
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

std::string describe(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

// Follows links in the last part of the path, so that the rename replaces the file a link names
// and not the link itself. On failure error is set and the result is empty.
std::string ReplacedFile(const std::string& target, int& error) {
  error = 0;
  std::string path = target;
  for (int hops = 0;; hops++) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;  // a new file, perhaps named by a dangling link
      error = errno;
      return {};
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (hops == kMaxLinkHops) {
      error = ELOOP;
      return {};
    }
    // Some file systems report size 0 for a link, hence the guess of 255. readlink does not tell
    // when it cuts a target short, so a completely filled buffer counts as cut and is doubled; the
    // extra byte lets an exact fit pass.
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t n;
    while ((n = ::readlink(path.c_str(), link.data(), link.size())) >= 0 &&
           static_cast<std::size_t>(n) == link.size())
      link.resize(link.size() * 2);
    if (n < 0) {
      error = errno;
      return {};
    }
    if (n == 0) {
      error = ENOENT;
      return {};
    }
    std::string next(link.data(), static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: link a/b with target ../c gives a/../c.
    path = next[0] == '/' ? next : folderOf(path) + next;
  }
}

// Prepares everything up to an open, empty stream. Any failure leaves m_stream null, so write
// refuses and commit returns the stored reason.
FileReplacement::FileReplacement(const std::string& target) {
  if (target.empty()) {
    fail(ENOENT, "no file name");
    return;
  }
  int error = 0;
  m_replaced = ReplacedFile(target, error);
  if (error) {
    fail(error, "cannot follow the symbolic link");
    return;
  }
  std::string folder = folderOf(m_replaced);
  std::string name = nameOf(m_replaced);
  if (name.empty()) {
    fail(EISDIR, "cannot replace the file");
    return;
  }
  struct stat old {};
  bool exists = ::lstat(m_replaced.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    fail(errno, "cannot look up the file");
    return;
  }
  if (exists && S_ISDIR(old.st_mode)) {
    fail(EISDIR, "cannot replace the file");
    return;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    // A device or a pipe is never replaced by a file.
    m_status.error = EINVAL;
    // Set directly because describe would append the system's text for EINVAL; there is no stream
    // or fresh file to clean up yet.
    m_status.reason = "cannot replace the file: not a regular file";
    return;
  }
  // The rename would replace a read-only file too; it is refused as a write would be.
  if (exists && ::access(m_replaced.c_str(), W_OK) != 0) {
    fail(errno, "the file may not be written");
    return;
  }

  // Leaves space for the leading dot and the suffix: with a limit of 255, 247 bytes of the name
  // remain, and 1 + 247 + 7 is 255.
  std::size_t room = kMaxNameBytes - 1 - (sizeof kUniqueSuffix - 1);
  // The fresh file goes in the same folder because rename cannot cross file systems.
  std::string pattern = folder + "." + name.substr(0, room) + kUniqueSuffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    fail(errno, "cannot create a new file beside it");
    return;
  }
  // Recorded only once the file exists; from here on abort removes it.
  m_temporary = buffer.data();

  mode_t mode;
  if (exists) {
    mode = old.st_mode & 07777;
    // The owner is changed before the mode is set, because a change of owner can clear the
    // set-user and set-group bits.
    bool sameOwner = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    // A set-user or set-group bit goes with the owner only.
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) mode &= ~mode_t{S_ISUID | S_ISGID};
  } else {
    // mkostemp creates the file with mode 0600, so a new file is given the usual mode here: umask
    // 022 gives 0644.
    mode = 0666 & ~currentUmask();
  }
  if (::fchmod(fd, mode) != 0) {
    // errno is saved first, as close may overwrite it.
    int e = errno;
    ::close(fd);
    fail(e, "cannot set the new file's permissions");
    return;
  }
  // On success the stream owns fd, and fclose closes it; until then each failure must close fd
  // itself.
  m_stream = ::fdopen(fd, "wb");
  if (!m_stream) {
    int e = errno;
    ::close(fd);
    fail(e, "cannot create a new file beside it");
    return;
  }
  std::setvbuf(m_stream, nullptr, _IOFBF, kWriteBuffer);
}

FileReplacement::~FileReplacement() { abort(); }

void FileReplacement::fail(int error, const char* what) {
  if (!m_status.ok()) return;  // the first failure is the one reported
  // An error of 0 becomes EIO, since m_status must not look successful after a failure.
  m_status.error = error ? error : EIO;
  m_status.reason = describe(what, m_status.error);
  abort();
}

// May be called repeatedly: each part is forgotten once released. After a successful commit both
// are already cleared, so the destructor leaves the new file alone.
void FileReplacement::abort() {
  if (m_stream) {
    std::fclose(m_stream);
    m_stream = nullptr;
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
}

bool FileReplacement::write(std::string_view bytes) {
  if (!m_stream) return false;
  if (bytes.empty()) return true;
  // Cleared so that an old errno is not reported if fwrite fails without setting one.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_stream) != bytes.size()) {
    fail(errno, "cannot write the new file");
    return false;
  }
  return true;
}

// The order matters: the contents are flushed and synced before the rename, so the target's name
// never leads to a half-written file. Calling it again after success gives EBADF, since the stream
// is gone.
ReplaceResult FileReplacement::commit() {
  if (!m_stream) {
    if (m_status.ok()) fail(EBADF, "cannot write the new file");
    return m_status;
  }
  errno = 0;
  if (std::fflush(m_stream) != 0 || std::ferror(m_stream)) {
    fail(errno, "cannot write the new file");
    return m_status;
  }
  if (::fsync(::fileno(m_stream)) != 0) {
    fail(errno, "cannot sync the new file");
    return m_status;
  }
  int closed = std::fclose(m_stream);
  // fclose gives up the stream even when it fails, so the pointer is cleared before fail calls
  // abort, which would close it again.
  m_stream = nullptr;
  if (closed != 0) {
    fail(errno, "cannot close the new file");
    return m_status;
  }
  if (std::rename(m_temporary.c_str(), m_replaced.c_str()) != 0) {
    fail(errno, "cannot rename the new file over it");
    return m_status;
  }
  // The temporary name no longer exists; forgetting it keeps abort from trying to unlink it.
  m_temporary.clear();
  // The rename itself reaches the disk with the folder.
  std::string folder = folderOf(m_replaced);
  // Failures from here on are not reported, as the file has already been replaced.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return m_status;
}

ReplaceResult ReplaceFile(const std::string& target, std::string_view contents) {
  FileReplacement file(target);
  // The result can be ignored: a failed write stays in m_status, and commit returns it.
  file.write(contents);
  return file.commit();
}

int OpenRegularFile(const std::string& name, off_t& size, std::string& reason) {
  size = 0;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait. The type is then checked on
  // the open descriptor, so it belongs to the very file that will be read.
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
  } else {
    int flags = ::fcntl(fd, F_GETFL);
    // The flag was needed only for the open; the caller gets a descriptor with ordinary blocking
    // reads and must close it.
    if (flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      size = info.st_size;
      return fd;
    }
    reason = std::strerror(errno);
  }
  ::close(fd);
  return -1;
}
