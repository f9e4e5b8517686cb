// Images drawn by tests, compared with reference PNGs kept in the source
// tree (tests/References). A mismatch writes the actual image and a
// difference image next to the test output. References are only written
// when asked for: VORLEN_UPDATE_REFERENCES=1 in the environment (every
// compared image), or a comma-separated list of names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Pixels as 0xAARRGGBB, rows top first.
struct TImage
{
  int iWidth = 0;
  int iHeight = 0;
  std::vector<uint32_t> aPixels;

  uint32_t At(int a_iX, int a_iY) const { return aPixels[size_t(a_iY) * size_t(iWidth) + size_t(a_iX)]; }
};

// Where references live and where mismatches go.
std::string ReferenceFolder();
std::string ImageOutputFolder();

bool WritePNG(const std::string& a_rPath, const TImage& a_rImage);
bool ReadPNG(const std::string& a_rPath, TImage* a_pImage);

// Largest difference of one channel between two pixels.
int ChannelDifference(uint32_t a_uiA, uint32_t a_uiB);

// Compares with References/<name>.png, each channel of each pixel within
// a_iTolerance. On a mismatch <output>/<name>.actual.png and .diff.png are
// written (the difference image shows failing pixels red over a dimmed copy).
::testing::AssertionResult MatchesReference(const std::string& a_rName, const TImage& a_rImage, int a_iTolerance = 6);

}  // namespace testsupport
