// Replacing a file as a whole. Every file the program writes (input, output,
// worksheet and picture files) goes through here: the new contents are
// written to a fresh file beside the target, synced to disk, and renamed over
// the target only when complete. A write that fails or is killed leaves the
// target as it was; there is never a cut-off file under the target's name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <sys/types.h>

// How a replacement ended: error 0 when the target now holds the new
// contents; otherwise the errno of the step that failed, and `reason` says
// what failed and why ("cannot write the new file: No space left on device").
struct ReplaceResult {
  int error = 0;
  std::string reason;
  bool ok() const { return error == 0; }
};

// The file a write to `target` replaces: `target` itself, or the file a
// symbolic link names (followed link by link, a dangling link included), so
// that the link stays a link. Empty with `error` set when the links cannot
// be followed (a loop, or a name that cannot be looked up).
std::string ReplacedFile(const std::string& target, int& error);

// The new contents written piece by piece. The constructor makes the fresh
// file (with mkstemp, named "." + the target's name + ".XXXXXX" in the
// target's folder); commit() completes the replacement and abort(), or the
// destructor without a commit, removes the fresh file and leaves the target
// as it was.
//
// The target must be a regular file that may be written, or not exist yet.
// A replaced file keeps its permissions (and its owner and group where the
// process may set them); a new file gets 0666 less the umask.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The fresh file is open for writing.
  bool isOpen() const { return m_stream != nullptr; }
  // The fresh file as a stdio stream, for writers that write through one;
  // null when it could not be made. Failures show in ferror(), tested by commit().
  std::FILE* stream() const { return m_stream; }
  // Appends bytes; false (and the failure kept for commit) when they cannot be written.
  bool write(std::string_view bytes);
  // Flushes and syncs the fresh file and renames it over the target. On
  // failure the fresh file is removed and the target is as it was.
  ReplaceResult commit();
  // Removes the fresh file; the target is as it was.
  void abort();

  // The failure so far (making the fresh file, or a write); ok() while none.
  const ReplaceResult& status() const { return m_status; }
  // The file replaced: the target with its links followed.
  const std::string& replaced() const { return m_replaced; }
  // The fresh file's name while it exists.
  const std::string& temporary() const { return m_temporary; }

 private:
  void fail(int error, const char* what);

  std::string m_replaced;
  std::string m_temporary;
  std::FILE* m_stream = nullptr;
  ReplaceResult m_status;
};

// Writes `contents` as the whole new contents of `target`, as FileReplacement does.
ReplaceResult ReplaceFile(const std::string& target, std::string_view contents);

// Files the program reads whole (program files, worksheets) are read the same
// careful way: opened without waiting (a pipe without a writer or a terminal
// cannot hold the open) and read only when they are regular files. Returns
// the descriptor, in blocking mode again, with the file's size in `size`;
// -1 when the file cannot be opened or is no regular file, with `reason`
// saying why ("No such file or directory", "Is a directory", "not a regular file").
int OpenRegularFile(const std::string& name, off_t& size, std::string& reason);
