/*
 * Writes messages into a ring-buffer trace file in a temporary directory and reads them back, to
 * check what survives wrapping, reopening, a killed writer and damage. A test calls `open`, then
 * `write`, then `read`, which gives each message as its time and text. The open trace file is
 * global to the process and `id` is tied to it: opening or closing sets it back to 0, and the next
 * `write` describes the message again. Where a writer is killed or limited, it runs in a child
 * process.
 */
#include "platform/spoorlog/spoorlog.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "platform/spoorlog/reader.h"
#include "tests/support/recorder.h"
#include "tests/support/trace_directory.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

class RingFile : public Recorder {
 protected:
  static bool open(const char* name = "ring", U32 ringKiB = 1) {
    return Spoorlog::initialize(name, {8, 0, 0, 0, 0, 0, 0, 0, 0, ringKiB}, nullptr, 0);
  }

  void write(std::string_view name, double watts) {
    Spoorlog::TraceFile& file = *Spoorlog::theTraceFile;
    if (id == 0) {
      Spoorlog::MsgDesc description(file, "test", 1);
      description.formatString().put("pd");
      description << Spoorlog::MsgDesc::argument << " gives " << Spoorlog::MsgDesc::argument;
      description.finish();
      id = description.id();
      // Registers `id` so that the next open or close sets it to 0; otherwise `write` would skip
      // the description that a new file needs.
      file.msgIdArrIs(&id);
    }
    file.ringBuf().startMsg(file, id);
    Spoorlog::put(file.ringBuf(), name);
    Spoorlog::put(file.ringBuf(), watts);
    file.ringBuf().endMsg();
  }

  Lines read(const std::string& name = "ring") const {
    Lines lines;
    for (const Spoorlog::Message& message : Spoorlog::readMessages(directory / name)) {
      lines.push_back(Vek::format("%gs ", message.time) + message.text);
    }
    return lines;
  }

  std::string contents() const {
    std::ifstream file(directory / "ring", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  void overwrite(std::streamoff at, const std::string& bytes) const {
    // The default mode is reading and writing, which keeps the rest of the file; an output-only
    // stream would empty it first.
    std::fstream(directory / "ring").seekp(at) << bytes;
  }

  /// What a file of these bytes reads as; nothing when the reader refuses it.
  std::optional<Lines> readBytes(const std::string& bytes) const {
    fs::remove(directory / "copy");
    std::ofstream(directory / "copy", std::ios::binary) << bytes;
    try {
      return read("copy");
    } catch (const Vek::Exception&) {
      return std::nullopt;
    }
  }

  Spoorlog::MsgId id = 0;  // Before the directory, whose end resets it.
  const TraceDirectory traces;
  const fs::path directory = traces.path;
};

TEST_F(RingFile, TheNewestMessagesReplaceTheOldest) {
  ASSERT_TRUE(open());
  const auto size = fs::file_size(directory / "ring");
  Lines written;
  for (std::size_t count = 0; count < 200; ++count) {
    // Unequal lengths make the end of the ring fall on every part of a record.
    const std::string name(count % 13, 'x');
    write(name, 0.5);
    // One message a second, so its number is also its time: number 14 reads `14s x gives 0.5`.
    written.push_back(std::to_string(count) + "s " + name + " gives 0.5");
    wait(1);
    const Lines kept = read();
    ASSERT_THAT(kept.size(), AllOf(Ge(std::min<std::size_t>(written.size(), 25)),
                                   Le(std::min<std::size_t>(written.size(), 50))));
    ASSERT_EQ(kept, Lines(written.end() - std::ssize(kept), written.end()));
  }
  EXPECT_EQ(fs::file_size(directory / "ring"), size);
}

TEST_F(RingFile, OpeningAgainBeginsAfreshAndClosingKeepsTheMessages) {
  ASSERT_TRUE(open());
  write("old", 1);
  ASSERT_TRUE(open());
  EXPECT_EQ(id, 0);
  EXPECT_THAT(read(), IsEmpty());
  write("new %s", 2);
  Spoorlog::close();
  EXPECT_EQ(id, 0);
  EXPECT_THAT(read(), ElementsAre("0s new %s gives 2"));
}

TEST_F(RingFile, WhatAKilledProcessWroteCanBeRead) {
  const auto dieInMidMessage = [&] {
    open();
    write("last", 240);
    Spoorlog::theTraceFile->ringBuf().startMsg(*Spoorlog::theTraceFile, id);
    // SIGKILL cannot be caught, so the process gets no chance to finish the open message or to
    // close the file.
    raise(SIGKILL);
  };
  EXPECT_EXIT(dieInMidMessage(), KilledBySignal(SIGKILL), "");
  EXPECT_THAT(read(), ElementsAre("0s last gives 240"));
}

TEST_F(RingFile, OneThatIsBeingWrittenGivesItsWholeMessagesInOrder) {
  ASSERT_TRUE(open("ring", 64));
  int count = 0;
  const auto writeUpTo = [&](int last) {
    while (count < last) {
      write("", ++count);
    }
  };
  writeUpTo(5000);  // From here on, every message replaces an older one.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The child has its own copy of `count` and carries on from 5001.
    writeUpTo(100'000);
    // Skips the destructors and the rest of the test program, which would remove the directory
    // while the parent still reads.
    _exit(0);
  }
  do {
    const auto messages = Spoorlog::readMessages(directory / "ring");
    ASSERT_THAT(messages, Not(IsEmpty()));
    // The numbering starts from whichever message is the oldest now: ` gives 5001` yields 5001. A
    // lost, torn or repeated message then breaks the sequence.
    int number = std::stoi(messages.front().text.substr(std::strlen(" gives ")));
    for (const Spoorlog::Message& message : messages) {
      ASSERT_EQ(message.text, " gives " + std::to_string(number++));
    }
  } while (waitpid(writer, nullptr, WNOHANG) == 0);
}

TEST_F(RingFile, TheWriterOutlivesWhateverIsDoneToTheFile) {
  const auto limitFileSize = [] {
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
  };
  const std::pair<const char*, std::function<void()>> mishaps[] = {
      {"emptied", [&] { fs::resize_file(directory / "ring", 0); }},
      {"an extent overwritten", [&] { overwrite(47, "\x7f"); }},
      {"limited while open", limitFileSize},
      {"limited before it is made",
       [&] {
         limitFileSize();
         // `writeThroughIt` has opened the ring once already. This second open must fail under the
         // limit, and exit code 0 says that it did.
         _exit(open() ? 1 : 0);
       }},
  };
  for (const auto& mishap : mishaps) {
    // Runs in a child process of its own for each mishap, so a lowered limit does not carry over
    // to the next.
    const auto writeThroughIt = [&] {
      alarm(10);  // Ends a writer that hangs.
      open();
      write("before", 1);
      mishap.second();
      for (int count = 0; count < 100; ++count) {
        write("after", 2);
      }
      _exit(0);
    };
    EXPECT_EXIT(writeThroughIt(), ExitedWithCode(0), "") << mishap.first;
  }
}

TEST_F(RingFile, AnOverlongTextIsCutAndSpoilsNothing) {
  ASSERT_TRUE(open());
  write(std::string(5000, 'x'), 1);
  // The second argument still reads as 1, so the cut does not shift what follows the text.
  EXPECT_THAT(read(), ElementsAre("0s " + std::string(255, 'x') + " gives 1"));
}

TEST_F(RingFile, OnlyALiteralPercentDInTheNameBecomesTheProcessId) {
  // With process id 42 the file is `%s%n%5d-42-42`: both `%d` are replaced, while `%5d` is left
  // alone.
  ASSERT_TRUE(open("%s%n%5d-%d-%d"));
  EXPECT_TRUE(fs::exists(directory / ("%s%n%5d-" + traces.processId + "-" + traces.processId)));
}

TEST_F(RingFile, OneThatCannotBeMadeLeavesTracingOff) {
  ASSERT_TRUE(open());
  write("kept", 1);
  fs::create_directory(directory / "taken");
  // A directory has this name. The failed open still ends the trace that was open before, yet
  // leaves its messages on disk.
  EXPECT_FALSE(open("taken"));
  EXPECT_EQ(Spoorlog::theTraceFile, nullptr);
  EXPECT_EQ(id, 0);
  EXPECT_THAT(read(), ElementsAre("0s kept gives 1"));
}

TEST_F(RingFile, ALinkInItsPlaceIsNotFollowed) {
  std::ofstream(directory / "precious") << "data";
  fs::create_symlink(directory / "precious", directory / "ring");
  ASSERT_TRUE(open());
  EXPECT_EQ(fs::file_size(directory / "precious"), 4);
}

TEST_F(RingFile, AMissingForeignOrCutFileIsRefused) {
  ASSERT_TRUE(open());
  const std::string whole = contents();
  EXPECT_THROW(read("missing"), Vek::Exception);
  EXPECT_THROW(read("."), Vek::Exception);
  for (const std::string& bytes : {std::string(), std::string(whole.size(), 'x'),
                                   whole.substr(0, 60), whole.substr(0, whole.size() - 1)}) {
    EXPECT_EQ(readBytes(bytes), std::nullopt) << bytes.size() << " bytes";
  }
}

TEST_F(RingFile, ARingOfOutlandishSizeIsNeitherMadeNorRead) {
  constexpr U64 ringSize = 64 << 20;
  EXPECT_FALSE(open("ring", ringSize / 1024));
  ASSERT_TRUE(open());
  overwrite(offsetof(Spoorlog::Format::Header, ringSize),
            {reinterpret_cast<const char*>(&ringSize), sizeof ringSize});
  // Stretches the file to the length that its altered header claims, so that the mismatch is not
  // what gets it refused.
  fs::resize_file(directory / "ring", Spoorlog::Format::ringOffset + ringSize);
  EXPECT_THROW(read(), Vek::Exception);
}

TEST_F(RingFile, AnyDamagedByteInUseIsRefused) {
  ASSERT_TRUE(open());
  const std::string blank = contents();
  write("first", 1);
  write("second", 2);
  const std::string intact = contents();
  // The undamaged copy must be accepted, or the refusals below would prove nothing.
  ASSERT_THAT(readBytes(intact), Optional(SizeIs(2)));
  for (std::size_t at = 0; at < intact.size(); ++at) {
    // Every header byte counts; beyond the header, only those that the two messages changed from
    // the blank file.
    if (at < sizeof(Spoorlog::Format::Header) || intact[at] != blank[at]) {
      std::string damaged = intact;
      damaged[at] = static_cast<char>(~damaged[at]);
      EXPECT_EQ(readBytes(damaged), std::nullopt) << "byte " << at;
    }
  }
}

}  // namespace
}  // namespace Testing
