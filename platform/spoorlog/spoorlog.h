// The ring-buffer trace: cheap enough to be always on. The file is of a fixed size, the newest
// messages replace the oldest, and what a killed process wrote can be read.
//
// The writer works on an image of its own and copies each change to the file, which it never reads
// or maps. So a file that cannot be made, or whatever is done to it, costs only the trace.
//
// A kind of message is described once, with `MsgDesc`. Each message then holds only its arguments.
#pragma once

#include <string_view>
#include <vector>

#include "platform/spoorlog/file_format.h"

namespace Spoorlog {

/// Sizes in KiB. There is one ring here; its size is the last number, up to `Format::maxRingSize`.
using SizeSpec = std::array<U32, 10>;

/// 0 until a description has given it a value.
using MsgId = U16;

class TraceFile;

/// One area of the file, and the record that is being put together for it.
class RingBuf {
 public:
  RingBuf(const TraceFile& file, std::span<std::byte> area, Format::Extent& extent)
      : file_(&file), area_(area), extent_(&extent) {}

  void startMsg(TraceFile& file, MsgId id);
  void endMsg();

  /// A record that outgrows `Format::maxPayloadSize` is dropped as a whole.
  void append(std::span<const std::byte> bytes);

 private:
  friend class MsgDesc;

  void startRecord(MsgId id);
  std::size_t recordSize() const { return sizeof(Format::RecordHead) + size_; }
  bool fitsBesideTheOthers() const;
  void saveRecordAt(U64 position) const;

  const TraceFile* file_;
  std::span<std::byte> area_;
  Format::Extent* extent_;
  MsgId id_ = 0;
  std::size_t size_ = 0;
  std::array<std::byte, Format::maxPayloadSize> payload_{};
};

/// A text is cut at 255 characters.
void put(RingBuf& ring, std::string_view text);
void put(RingBuf& ring, double number);

class TraceFile {
 public:
  /// Takes over the descriptor of a new file.
  TraceFile(int descriptor, std::size_t ringSize);
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();

  RingBuf& ringBuf() { return messages_; }

  // Copy the image, or a part of it, to its place in the file, and tell whether that worked.
  bool save() const { return save(image_); }
  bool save(std::span<const std::byte> part) const;

  /// `id` goes back to 0 when this file is closed, so that the next file gets the description too.
  void msgIdArrIs(MsgId* id) { ids_.push_back(id); }

 private:
  friend class MsgDesc;

  int descriptor_;
  std::vector<std::byte> image_;
  Format::Header* header_;
  RingBuf descriptions_;
  RingBuf messages_;
  std::vector<MsgId*> ids_;
  MsgId lastId_ = 0;
};

/// The types of a message's arguments: "p" for a text, "d" for a double.
class MsgFormatString {
 public:
  void put(std::string_view code) { codes_ += code; }
  const std::string& codes() const { return codes_; }

 private:
  std::string codes_;
};

/// Describes a kind of message. When the file has no room for it, such messages are dropped.
class MsgDesc {
 public:
  /// Stands for the next argument in the text.
  static constexpr std::string_view argument{&Format::argumentMark, 1};

  MsgDesc(TraceFile& file, const char* source, int line);

  /// Final once `finish` has run.
  MsgId id() const { return id_; }
  MsgFormatString& formatString() { return formatString_; }
  MsgDesc& operator<<(std::string_view piece);
  void finish();

 private:
  TraceFile* file_;
  MsgId id_;
  std::string origin_;
  MsgFormatString formatString_;
  std::string text_;
};

/// Null while tracing is off.
extern TraceFile* theTraceFile;

/// Closes any open file and begins `fileName` afresh, in $SPOORLOGDIR or else the working
/// directory. A "%d" in the name becomes the process id; a '/' or NUL, which would choose another
/// path, leaves tracing off. No second file is kept here, so the last two arguments select nothing.
/// Tells whether the file is open.
bool initialize(const std::string& fileName, const SizeSpec& sizes, const char* secondName,
                int flags);

void close();

}  // namespace Spoorlog
