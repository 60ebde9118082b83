/*
 * Encodes small pictures and reads them back with the test reader, then checks how encoding and
 * writing fail. The file test works in its own temporary directory and removes it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/render/PngWriter.h"
#include "platform/render/PngReader.h"

namespace {
TEST(PngWriterTest, EncodedPictureDecodesToTheSamePixels) {
  const int w = 7, h = 3;  // odd sizes catch stride mistakes
  std::vector<uint8_t> pixels(w * h * 4);
  // The step 37 is odd, so the 84 bytes all differ and a swapped or shifted byte cannot go
  // unnoticed.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
  int rw = 0, rh = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(PngReader::Decode(PngWriter::Encode(w, h, pixels), rw, rh, back));
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(back, pixels);
}

TEST(PngWriterTest, RefusesPicturesItCannotHold) {
  EXPECT_TRUE(PngWriter::Encode(0, 5, {}).empty());
  EXPECT_TRUE(PngWriter::Encode(4, 4, std::vector<uint8_t>(10)).empty());  // too few pixels
}

TEST(PngWriterTest, FailedWriteSaysWhyAndLeavesNoFile) {
  const auto dir = std::filesystem::temp_directory_path() / "pumped_png_test";
  std::filesystem::create_directories(dir);
  std::string error;
  const std::vector<uint8_t> px(4, 255);
  // The directory "missing" was not created, so the write has to fail, and it must not create the
  // directory itself.
  EXPECT_FALSE(PngWriter::Write((dir / "missing" / "shot.png").string(), 1, 1, px, error));
  EXPECT_NE(error.find("shot.png"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  const auto good = dir / "shot.png";
  ASSERT_TRUE(PngWriter::Write(good.string(), 1, 1, px, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(good));
  // After a successful write, no partial file may be left beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));
  std::filesystem::remove_all(dir);
}
}  // namespace
