/*
 * Checks the format arithmetic and pixel conversion of D3D8Format against values worked out by
 * hand. The first test covers pitches, sizes and mip levels, the second single pixels, and the
 * last two compressed 4x4 blocks. Pixels pass in and out as 32-bit ARGB whatever the stored
 * format, so a lossy format shows up as a difference between what went in and what came back.
 */
#include <gtest/gtest.h>

#include "D3D8/D3D8Format.h"

TEST(D3D8Format, PitchesAndSizesFollowTheFormat)
{
  struct Case
  {
    D3DFORMAT eFormat;
    UINT uiWidth, uiHeight;
    // For block formats uiRows counts rows of blocks, not of pixels, so uiSize is uiPitch times
    // uiRows for every format.
    UINT uiPitch, uiRows, uiSize;
  };
  const Case aCases[] = {
    {D3DFMT_A8R8G8B8, 3, 2, 12, 2, 24},
    {D3DFMT_R5G6B5, 3, 2, 8, 2, 16},   // rows padded to 4 bytes
    {D3DFMT_R8G8B8, 5, 1, 16, 1, 16},  // 15 bytes, padded
    {D3DFMT_L8, 1, 1, 4, 1, 4},
    {D3DFMT_DXT1, 5, 5, 16, 2, 32},    // two 8-byte blocks by two block rows
    {D3DFMT_DXT5, 4, 4, 16, 1, 16},
    {D3DFMT_DXT3, 1, 1, 16, 1, 16},    // a 1x1 level still takes a whole block
    {D3DFMT_D24S8, 2, 2, 8, 2, 16},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(D3D8Format::Name(rCase.eFormat));
    EXPECT_EQ(D3D8Format::RowPitch(rCase.eFormat, rCase.uiWidth), rCase.uiPitch);
    EXPECT_EQ(D3D8Format::RowCount(rCase.eFormat, rCase.uiHeight), rCase.uiRows);
    EXPECT_EQ(D3D8Format::ImageSize(rCase.eFormat, rCase.uiWidth, rCase.uiHeight), rCase.uiSize);
  }
  EXPECT_EQ(D3D8Format::RowPitch(D3DFMT_UNKNOWN, 4), 0u);
  // The pitch is 262,144 bytes, and 65,536 such rows make 16 GiB; 0 stands for a size that cannot
  // be given.
  EXPECT_EQ(D3D8Format::ImageSize(D3DFMT_A8R8G8B8, 65536, 65536), 0u);  // past 2 GiB
  // The longest side decides: 256 halves down to 1 in 8 steps, giving 9 levels. Depth counts too,
  // so 4x4x16 below has 5.
  EXPECT_EQ(D3D8Format::FullChainLevels(256, 64), 9u);
  EXPECT_EQ(D3D8Format::FullChainLevels(1, 1), 1u);
  EXPECT_EQ(D3D8Format::FullChainLevels(4, 4, 16), 5u);
  EXPECT_EQ(D3D8Format::LevelExtent(64, 3), 8u);
  // 64 halved nine times would be 0, but an extent never drops below 1.
  EXPECT_EQ(D3D8Format::LevelExtent(64, 9), 1u);
}

TEST(D3D8Format, PixelsConvertToAndFromARGB)
{
  struct Case
  {
    D3DFORMAT eFormat;
    D3DCOLOR uiIn;
    DWORD uiStored;
    // Differs from uiIn where the format loses something. A1R5G5B5 turns alpha 0x80 into a single
    // set bit, which reads back as 0xFF; A8 drops the colour and reads back black.
    D3DCOLOR uiBack;
  };
  const Case aCases[] = {
    {D3DFMT_A8R8G8B8, 0x80112233, 0x80112233, 0x80112233},
    {D3DFMT_X8R8G8B8, 0x00112233, 0xFF112233, 0xFF112233},
    {D3DFMT_R5G6B5, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
    {D3DFMT_R5G6B5, 0xFFFF0000, 0xF800, 0xFFFF0000},
    {D3DFMT_A1R5G5B5, 0x00FF0000, 0x7C00, 0x00FF0000},
    {D3DFMT_A1R5G5B5, 0x800000FF, 0x801F, 0xFF0000FF},
    {D3DFMT_X1R5G5B5, 0x0000FF00, 0x83E0, 0xFF00FF00},
    {D3DFMT_A4R4G4B4, 0xFF00FF00, 0xF0F0, 0xFF00FF00},
    {D3DFMT_X4R4G4B4, 0x00FFFFFF, 0xFFFF, 0xFFFFFFFF},
    {D3DFMT_R8G8B8, 0xFF102030, 0x102030, 0xFF102030},
    {D3DFMT_L8, 0xFF808080, 0x80, 0xFF808080},
    {D3DFMT_A8L8, 0x40FFFFFF, 0x40FF, 0x40FFFFFF},
    {D3DFMT_A8, 0x7F123456, 0x7F, 0x7F000000},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(D3D8Format::Name(rCase.eFormat));
    EXPECT_EQ(D3D8Format::EncodePixel(rCase.eFormat, rCase.uiIn), rCase.uiStored);
    // Decoding starts from the expected value, not from EncodePixel's result, so each direction is
    // tested by itself. Narrow formats read just the low bytes, which come first in memory on a
    // little-endian machine.
    DWORD uiStored = rCase.uiStored;
    DWORD uiBack = 0;
    D3D8Format::DecodeRow(rCase.eFormat, &uiStored, 1, &uiBack);
    EXPECT_EQ(uiBack, rCase.uiBack);
  }
}

TEST(D3D8Format, DecodesAHandWrittenDXT1Block)
{
  // End points red (0xF800) above blue (0x001F): four colours. Indices of the
  // first row: 0, 1, 2, 3; the other rows all 1.
  const BYTE aBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x55, 0x55, 0x55};
  DWORD aPixels[16];
  // Indices are two bits each, lowest bits first: 0xE4 is 11 10 01 00 in binary and so reads 0, 1,
  // 2, 3.
  D3D8Format::DecodeBlock(D3DFMT_DXT1, aBlock, aPixels);
  EXPECT_EQ(aPixels[0], 0xFFFF0000u);
  EXPECT_EQ(aPixels[1], 0xFF0000FFu);
  EXPECT_EQ(aPixels[2], 0xFFAA0055u);  // two thirds red, one third blue
  EXPECT_EQ(aPixels[3], 0xFF5500AAu);
  EXPECT_EQ(aPixels[15], 0xFF0000FFu);

  // End points in the other order: three colours and transparent black.
  const BYTE aTransparent[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
  D3D8Format::DecodeBlock(D3DFMT_DXT1, aTransparent, aPixels);
  // Here the third colour is the midpoint: 255 / 2 rounds down to 127, or 0x7F.
  EXPECT_EQ(aPixels[2], 0xFF7F007Fu);
  EXPECT_EQ(aPixels[3], 0x00000000u);
}

TEST(D3D8Format, BlockEncodingKeepsColoursAndAlpha)
{
  DWORD aIn[16], aOut[16];
  // Pure red and pure blue survive the 5-6-5 end points unchanged, so the round trip can be
  // compared exactly.
  for (int i = 0; i < 16; ++i) aIn[i] = (i & 1) ? 0xFFFF0000 : 0xFF0000FF;
  // Room for the 16-byte DXT3 and DXT5 blocks; DXT1 fills only the first 8.
  BYTE aBlock[16];
  D3D8Format::EncodeBlock(D3DFMT_DXT1, aIn, aBlock);
  D3D8Format::DecodeBlock(D3DFMT_DXT1, aBlock, aOut);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(aOut[i], aIn[i]) << i;

  // DXT1 keeps transparency as transparent black.
  aIn[5] = 0x00123456;
  D3D8Format::EncodeBlock(D3DFMT_DXT1, aIn, aBlock);
  D3D8Format::DecodeBlock(D3DFMT_DXT1, aBlock, aOut);
  EXPECT_EQ(aOut[5], 0u);
  // The neighbour must stay opaque blue although the block now uses the transparent mode.
  EXPECT_EQ(aOut[4], 0xFF0000FFu);

  // DXT3 alpha is exact in sixteenths; DXT5 alpha within a step of its ramp.
  for (int i = 0; i < 16; ++i) aIn[i] = (DWORD(i * 17) << 24) | 0x00FFFFFF;
  D3D8Format::EncodeBlock(D3DFMT_DXT3, aIn, aBlock);
  D3D8Format::DecodeBlock(D3DFMT_DXT3, aBlock, aOut);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(aOut[i], aIn[i]) << i;
  D3D8Format::EncodeBlock(D3DFMT_DXT5, aIn, aBlock);
  D3D8Format::DecodeBlock(D3DFMT_DXT5, aBlock, aOut);
  // The ramp from 0 to 255 has eight values about 36.4 apart, so the nearest is at most about 18.2
  // away; 19 leaves room for rounding.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(double(aOut[i] >> 24), double(aIn[i] >> 24), 19.0) << i;
  EXPECT_EQ(aOut[0] >> 24, 0u);
  EXPECT_EQ(aOut[15] >> 24, 255u);
}
