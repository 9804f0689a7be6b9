/*
 * Places records in a ring and checks them. The copy helpers take an ever-growing position, reduce
 * it modulo the area's size and go on at the start when the end is reached. `headAt` reads through
 * `copyOut`, so a head may itself be split across the end.
 */
#include "platform/spoorlog/file_format.h"

#include <algorithm>

namespace Spoorlog::Format {

U32 checksum(U64 position, U16 id, std::span<const std::byte> payload) {
  constexpr U32 prime = 16777619;  // FNV-1a
  U32 hash = (2166136261 ^ static_cast<U32>(position)) * prime;
  hash = (hash ^ id) * prime;
  for (const std::byte byte : payload) {
    hash = (hash ^ std::to_integer<U32>(byte)) * prime;
  }
  return hash;
}

void copyIn(std::span<std::byte> area, U64 position, std::span<const std::byte> bytes) {
  const std::span<std::byte> room = area.subspan(position % area.size());
  // In an area of 1024 bytes, position 1020 leaves room for 4, so 8 bytes go 4 there and 4 at the
  // start.
  const std::size_t straight = std::min(bytes.size(), room.size());
  std::ranges::copy(bytes.first(straight), room.data());
  std::ranges::copy(bytes.subspan(straight), area.data());
}

void copyOut(std::span<const std::byte> area, U64 position, std::span<std::byte> bytes) {
  const std::span<const std::byte> rest = area.subspan(position % area.size());
  const std::size_t straight = std::min(bytes.size(), rest.size());
  std::ranges::copy(rest.first(straight), bytes.data());
  std::ranges::copy(area.first(bytes.size() - straight), bytes.data() + straight);
}

RecordHead headAt(std::span<const std::byte> area, U64 position) {
  RecordHead head{};
  copyOut(area, position, std::as_writable_bytes(std::span(&head, 1)));
  return head;
}

}  // namespace Spoorlog::Format
