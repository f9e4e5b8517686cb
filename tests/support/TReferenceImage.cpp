/*
 * Turns a picture drawn by a test into a pass, or a failure with images to look at.
 * MatchesReference first asks whether the name is to be updated, and if so writes the reference
 * and stops without comparing. Otherwise it loads the PNG, checks the sizes, compares pixel by
 * pixel and saves images only when something differs too much. WritePNG and ReadPNG convert
 * between packed ARGB words in memory and RGBA bytes, so their shifts must stay the reverse of
 * each other.
 */
#include "support/TReferenceImage.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <stb_image.h>
#include <stb_image_write.h>

namespace testsupport {

namespace {

void MakeFolders(const std::string& a_rPath)
{
  // Makes each parent before its child: "out/a" gives "out", then "out/a". Starting at 1 skips the
  // empty prefix of an absolute path. The results are ignored because mkdir also fails for a
  // folder that already exists.
  for (size_t i = 1; i <= a_rPath.size(); ++i)
    if (i == a_rPath.size() || a_rPath[i] == '/') mkdir(a_rPath.substr(0, i).c_str(), 0755);
}

bool UpdateRequested(const std::string& a_rName)
{
  const char* szUpdate = getenv("VORLEN_UPDATE_REFERENCES");
  if (!szUpdate || !*szUpdate) return false;
  if (strcmp(szUpdate, "1") == 0) return true;
  std::stringstream oList(szUpdate);
  std::string oItem;
  // Items must equal the name exactly, and spaces are kept: "a, b" holds "a" and " b".
  while (std::getline(oList, oItem, ','))
    if (oItem == a_rName) return true;
  return false;
}

}  // namespace

std::string ReferenceFolder() { return VORLEN_REFERENCE_FOLDER; }

std::string ImageOutputFolder()
{
  const char* szOutput = getenv("VORLEN_IMAGE_OUTPUT");
  // A variable that is set but empty counts as unset.
  return szOutput && *szOutput ? szOutput : VORLEN_IMAGE_OUTPUT_FOLDER;
}

bool WritePNG(const std::string& a_rPath, const TImage& a_rImage)
{
  std::vector<unsigned char> aBytes(a_rImage.aPixels.size() * 4);
  for (size_t i = 0; i < a_rImage.aPixels.size(); ++i)
  {
    // 0xFF102030 becomes the bytes 10 20 30 FF.
    uint32_t uiPixel = a_rImage.aPixels[i];
    aBytes[i * 4 + 0] = (uiPixel >> 16) & 0xFF;
    aBytes[i * 4 + 1] = (uiPixel >> 8) & 0xFF;
    aBytes[i * 4 + 2] = uiPixel & 0xFF;
    aBytes[i * 4 + 3] = (uiPixel >> 24) & 0xFF;
  }
  size_t uiSlash = a_rPath.rfind('/');
  if (uiSlash != std::string::npos) MakeFolders(a_rPath.substr(0, uiSlash));
  return stbi_write_png(a_rPath.c_str(), a_rImage.iWidth, a_rImage.iHeight, 4, aBytes.data(), a_rImage.iWidth * 4) != 0;
}

bool ReadPNG(const std::string& a_rPath, TImage* a_pImage)
{
  int iWidth = 0, iHeight = 0, iChannels = 0;
  // Asking for 4 channels gives four bytes per pixel whatever the file holds; iChannels only
  // reports the file's own count.
  unsigned char* pBytes = stbi_load(a_rPath.c_str(), &iWidth, &iHeight, &iChannels, 4);
  if (!pBytes) return false;
  a_pImage->iWidth = iWidth;
  a_pImage->iHeight = iHeight;
  a_pImage->aPixels.resize(size_t(iWidth) * size_t(iHeight));
  for (size_t i = 0; i < a_pImage->aPixels.size(); ++i)
    a_pImage->aPixels[i] = uint32_t(pBytes[i * 4 + 3]) << 24 | uint32_t(pBytes[i * 4]) << 16 | uint32_t(pBytes[i * 4 + 1]) << 8 | pBytes[i * 4 + 2];
  stbi_image_free(pBytes);
  return true;
}

int ChannelDifference(uint32_t a_uiA, uint32_t a_uiB)
{
  int iMax = 0;
  for (int iShift = 0; iShift < 32; iShift += 8)
  {
    // The bytes become int before the subtraction, which would wrap around if done unsigned. Alpha
    // counts too: 0xFF102030 against 0xFF142010 gives 32, 0, 4 and 0 from the lowest byte up, so
    // the answer is 32.
    int iDifference = abs(int((a_uiA >> iShift) & 0xFF) - int((a_uiB >> iShift) & 0xFF));
    if (iDifference > iMax) iMax = iDifference;
  }
  return iMax;
}

::testing::AssertionResult MatchesReference(const std::string& a_rName, const TImage& a_rImage, int a_iTolerance)
{
  const std::string oReference = ReferenceFolder() + "/" + a_rName + ".png";
  if (UpdateRequested(a_rName))
  {
    if (!WritePNG(oReference, a_rImage)) return ::testing::AssertionFailure() << "cannot write the reference " << oReference;
    printf("reference image written: %s\n", oReference.c_str());
    return ::testing::AssertionSuccess();
  }
  TImage oExpected;
  if (!ReadPNG(oReference, &oExpected))
    return ::testing::AssertionFailure() << "no reference image " << oReference
                                         << " (to make it, run with VORLEN_UPDATE_REFERENCES=" << a_rName << ")";

  const std::string oActualPath = ImageOutputFolder() + "/" + a_rName + ".actual.png";
  const std::string oDiffPath = ImageOutputFolder() + "/" + a_rName + ".diff.png";
  // The loop below uses the same coordinates in both images, so unequal sizes must leave here; no
  // difference image is made for them.
  if (oExpected.iWidth != a_rImage.iWidth || oExpected.iHeight != a_rImage.iHeight)
  {
    WritePNG(oActualPath, a_rImage);
    return ::testing::AssertionFailure() << a_rName << ": " << a_rImage.iWidth << "x" << a_rImage.iHeight << " against a reference of "
                                         << oExpected.iWidth << "x" << oExpected.iHeight << "; actual image in " << oActualPath;
  }
  size_t uiBad = 0;
  int iWorst = 0, iWorstX = 0, iWorstY = 0;
  TImage oDiff = a_rImage;
  for (int y = 0; y < a_rImage.iHeight; ++y)
    for (int x = 0; x < a_rImage.iWidth; ++x)
    {
      uint32_t uiActual = a_rImage.At(x, y);
      int iDifference = ChannelDifference(uiActual, oExpected.At(x, y));
      uint32_t& rDiff = oDiff.aPixels[size_t(y) * size_t(a_rImage.iWidth) + size_t(x)];
      // A difference equal to the tolerance still passes: with 6, a 6 matches and a 7 fails.
      if (iDifference > a_iTolerance)
      {
        ++uiBad;
        rDiff = 0xFFFF0000u;
        // Strictly greater keeps the first of equally bad pixels, in row order.
        if (iDifference > iWorst)
        {
          iWorst = iDifference;
          iWorstX = x;
          iWorstY = y;
        }
      }
      else
      {
        // A dimmed grey copy of the image where it matches.
        uint32_t uiGrey = (((uiActual >> 16) & 0xFF) + ((uiActual >> 8) & 0xFF) + (uiActual & 0xFF)) / 6;
        // Dividing the sum of three channels by 6 gives half their average: white becomes 765 / 6
        // = 127.
        rDiff = 0xFF000000u | uiGrey << 16 | uiGrey << 8 | uiGrey;
      }
    }
  if (uiBad == 0) return ::testing::AssertionSuccess();
  WritePNG(oActualPath, a_rImage);
  WritePNG(oDiffPath, oDiff);
  char szPixels[64];
  snprintf(szPixels, sizeof(szPixels), "0x%08x against 0x%08x", a_rImage.At(iWorstX, iWorstY), oExpected.At(iWorstX, iWorstY));
  return ::testing::AssertionFailure() << a_rName << ": " << uiBad << " pixels differ by more than " << a_iTolerance << " (worst " << iWorst
                                       << " at " << iWorstX << "," << iWorstY << ": " << szPixels << "); see " << oActualPath << " and "
                                       << oDiffPath;
}

}  // namespace testsupport
