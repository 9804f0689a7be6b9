/*
 * Keeps the power-off requests in a map and tells reactors which key changed. The map is updated
 * before `notify`, so a reactor that looks the key up sees the new state.
 */
#include "platform/environment/software_fuse.h"

#include "platform/generic/declare.h"

namespace Power {

Vek::String8 SoftwareFuse::powerOffRequested(const Vek::String8& key) const {
  const auto found = requests_.find(key);
  return found == requests_.end() ? "" : found->second;
}

void SoftwareFuse::powerOffRequestedIs(const Vek::String8& key, const Vek::String8& text) {
  // `contains` comes first because `[]` would insert the key. A new key with an empty text still
  // counts as a change, while repeating the same text notifies nobody.
  if (!requests_.contains(key) || requests_[key] != text) {
    requests_[key] = text;
    notify({powerOffRequestedId, key});
  }
}

void SoftwareFuse::powerOffRequestedDel(const Vek::String8& key) {
  // The extracted node owns the key, which stays valid for the notification after the entry is
  // gone. An absent key gives an empty node and no notification.
  if (const auto removed = requests_.extract(key)) {
    notify({powerOffRequestedId, removed.key()});
  }
}

void SoftwareFuse::NotifieeConst::onAttribute(const Vek::Change& change) {
  // A change without a name as its key concerns the whole collection.
  const auto* const key = std::get_if<Vek::Name>(&change.key);
  key ? onPowerOffRequested(*key) : onPowerOffRequested();
}

namespace {

const auto declared =
    Vek::Declare<SoftwareFuse>("Power::SoftwareFuse")
        .constructor<Vek::Name>({"name"})
        .collection("powerOffRequested", &SoftwareFuse::powerOffRequests,
                    &SoftwareFuse::powerOffRequested, &SoftwareFuse::powerOffRequestedIs,
                    &SoftwareFuse::powerOffRequestedDel);

}  // namespace
}  // namespace Power
