/*
 * Filters trace statements in two stages. The static `wanted_` decides cheaply whether a statement
 * builds its text at all; `write` then builds it and sends it to the coverage stream, the sink or
 * both.
 */
#include "platform/diagnostics/trace.h"

#include <ostream>

namespace Vek {

TraceFacility* TraceFacility::current_ = nullptr;
TraceLevels TraceFacility::wanted_;

TraceFacility::TraceFacility(TraceLevels levels, Sink sink) : sink_(std::move(sink)) {
  current_ = this;
  levelsIs(levels);
}

TraceFacility::~TraceFacility() {
  current_ = nullptr;
  wanted_.reset();
}

void TraceFacility::levelsIs(TraceLevels levels) {
  levels_ = levels;
  // A coverage stream needs every statement's text, so all levels become wanted; `levels_` keeps
  // the real choice for the sink.
  wanted_ = coverageStream_ ? ~TraceLevels() : levels;
}

void TraceFacility::coverageStreamIs(std::ostream* stream) {
  coverageStream_ = stream;
  levelsIs(levels_);
}

void TraceHandle::write(TraceLine line, const std::function<void(TextStream&)>& buildText) const {
  const TraceFacility* const facility = TraceFacility::current_;
  // A handle that is always on gets here even without a facility.
  if (!facility) {
    return;
  }
  TextStream stream;
  try {
    buildText(stream);
  } catch (const std::exception& exception) {
    stream << exception.what();
  }
  line.facility = name_;
  line.text = stream.text();
  if (facility->coverageStream_) {
    *facility->coverageStream_ << line.text << '\n';
  }
  if (alwaysOn_ || facility->levels_[line.level]) {
    facility->sink_(line);
  }
}

}  // namespace Vek
