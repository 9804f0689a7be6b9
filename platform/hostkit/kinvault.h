// The state database: entities by path, which an agent sees once it has mounted them. Mounts are
// requested as a group and complete later, together.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/vek/entity.h"
#include "platform/vek/event_loop.h"
#include "platform/vek/text.h"

namespace Kinvault {

class EntityManager;
class Mounter;

struct Mount {
  Vek::String8 path;
  Vek::String8 typeName;
  /// "r" or "w".
  Vek::String8 mode;

  bool operator==(const Mount&) const = default;
};

/// `incomplete`: a path that was mounted for reading holds nothing.
enum class MountStatus : U8 { complete, incomplete };

class MountGroup {
 public:
  MountGroup(Vek::Ptr<EntityManager> manager, Mounter& mounter)
      : manager_(std::move(manager)), mounter_(&mounter) {}

  void doMount(Mount mount) { mounts_.push_back(std::move(mount)); }
  const std::vector<Mount>& mounts() const { return mounts_; }

  /// The mounts complete on the loop's next turn. There is no remote database to wait for here, so
  /// the arguments select nothing.
  void doClose(bool blocking, const Vek::String8& reason, double timeout);

  /// Completes the mounts of a closed group now; what the mounter raises goes to the caller.
  void doComplete();

 private:
  Vek::Ptr<EntityManager> manager_;
  Mounter* mounter_;
  std::vector<Mount> mounts_;
  bool awaitingCompletion_ = false;
  Vek::Timer completion_{[this] { doComplete(); }};
};

class Mounter {
 public:
  virtual ~Mounter() = default;

  virtual void doMountsComplete(MountStatus status,
                                const Vek::Ptr<EntityManager>& entityManager) = 0;

  /// Null until the mounter has asked for one.
  MountGroup* mountGroup() const { return mountGroup_.get(); }

 private:
  friend class EntityManager;

  std::unique_ptr<MountGroup> mountGroup_;  // Owned here, so no completion outlives its mounter.
};

class EntityManager final : public Vek::Entity {
 public:
  using Entity::Entity;

  const Vek::String8& sysname() const { return name(); }

  void entityIs(const Vek::String8& path, const Vek::Ptr<Vek::Entity>& entity);

  /// Empty when the path holds nothing or was never mounted.
  Vek::Ptr<Vek::Entity> getEntity(const Vek::String8& path) const;

  /// A new group, in place of any that the mounter had.
  MountGroup& getMountGroup(Mounter& mounter);

 private:
  friend class MountGroup;

  struct Entry {
    Vek::Ptr<Vek::Entity> entity;
    bool mounted = false;
  };

  std::map<Vek::String8, Entry> entries_;
};

}  // namespace Kinvault

template <>
struct Vek::Text<Kinvault::MountStatus> : EnumText<Kinvault::MountStatus, /*open=*/true> {
  static constexpr std::string_view names[] = {"complete", "incomplete"};
};
