/*
 * Loads a trace file into memory and turns its records into texts. `readOnce` checks the header
 * against the file's size, copies both areas and takes up the message extent's `begin` once more.
 * `forEachRecord` then walks the descriptions first, because a message holds only an id, a time
 * and arguments that its description explains. Failed checks raise `Vek::Exception`, upon which
 * `readMessages` starts over with a fresh read.
 */
#include "platform/spoorlog/reader.h"

#include <cstring>
#include <fstream>
#include <map>

#include "platform/spoorlog/file_format.h"
#include "platform/vek/text.h"

namespace Spoorlog {
namespace {

using Bytes = std::span<const std::byte>;

void requireIntact(bool condition) {
  if (!condition) {
    throw Vek::Exception("the trace file is damaged");
  }
}

/// Takes a record's payload apart, from the front.
class Payload {
 public:
  explicit Payload(Bytes bytes) : rest_(bytes) {}

  double number() {
    double value = 0;
    std::memcpy(&value, take(sizeof value).data(), sizeof value);
    return value;
  }

  std::string text() {
    const Bytes characters = take(std::to_integer<std::size_t>(take(1).front()));
    return {reinterpret_cast<const char*>(characters.data()), characters.size()};
  }

 private:
  Bytes take(std::size_t size) {
    // `std::exchange` yields the bytes as they were before the cut. The check must come first,
    // since `subspan` past the end is undefined.
    requireIntact(size <= rest_.size());
    return std::exchange(rest_, rest_.subspan(size)).first(size);
  }

  Bytes rest_;
};

template <class Visit>
void forEachRecord(Bytes area, Format::Extent extent, const Visit& visit) {
  // The order is tested first, since the unsigned difference would wrap if `begin` were the
  // larger.
  requireIntact(extent.begin <= extent.end && extent.end - extent.begin <= area.size());
  // Each record is checked to end at or before `extent.end`, so the position meets it exactly and
  // `!=` ends the loop.
  for (U64 position = extent.begin; position != extent.end;) {
    requireIntact(sizeof(Format::RecordHead) <= extent.end - position);
    const Format::RecordHead head = Format::headAt(area, position);
    requireIntact(sizeof head + head.payloadSize <= extent.end - position);
    std::vector<std::byte> payload(head.payloadSize);
    Format::copyOut(area, position + sizeof head, payload);
    requireIntact(head.checksum == Format::checksum(position, head.id, payload));
    visit(head.id, Payload(payload));
    position += sizeof head + head.payloadSize;
  }
}

struct Description {
  std::string origin;
  std::string codes;
  std::string wording;

  std::string render(Payload& arguments) const {
    std::string text;
    auto code = codes.begin();
    for (const char character : wording) {
      if (character != Format::argumentMark) {
        text += character;
        continue;
      }
      // Marks and codes pair up in order: with the codes "pd", the first mark takes a text and the
      // second a double.
      requireIntact(code != codes.end());
      text +=
          *code++ == Format::textCode ? arguments.text() : Vek::valueToStrep(arguments.number());
    }
    return text;
  }
};

bool readAt(std::istream& file, std::streamoff offset, std::span<std::byte> bytes) {
  return file.seekg(offset).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)).good();
}

Format::Header headerOf(std::istream& file) {
  Format::Header header{};
  if (!readAt(file, 0, std::as_writable_bytes(std::span(&header, 1))) ||
      header.magic != Format::magic) {
    throw Vek::Exception("not a ring-buffer trace file");
  }
  return header;
}

std::vector<Message> readOnce(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    throw Vek::Exception(error.message());
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw Vek::Exception(std::strerror(errno));
  }
  Format::Header header = headerOf(file);
  // The first comparison keeps the subtraction from wrapping and rules out an empty ring, by whose
  // size positions are divided. The last one bounds the allocation below.
  requireIntact(size > Format::ringOffset && header.ringSize == size - Format::ringOffset &&
                header.ringSize <= Format::maxRingSize);
  std::vector<std::byte> descriptionArea(Format::descriptionAreaSize);
  std::vector<std::byte> ring(header.ringSize);
  requireIntact(readAt(file, sizeof header, descriptionArea) &&
                readAt(file, Format::ringOffset, ring));
  // A writer may have overwritten the oldest messages meanwhile.
  header.messages.begin = headerOf(file).messages.begin;

  std::map<U16, Description> descriptions;
  forEachRecord(descriptionArea, header.descriptions, [&](U16 id, Payload payload) {
    // Braces fix the evaluation order from left to right, so the three texts come off the payload
    // in the order they were written.
    descriptions[id] = {payload.text(), payload.text(), payload.text()};
  });
  std::vector<Message> messages;
  // `end` is still that of the first header. If the writer has moved `begin` past it, the extent
  // is refused and the attempt fails.
  forEachRecord(ring, header.messages, [&](U16 id, Payload payload) {
    requireIntact(descriptions.contains(id));
    messages.push_back({payload.number(), descriptions[id].render(payload)});
  });
  return messages;
}

}  // namespace

// A writer can spoil an attempt, by going all round the ring during it. Damage spoils every one.
std::vector<Message> readMessages(const std::filesystem::path& path) {
  constexpr int attempts = 10;
  for (int attempt = 1;; ++attempt) {
    try {
      return readOnce(path);
    } catch (const Vek::Exception&) {
      if (attempt == attempts) {
        throw;
      }
    }
  }
}

}  // namespace Spoorlog
