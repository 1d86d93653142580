// Runs one command and prints what the whole process cost: wall nanoseconds
// (monotonic clock, from before fork to after the child is reaped), peak
// resident set in KiB, user and system CPU nanoseconds, and the exit status.
//
// Usage: runstat OUT [-i IN] -- COMMAND [ARG ...]
//   OUT  file that receives the command's standard output ("-" discards it)
//   IN   file to read as its standard input (default /dev/null)
// The command's standard error is discarded. One line is printed:
//   wall_ns=N maxrss_kib=N user_ns=N sys_ns=N status=N
// status is the exit code, or 128 + the signal that ended the command.
// The benchmark scripts build it with the C++ ports; it needs only POSIX.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long nanosOf(const timeval& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + static_cast<long long>(t.tv_usec) * 1000LL;
}

long long monotonicNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

int usage() {
  std::fputs("usage: runstat OUT [-i IN] -- COMMAND [ARG ...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const char* out = argv[1];
  const char* in = "/dev/null";
  int i = 2;
  if (std::strcmp(argv[i], "-i") == 0) {
    if (i + 1 >= argc) return usage();
    in = argv[i + 1];
    i += 2;
  }
  if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) return usage();
  std::vector<char*> command(argv + i + 1, argv + argc);
  command.push_back(nullptr);

  const int inFd = open(in, O_RDONLY);
  const int outFd = std::strcmp(out, "-") == 0 ? open("/dev/null", O_WRONLY)
                                               : open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open("/dev/null", O_WRONLY);
  if (inFd < 0 || outFd < 0 || errFd < 0) {
    std::perror("runstat");
    return 2;
  }

  const long long start = monotonicNanos();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("runstat: fork");
    return 2;
  }
  if (child == 0) {
    dup2(inFd, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    execvp(command[0], command.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("runstat: wait4");
      return 2;
    }
  }
  const long long wall = monotonicNanos() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("wall_ns=%lld maxrss_kib=%ld user_ns=%lld sys_ns=%lld status=%d\n", wall,
              usage.ru_maxrss, nanosOf(usage.ru_utime), nanosOf(usage.ru_stime), code);
  return 0;
}
