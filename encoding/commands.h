// The PMBus commands that the agent sends, and how they become operations of a hardware request.
#pragma once

#include <initializer_list>

#include "platform/hardware/orim.h"

namespace HalPmbusPowerSupply {

enum class Command : U8 {
  page = 0x00,
  operation = 0x01,
  onOffConfig = 0x02,
  clearFaults = 0x03,
  writeProtect = 0x10,
  voutMode = 0x20,
  fanCommand1 = 0x3B,
  fanCommand2 = 0x3C,
  fanCommand3 = 0x3E,
  fanCommand4 = 0x3F,
  otFaultLimit = 0x4F,
  otWarnLimit = 0x51,
  statusWord = 0x79,
  statusVout = 0x7A,
  statusIout = 0x7B,
  statusInput = 0x7C,
  statusTemperature = 0x7D,
  statusCml = 0x7E,
  statusOther = 0x7F,
  statusMfrSpecific = 0x80,
  statusFans1_2 = 0x81,
  statusFans3_4 = 0x82,
  readVin = 0x88,
  readIin = 0x89,
  readVout = 0x8B,
  readIout = 0x8C,
  readTemperature1 = 0x8D,
  readFanSpeed1 = 0x90,
  readPout = 0x96,
  readPin = 0x97,
};

/// The command for sensor or fan `number`, of a run of codes that begins with the one for number 1.
constexpr Command nth(Command first, U8 number) {
  return static_cast<Command>(static_cast<U8>(first) + number - 1);
}

/// One row of an operation list.
struct Transfer {
  using Opcode = Hardware::OrimOp::Opcode;

  template <std::unsigned_integral Raw>
  static Transfer read(Command command, Raw& into) {
    return {Opcode::read, command, &into, sizeof(Raw), sizeof(Raw)};
  }
  template <std::unsigned_integral Raw>
  static Transfer write(Command command, Raw& from) {
    return {Opcode::write, command, &from, sizeof(Raw), sizeof(Raw)};
  }

  Opcode opcode;
  Command command;
  void* buffer;
  U8 length;
  U8 width;
};

/// Appends the transfers to the request's list, each at `base` plus its command code. All buffers
/// of one list lie in the same `owner`.
inline void append(Hardware::OrimRequest& request, const Hardware::BufferOwner& owner, U64 base,
                   std::initializer_list<Transfer> transfers) {
  request.bufferOwnerIs(owner);
  for (const Transfer& transfer : transfers) {
    request.doMakeOp(transfer.opcode, base + static_cast<U8>(transfer.command), transfer.buffer,
                     transfer.length, 1, transfer.width, 0);
  }
}

}  // namespace HalPmbusPowerSupply
