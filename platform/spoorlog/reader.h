// Reads a ring-buffer trace file. Nothing in the file is trusted: one that is unreadable, damaged
// or of another kind raises `Vek::Exception`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Spoorlog {

struct Message {
  double time;
  std::string text;
};

/// The file's messages, the oldest first. Of one that is being written, those that stayed whole.
std::vector<Message> readMessages(const std::filesystem::path& path);

}  // namespace Spoorlog
