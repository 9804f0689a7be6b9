/*
 * Tests how a type declared with Vek::Declare can be used by name and by path. A small Lamp type
 * is registered with one member of each kind, and a fresh ObjectTree with two lamps and one object
 * of another type is built for every test. The tests then write, read and call through the tree as
 * text, and check the results, the wording of refusals and the change counter of the per-id array.
 */
#include "platform/generic/declare.h"
#include "platform/generic/object_tree.h"
#include "platform/vek/bounded.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

// Allows the ids 1 and 2. `name` appears in the message for an id out of range, which the last
// test compares word for word.
struct SocketRange {
  static constexpr const char* name = "Socket";
  static constexpr U8 min = 1;
  static constexpr U8 max = 2;
};
using Socket = Vek::Bounded<SocketRange>;

struct Lamp : Vek::Entity {
  using Entity::Entity;
  Vek::PerId<Socket, U8>& watts() { return watts_; }

  double level = 0;
  int offset = 0;
  std::set<U16> codes;
  Vek::Ptr<Lamp> twin;
  Vek::PerId<Socket, U8> watts_;
};

// Registers the type while the program's static objects are initialised, before a test runs. The
// variable exists only for this effect. "doDim" is declared twice on purpose: the two forms differ
// in their argument names.
const auto declared =
    Vek::Declare<Lamp>("Test::Lamp")
        .constructor<Vek::Name>({"name"})
        .field("level", &Lamp::level)
        .field("offset", &Lamp::offset)
        .field("codes", &Lamp::codes)
        .field("twin", &Lamp::twin)
        .perId("watts", &Lamp::watts)
        .action("doDim", [](Lamp& lamp) { lamp.level = 0; })
        .action("doDim", [](Lamp& lamp, double to, U8 by) { return lamp.level = to / by; },
                {"to", "by"});

struct Generic : Test {
  Generic() {
    tree.rootIs("a", tree.create("Test::Lamp", {{"name", "A"}}));
    tree.rootIs("b", tree.create("Test::Lamp", {{"name", "B"}}));
    // An object that is not a Lamp, needed to show that a reference of the wrong type is refused.
    tree.rootIs("later", tree.create("Vek::ActivityConfig", {{"name", "later"}}));
  }
  Vek::ObjectTree tree;
};

TEST_F(Generic, ValuesComeBackInTheirTextForm) {
  // The rows run in order on the same tree. Once a/twin refers to b, writing a/twin/level changes
  // b itself, and the last row only drops the reference. Numbers are printed with twelve
  // significant digits, a set is sorted (0x2848 is 10312), and an empty text empties a set or a
  // reference.
  const std::array<const char*, 3> cases[] = {
      {"a/level", "0.33333333333333", "0.333333333333"},
      {"a/level", "-inf", "-inf"},
      {"a/level", "-nan", "nan"},
      {"a/offset", "-2147483648", "-2147483648"},
      {"a/codes", "0x2848,0", "0,10312"},
      {"a/codes", "", ""},
      {"a/watts/2", "0xff", "255"},
      {"a/twin", "b", "present"},
      {"a/twin/level", "7", "7"},
      {"a/twin", "", "absent"},
  };
  for (const auto& [path, written, read] : cases) {
    tree.set(path, written);
    EXPECT_EQ(tree.get(path), read) << path;
  }
  EXPECT_EQ(tree.get("b/level"), "7");
  // Both ids are listed, although only watts/2 was written.
  EXPECT_EQ(tree.get("a/watts"), "1,2");
}

TEST_F(Generic, ARefusalSaysWhatWouldDoAndChangesNothing) {
  // Cut to eight bits, the id 257 would be the valid 1 and the value 256 would be 0, so both have
  // to be checked before they are narrowed. a/twin is still null here, so a path through it ends
  // at "absent".
  const std::array<const char*, 3> cases[] = {
      {"c/level", "1", "one of a, b, later"},
      {"a/levle", "1", "it has codes, doDim, level, name,"},
      {"a/level", "1x", "'1x' is not a number"},
      {"a/level", "1e999", "not a number"},
      {"a/offset", "2147483648", "to 2147483647"},
      {"a/watts/1", "256", "from 0 to 255"},
      {"a/watts/1", "-1", "from 0 to 255"},
      {"a/watts/257", "1", "from 1 to 2"},
      {"a/codes", "1,,2", "is not a list"},
      {"a/watts", "1", "is a collection"},
      {"a/name", "x", "is read-only"},
      {"a", "b", "is read-only"},
      {"a/doDim", "1", "is an action"},
      {"a/twin/level", "1", "a/twin is absent"},
      {"a/twin", "later", "is a Vek::ActivityConfig, not a Test::Lamp"},
      {"a/twin", "b/level", "is not an object"},
  };
  for (const auto& row : cases) {
    EXPECT_THAT([&] { tree.set(row[0], row[1]); }, raises<Vek::RangeException>(HasSubstr(row[2])));
  }
  // Level "0", an empty list of codes and change count "0" join to "00", so one comparison shows
  // that all three are untouched.
  EXPECT_EQ(tree.get("a/level") + tree.get("a/codes") + tree.get("a/wattsChangeCount"), "00");
}

TEST_F(Generic, AnActionsFormIsPickedByItsArgumentNames) {
  // The arguments are matched by name and not by position: 10 / 4 = 2.5, although `by` is given
  // first.
  EXPECT_EQ(tree.call("a/doDim", {{"by", "4"}, {"to", "10"}}), "2.5");
  EXPECT_EQ(tree.call("a/doDim", {}), std::nullopt);
  // The second list has as many arguments as the longer form but repeats `to`, so counting them
  // would not be enough.
  for (const Vek::Arguments& wrong : {Vek::Arguments{{"to", "1"}}, {{"to", "1"}, {"to", "1"}}}) {
    EXPECT_THAT([&] { tree.call("a/doDim", wrong); },
                raises<Vek::RangeException>("a/doDim takes no arguments, or to=... by=..."));
  }
}

TEST_F(Generic, APerIdArrayCountsOnlyRealChanges) {
  // Writing 0 over the initial 0 and deleting an entry that is already 0 are no changes. After
  // that two writes, one deletion and a wattsDelAll that finds only id 2 still set make 4.
  tree.set("a/watts/1", "0");
  tree.del("a/watts/2");
  EXPECT_EQ(tree.get("a/wattsChangeCount"), "0");
  tree.set("a/watts/1", "40");
  tree.set("a/watts/2", "60");
  EXPECT_EQ(tree.call("a/wattsDel", {{"id", "1"}}), "40");
  tree.call("a/wattsDelAll", {});
  EXPECT_EQ(tree.get("a/watts/2"), "0");
  EXPECT_EQ(tree.get("a/wattsChangeCount"), "4");

  using Array = Vek::PerId<Socket, U8>;
  // An iterator at 3 is just past the last id, so deleting there has to raise and not touch memory
  // beyond the array.
  EXPECT_THAT(
      [] { Array().del(Array::Iterator(3)); },
      raises<Vek::RangeException>("Socket::value < Socket::min or > Socket::max not allowed"));
}

}  // namespace
}  // namespace Testing
