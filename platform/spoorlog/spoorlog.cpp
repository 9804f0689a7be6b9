/*
 * Builds records in memory and copies them to the trace file piece by piece. `initialize` creates
 * the file and publishes it in `theTraceFile`. A `MsgDesc` is filled and finished first, which
 * stores the description and settles the id; each message then goes through `startMsg`, `put` for
 * its arguments and `endMsg`. Both areas use the same `RingBuf` code, but a new message pushes out
 * older ones, while a description that does not fit is left out.
 */
#include "platform/spoorlog/spoorlog.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/vek/event_loop.h"

namespace Spoorlog {
namespace {

std::unique_ptr<TraceFile> openFile;

template <class T>
std::span<const std::byte> bytesOf(const T& value) {
  return std::as_bytes(std::span(&value, 1));
}

bool isPlainName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::filesystem::path pathOf(std::string name) {
  const std::string pid = std::to_string(getpid());
  // The search resumes at the digits just put in, which cannot form another "%d", so the loop
  // ends.
  for (std::size_t at = name.find("%d"); at != std::string::npos; at = name.find("%d", at)) {
    name.replace(at, 2, pid);
  }
  const char* const directory = std::getenv("SPOORLOGDIR");
  return std::filesystem::path(directory ? directory : "") / name;
}

/// Empty on failure. The file is a new one, since truncating the old one would follow a link.
std::unique_ptr<TraceFile> makeFile(const std::filesystem::path& path, std::size_t ringSize) {
  unlink(path.c_str());
  // `O_EXCL` makes the call fail if anything has appeared at the path since the `unlink`.
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    return nullptr;
  }
  // The object owns the descriptor from here on, so the failure path below closes it through the
  // destructor.
  auto file = std::make_unique<TraceFile>(descriptor, ringSize);
  if (!file->save()) {
    unlink(path.c_str());
    return nullptr;
  }
  return file;
}

/// A write beyond this size kills the process. It can be lowered from outside at any time.
rlim_t fileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  return limit.rlim_cur;
}

}  // namespace

TraceFile* theTraceFile = nullptr;

bool initialize(const std::string& fileName, const SizeSpec& sizes, const char* /*secondName*/,
                int /*flags*/) {
  // Comes before the checks, so refused arguments leave tracing off as well.
  close();
  const std::size_t ringSize = std::size_t{sizes.back()} * 1024;
  if (ringSize == 0 || ringSize > Format::maxRingSize || !isPlainName(fileName)) {
    return false;
  }
  openFile = makeFile(pathOf(fileName), ringSize);
  theTraceFile = openFile.get();
  return theTraceFile != nullptr;
}

void close() {
  theTraceFile = nullptr;
  openFile.reset();
}

// The members' declaration order matters: the header is built inside `image_`, and both rings
// refer to its extents. The image must therefore never be resized.
TraceFile::TraceFile(int descriptor, std::size_t ringSize)
    : descriptor_(descriptor),
      image_(Format::ringOffset + ringSize),
      header_(new(image_.data()) Format::Header{Format::magic, ringSize, {}, {}}),
      descriptions_(*this,
                    std::span(image_).subspan(sizeof(Format::Header), Format::descriptionAreaSize),
                    header_->descriptions),
      messages_(*this, std::span(image_).subspan(Format::ringOffset), header_->messages) {}

TraceFile::~TraceFile() {
  for (MsgId* const id : ids_) {
    *id = 0;
  }
  ::close(descriptor_);
}

bool TraceFile::save(std::span<const std::byte> part) const {
  // The file offset is the part's distance from the start of the image, so `part` must lie inside
  // `image_`. An extent's field does, as `bytesOf` takes it by reference.
  return image_.size() <= fileSizeLimit() &&
         pwrite(descriptor_, part.data(), part.size(), part.data() - image_.data()) ==
             std::ssize(part);
}

void RingBuf::startRecord(MsgId id) {
  id_ = id;
  size_ = 0;
}

void RingBuf::startMsg(TraceFile& /*file*/, MsgId id) {
  startRecord(id);
  put(*this, Vek::now());
}

void RingBuf::append(std::span<const std::byte> bytes) {
  if (size_ + bytes.size() <= payload_.size()) {
    std::ranges::copy(bytes, payload_.data() + size_);
  }
  // Grows even when nothing was copied, so that `endMsg` can tell: 500 bytes and 20 more make 520,
  // above 512, and the record is dropped.
  size_ += bytes.size();
}

bool RingBuf::fitsBesideTheOthers() const {
  return size_ <= payload_.size() && extent_->end - extent_->begin + recordSize() <= area_.size();
}

void RingBuf::endMsg() {
  if (id_ == 0 || size_ > payload_.size()) {
    return;
  }
  // With 1000 of 1024 bytes in use, a record of 48 needs at least 24 freed, and whole records go
  // until that is reached. Each new `begin` is saved before the copying below touches the freed
  // bytes.
  while (!fitsBesideTheOthers() && extent_->begin < extent_->end) {
    const Format::RecordHead oldest = Format::headAt(area_, extent_->begin);
    extent_->begin += sizeof oldest + oldest.payloadSize;
    file_->save(bytesOf(extent_->begin));
  }
  const U64 position = extent_->end;
  const auto payload = std::span(payload_).first(size_);
  const Format::RecordHead head{id_, static_cast<U16>(size_),
                                Format::checksum(position, id_, payload)};
  Format::copyIn(area_, position, bytesOf(head));
  Format::copyIn(area_, position + sizeof head, payload);
  saveRecordAt(position);
  extent_->end += recordSize();
  file_->save(bytesOf(extent_->end));
}

void RingBuf::saveRecordAt(U64 position) const {
  const std::span<const std::byte> rest = area_.subspan(position % area_.size());
  file_->save(rest.first(std::min(recordSize(), rest.size())));
  if (recordSize() > rest.size()) {
    file_->save(area_.first(recordSize() - rest.size()));
  }
}

void put(RingBuf& ring, std::string_view text) {
  const std::string_view kept = text.substr(0, std::numeric_limits<U8>::max());
  ring.append(bytesOf(static_cast<U8>(kept.size())));
  ring.append(std::as_bytes(std::span(kept)));
}

void put(RingBuf& ring, double number) { ring.append(bytesOf(number)); }

MsgDesc::MsgDesc(TraceFile& file, const char* source, int line)
    : file_(&file), id_(++file.lastId_), origin_(source + (":" + std::to_string(line))) {}

MsgDesc& MsgDesc::operator<<(std::string_view piece) {
  text_ += piece;
  return *this;
}

void MsgDesc::finish() {
  RingBuf& descriptions = file_->descriptions_;
  descriptions.startRecord(id_);
  put(descriptions, origin_);
  put(descriptions, formatString_.codes());
  put(descriptions, text_);
  // Asked beforehand, because `endMsg` would make room by dropping older descriptions, which
  // messages may still need. With an id of 0, `endMsg` drops the messages instead.
  if (descriptions.fitsBesideTheOthers()) {
    descriptions.endMsg();
  } else {
    id_ = 0;
  }
}

}  // namespace Spoorlog
