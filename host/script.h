// The syntax of a script's line.
#pragma once

#include <span>

#include "platform/generic/type.h"

namespace Host {

using Words = std::span<const std::string>;

/// Blanks part the words and '#' starts a comment, except between double quotes, which are dropped.
/// Raises `Vek::RangeException` for a quote that is not closed.
std::vector<std::string> splitWords(std::string_view line);

/// Words of the form NAME=VALUE. Raises `Vek::RangeException` for any other.
Vek::Arguments splitAssignments(Words words);

}  // namespace Host
