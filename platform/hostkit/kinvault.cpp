#include "platform/hostkit/kinvault.h"

#include "platform/generic/declare.h"

namespace Kinvault {

void MountGroup::doClose(bool /*blocking*/, const Vek::String8& /*reason*/, double /*timeout*/) {
  awaitingCompletion_ = true;
  completion_.deadlineIs(Vek::now());
}

void MountGroup::doComplete() {
  if (!std::exchange(awaitingCompletion_, false)) {
    return;
  }
  MountStatus status = MountStatus::complete;
  for (const Mount& mount : mounts_) {
    EntityManager::Entry& entry = manager_->entries_[mount.path];
    entry.mounted = true;
    if (!entry.entity && mount.mode == "r") {
      status = MountStatus::incomplete;
    }
  }
  // A copy, because the mounter may ask for a new group in place of this one.
  mounter_->doMountsComplete(status, Vek::Ptr<EntityManager>(manager_));
}

void EntityManager::entityIs(const Vek::String8& path, const Vek::Ptr<Vek::Entity>& entity) {
  entries_[path].entity = entity;
}

Vek::Ptr<Vek::Entity> EntityManager::getEntity(const Vek::String8& path) const {
  const auto found = entries_.find(path);
  return found != entries_.end() && found->second.mounted ? found->second.entity : nullptr;
}

MountGroup& EntityManager::getMountGroup(Mounter& mounter) {
  mounter.mountGroup_ = std::make_unique<MountGroup>(this, mounter);
  return *mounter.mountGroup_;
}

namespace {

const auto declared = Vek::Declare<EntityManager>("Kinvault::EntityManager")
                          .attribute("sysname", &EntityManager::sysname);

}  // namespace
}  // namespace Kinvault
