/*
 * Writes replay sessions with ReplayWriter, reads them back with ReplayReader and compares the
 * two. A file is a magic and a format number followed by checksummed blocks: a header, one block
 * for each second of frames, and a closing block. Most tests call WriteSession and then open the
 * file as it is or after changing its bytes. The last ones build blocks by hand, to get wrong
 * values past the checksum, and try paths that are not regular files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/replay/ReplayBytes.h"
#include "engine/replay/ReplayFormat.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplayWriter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Fields a case leaves out stay zero, and SameEvent compares those too, so a reader that filled in
// a field the event was not given would be noticed.
ReplayEvent Event(ReplayEventKind kind, uint8_t code = 0, bool down = false, int64_t value = 0,
                  int32_t x = 0, int32_t y = 0) {
    ReplayEvent e;
    e.kind = kind;
    e.code = code;
    e.down = down;
    e.value = value;
    e.x = x;
    e.y = y;
    return e;
}

bool SameEvent(const ReplayEvent& a, const ReplayEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.down == b.down && a.value == b.value &&
           a.x == b.x && a.y == b.y;
}

class ReplayFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's files.
        dir = fs::temp_directory_path() /
              ("kestrony-replay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = (dir / "session.kreplay").string();
        header.buildId = "abc-test";
        // The top bit is set, so a seed that passed through a signed or shorter number on its way
        // would show.
        header.seed = 0xFEDCBA9876543210ull;
        // In ticks of which 10,000,000 make a second. The time of day is about 22:13, far enough
        // from midnight for the clock test below to go back some hours within the same day.
        header.clockStartTicks = 638'000'000'000'000'000;
        header.width = 390;
        header.height = 844;
        header.files = {{"store:Record", "<xml/>"}, {"services.cfg", "choice = watch\n"}};
    }
    void TearDown() override {
        // With an error code, a directory that cannot be removed does not throw out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Bytes FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const Bytes& bytes) const {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete when a reader opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Three seconds of 60 frames with the given events in frame 0 of each second.
    void WriteSession(const std::vector<ReplayEvent>& events, bool finish = true) {
        ReplayWriter writer;
        std::string why;
        ASSERT_TRUE(writer.Open(path, header, why)) << why;
        for (int second = 0; second < 3; ++second) {
            for (int f = 0; f < 60; ++f) {
                // Frames 0, 7, 14 and so on up to 56 of each second take 300 units and the others
                // 256, so a reader that lost or swapped steps would not match.
                writer.BeginFrame(f % 7 == 0 ? 300 : 256);
                if (f == 0)
                    for (const ReplayEvent& e : events) writer.Event(e);
            }
            // The hash differs from second to second (1000, 1001, 1002), so blocks read in the
            // wrong order would show.
            writer.EndSecond(1000 + second);
        }
        // Without Finish the file has no closing block, as when a session is killed.
        if (finish) writer.Finish(77);
        EXPECT_FALSE(writer.failed());
    }

    fs::path dir;
    std::string path;
    ReplayHeader header;
};

// Every kind of event, at the edges of its values, reads back as it was written.
TEST_F(ReplayFormatTest, EverythingWrittenReadsBackExactly) {
    const std::vector<ReplayEvent> events = {
        Event(ReplayEventKind::PointerDown, 1, false, 7, 0, 0),
        Event(ReplayEventKind::PointerMove, 1, false, 7, 16'000'000, -16'000'000),
        Event(ReplayEventKind::PointerUp, 0, false, -3, -1, 1),
        Event(ReplayEventKind::PointerCancel, 1, false, INT64_MAX),
        Event(ReplayEventKind::MouseMove, 0, false, 0, 1440, 2560),
        Event(ReplayEventKind::MouseButton, 2, true, 0, 5, 6),
        Event(ReplayEventKind::Key, 4, true),
        Event(ReplayEventKind::Background, 0, true),
        Event(ReplayEventKind::Resize, 0, false, 0, 16384, 1),
        Event(ReplayEventKind::ClockJump, 0, false, INT64_MIN),
        Event(ReplayEventKind::Outcome, 9, false, -123456789),
        Event(ReplayEventKind::InputFrame),
        Event(ReplayEventKind::Quit),
    };
    WriteSession(events);
    ReplayReader reader;
    std::string why;
    ASSERT_TRUE(reader.Open(path, why)) << why;
    EXPECT_FALSE(reader.truncated());
    EXPECT_EQ(reader.header().buildId, header.buildId);
    EXPECT_EQ(reader.header().seed, header.seed);
    EXPECT_EQ(reader.header().clockStartTicks, header.clockStartTicks);
    EXPECT_EQ(reader.header().width, 390);
    EXPECT_EQ(reader.header().height, 844);
    EXPECT_EQ(reader.header().files, header.files);
    // All 180 frames are there although a Quit event stands in the first one: reading does not
    // stop at it.
    ASSERT_EQ(reader.frames().size(), 180u);
    ASSERT_EQ(reader.seconds().size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(reader.seconds()[s].hash, 1000 + s);
        // firstFrame is an index into the frames of the whole session: 0, 60 and 120 here.
        const ReplayFrame& first = reader.frames()[reader.seconds()[s].firstFrame];
        ASSERT_EQ(first.events.size(), events.size());
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_TRUE(SameEvent(first.events[i], events[i])) << "event " << i;
    }
    // The pattern of steps starts again each second: frame 67 is frame 7 of its second, a multiple
    // of 7, and so has 300 units.
    for (size_t f = 0; f < 180; ++f)
        EXPECT_EQ(reader.frames()[f].stepUnits, f % 60 % 7 ? 256u : 300u);
    EXPECT_EQ(reader.endHash(), 77u);
}

// The clock's course: the frames' steps and the jumps from the header's start, its latest
// reading and how far it ran back; Scan finds the same as Read and keeps no frames, and no
// jump however large overflows it.
TEST_F(ReplayFormatTest, TheClocksCourseFollowsStepsAndJumps) {
    // Three seconds: each 60 frames, 9 of 300 units and 51 of 256, 15756 units in all.
    constexpr int64_t kUnits = 3 * (9 * 300 + 51 * 256);
    // One unit is 15625/24 ticks, which makes 256 units a sixtieth of a second. The 47268 units
    // come to 30,773,437 ticks. The division comes last, since rounding each frame's step by
    // itself would lose ticks.
    constexpr int64_t kStepsTicks = kUnits * 15625 / 24;
    constexpr int64_t kHour = 36'000'000'000;
    const struct {
        const char* what;
        std::vector<ReplayEvent> events;  // in the first frame of each second
        // jumps is the sum of all jumps, peakAfterStart the latest reading counted from the start,
        // and fall the furthest the clock stood behind its latest reading. Going back an hour and
        // on again sums to 0 but still falls an hour, and three such falls count as one hour, not
        // three.
        int64_t jumps, peakAfterStart, fall;
    } cases[] = {
        {"no jump", {}, 0, kStepsTicks, 0},
        {"an hour on each second",
         {Event(ReplayEventKind::ClockJump, 0, false, kHour)},
         3 * kHour,
         kStepsTicks + 3 * kHour,
         0},
        {"back an hour and on again",
         {Event(ReplayEventKind::ClockJump, 0, false, -kHour),
          Event(ReplayEventKind::ClockJump, 0, false, kHour)},
         0,
         kStepsTicks,
         kHour},
    };
    for (const auto& c : cases) {
        WriteSession(c.events);
        const Bytes bytes = FileBytes();
        // Both take the same bytes from memory, so any difference comes from the way of reading
        // and not from the file.
        ReplayReader read, scanned;
        std::string why;
        ASSERT_TRUE(read.Read(bytes.data(), bytes.size(), why)) << why;
        ASSERT_TRUE(scanned.Scan(bytes.data(), bytes.size(), why)) << why;
        EXPECT_TRUE(scanned.frames().empty()) << c.what;
        EXPECT_EQ(scanned.seconds().size(), 3u) << c.what;
        for (const ReplayReader* reader : {&read, &scanned}) {
            const ReplayReader::ClockCourse& clock = reader->clock();
            EXPECT_EQ(clock.startTicks, header.clockStartTicks) << c.what;
            EXPECT_EQ(clock.gameUnits, kUnits) << c.what;
            EXPECT_EQ(clock.jumpTicks, c.jumps) << c.what;
            EXPECT_EQ(clock.endTicks, header.clockStartTicks + kStepsTicks + c.jumps) << c.what;
            EXPECT_EQ(clock.peakTicks, header.clockStartTicks + c.peakAfterStart) << c.what;
            EXPECT_EQ(clock.fallTicks, c.fall) << c.what;
        }
    }
    // Two seconds back over midnight is a fall into an earlier day; an hour back within one not.
    for (const int64_t back : {int64_t{20'000'000}, kHour}) {
        // A day has 864,000,000,000 ticks, so the second start is one tick after midnight and two
        // seconds back land in the day before. From the first start the three jumps, one each
        // second, go from about 22:13 to 19:13 and stay within the day.
        header.clockStartTicks =
            back == kHour ? 638'000'000'000'000'000 : 864'000'000'000 * 738'426 + 1;
        WriteSession({Event(ReplayEventKind::ClockJump, 0, false, -back)});
        ReplayReader reader;
        std::string why;
        ASSERT_TRUE(reader.Open(path, why)) << why;
        EXPECT_EQ(reader.clock().fellADay, back != kHour) << back;
    }
    // Six jumps in all, two in each second. The second one would already overflow a plain 64-bit
    // sum, so both the reading and the sum of jumps have to stop at the bound.
    WriteSession({Event(ReplayEventKind::ClockJump, 0, false, INT64_MAX),
                  Event(ReplayEventKind::ClockJump, 0, false, INT64_MAX)});
    ReplayReader reader;
    std::string why;
    ASSERT_TRUE(reader.Open(path, why)) << why;
    EXPECT_EQ(reader.clock().peakTicks, ReplayReader::ClockCourse::kClockBound);
    EXPECT_EQ(reader.clock().jumpTicks, ReplayReader::ClockCourse::kClockBound);
}

// Scan keeps no frame but refuses what Read refuses, a frame of too many events among them.
TEST_F(ReplayFormatTest, AScanRefusesWhatAReadRefuses) {
    // One event more than a frame may hold. The writer takes it without failing, so it is the
    // reader that keeps the limit.
    WriteSession(std::vector<ReplayEvent>(ReplayFormat::kMaxEventsPerFrame + 1,
                                          Event(ReplayEventKind::Key, 4, true)));
    const Bytes bytes = FileBytes();
    ReplayReader read, scanned;
    std::string readWhy, scanWhy;
    EXPECT_FALSE(read.Read(bytes.data(), bytes.size(), readWhy));
    EXPECT_FALSE(scanned.Scan(bytes.data(), bytes.size(), scanWhy));
    // Both give the same reason word for word, so a caller can scan first and report what a full
    // read would have said.
    EXPECT_EQ(scanWhy, readWhy);
    EXPECT_NE(scanWhy.find("damaged"), std::string::npos) << scanWhy;
}

// A session killed while it wrote reads up to its last whole second; nothing of a cut block.
TEST_F(ReplayFormatTest, ACutFileReadsUpToItsLastWholeSecond) {
    WriteSession({Event(ReplayEventKind::PointerDown, 1, false, 1, 4, 4)}, false);
    const Bytes whole = FileBytes();
    ReplayReader reader;
    std::string why;
    ASSERT_TRUE(reader.Open(path, why)) << why;
    EXPECT_TRUE(reader.truncated());
    EXPECT_EQ(reader.seconds().size(), 3u);
    // The last block here is the third second's. Five bytes are its four-byte checksum and one
    // byte more, so that second is dropped whole and two seconds of 60 frames remain.
    WriteBytes(Bytes(whole.begin(), whole.end() - 5));
    // The same reader is opened again, so Open has to forget the three seconds it held before.
    ASSERT_TRUE(reader.Open(path, why)) << why;
    EXPECT_TRUE(reader.truncated());
    EXPECT_EQ(reader.seconds().size(), 2u);
    EXPECT_EQ(reader.frames().size(), 120u);
}

// Foreign, damaged and oversized files are refused with the reason, never read in part.
TEST_F(ReplayFormatTest, DamagedForeignAndOversizedFilesAreRefused) {
    WriteSession({Event(ReplayEventKind::Key, 0, true)});
    const Bytes good = FileBytes();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    // The magic takes 8 bytes and the format number is byte 8, so cutting to 9 bytes leaves no
    // block at all, and the bytes from 9 on, added again, are a whole run of blocks after the
    // closing one.
    const std::vector<Case> cases = {
        {"another file", [](Bytes& b) { b.assign(100, 'x'); }, "is not a replay"},
        {"empty", [](Bytes& b) { b.clear(); }, "is not a replay"},
        {"a later format", [](Bytes& b) { b[8] = 9; }, "format 9"},
        {"a flipped byte", [&](Bytes& b) { b[good.size() / 2] ^= 0x20; }, "checksum"},
        {"a flipped checksum", [](Bytes& b) { b.back() ^= 1; }, "checksum"},
        {"only the magic", [](Bytes& b) { b.resize(9); }, "before its header"},
        {"data after the end", [&](Bytes& b) { b.insert(b.end(), good.begin() + 9, good.end()); },
         "after its closing block"},
        {"a block past the limit",
         [](Bytes& b) {
             // A header block that gives only its length: 28 one bits from four bytes and 0x0F
             // above them make 4,294,967,295. No payload follows, yet the reason must be the limit
             // and not a cut file.
             b.resize(9);
             b.push_back(ReplayFormat::kHeaderBlock);
             for (int i = 0; i < 4; ++i) b.push_back(0xFF);
             b.push_back(0x0F);
         },
         "longer than the limit"},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy of the good file, so the damages do not add up.
        Bytes bytes = good;
        c.damage(bytes);
        WriteBytes(bytes);
        ReplayReader reader;
        std::string why;
        EXPECT_FALSE(reader.Open(path, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
#ifndef __EMSCRIPTEN__  // the web build's file system keeps no sparse files
    // The file still holds the last damaged case, but the reason must be its size: the limit is
    // checked before the contents are looked at.
    fs::resize_file(path, ReplayFormat::kMaxFileBytes + 1);  // sparse
    ReplayReader reader;
    std::string why;
    EXPECT_FALSE(reader.Open(path, why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;
#endif
}

// A well-formed block whose values are out of range is refused: the checksum alone is not
// trusted (a hostile file can carry a right checksum).
TEST_F(ReplayFormatTest, ValuesOutOfRangeAreRefusedUnderARightChecksum) {
    // Frames a payload as the format does: type, length, payload, then a checksum over all three.
    // The checksum is worked out from the wrong values themselves, so it matches and only the
    // checks of the values can refuse the block.
    auto block = [](uint8_t type, const ReplayByteWriter& payload) {
        ReplayByteWriter out;
        out.Byte(type);
        out.Varint(payload.size());
        out.Append(payload.bytes().data(), payload.size());
        const uint32_t crc = ReplayBytes::Crc32(out.bytes().data(), out.size());
        out.Fixed32(crc);
        return out.bytes();
    };
    // A small header with values in range, the same for all cases, so that a refusal comes from
    // the frames.
    ReplayByteWriter head;
    head.Text("b");
    head.Fixed64(1);
    head.Signed(1);
    head.Varint(100);
    head.Varint(100);
    head.Varint(0);
    struct Case {
        const char* what;
        std::function<void(ReplayByteWriter&)> frames;
    };
    // A frame is its step followed by its events, each starting with the byte of its kind, and a 0
    // byte ends the list. Each case has one wrong value: a step of -5, kind 200, pointer source 7,
    // or a width of 0 beside a height of 10.
    const std::vector<Case> cases = {
        {"a negative step",
         [](ReplayByteWriter& w) {
             w.Signed(-5);
             w.Byte(0);
         }},
        {"an unknown event",
         [](ReplayByteWriter& w) {
             w.Signed(256);
             w.Byte(200);
         }},
        {"a pointer source",
         [](ReplayByteWriter& w) {
             w.Signed(256);
             w.Byte(1);
             w.Byte(7);
             w.Signed(0);
             w.Signed(0);
             w.Signed(0);
             w.Byte(0);
         }},
        {"a resize to nothing",
         [](ReplayByteWriter& w) {
             w.Signed(256);
             w.Byte(static_cast<uint8_t>(ReplayEventKind::Resize));
             w.Varint(0);
             w.Varint(10);
             w.Byte(0);
         }},
    };
    for (const Case& c : cases) {
        ReplayByteWriter second;
        second.Varint(0);
        second.Varint(1);
        c.frames(second);
        second.Fixed64(0);
        // Puts the file together as the writer lays it out: 8 bytes of magic, one of format
        // number, then the header block and a single second.
        Bytes file(ReplayFormat::kMagic, ReplayFormat::kMagic + 8);
        file.push_back(static_cast<uint8_t>(ReplayFormat::kVersion));
        for (uint8_t b : block(ReplayFormat::kHeaderBlock, head)) file.push_back(b);
        for (uint8_t b : block(ReplayFormat::kSecondBlock, second)) file.push_back(b);
        ReplayReader reader;
        std::string why;
        EXPECT_FALSE(reader.Read(file.data(), file.size(), why)) << c.what;
        EXPECT_NE(why.find("damaged"), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(ReplayFormatTest, OnlyARegularFileIsRead) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no named pipes in the web build's file system";
#endif
    const std::string fifo = (dir / "pipe.kreplay").string();
    // No one opens the pipe for writing, so a plain blocking open for reading would wait here
    // forever. The reader has to find out what the path is without that wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ReplayReader reader;
    std::string why;
    EXPECT_FALSE(reader.Open(fifo, why));  // at once: nothing waits on the pipe
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    // A directory is refused in the same way.
    EXPECT_FALSE(reader.Open(dir.string(), why));
}

}  // namespace
