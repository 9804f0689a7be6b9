// An empty directory that receives the ring-buffer trace file while a test runs.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/spoorlog/spoorlog.h"

namespace Testing {

class TraceDirectory {
 public:
  TraceDirectory() {
    std::filesystem::create_directory(path);
    setenv("SPOORLOGDIR", path.c_str(), 1);
    unsetenv("SPOORLOG_DISABLE");
  }
  TraceDirectory(const TraceDirectory&) = delete;
  TraceDirectory& operator=(const TraceDirectory&) = delete;
  ~TraceDirectory() {
    Spoorlog::close();
    unsetenv("SPOORLOGDIR");
    std::filesystem::remove_all(path);
  }

  const std::string processId = std::to_string(getpid());
  // The "%d" must stay as it is: only one in the file's own name stands for the process id.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvane-%d-" + processId);
};

}  // namespace Testing
