#include "platform/hostkit/smbus_dir.h"

#include "platform/generic/declare.h"

namespace SmbusClient {
namespace {

const auto declared =
    Vek::Declare<SmbusDir>("SmbusClient::SmbusDir")
        .constructor<>({})
        .attribute("sysname", &SmbusDir::sysname, &SmbusDir::sysnameIs)
        .attribute("clientBaseName", &SmbusDir::clientBaseName, &SmbusDir::clientBaseNameIs);

}  // namespace
}  // namespace SmbusClient
