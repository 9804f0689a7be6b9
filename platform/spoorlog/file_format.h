// The layout of a ring-buffer trace file, in the writing machine's byte order:
//
//   Header | descriptions (a fixed area) | messages (the ring)
//
// Both areas hold records, a `RecordHead` and its payload each. A position counts the bytes ever
// written to an area; the place in the area is the position modulo the area's size.
//
// A description's payload is three texts: origin, argument type codes and wording. A message's is
// its time and its arguments. A text is a length byte and its characters.
//
// The writer moves an extent's `begin` before it overwrites a record, and its `end` after it has
// written one. So the file is whole at any moment, for a reader and for a process that is killed.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/vek/types.h"

namespace Spoorlog::Format {

using Magic = std::array<char, 8>;

inline constexpr Magic magic{'S', 'P', 'O', 'O', 'R', 'L', 'G', '1'};
inline constexpr std::size_t descriptionAreaSize = 4096;
inline constexpr std::size_t maxPayloadSize = 512;
inline constexpr std::size_t maxRingSize = 16 << 20;

/// The type code of a text; the only other type is a double.
inline constexpr char textCode = 'p';
/// Stands for an argument in a description's text.
inline constexpr char argumentMark = '\0';

/// The positions between which an area holds whole records.
struct Extent {
  U64 begin;
  U64 end;
};

struct Header {
  Magic magic;
  U64 ringSize;
  Extent descriptions;
  Extent messages;
};

inline constexpr std::size_t ringOffset = sizeof(Header) + descriptionAreaSize;

struct RecordHead {
  U16 id;
  U16 payloadSize;
  U32 checksum;
};

/// Covers the position too, so that a record left from an earlier lap of the ring does not pass.
U32 checksum(U64 position, U16 id, std::span<const std::byte> payload);

// Copies that go on at the start of an area when they reach its end.
void copyIn(std::span<std::byte> area, U64 position, std::span<const std::byte> bytes);
void copyOut(std::span<const std::byte> area, U64 position, std::span<std::byte> bytes);

RecordHead headAt(std::span<const std::byte> area, U64 position);

}  // namespace Spoorlog::Format
