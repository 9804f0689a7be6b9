// The process's one SMBus client directory: under which names it is known to the bus's owner.
#pragma once

#include "platform/vek/entity.h"

namespace SmbusClient {

class SmbusDir final : public Vek::Entity {
 public:
  SmbusDir() : Entity("smbusDir") {}

  const Vek::String8& sysname() const { return sysname_; }
  void sysnameIs(const Vek::String8& value) { sysname_ = value; }
  const Vek::String8& clientBaseName() const { return clientBaseName_; }
  void clientBaseNameIs(const Vek::String8& value) { clientBaseName_ = value; }

 private:
  Vek::String8 sysname_;
  Vek::String8 clientBaseName_;
};

}  // namespace SmbusClient
