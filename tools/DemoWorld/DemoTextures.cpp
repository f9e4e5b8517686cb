/*
 * Builds DDS images in memory from a colour function. PatternTexture does the work for every kind
 * of texture here: it calls the function once per pixel, picks the format from the alpha values it
 * gets and copies the pixels in behind the header. The flat, checker, grain and spot textures
 * differ just in the function they pass, and FlatTextures pairs flat images with names for a
 * material library.
 */
#include "DemoWorld/DemoTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace demoworld {

std::vector<uint8_t> PatternTexture(uint32_t a_uiWidth, uint32_t a_uiHeight, const std::function<uint32_t(uint32_t, uint32_t)>& a_fnPixel)
{
  std::vector<uint32_t> aPixels;
  bool bOpaque = true;
  for (uint32_t y = 0; y < a_uiHeight; y++)
    for (uint32_t x = 0; x < a_uiWidth; x++)
    {
      aPixels.push_back(a_fnPixel(x, y));
      // One pixel with alpha below 0xFF turns this off for the whole image.
      bOpaque = bOpaque && (aPixels.back() >> 24) == 0xFF;
    }
  // An opaque image has no alpha channel: its materials draw without
  // blending and write depth.
  std::vector<uint8_t> oFile = fixtures::MakeDDS(a_uiWidth, a_uiHeight, bOpaque ? fixtures::DDSFormat::X8R8G8B8 : fixtures::DDSFormat::A8R8G8B8);
  // The pixels start after the 4-byte magic and the 124-byte DDS header. They were gathered row by
  // row, four bytes each, so one copy places them all.
  memcpy(oFile.data() + 128, aPixels.data(), aPixels.size() * 4);
  return oFile;
}

std::vector<uint8_t> FlatTexture(uint32_t a_uiColour)
{
  return PatternTexture(4, 4, [a_uiColour](uint32_t, uint32_t) { return a_uiColour; });
}

std::vector<uint8_t> CheckerTexture(uint32_t a_uiSize, uint32_t a_uiSquare, uint32_t a_uiFirst, uint32_t a_uiSecond)
{
  // With squares of 8, pixel (9, 3) gives 1 + 0, which is odd, so it takes the second colour.
  return PatternTexture(a_uiSize, a_uiSize, [=](uint32_t x, uint32_t y) { return ((x / a_uiSquare + y / a_uiSquare) % 2) ? a_uiSecond : a_uiFirst; });
}

std::vector<uint8_t> GrainTexture(uint32_t a_uiSize, uint32_t a_uiColour, uint32_t a_uiSeed)
{
  return PatternTexture(a_uiSize, a_uiSize, [=](uint32_t x, uint32_t y) {
    // A small integer hash: the same bytes on every run.
    uint32_t h = (x * 374761393u + y * 668265263u) ^ (a_uiSeed * 2246822519u);
    h = (h ^ (h >> 13)) * 1274126177u;
    // The remainder 0 to 24 becomes a shade of -12 to 12, added alike to blue, green and red.
    const int iShade = int((h >> 24) % 25) - 12;
    uint32_t uiOut = a_uiColour & 0xFF000000u;
    for (int iShift = 0; iShift < 24; iShift += 8)
    {
      // Without the clamp a channel of 250 with shade 12 would reach 262 and spill into the next
      // channel.
      const int iChannel = std::clamp(int((a_uiColour >> iShift) & 0xFF) + iShade, 0, 255);
      uiOut |= uint32_t(iChannel) << iShift;
    }
    return uiOut;
  });
}

std::vector<uint8_t> SpotTexture(uint32_t a_uiSize, uint32_t a_uiColour)
{
  return PatternTexture(a_uiSize, a_uiSize, [=](uint32_t x, uint32_t y) {
    const float fHalf = float(a_uiSize) * 0.5f;
    const float fX = (float(x) + 0.5f - fHalf) / fHalf, fY = (float(y) + 0.5f - fHalf) / fHalf;
    const float fDistance = std::sqrt(fX * fX + fY * fY);
    // Half way out the alpha is 1 - 0.25 = 0.75, stored as 191. The corners lie beyond distance 1
    // and are held at 0, since a negative value must not be cast to unsigned.
    const float fAlpha = fDistance >= 1.0f ? 0.0f : 1.0f - fDistance * fDistance;
    return (uint32_t(fAlpha * 255.0f) << 24) | (a_uiColour & 0x00FFFFFFu);
  });
}

std::vector<fixtures::LibraryTexture> FlatTextures(const std::vector<std::pair<std::string, uint32_t>>& a_rTextures)
{
  std::vector<fixtures::LibraryTexture> oTextures;
  for (const auto& [rName, uiColour] : a_rTextures) oTextures.push_back(fixtures::LibraryTexture{rName, FlatTexture(uiColour)});
  return oTextures;
}

}  // namespace demoworld
