#include "platform/spoorlog/spoorlog.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/events/event_loop.h"

namespace Spoorlog {
namespace {

std::unique_ptr<TraceFile> openFile;

template <class T>
std::span<const std::byte> bytesOf(const T& value) {
  return std::as_bytes(std::span(&value, 1));
}

/// Stores a position after everything written before it and before everything written after, so
/// that the file is whole at whichever instruction the process is killed.
void publish(U64& position, U64 value) {
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::atomic_ref(position).store(value, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

std::filesystem::path pathOf(std::string name) {
  const std::string pid = std::to_string(getpid());
  for (std::size_t at = name.find("%d"); at != std::string::npos; at = name.find("%d", at)) {
    name.replace(at, 2, pid);
  }
  const char* const directory = std::getenv("SPOORLOGDIR");
  return std::filesystem::path(directory ? directory : "") / name;
}

/// Empty on failure. The file is a new one, since truncating the old one would follow a link and
/// pull the pages from under whoever has it mapped. Its blocks are reserved now, since a full disk
/// would otherwise kill the process at some later write.
std::span<std::byte> mapNewFile(const std::filesystem::path& path, std::size_t size) {
  unlink(path.c_str());
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) {
    return {};
  }
  void* const mapping = posix_fallocate(file, 0, static_cast<off_t>(size)) == 0
                            ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                            : MAP_FAILED;
  ::close(file);
  if (mapping == MAP_FAILED) {
    unlink(path.c_str());
    return {};
  }
  return {static_cast<std::byte*>(mapping), size};
}

}  // namespace

TraceFile* theTraceFile = nullptr;

bool initialize(const char* fileName, const SizeSpec& sizes, const char* /*secondName*/,
                int /*flags*/) {
  close();
  const std::size_t ringSize = std::size_t{sizes.back()} * 1024;
  if (ringSize == 0) {
    return false;
  }
  const std::span<std::byte> mapping = mapNewFile(pathOf(fileName), Format::ringOffset + ringSize);
  if (!mapping.empty()) {
    openFile = std::make_unique<TraceFile>(mapping);
    theTraceFile = openFile.get();
  }
  return theTraceFile != nullptr;
}

void close() {
  theTraceFile = nullptr;
  openFile.reset();
}

TraceFile::TraceFile(std::span<std::byte> mapping)
    : mapping_(mapping),
      header_(new (mapping.data())
                  Format::Header{Format::magic, mapping.size() - Format::ringOffset, {}, {}}),
      descriptions_(mapping.subspan(sizeof(Format::Header), Format::descriptionAreaSize),
                    header_->descriptions),
      messages_(mapping.subspan(Format::ringOffset), header_->messages) {}

TraceFile::~TraceFile() {
  for (MsgId* const id : ids_) {
    *id = 0;
  }
  munmap(mapping_.data(), mapping_.size());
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
  size_ += bytes.size();
}

bool RingBuf::fitsBesideTheOthers() const {
  return size_ <= payload_.size() && extent_->end - extent_->begin + recordSize() <= area_.size();
}

void RingBuf::endMsg() {
  if (id_ == 0 || size_ > payload_.size()) {
    return;
  }
  while (!fitsBesideTheOthers() && extent_->begin < extent_->end) {
    const Format::RecordHead oldest = Format::headAt(area_, extent_->begin);
    publish(extent_->begin, extent_->begin + sizeof oldest + oldest.payloadSize);
  }
  const U64 position = extent_->end;
  const auto payload = std::span(payload_).first(size_);
  const Format::RecordHead head{id_, static_cast<U16>(size_),
                                Format::checksum(position, id_, payload)};
  Format::copyIn(area_, position, bytesOf(head));
  Format::copyIn(area_, position + sizeof head, payload);
  publish(extent_->end, position + recordSize());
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
  if (descriptions.fitsBesideTheOthers()) {
    descriptions.endMsg();
  } else {
    id_ = 0;
  }
}

}  // namespace Spoorlog
