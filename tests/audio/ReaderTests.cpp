// The wave cue reader on hand-made files (well-formed, odd and lying) and on the generated music,
// checked against libsndfile's own reading of the cue points.
#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "audio/AudioAssets.h"
#include "audio/Reader.h"
#include "audio/WavInfoCommand.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Little-endian bytes of a RIFF file, chunk by chunk.
class Bytes {
 public:
  // The explicit casts keep the low byte of each shift, and they are required because a braced
  // list refuses narrowing. U16(0x1234) appends 34 12. Anything above the low 16 bits is dropped
  // silently.
  Bytes& U16(uint32_t v) { return Raw({char(v), char(v >> 8)}); }
  Bytes& U32(uint32_t v) { return Raw({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
  Bytes& Text(const std::string& s) {
    data += s;
    return *this;
  }
  // Takes a list of characters, not a string, so that zero bytes survive. A literal passed to Text
  // ends at its first zero.
  Bytes& Raw(std::initializer_list<char> b) {
    data.append(b.begin(), b.end());
    return *this;
  }
  // A chunk with its true size and pad byte, or with a claimed size.
  Bytes& Chunk(const std::string& id, const Bytes& body, long claimed = -1) {
    // A negative claim means the true size. A claimed size changes the size field alone: the body
    // is written as it is, and no pad byte follows, so the next chunk starts right after the body.
    // The literal 0xFFFFFFFFL stays a positive claim because long has 64 bits here.
    Text(id).U32(uint32_t(claimed >= 0 ? claimed : long(body.data.size())));
    data += body.data;
    // The pad byte keeps the next chunk on an even offset and is not counted in the size field. A
    // body of 4001 bytes states 4001 and takes up 4002.
    if (claimed < 0 && body.data.size() % 2) data += '\0';
    return *this;
  }
  std::string data;
};

Bytes Format(uint32_t channels = 1, uint32_t rate = 48000, uint32_t bits = 16) {
  Bytes b;
  // Compression code 1, then byte rate and block align worked out from the arguments. The defaults
  // give 48000 * 1 * 16 / 8 = 96000 bytes per second and a block align of 2. The division
  // truncates, so sample widths that are not whole bytes need a hand-written format chunk.
  b.U16(1).U16(channels).U32(rate).U32(rate * channels * bits / 8).U16(channels * bits / 8).U16(bits);
  return b;
}
Bytes Data(size_t bytes) {
  Bytes b;
  b.data.assign(bytes, '\x01');
  return b;
}
Bytes Cues(std::vector<std::pair<uint32_t, uint32_t>> points, long claimedCount = -1) {
  Bytes b;
  // Only the count can lie here. The points that follow are the ones passed in, so a huge claimed
  // count stands before a short list.
  b.U32(uint32_t(claimedCount >= 0 ? claimedCount : long(points.size())));
  // Each point takes 24 bytes: id, position, chunk id, two zero words and the sample offset.
  // Position and offset are given the same value, so a test using this helper cannot tell which
  // one the reader took; CuePoints sets them apart.
  for (auto [id, pos] : points) b.U32(id).U32(pos).Text("data").U32(0).U32(0).U32(pos);
  return b;
}
// Cue points whose position field and sample offset may differ, in any chunk.
struct Point {
  uint32_t id, position, sampleOffset;
  const char* chunk = "data";
};
Bytes CuePoints(std::vector<Point> points) {
  Bytes b;
  b.U32(uint32_t(points.size()));
  for (const Point& p : points) b.U32(p.id).U32(p.position).Text(p.chunk).U32(0).U32(0).U32(p.sampleOffset);
  return b;
}
Bytes Label(uint32_t id, const std::string& text) {
  Bytes b;
  // The terminating zero is part of the label's size: "One" makes 4 + 3 + 1 = 8 bytes. It goes
  // through Raw because Text("\0") would append nothing.
  b.U32(id).Text(text).Raw({'\0'});
  return b;
}
// An associated-data list of labels, in the order given.
Bytes Labels(std::vector<std::pair<uint32_t, std::string>> labels) {
  Bytes b;
  b.Text("adtl");
  for (auto& [id, text] : labels) b.Chunk("labl", Label(id, text));
  return b;
}
Bytes Riff(const Bytes& body, const std::string& form = "WAVE") {
  Bytes inner;
  inner.Text(form);
  inner.data += body.data;
  Bytes file;
  // The outer size covers the form type and the whole body but not its own 8-byte header, so a
  // file is 8 bytes longer than the size it states.
  file.Chunk("RIFF", inner);
  return file;
}

// Gives each test a fresh directory and a log capture. The directory is named after the process
// id, so test processes running side by side do not delete each other's files. It is initialised
// before the constructor body runs, which is why the body can already create it.
class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() { fs::create_directories(dir); }
  ~ReaderTest() override { fs::remove_all(dir); }
  std::string Write(const Bytes& b, const std::string& name = "test.wav") {
    const std::string path = (dir / name).string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the path is handed to the reader. Binary mode keeps newline bytes in the
    // data from being translated.
    std::ofstream(path, std::ios::binary) << b.data;
    return path;
  }
  Metadata Read(const Bytes& b, const std::string& name = "test.wav") {
    auto m = Reader::GetMetadata(Write(b, name));
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value. On
    // failure the caller gets an empty record and goes on, so tests must check cues and their
    // count before indexing.
    EXPECT_TRUE(m.has_value());
    return m.value_or(Metadata{});
  }
  // Builds a whole file in which each inner chunk id can be replaced while sizes and contents stay
  // the same. A test that changes the ids therefore changes nothing else the reader sees.
  Bytes TwoLabelledCues(const char* fmt = "fmt ", const char* data = "data", const char* cue = "cue ",
                        const char* list = "LIST", const char* adtl = "adtl", const char* labl = "labl") {
    Bytes adtlList;
    adtlList.Text(adtl).Chunk(labl, Label(1, "Verse")).Chunk(labl, Label(2, "Chorus!"));
    Bytes body;
    body.Chunk(fmt, Format()).Chunk(data, Data(9600)).Chunk(cue, Cues({{1, 100}, {2, 4000}})).Chunk(list, adtlList);
    return Riff(body);
  }

  fs::path dir = fs::temp_directory_path() / ("pumped_reader_" + std::to_string(::getpid()));
  LogCapture log;
};

TEST_F(ReaderTest, LabelledCuePointsAndTheFormat) {
  Metadata m = Read(TwoLabelledCues());
  EXPECT_EQ(m.filename, "test.wav");
  EXPECT_EQ(m.riffTypeID, "WAVE");
  EXPECT_EQ(m.channelCount, 1u);
  EXPECT_EQ(m.sampleRate, 48000u);
  EXPECT_EQ(m.bitRate, 16u);
  EXPECT_EQ(m.blockAlign, 2u);
  // 9600 bytes of data at a block align of 2 make 4800 frames, and 4800 / 48000 gives the 0.1 s
  // below.
  EXPECT_EQ(m.sampleCount, 4800u);
  EXPECT_FLOAT_EQ(m.duration, 0.1f);
  ASSERT_TRUE(m.cues);
  ASSERT_EQ(m.cues->size(), 2u);
  EXPECT_EQ((*m.cues)[0].ID, 1u);
  EXPECT_EQ((*m.cues)[0].name, "Verse");
  EXPECT_EQ((*m.cues)[1].name, "Chorus!");  // odd size: the pad byte is skipped
  EXPECT_EQ((*m.cues)[1].position, 4000u);
  EXPECT_EQ((*m.cues)[1].dataChunkID, 0x61746164u);  // "data" read little-endian
}

TEST_F(ReaderTest, ChunkIdsMatchInAnyCase) {
  Metadata m = Read(TwoLabelledCues("FMT ", "Data", "CUE ", "list", "ADTL", "LABL"));
  EXPECT_EQ(m.sampleCount, 4800u);
  ASSERT_TRUE(m.cues);
  EXPECT_EQ((*m.cues)[1].name, "Chorus!");
}

TEST_F(ReaderTest, WholeTextOfARecord) {
  Metadata m = Read(TwoLabelledCues());
  // Compares the listing as a whole, so any change to its wording, order or number format shows up
  // here. The chunk id is printed as a decimal number: 1635017060 is 0x61746164.
  EXPECT_EQ(m.GetAllMetadataAsString(),
            "test.wav\nDuration: 0.1 s\nSize: " + std::to_string(m.fileBytes) +
                "\nRiff type ID: WAVE\nCompression code: 1\nChannel count: 1\nSample rate: 48000\n"
                "Avg bytes per sec: 96000\nBlock align: 2\nBitrate: 16\nSample count: 4800\nCues:\n"
                " - ID: 1 - Name: Verse - Position: 100 - dataChunkID: 1635017060\n"
                " - ID: 2 - Name: Chorus! - Position: 4000 - dataChunkID: 1635017060\n");
  // The size in the record includes the outer 8-byte header. Here the RIFF size field says 9746
  // and the file holds 9754 bytes.
  EXPECT_EQ(m.fileBytes, fs::file_size(dir / "test.wav"));
}

TEST_F(ReaderTest, WithoutACueChunkThereAreNoCues) {
  Bytes body;
  body.Chunk("fmt ", Format()).Chunk("data", Data(100));
  Metadata m = Read(Riff(body));
  EXPECT_FALSE(m.cues);
  const std::string text = m.GetAllMetadataAsString();
  // The text ends right after these 7 characters, with no newline, unlike a listing that has cues.
  EXPECT_EQ(text.substr(text.size() - 7), "No cues");
}

TEST_F(ReaderTest, OddEightBitDataIsPaddedAndTheNextChunkStillFound) {
  Bytes body;
  // At 8 bits mono the block align is 1, so 4001 bytes are 4001 samples. A reader that did not
  // step over the pad byte would look for the cue header one byte early and lose the point.
  body.Chunk("fmt ", Format(1, 8000, 8)).Chunk("data", Data(4001)).Chunk("cue ", Cues({{3, 12}}));
  Metadata m = Read(Riff(body));
  EXPECT_EQ(m.sampleCount, 4001u);
  ASSERT_TRUE(m.cues);
  EXPECT_EQ((*m.cues)[0].position, 12u);
  EXPECT_FALSE((*m.cues)[0].name);
}

TEST_F(ReaderTest, FileAndExtensionChecks) {
  EXPECT_FALSE(Reader::GetMetadata((dir / "absent.wav").string()));
  EXPECT_TRUE(log.Contains("Couldn't locate file: " + (dir / "absent.wav").string(), LogLevel::Error));
  const Bytes good = TwoLabelledCues();
  // The extension is matched by case, unlike the chunk ids. The same bytes are accepted below
  // under .bwf, so it is the name that decides. The warning is checked before the .mp3 call, so it
  // must come from this one.
  EXPECT_FALSE(Reader::GetMetadata(Write(good, "upper.WAV")));
  EXPECT_TRUE(log.Contains("Only extensions .wav and .bwf are supported for reading metadata: ", LogLevel::Warning));
  EXPECT_FALSE(Reader::GetMetadata(Write(good, "clip.mp3")));
  EXPECT_TRUE(Reader::GetMetadata(Write(good, "broadcast.bwf")));
}

TEST_F(ReaderTest, FormatMissingGivesNoSamplesAndNoLength) {
  Bytes body;
  body.Chunk("data", Data(100));
  Metadata m = Read(Riff(body));
  // Without a format chunk there is no block align or sample rate to divide by. Both results must
  // be plain zeros, and the text must show "0 s" and not the outcome of a division by zero.
  EXPECT_EQ(m.sampleCount, 0u);
  EXPECT_EQ(m.duration, 0.0f);
  EXPECT_NE(m.GetAllMetadataAsString().find("\nDuration: 0 s\n"), std::string::npos) << m.GetAllMetadataAsString();
}

// Valid files as other tools write them: labels found by the cue id they name, wherever the list
// stands; points placed by their sample offset; frames counted by the block align; RF64 sizes.
struct Seen {
  uint32_t id;
  std::optional<std::string> name;
  uint32_t position;
};
struct WrittenElsewhere {
  const char* name;
  // A function and not ready bytes, so that a file is built when its test runs and not when the
  // suite is registered.
  std::function<Bytes()> make;
  uint64_t sampleCount;
  std::vector<Seen> cues;
  // Lets GoogleTest print a case by its name in messages.
  friend std::ostream& operator<<(std::ostream& o, const WrittenElsewhere& c) { return o << c.name; }
};
class WrittenElsewhereTest : public ReaderTest, public ::testing::WithParamInterface<WrittenElsewhere> {};

TEST_P(WrittenElsewhereTest, ReadsWhatTheFileSays) {
  const WrittenElsewhere& c = GetParam();
  Metadata m = Read(c.make());
  EXPECT_EQ(m.sampleCount, c.sampleCount);
  // The rate is fixed at 48000 here, so a new case must use that rate in its format chunk or this
  // check fails.
  EXPECT_FLOAT_EQ(m.duration, float(double(c.sampleCount) / 48000.0));
  ASSERT_TRUE(m.cues);
  ASSERT_EQ(m.cues->size(), c.cues.size());
  for (size_t i = 0; i < c.cues.size(); ++i) {
    // Points are compared by index, so the reader must keep them in the order of the cue chunk,
    // whatever order the labels come in.
    EXPECT_EQ((*m.cues)[i].ID, c.cues[i].id) << "cue " << i;
    EXPECT_EQ((*m.cues)[i].name, c.cues[i].name) << "cue " << i;
    EXPECT_EQ((*m.cues)[i].position, c.cues[i].position) << "cue " << i;
  }
}

// RF64: a RIFF whose sizes of all ones stand in a ds64 chunk after the header.
Bytes Rf64(uint64_t riffSize, uint64_t dataSize, const Bytes& fmt, const Bytes& dataBytes, const Bytes& after) {
  Bytes ds64;
  // Each 64-bit size is stored as its low word followed by its high word. With the three zero
  // words below the body comes to 28 bytes, a figure the callers count on when they work out the
  // RIFF size.
  ds64.U32(uint32_t(riffSize)).U32(uint32_t(riffSize >> 32)).U32(uint32_t(dataSize)).U32(uint32_t(dataSize >> 32));
  ds64.U32(0).U32(0).U32(0);  // sample count (for compressed files), no table
  Bytes file;
  file.Text("RF64").U32(0xFFFFFFFFu).Text("WAVE").Chunk("ds64", ds64).Chunk("fmt ", fmt);
  // The data header is written by hand with its size field set to all ones, which sends the reader
  // to ds64. No pad byte is added, so the data must have an even length when other chunks follow
  // it.
  file.Text("data").U32(0xFFFFFFFFu);
  file.data += dataBytes.data;
  file.data += after.data;
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WrittenElsewhereTest,
    ::testing::Values(
        WrittenElsewhere{"LabelsInAnotherOrderThanThePoints",
                         [] {
                           Bytes body;
                           body.Chunk("fmt ", Format()).Chunk("data", Data(9600));
                           body.Chunk("cue ", Cues({{1, 100}, {2, 4000}}));
                           // The labels are reversed on purpose: pairing them with points by place
                           // in the list would call point 1 "Chorus".
                           body.Chunk("LIST", Labels({{2, "Chorus"}, {1, "Verse"}}));
                           return Riff(body);
                         },
                         4800, {{1, "Verse", 100}, {2, "Chorus", 4000}}},
        WrittenElsewhere{"APointWithoutALabel",
                         [] {
                           Bytes body;
                           body.Chunk("fmt ", Format()).Chunk("data", Data(9600));
                           body.Chunk("cue ", Cues({{1, 10}, {2, 20}, {3, 30}}));
                           // Id 2 has no label. If labels were handed out in turn, "Three" would
                           // land on point 2 and point 3 would have none.
                           body.Chunk("LIST", Labels({{1, "One"}, {3, "Three"}}));
                           return Riff(body);
                         },
                         4800, {{1, "One", 10}, {2, std::nullopt, 20}, {3, "Three", 30}}},
        WrittenElsewhere{"LabelListBeforeTheCueChunk",
                         [] {
                           Bytes body;
                           // The labels arrive before any point exists, so the reader has to hold
                           // on to them until the cue chunk has been read.
                           body.Chunk("LIST", Labels({{5, "Early"}, {6, "Late"}}));
                           body.Chunk("fmt ", Format()).Chunk("data", Data(9600));
                           body.Chunk("cue ", Cues({{5, 100}, {6, 200}}));
                           return Riff(body);
                         },
                         4800, {{5, "Early", 100}, {6, "Late", 200}}},
        WrittenElsewhere{"LabelTooShortForItsIdShiftsNothing",
                         [] {
                           Bytes shortLabel;
                           // Three bytes cannot hold the 4-byte id, so this label belongs to no
                           // point, even though its first byte matches id 1. The reader must still
                           // step over its pad byte to find the label for id 2.
                           shortLabel.Raw({'\x01', '\x00', '\x00'});  // odd: a pad byte follows
                           Bytes list;
                           list.Text("adtl").Chunk("labl", shortLabel).Chunk("labl", Label(2, "Two"));
                           Bytes body;
                           body.Chunk("fmt ", Format()).Chunk("data", Data(9600));
                           body.Chunk("cue ", Cues({{1, 10}, {2, 20}})).Chunk("LIST", list);
                           return Riff(body);
                         },
                         4800, {{1, std::nullopt, 10}, {2, "Two", 20}}},
        WrittenElsewhere{"PositionFieldLeftAtZero",
                         [] {
                           // Points 1 and 2 lie in the "data" chunk, so their offsets 1200 and
                           // 3600 win over the zero position. Point 3 names another chunk, so its
                           // position 300 is reported and its offset 7 is not.
                           Bytes body;
                           body.Chunk("fmt ", Format()).Chunk("data", Data(9600));
                           // The recorder fills only the sample offset; a point in another chunk
                           // keeps its position field.
                           body.Chunk("cue ", CuePoints({{1, 0, 1200}, {2, 0, 3600}, {3, 300, 7, "slnt"}}));
                           body.Chunk("LIST", Labels({{1, "In"}, {2, "Out"}}));
                           return Riff(body);
                         },
                         4800, {{1, "In", 1200}, {2, "Out", 3600}, {3, std::nullopt, 300}}},
        WrittenElsewhere{"TwelveBitAudioInTwoByteSamples",
                         [] {
                           Bytes fmt;  // stereo, 12 significant bits in each 2-byte sample
                           // The block align of 4 is what counts frames: 9600 / 4 = 2400, which
                           // makes 2399 the last one. Working from the bits instead, 2 * 12 / 8 =
                           // 3 bytes, would give 3200.
                           fmt.U16(1).U16(2).U32(48000).U32(48000 * 4).U16(4).U16(12);
                           Bytes body;
                           body.Chunk("fmt ", fmt).Chunk("data", Data(9600)).Chunk("cue ", Cues({{1, 2399}}));
                           return Riff(body);
                         },
                         2400, {{1, std::nullopt, 2399}}},
        WrittenElsewhere{"Rf64WithItsSizesInDs64",
                         [] {
                           Bytes after;
                           after.Chunk("cue ", Cues({{1, 4000}})).Chunk("LIST", Labels({{1, "Mark"}}));
                           // The terms are the form type, then ds64, format and data, each with
                           // its 8-byte header, and whatever follows. It must stay in step with
                           // the layout in Rf64.
                           const uint64_t riff = 4 + (8 + 28) + (8 + 16) + (8 + 9600) + after.data.size();
                           return Rf64(riff, 9600, Format(), Data(9600), after);
                         },
                         4800, {{1, "Mark", 4000}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, Rf64LongerThanFourGigabytesKeepsItsSizesAndItsText) {
  // A long field recording: 10 GiB of data (a sparse file: only its start is written to disk).
  const uint64_t dataSize = uint64_t(10) << 30;
  // 36 is the ds64 chunk and 24 the format chunk, headers included. The ds64 sizes claim the full
  // 10 GiB although just 4800 bytes of samples are written.
  const std::string path = Write(Rf64(4 + 36 + 24 + 8 + dataSize, dataSize, Format(), Data(4800), Bytes()), "long.bwf");
  // Grows the file to the size it claims, the leading 8 being the outer header. Without this the
  // reader would count the bytes present and not the claimed ones.
  fs::resize_file(path, 8 + 4 + 36 + 24 + 8 + dataSize);
  const auto read = Reader::GetMetadata(path);
  ASSERT_TRUE(read);
  const Metadata& m = *read;
  EXPECT_EQ(m.riffTypeID, "WAVE");
  EXPECT_EQ(m.fileBytes, 4 + 36 + 24 + 8 + dataSize + 8);
  // 10737418240 / 2 = 5368709120 frames, more than 32 bits can hold, so a narrower count anywhere
  // on the way would show a wrapped number.
  EXPECT_EQ(m.sampleCount, dataSize / 2);
  EXPECT_FLOAT_EQ(m.duration, float(double(dataSize / 2) / 48000.0));
  const std::string text = m.GetAllMetadataAsString();
  EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
  EXPECT_NE(text.find("\nSample count: 5368709120\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nSize: " + std::to_string(m.fileBytes) + "\n"), std::string::npos) << text;

  std::ostringstream out, err;
  EXPECT_EQ(WavInfoMain({(dir / "long.bwf").string()}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("Riff type ID: WAVE\n"), std::string::npos) << out.str();
}

// Sizes claimed past the end of the file count only the bytes it holds; a claimed length beyond
// what 64 bits hold is held at the largest, never wrapped round to a small one.
TEST_F(ReaderTest, SizesPastTheFilesEndAreNotTrusted) {
  {
    Bytes body;
    body.Chunk("fmt ", Format()).Chunk("data", Data(64), 0xFFFFFFFFL);  // a 108-byte file
    Metadata m = Read(Riff(body));
    EXPECT_EQ(m.sampleCount, 32u) << "the 64 bytes there, not 4 GiB";
    // 32 frames at 48000 per second last about 0.00067 s.
    EXPECT_LT(m.duration, 0.001f);
  }
  {
    // RF64 whose ds64 claims 2^64 - 1 bytes for the whole file and for its data.
    const uint64_t most = UINT64_MAX;
    Metadata m = Read(Rf64(most, most, Format(), Data(96), Bytes()), "huge.bwf");
    // Adding the 8-byte header to 2^64 - 1 gives 2^64 + 7, which 64-bit arithmetic would wrap to
    // 7. The sample count is still taken from the 96 bytes present: 96 / 2 = 48.
    EXPECT_EQ(m.fileBytes, most) << "held at the largest, not wrapped to 7";
    EXPECT_EQ(m.sampleCount, 48u);
  }
}

// A label is one line of the listing: its control characters (a line break, a terminal's escape,
// the C1 controls) are shown escaped, never sent to the terminal.
TEST_F(ReaderTest, ControlCharactersInLabelsAreShownEscaped) {
  Bytes body;
  body.Chunk("fmt ", Format()).Chunk("data", Data(960));
  body.Chunk("cue ", Cues({{1, 10}, {2, 20}}));
  // The literal is split after \x9b because a hex escape would swallow the digits 31 as well. The
  // bytes c2 9b are U+009B in UTF-8, a C1 control, while c3 a9 is a printable letter that must
  // come through unchanged.
  body.Chunk("LIST", Labels({{1, "Intro\x1b[2J\nDuration: NaN"}, {2, "Tab\there \xc2\x9b" "31m \xc3\xa9t\xc3\xa9"}}));
  Metadata m = Read(Riff(body));
  ASSERT_TRUE(m.cues);
  EXPECT_EQ((*m.cues)[0].name, "Intro\x1b[2J\nDuration: NaN") << "the record keeps the label as written";
  const std::string text = m.GetAllMetadataAsString();
  EXPECT_NE(text.find(" - Name: Intro\\x1b[2J\\nDuration: NaN - Position"), std::string::npos) << text;
  EXPECT_NE(text.find(" - Name: Tab\\there \\u009b31m \xc3\xa9t\xc3\xa9 - Position"), std::string::npos) << text;
  // The cast matters where char is signed: the bytes of the accented letters would otherwise
  // compare as negative and fail.
  for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  // Eleven lines for the file, one for "Cues:" and one for each of the two points make 14. A line
  // break let through from the first label would make 15.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << text;
}

// Files that lie about their sizes: read what is there, allocate nothing more, never hang.
struct BadCase {
  const char* name;
  std::function<Bytes()> make;
  size_t cues;  // cue points kept
  std::vector<std::string> names;
  friend std::ostream& operator<<(std::ostream& o, const BadCase& c) { return o << c.name; }
};
class MalformedTest : public ReaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedTest, ReadsSafely) {
  Metadata m = Read(GetParam().make());
  const size_t cues = m.cues ? m.cues->size() : 0;
  EXPECT_EQ(cues, GetParam().cues);
  // Stops at the shorter of the two lists, so a wrong cue count fails the check above without
  // indexing past the points.
  for (size_t i = 0; i < GetParam().names.size() && i < cues; ++i)
    EXPECT_EQ((*m.cues)[i].name.value_or("<none>"), GetParam().names[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTest,
    ::testing::Values(
        BadCase{"HugeCueCount",
                [] {
                  Bytes body;
                  // The count claims about four billion points, but the chunk holds two of 24
                  // bytes each, and those two are what must be kept.
                  body.Chunk("fmt ", Format()).Chunk("cue ", Cues({{1, 5}, {2, 6}}, 0xFFFFFFFFL));
                  return Riff(body);
                },
                2, {"<none>", "<none>"}},
        BadCase{"CueChunkPastTheEnd",
                [] {
                  Bytes body;
                  body.Chunk("fmt ", Format()).Chunk("cue ", Cues({{1, 5}}), 1000000);
                  return Riff(body);
                },
                1, {}},
        BadCase{"LabelRunsPastItsList",
                [] {
                  Bytes list;
                  // The second label claims 5000 bytes, far beyond the list that holds it. It is
                  // dropped whole although its text is there, while the first one is kept.
                  list.Text("adtl").Chunk("labl", Label(1, "One")).Chunk("labl", Label(2, "Two"), 5000);
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}, {2, 6}})).Chunk("LIST", list);
                  return Riff(body);
                },
                2, {"One", "<none>"}},
        BadCase{"MoreLabelsThanCues",
                [] {
                  Bytes list;
                  // Label 2 has no point to name. It must not create one, nor disturb the name of
                  // point 1.
                  list.Text("adtl").Chunk("labl", Label(1, "One")).Chunk("labl", Label(2, "Two"));
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}})).Chunk("LIST", list);
                  return Riff(body);
                },
                1, {"One"}},
        BadCase{"HugeLabelSize",
                [] {
                  Bytes list;
                  // Sizes near the top of 32 bits test the reader's sums. The list below claims
                  // 0xFFFFFFF8, and adding its 8-byte header gives exactly 2^32, which 32-bit
                  // arithmetic would turn into 0.
                  list.Text("adtl").Chunk("labl", Label(1, "x"), 0xFFFFFFF0L);
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}})).Chunk("LIST", list, 0xFFFFFFF8L);
                  return Riff(body);
                },
                1, {"<none>"}},
        BadCase{"TruncatedInsideAHeader",
                [] {
                  Bytes body;
                  // Two bytes of an 8-byte chunk header end the file. The walk has to stop there
                  // and keep the point already read.
                  body.Chunk("cue ", Cues({{1, 5}})).Text("LI");
                  return Riff(body);
                },
                1, {}},
        BadCase{"NotRiffAtAll",
                [] {
                  Bytes b;
                  // Read still expects a record for this file: content that is not RIFF yields one
                  // without cues, where a missing file or a wrong extension yields nothing.
                  b.Text("this is a text file that happens to be called .wav");
                  return b;
                },
                0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk reads 1001 chunks, the RIFF header counted: a cue chunk that is the 1001st is read, one
// chunk later it is not. The stream is read the way the fuzzer reads it.
struct ChunkLimitCase {
  int junkBefore;
  bool cueRead;
};
class ChunkLimitTest : public ::testing::TestWithParam<ChunkLimitCase> {};

TEST_P(ChunkLimitTest, CueChunkOnEitherSideOfTheLimit) {
  LogCapture log;
  Bytes body;
  body.Chunk("fmt ", Format());
  // An empty chunk is 8 bytes of header and counts as one step of the walk. With the RIFF header
  // and the format chunk before them, 998 of these make the cue chunk number 1001, and 999 make it
  // 1002.
  for (int i = 0; i < GetParam().junkBefore; ++i) body.Chunk("junk", Bytes());
  body.Chunk("cue ", Cues({{1, 5}}));
  const Bytes file = Riff(body);
  std::istringstream stream(file.data);
  const Metadata m = Reader::ReadStream(stream, file.data.size(), "limit.wav");
  EXPECT_EQ(m.cues.has_value(), GetParam().cueRead);
  EXPECT_EQ(m.sampleRate, 48000u);
  // Expected in both cases, so the message also appears when the last chunk read was the last in
  // the file. The log line alone does not show that something was left out.
  EXPECT_TRUE(log.Contains("Cancelled infinite loop upon reading wave file metadata...", LogLevel::Error));
}
INSTANTIATE_TEST_SUITE_P(Boundary, ChunkLimitTest,
                         ::testing::Values(ChunkLimitCase{998, true}, ChunkLimitCase{999, false}));

TEST_F(ReaderTest, EndlessChunkChainIsCutOffAndWhatWasReadKept) {
  Bytes body;
  body.Chunk("fmt ", Format());
  for (int i = 0; i < 1200; ++i) body.Chunk("junk", Bytes());
  Metadata m = Read(Riff(body));
  EXPECT_TRUE(log.Contains("Cancelled infinite loop upon reading wave file metadata...", LogLevel::Error));
  EXPECT_EQ(m.sampleRate, 48000u);
  // The flag on the record, not the log message, says that chunks were left unread.
  EXPECT_TRUE(m.cutShort);
}

// wavinfo fails a file it could not read to its end; one whose last chunk is the 1001st was read
// whole.
TEST_F(ReaderTest, WavInfoFailsAFileCutOffAtTheChunkLimit) {
  struct Case {
    int junk;
    // RIFF header, format chunk and 999 of junk make 1001, which is still a complete read. One
    // more leaves a chunk unread and turns the exit status to 1.
    int status;
  } cases[] = {{999, 0}, {1000, 1}, {1200, 1}};
  for (auto& c : cases) {
    Bytes body;
    body.Chunk("fmt ", Format());
    for (int i = 0; i < c.junk; ++i) body.Chunk("junk", Bytes());
    const std::string path = Write(Riff(body), "chunks" + std::to_string(c.junk) + ".wav");
    std::ostringstream out, err;
    EXPECT_EQ(WavInfoMain({path}, out, err), c.status) << c.junk << " chunks of junk\n" << err.str();
    EXPECT_NE(out.str().find("Sample rate: 48000"), std::string::npos) << "what was read is shown";
  }
}

TEST(ReaderHelpers, LittleEndianReads) {
  // The length is given because the bytes include zeros. The three reads below use it up in order:
  // 3 + 2 + 4 = 9 bytes.
  std::istringstream s(std::string("\x01\x02\x03\xff\xfe\x00\x00\x80\x3f", 9));
  // The three bytes 01 02 03 fill the upper part of the result and the lowest byte is zero. The
  // value is therefore 256 times the plain 24-bit number, and its sign bit lands in bit 31.
  EXPECT_EQ(Reader::GetInt24(s), int32_t(0x03020100));
  EXPECT_EQ(Reader::GetInt16(s), int16_t(-257));
  EXPECT_EQ(Reader::GetFloat(s), 1.0f);
  std::istringstream shortRead(std::string("\x05", 1));
  EXPECT_EQ(Reader::GetUInt(shortRead, 4), 5u);  // missing high bytes read as zero
  std::istringstream text(std::string("\0\0Name\0\0", 8));
  EXPECT_EQ(Reader::GetString(text, 8), "Name");
  std::istringstream bad(std::string("A\xff" "B", 3));
  // A byte that is not valid UTF-8 becomes U+FFFD, the three bytes EF BF BD. The input literal is
  // split because B is itself a hex digit.
  EXPECT_EQ(Reader::GetString(bad, 3), "A\xEF\xBF\xBD" "B");
  std::istringstream tiny("ab");
  EXPECT_EQ(Reader::GetString(tiny, 1u << 30), "ab");  // never more than the stream holds
  std::istringstream byte("\x7f");
  EXPECT_EQ(Reader::GetByte(byte), 0x7f);
  std::istringstream neg(std::string("\xff\xff\xff\xff", 4));
  EXPECT_EQ(Reader::GetInt32(neg), -1);
}

// The generated music as libsndfile sees it: the same points, the same labels.
class GeneratedFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedFileTest, CueReaderAgreesWithLibsndfile) {
  const std::string path = (AudioAssets::Directory() / GetParam()).string();
  auto m = Reader::GetMetadata(path);
  ASSERT_TRUE(m) << path;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  uint32_t count = 0;
  ASSERT_EQ(sf_command(f, SFC_GET_CUE_COUNT, &count, sizeof count), SF_TRUE);
  // SF_CUES holds a fixed array of points with their names, so it is kept on the heap and not on
  // the stack.
  auto cues = std::make_unique<SF_CUES>();
  ASSERT_EQ(sf_command(f, SFC_GET_CUE, cues.get(), sizeof(SF_CUES)), SF_TRUE);
  // The handle can be closed here because the format, the count and the points have been copied
  // into local storage, and the checks below use nothing else.
  sf_close(f);

  EXPECT_EQ(m->sampleRate, uint32_t(info.samplerate));
  EXPECT_EQ(m->channelCount, uint32_t(info.channels));
  EXPECT_EQ(m->sampleCount, uint32_t(info.frames));
  ASSERT_TRUE(m->cues);
  ASSERT_EQ(m->cues->size(), count);
  // Keeps the comparison from passing on music with few or no points.
  ASSERT_GT(count, 10u);
  for (uint32_t i = 0; i < count; ++i) {
    const Cue& ours = (*m->cues)[i];
    const SF_CUE_POINT& theirs = cues->cue_points[i];
    EXPECT_EQ(ours.ID, uint32_t(theirs.indx)) << i;
    EXPECT_EQ(ours.position, theirs.position) << i;
    EXPECT_EQ(ours.dataChunkID, uint32_t(theirs.fcc_chunk)) << i;
    if (theirs.name[0]) {  // labels are read by newer libsndfile releases
      EXPECT_EQ(ours.name.value_or(""), std::string(theirs.name)) << i;
    }
    // Asked of our reader in any case, so a libsndfile that returns empty names does not hide a
    // missing label.
    EXPECT_TRUE(ours.name.has_value()) << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Music, GeneratedFileTest, ::testing::Values("music_beat.wav", "music_bass.wav", "music_keys.wav"));

TEST(WavInfo, PrintsEachFileAndFailsWhenOneCannotBeRead) {
  LogCapture log;
  const std::string good = (AudioAssets::Directory() / "music_keys.wav").string();
  std::ostringstream out, err;
  EXPECT_EQ(WavInfoMain({good}, out, err), 0);
  EXPECT_NE(out.str().find("music_keys.wav\nDuration: "), std::string::npos);
  EXPECT_NE(out.str().find("Name: section:Warmup:intro"), std::string::npos);
  EXPECT_EQ(err.str(), "");

  std::ostringstream out2, err2;
  // The unreadable file makes the status 1, but the good one is still printed in full and the
  // reason for the failure goes to the error stream.
  EXPECT_EQ(WavInfoMain({good, "/no/such/file.wav"}, out2, err2), 1);
  EXPECT_NE(out2.str().find("Sample rate: 48000"), std::string::npos);
  EXPECT_NE(err2.str().find("Couldn't locate file: /no/such/file.wav"), std::string::npos);
}

}  // namespace
