// Replacing a file as a whole: the target holds either its old contents or
// the complete new ones, whatever fails; links, permissions and the fresh
// file's name; opening files for reading without waiting.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/file_replace.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

mode_t modeOf(const fs::path& p) {
  struct stat info {};
  EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
  return info.st_mode & 07777;
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets the umask while it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
  ~Umask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorva-replace-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(FileReplace, WritesTheWholeFileWithTheUsualPermissions) {
  Umask mask(027);
  ReplaceResult r = ReplaceFile(at("new.txt"), "first\n");
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(readFile(dir / "new.txt"), "first\n");
  EXPECT_EQ(modeOf(dir / "new.txt"), 0640u);  // 0666 less the umask, not 0600
  // A replaced file keeps its own permissions, whatever the umask.
  ASSERT_EQ(::chmod(at("new.txt").c_str(), 0604), 0);
  ASSERT_TRUE(ReplaceFile(at("new.txt"), "second").ok());
  EXPECT_EQ(readFile(dir / "new.txt"), "second");
  EXPECT_EQ(modeOf(dir / "new.txt"), 0604u);
  ASSERT_TRUE(ReplaceFile(at("new.txt"), "").ok());
  EXPECT_EQ(readFile(dir / "new.txt"), "");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"new.txt"});
}

TEST_F(FileReplace, TheFreshFileIsUniqueAndBesideTheTarget) {
  writeFile(dir / "t.qvo", "old");
  writeFile(dir / ".t.qvo.XXXXXX", "");  // names of earlier writes do not get in the way
  FileReplacement a(at("t.qvo"));
  FileReplacement b(at("t.qvo"));
  ASSERT_TRUE(a.isOpen() && b.isOpen());
  EXPECT_NE(a.temporary(), b.temporary());
  for (const FileReplacement* f : {&a, &b}) {
    EXPECT_EQ(fs::path(f->temporary()).parent_path(), dir);
    EXPECT_EQ(fs::path(f->temporary()).filename().string().rfind(".t.qvo.", 0), 0u);
    EXPECT_EQ(fs::path(f->temporary()).filename().string().size(), std::string(".t.qvo.XXXXXX").size());
  }
  EXPECT_TRUE(a.write("from a"));
  EXPECT_TRUE(b.write("from b"));
  EXPECT_EQ(readFile(dir / "t.qvo"), "old");  // nothing shows before the commit
  ASSERT_TRUE(b.commit().ok());
  EXPECT_EQ(readFile(dir / "t.qvo"), "from b");
  a.abort();
  EXPECT_EQ(readFile(dir / "t.qvo"), "from b");
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{".t.qvo.XXXXXX", "t.qvo"}));
}

TEST_F(FileReplace, ALongNameStillGetsAFreshFile) {
  std::string name(250, 'n');
  ReplaceResult r = ReplaceFile(at(name), "x");
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{name});
}

TEST_F(FileReplace, WithoutACommitNothingChanges) {
  writeFile(dir / "keep", "old");
  {
    FileReplacement f(at("keep"));
    ASSERT_TRUE(f.isOpen());
    f.write("new contents");
    std::fflush(f.stream());
  }
  {
    FileReplacement f(at("fresh"));
    f.write("never committed");
  }
  EXPECT_EQ(readFile(dir / "keep"), "old");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"keep"});
}

// A symbolic link stays a link: the file it names is written, also when it
// does not exist yet (a dangling link), through a chain of links and relative
// to the link's own folder.
TEST_F(FileReplace, SymbolicLinksNameTheFileWritten) {
  fs::create_directories(dir / "sub");
  writeFile(dir / "sub" / "real", "old");
  fs::create_symlink("sub/real", dir / "link");
  fs::create_symlink("link", dir / "chain");
  fs::create_symlink("missing", dir / "sub" / "dangling");
  fs::create_symlink("sub/dangling", dir / "todangling");
  struct Case {
    const char* link;
    const char* file;
  } cases[] = {{"link", "sub/real"},
               {"chain", "sub/real"},
               {"sub/dangling", "sub/missing"},
               {"todangling", "sub/missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ReplaceResult r = ReplaceFile(at(c.link), c.link);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(readFile(dir / c.file), c.link);
    int error = 0;
    EXPECT_EQ(ReplacedFile(at(c.link), error), at(c.file));
  }
  fs::remove(dir / "sub" / "missing");
  fs::create_symlink(dir / "sub" / "absolute-target", dir / "absolute");
  ASSERT_TRUE(ReplaceFile(at("absolute"), "a").ok());
  EXPECT_EQ(readFile(dir / "sub" / "absolute-target"), "a");
  // A loop of links is refused; nothing is made.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  ReplaceResult r = ReplaceFile(at("loop1"), "x");
  EXPECT_EQ(r.error, ELOOP);
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"absolute", "chain", "link", "loop1", "loop2",
                                                     "sub", "todangling"}));
}

// What cannot be replaced by a file is left alone, with the reason.
TEST_F(FileReplace, RefusesWhatIsNotARegularFile) {
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  struct Case {
    std::string target;
    int error;
  } cases[] = {{at("folder"), EISDIR},
               {at("folder") + "/", EISDIR},
               {at("pipe"), EINVAL},
               {at("no-such-folder/x"), ENOENT},
               {"", ENOENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    ReplaceResult r = ReplaceFile(c.target, "x");
    EXPECT_EQ(r.error, c.error);
    EXPECT_FALSE(r.reason.empty());
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder", "pipe"}));
}

TEST_F(FileReplace, AReadOnlyFileIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: every file may be written";
  writeFile(dir / "ro", "old");
  fs::permissions(dir / "ro", fs::perms::owner_read);
  ReplaceResult r = ReplaceFile(at("ro"), "new");
  EXPECT_EQ(r.error, EACCES);
  EXPECT_EQ(readFile(dir / "ro"), "old");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"ro"});
}

// Writes that fail, as on a full disk: the old file stays whole, the fresh
// file is removed, and the errno says why.
TEST_F(FileReplace, AFailedWriteLeavesTheOldFile) {
  writeFile(dir / "target", "old contents");
  {
    // The fresh file's stream writes to /dev/full: every flush fails with ENOSPC.
    FileReplacement f(at("target"));
    ASSERT_TRUE(f.isOpen());
    int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ASSERT_GE(::dup2(full, ::fileno(f.stream())), 0);
    ::close(full);
    for (int i = 0; i < 1000; i++) f.write(std::string(1000, 'x'));
    ReplaceResult r = f.commit();
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_NE(r.reason.find(std::strerror(ENOSPC)), std::string::npos) << r.reason;
    EXPECT_FALSE(f.write("more"));
  }
  EXPECT_EQ(readFile(dir / "target"), "old contents");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"target"});
  {
    // Short of a full disk, a file size limit fails the write with EFBIG.
    FileSizeLimit limit(100);
    ReplaceResult r = ReplaceFile(at("target"), std::string(200000, 'y'));
    EXPECT_EQ(r.error, EFBIG);
    r = ReplaceFile(at("new"), std::string(200000, 'y'));
    EXPECT_EQ(r.error, EFBIG);
  }
  EXPECT_EQ(readFile(dir / "target"), "old contents");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"target"});
}

// A real full file system: a tmpfs of 64 KiB (mounting needs root).
TEST_F(FileReplace, AFullFileSystemLeavesTheOldFile) {
  fs::path mnt = dir / "small";
  fs::create_directories(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mnt};
  writeFile(mnt / "target", "old contents");
  std::string big(100 * 1024, 'z');
  ReplaceResult r = ReplaceFile((mnt / "target").string(), big);
  EXPECT_EQ(r.error, ENOSPC) << r.reason;
  EXPECT_EQ(readFile(mnt / "target"), "old contents");
  EXPECT_EQ(namesIn(mnt), std::vector<std::string>{"target"});
  // The space is free again for a write that fits.
  r = ReplaceFile((mnt / "target").string(), std::string(40 * 1024, 'w'));
  EXPECT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(fs::file_size(mnt / "target"), 40u * 1024);
  EXPECT_EQ(namesIn(mnt), std::vector<std::string>{"target"});
}

// Files read whole are opened without waiting, and only regular files are read.
TEST_F(FileReplace, OnlyRegularFilesAreOpenedForReading) {
  writeFile(dir / "plain", "abc");
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);  // no writer: a plain open would wait
  off_t size = -1;
  std::string reason;
  int fd = OpenRegularFile(at("plain"), size, reason);
  ASSERT_GE(fd, 0) << reason;
  EXPECT_EQ(size, 3);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
  struct Case {
    std::string name;
    std::string reason;
  } cases[] = {{at("folder"), std::strerror(EISDIR)},
               {at("pipe"), "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {at("missing"), std::strerror(ENOENT)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenRegularFile(c.name, size, reason), -1);
    EXPECT_EQ(reason, c.reason);
  }
}

}  // namespace
