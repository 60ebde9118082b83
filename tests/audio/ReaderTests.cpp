// The wave cue reader on hand-made files (well-formed, odd and lying) and on the generated music,
// checked against libsndfile's own reading of the cue points.
#include <sndfile.h>

#include <filesystem>
#include <fstream>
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
  Bytes& U16(uint32_t v) { return Raw({char(v), char(v >> 8)}); }
  Bytes& U32(uint32_t v) { return Raw({char(v), char(v >> 8), char(v >> 16), char(v >> 24)}); }
  Bytes& Text(const std::string& s) {
    data += s;
    return *this;
  }
  Bytes& Raw(std::initializer_list<char> b) {
    data.append(b.begin(), b.end());
    return *this;
  }
  // A chunk with its true size and pad byte, or with a claimed size.
  Bytes& Chunk(const std::string& id, const Bytes& body, long claimed = -1) {
    Text(id).U32(uint32_t(claimed >= 0 ? claimed : long(body.data.size())));
    data += body.data;
    if (claimed < 0 && body.data.size() % 2) data += '\0';
    return *this;
  }
  std::string data;
};

Bytes Format(uint32_t channels = 1, uint32_t rate = 48000, uint32_t bits = 16) {
  Bytes b;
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
  b.U32(uint32_t(claimedCount >= 0 ? claimedCount : long(points.size())));
  for (auto [id, pos] : points) b.U32(id).U32(pos).Text("data").U32(0).U32(0).U32(pos);
  return b;
}
Bytes Label(uint32_t id, const std::string& text) {
  Bytes b;
  b.U32(id).Text(text).Raw({'\0'});
  return b;
}
Bytes Riff(const Bytes& body, const std::string& form = "WAVE") {
  Bytes inner;
  inner.Text(form);
  inner.data += body.data;
  Bytes file;
  file.Chunk("RIFF", inner);
  return file;
}

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() { fs::create_directories(dir); }
  ~ReaderTest() override { fs::remove_all(dir); }
  std::string Write(const Bytes& b, const std::string& name = "test.wav") {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << b.data;
    return path;
  }
  Metadata Read(const Bytes& b, const std::string& name = "test.wav") {
    auto m = Reader::GetMetadata(Write(b, name));
    EXPECT_TRUE(m.has_value());
    return m.value_or(Metadata{});
  }
  Bytes TwoLabelledCues(const char* fmt = "fmt ", const char* data = "data", const char* cue = "cue ",
                        const char* list = "LIST", const char* adtl = "adtl", const char* labl = "labl") {
    Bytes adtlList;
    adtlList.Text(adtl).Chunk(labl, Label(7, "Verse")).Chunk(labl, Label(9, "Chorus!"));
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
  EXPECT_EQ(m.sampleCount, 4800u);
  EXPECT_FLOAT_EQ(m.duration, 0.1f);
  ASSERT_TRUE(m.cues);
  ASSERT_EQ(m.cues->size(), 2u);
  EXPECT_EQ((*m.cues)[0].ID, 7u);  // the label's identifier replaces the point's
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
  EXPECT_EQ(m.GetAllMetadataAsString(),
            "test.wav\nDuration: 0.1 s\nSize: " + std::to_string(m.fileBytes) +
                "\nRiff type ID: WAVE\nCompression code: 1\nChannel count: 1\nSample rate: 48000\n"
                "Avg bytes per sec: 96000\nBlock align: 2\nBitrate: 16\nSample count: 4800\nCues:\n"
                " - ID: 7 - Name: Verse - Position: 100 - dataChunkID: 1635017060\n"
                " - ID: 9 - Name: Chorus! - Position: 4000 - dataChunkID: 1635017060\n");
  EXPECT_EQ(m.fileBytes, fs::file_size(dir / "test.wav"));
}

TEST_F(ReaderTest, WithoutACueChunkThereAreNoCues) {
  Bytes body;
  body.Chunk("fmt ", Format()).Chunk("data", Data(100));
  Metadata m = Read(Riff(body));
  EXPECT_FALSE(m.cues);
  const std::string text = m.GetAllMetadataAsString();
  EXPECT_EQ(text.substr(text.size() - 7), "No cues");
}

TEST_F(ReaderTest, OddEightBitDataIsPaddedAndTheNextChunkStillFound) {
  Bytes body;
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
  EXPECT_FALSE(Reader::GetMetadata(Write(good, "upper.WAV")));
  EXPECT_TRUE(log.Contains("Only extensions .wav and .bwf are supported for reading metadata: ", LogLevel::Warning));
  EXPECT_FALSE(Reader::GetMetadata(Write(good, "clip.mp3")));
  EXPECT_TRUE(Reader::GetMetadata(Write(good, "broadcast.bwf")));
}

TEST_F(ReaderTest, FormatMissingGivesNoSamples) {
  Bytes body;
  body.Chunk("data", Data(100));
  Metadata m = Read(Riff(body));
  EXPECT_EQ(m.sampleCount, 0u);
  EXPECT_TRUE(std::isnan(m.duration));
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
  for (size_t i = 0; i < GetParam().names.size() && i < cues; ++i)
    EXPECT_EQ((*m.cues)[i].name.value_or("<none>"), GetParam().names[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedTest,
    ::testing::Values(
        BadCase{"HugeCueCount",
                [] {
                  Bytes body;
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
                  list.Text("adtl").Chunk("labl", Label(1, "One")).Chunk("labl", Label(2, "Two"), 5000);
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}, {2, 6}})).Chunk("LIST", list);
                  return Riff(body);
                },
                2, {"One", "<none>"}},
        BadCase{"MoreLabelsThanCues",
                [] {
                  Bytes list;
                  list.Text("adtl").Chunk("labl", Label(1, "One")).Chunk("labl", Label(2, "Two"));
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}})).Chunk("LIST", list);
                  return Riff(body);
                },
                1, {"One"}},
        BadCase{"LabelsBeforeTheCues",
                [] {
                  Bytes list;
                  list.Text("adtl").Chunk("labl", Label(1, "Early"));
                  Bytes body;
                  body.Chunk("LIST", list).Chunk("cue ", Cues({{1, 5}}));
                  return Riff(body);
                },
                1, {"<none>"}},
        BadCase{"HugeLabelSize",
                [] {
                  Bytes list;
                  list.Text("adtl").Chunk("labl", Label(1, "x"), 0xFFFFFFF0L);
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}})).Chunk("LIST", list, 0xFFFFFFF8L);
                  return Riff(body);
                },
                1, {"<none>"}},
        BadCase{"TruncatedInsideAHeader",
                [] {
                  Bytes body;
                  body.Chunk("cue ", Cues({{1, 5}})).Text("LI");
                  return Riff(body);
                },
                1, {}},
        BadCase{"NotRiffAtAll",
                [] {
                  Bytes b;
                  b.Text("this is a text file that happens to be called .wav");
                  return b;
                },
                0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, EndlessChunkChainIsCutOffAndWhatWasReadKept) {
  Bytes body;
  body.Chunk("fmt ", Format());
  for (int i = 0; i < 1200; ++i) body.Chunk("junk", Bytes());
  Metadata m = Read(Riff(body));
  EXPECT_TRUE(log.Contains("Cancelled infinite loop upon reading wave file metadata...", LogLevel::Error));
  EXPECT_EQ(m.sampleRate, 48000u);
}

TEST(ReaderHelpers, LittleEndianReads) {
  std::istringstream s(std::string("\x01\x02\x03\xff\xfe\x00\x00\x80\x3f", 9));
  EXPECT_EQ(Reader::GetInt24(s), int32_t(0x03020100));
  EXPECT_EQ(Reader::GetInt16(s), int16_t(-257));
  EXPECT_EQ(Reader::GetFloat(s), 1.0f);
  std::istringstream shortRead(std::string("\x05", 1));
  EXPECT_EQ(Reader::GetUInt(shortRead, 4), 5u);  // missing high bytes read as zero
  std::istringstream text(std::string("\0\0Name\0\0", 8));
  EXPECT_EQ(Reader::GetString(text, 8), "Name");
  std::istringstream bad(std::string("A\xff" "B", 3));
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
  auto cues = std::make_unique<SF_CUES>();
  ASSERT_EQ(sf_command(f, SFC_GET_CUE, cues.get(), sizeof(SF_CUES)), SF_TRUE);
  sf_close(f);

  EXPECT_EQ(m->sampleRate, uint32_t(info.samplerate));
  EXPECT_EQ(m->channelCount, uint32_t(info.channels));
  EXPECT_EQ(m->sampleCount, uint32_t(info.frames));
  ASSERT_TRUE(m->cues);
  ASSERT_EQ(m->cues->size(), count);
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
  EXPECT_EQ(WavInfoMain({good, "/no/such/file.wav"}, out2, err2), 1);
  EXPECT_NE(out2.str().find("Sample rate: 48000"), std::string::npos);
  EXPECT_NE(err2.str().find("Couldn't locate file: /no/such/file.wav"), std::string::npos);
}

}  // namespace
