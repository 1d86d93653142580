// Loads the window module from the program's own installation: beside the
// program (the build tree) or in its library folder.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/window_module.h"

namespace {

// The folder of the running program, empty when it cannot be told.
std::string programFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string p(path, static_cast<std::size_t>(n));
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

}  // namespace

const WindowModule* LoadWindowModule(std::string& why) {
  static bool tried = false;
  static const WindowModule* module = nullptr;
  static std::string failure;
  if (!tried) {
    tried = true;
    const std::string folder = programFolder();
    const std::string candidates[] = {folder + "/" QUORVA_MODULE_FOLDER "/" + kWindowModuleFile,
                                      folder + "/" + kWindowModuleFile};
    for (const std::string& path : candidates) {
      if (folder.empty() || access(path.c_str(), R_OK) != 0) continue;
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* reason = dlerror();
        failure = reason ? reason : path + " could not be loaded";
        break;
      }
      auto entry = reinterpret_cast<const WindowModule* (*)()>(dlsym(handle, "QuorvaWindowModule"));
      if (!entry) {
        failure = path + " is not the window module";
        break;
      }
      module = entry();
      break;
    }
    if (!module && failure.empty())
      failure = std::string(kWindowModuleFile) + " is not installed with the program";
  }
  why = failure;
  return module;
}
