// Small image files (DDS, TGA, BMP) written byte by byte, for the image
// reader's tests and seeds.
#pragma once

#include <cstring>
#include <vector>

#include "D3D8/D3D8.h"

namespace d3dxfiles {

typedef std::vector<BYTE> Bytes;

inline void Put16(Bytes& a_rOut, DWORD a_uiValue)
{
  a_rOut.push_back(BYTE(a_uiValue));
  a_rOut.push_back(BYTE(a_uiValue >> 8));
}

inline void Put32(Bytes& a_rOut, DWORD a_uiValue)
{
  Put16(a_rOut, a_uiValue & 0xFFFF);
  Put16(a_rOut, a_uiValue >> 16);
}

inline void Append(Bytes& a_rOut, const Bytes& a_rMore) { a_rOut.insert(a_rOut.end(), a_rMore.begin(), a_rMore.end()); }

struct DDSPixelFormat
{
  DWORD uiFlags, uiFourCC, uiBits, uiR, uiG, uiB, uiA;
};
const DDSPixelFormat kDDSA8R8G8B8 = {0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const DDSPixelFormat kDDSX8R8G8B8 = {0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
const DDSPixelFormat kDDSR5G6B5 = {0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0};
const DDSPixelFormat kDDSL8 = {0x20000, 0, 8, 0xFF, 0, 0, 0};
const DDSPixelFormat kDDSDXT1 = {0x4, D3DFMT_DXT1, 0, 0, 0, 0, 0};
const DDSPixelFormat kDDSDXT5 = {0x4, D3DFMT_DXT5, 0, 0, 0, 0, 0};

constexpr DWORD kCaps2Cube = 0x200 | 0xFC00;
constexpr DWORD kCaps2Volume = 0x200000;

// A DDS file: header, then the given data (faces, levels and slices in file order).
inline Bytes DDS(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, UINT a_uiMips, DWORD a_uiCaps2, const DDSPixelFormat& a_rFormat,
                 const Bytes& a_rData)
{
  Bytes oOut = {'D', 'D', 'S', ' '};
  DWORD uiFlags = 0x1007 | (a_uiMips > 1 ? 0x20000 : 0) | (a_uiCaps2 & kCaps2Volume ? 0x800000 : 0);
  Put32(oOut, 124);
  Put32(oOut, uiFlags);
  Put32(oOut, a_uiHeight);
  Put32(oOut, a_uiWidth);
  Put32(oOut, 0);
  Put32(oOut, a_uiDepth);
  Put32(oOut, a_uiMips);
  for (int i = 0; i < 11; ++i) Put32(oOut, 0);
  Put32(oOut, 32);
  Put32(oOut, a_rFormat.uiFlags);
  Put32(oOut, a_rFormat.uiFourCC);
  Put32(oOut, a_rFormat.uiBits);
  Put32(oOut, a_rFormat.uiR);
  Put32(oOut, a_rFormat.uiG);
  Put32(oOut, a_rFormat.uiB);
  Put32(oOut, a_rFormat.uiA);
  Put32(oOut, 0x1000 | (a_uiMips > 1 ? 0x400008 : 0) | (a_uiCaps2 ? 0x8 : 0));
  Put32(oOut, a_uiCaps2);
  Put32(oOut, 0);
  Put32(oOut, 0);
  Put32(oOut, 0);
  Append(oOut, a_rData);
  return oOut;
}

// Pixels as little-endian 32-bit words.
inline Bytes Words(std::initializer_list<DWORD> a_aWords)
{
  Bytes oOut;
  for (DWORD uiWord : a_aWords) Put32(oOut, uiWord);
  return oOut;
}

// A TGA file: header, colour map, then the pixel bytes as given.
inline Bytes TGA(BYTE a_uiType, UINT a_uiWidth, UINT a_uiHeight, BYTE a_uiDepth, BYTE a_uiDescriptor, const Bytes& a_rPixels,
                 const Bytes& a_rMap = Bytes(), BYTE a_uiMapBits = 0, WORD a_uiMapFirst = 0)
{
  Bytes oOut;
  oOut.push_back(0);                      // no id
  oOut.push_back(a_rMap.empty() ? 0 : 1);  // colour map
  oOut.push_back(a_uiType);
  Put16(oOut, a_uiMapFirst);
  Put16(oOut, a_uiMapBits ? WORD(a_rMap.size() / ((a_uiMapBits + 7) / 8)) : 0);
  oOut.push_back(a_uiMapBits);
  Put16(oOut, 0);
  Put16(oOut, 0);
  Put16(oOut, a_uiWidth);
  Put16(oOut, a_uiHeight);
  oOut.push_back(a_uiDepth);
  oOut.push_back(a_uiDescriptor);
  Append(oOut, a_rMap);
  Append(oOut, a_rPixels);
  return oOut;
}

// A BMP file with a 40-byte header: rows as given (already padded), bottom-up
// for a positive height.
inline Bytes BMP(int a_iWidth, int a_iHeight, WORD a_uiBits, DWORD a_uiCompression, const Bytes& a_rExtra, const Bytes& a_rRows,
                 DWORD a_uiColoursUsed = 0, DWORD a_uiHeaderSize = 40)
{
  Bytes oInfo;
  Put32(oInfo, a_uiHeaderSize);
  Put32(oInfo, DWORD(a_iWidth));
  Put32(oInfo, DWORD(a_iHeight));
  Put16(oInfo, 1);
  Put16(oInfo, a_uiBits);
  Put32(oInfo, a_uiCompression);
  Put32(oInfo, DWORD(a_rRows.size()));
  Put32(oInfo, 2835);
  Put32(oInfo, 2835);
  Put32(oInfo, a_uiColoursUsed);
  Put32(oInfo, 0);
  // Masks, palette or the rest of a longer header.
  Append(oInfo, a_rExtra);
  Bytes oOut = {'B', 'M'};
  DWORD uiOffset = 14 + DWORD(oInfo.size());
  Put32(oOut, uiOffset + DWORD(a_rRows.size()));
  Put32(oOut, 0);
  Put32(oOut, uiOffset);
  Append(oOut, oInfo);
  Append(oOut, a_rRows);
  return oOut;
}

}  // namespace d3dxfiles
