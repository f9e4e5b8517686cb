// Readers of DDS, TGA and BMP files. Every count, size and offset read from a
// file is checked against the data before use.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "D3D8/D3D8Format.h"
#include "D3DX8/D3DX8Image.h"
#include "Win32/Win32File.h"
#include "Win32/Win32RegularFile.h"

namespace D3DX8Impl {

namespace {

// Bounds DDS and BMP extents. At this limit a 32-bit image takes 16384 * 4 * 16384 = 2^30 bytes,
// so pitches and slice sizes still fit a UINT.
constexpr UINT kMaxExtent = 16384;
constexpr UINT kMaxDepth = 2048;

// Built byte by byte, so it works at any alignment and on any host byte order. The casts come
// before the shifts to keep a high top byte out of a signed int's sign bit.
inline DWORD Read32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
inline WORD Read16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

// ---------------------------------------------------------------------------
// DDS

constexpr DWORD kDDSFlagMipMapCount = 0x20000;
constexpr DWORD kDDSFlagDepth = 0x800000;
constexpr DWORD kPixelAlphaPixels = 0x1;
constexpr DWORD kPixelAlpha = 0x2;
constexpr DWORD kPixelFourCC = 0x4;
constexpr DWORD kPixelRGB = 0x40;
constexpr DWORD kPixelLuminance = 0x20000;
constexpr DWORD kCaps2CubeMap = 0x200;
// The six face bits, 10 to 15; ReadDDS wants all of them set.
constexpr DWORD kCaps2AllFaces = 0xFC00;
constexpr DWORD kCaps2Volume = 0x200000;

// Maps the 32-byte pixel format block of a DDS header to a D3DFORMAT by its flags, bit count and
// masks. The flags are tried in the order FourCC, RGB, luminance, alpha. Anything without an exact
// counterpart gives D3DFMT_UNKNOWN, which ReadDDS turns into an error.
D3DFORMAT DDSFormat(const BYTE* a_pPixelFormat)
{
  DWORD uiFlags = Read32(a_pPixelFormat + 4);
  DWORD uiFourCC = Read32(a_pPixelFormat + 8);
  DWORD uiBits = Read32(a_pPixelFormat + 12);
  DWORD uiR = Read32(a_pPixelFormat + 16), uiG = Read32(a_pPixelFormat + 20), uiB = Read32(a_pPixelFormat + 24);
  // The alpha mask counts only when a flag announces it. Otherwise a stray value in the field
  // would keep an opaque layout from matching its row, which expects 0.
  DWORD uiA = (uiFlags & (kPixelAlphaPixels | kPixelAlpha)) ? Read32(a_pPixelFormat + 28) : 0;
  if (uiFlags & kPixelFourCC)
  {
    switch (uiFourCC)
    {
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    // The D3DFMT_DXT values are the FourCC codes themselves, so a cast is enough.
    case D3DFMT_DXT5: return D3DFORMAT(uiFourCC);
    default: return D3DFMT_UNKNOWN;
    }
  }
  if (uiFlags & kPixelRGB)
  {
    struct Layout
    {
      DWORD uiBits, uiR, uiG, uiB, uiA;
      D3DFORMAT eFormat;
    };
    // Bit count and all four masks must match exactly. Masks FF0000, FF00, FF at 32 bits give
    // A8R8G8B8 with alpha mask FF000000 and X8R8G8B8 with alpha mask 0; the same masks with red
    // and blue swapped match no row.
    static const Layout s_aLayouts[] = {
      {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8},
      {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
      {32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, D3DFMT_A2B10G10R10},
      {32, 0xFFFF, 0xFFFF0000, 0, 0, D3DFMT_G16R16},
      {24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},
      {16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
      {16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
      {16, 0x7C00, 0x3E0, 0x1F, 0, D3DFMT_X1R5G5B5},
      {16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},
      {16, 0xF00, 0xF0, 0xF, 0, D3DFMT_X4R4G4B4},
      {16, 0xE0, 0x1C, 0x3, 0xFF00, D3DFMT_A8R3G3B2},
      {8, 0xE0, 0x1C, 0x3, 0, D3DFMT_R3G3B2},
    };
    for (const Layout& rLayout : s_aLayouts)
      if (rLayout.uiBits == uiBits && rLayout.uiR == uiR && rLayout.uiG == uiG && rLayout.uiB == uiB && rLayout.uiA == uiA)
        return rLayout.eFormat;
    return D3DFMT_UNKNOWN;
  }
  if (uiFlags & kPixelLuminance)
  {
    // Luminance formats keep their grey mask in the red field; green and blue are not looked at.
    if (uiBits == 8 && uiR == 0xFF && uiA == 0) return D3DFMT_L8;
    if (uiBits == 8 && uiR == 0x0F && uiA == 0xF0) return D3DFMT_A4L4;
    if (uiBits == 16 && uiR == 0xFF && uiA == 0xFF00) return D3DFMT_A8L8;
    return D3DFMT_UNKNOWN;
  }
  if ((uiFlags & kPixelAlpha) && uiBits == 8 && uiA == 0xFF) return D3DFMT_A8;
  return D3DFMT_UNKNOWN;
}

// Bytes between rows as stored in a file: pixel rows are not padded.
UINT FilePitch(D3DFORMAT a_eFormat, UINT a_uiWidth)
{
  D3D8Format::Info oInfo;
  D3D8Format::GetInfo(a_eFormat, &oInfo);
  // Block formats count blocks of four pixels, rounded up: a DXT1 row 5 pixels wide has (5 + 3) /
  // 4 = 2 blocks of 8 bytes, so 16 bytes.
  if (oInfo.uiBlockBytes) return ((a_uiWidth + 3) / 4) * oInfo.uiBlockBytes;
  return (a_uiWidth * oInfo.uiBitsPerPixel + 7) / 8;
}

// Checks the header, then walks faces and levels to compute where each one lies. Nothing is
// decoded: the levels point into a_pData, so the caller must keep that memory as long as the image
// is used. On failure a_pImage may already be partly filled.
HRESULT ReadDDS(const BYTE* a_pData, UINT a_uiSize, SourceImage* a_pImage, bool a_bInfoOnly)
{
  // The four-byte signature plus the 124-byte header. Every fixed header offset read below lies
  // inside these 128 bytes.
  if (a_uiSize < 128) return D3DXERR_INVALIDDATA;
  const BYTE* pHeader = a_pData + 4;
  if (Read32(pHeader) != 124 || Read32(pHeader + 72) != 32) return D3DXERR_INVALIDDATA;
  DWORD uiFlags = Read32(pHeader + 4);
  UINT uiHeight = Read32(pHeader + 8);
  UINT uiWidth = Read32(pHeader + 12);
  UINT uiDepth = (uiFlags & kDDSFlagDepth) ? Read32(pHeader + 20) : 1;
  UINT uiMips = (uiFlags & kDDSFlagMipMapCount) ? Read32(pHeader + 24) : 1;
  DWORD uiCaps2 = Read32(pHeader + 108);
  if (uiMips == 0) uiMips = 1;
  if (uiWidth == 0 || uiHeight == 0 || uiWidth > kMaxExtent || uiHeight > kMaxExtent) return D3DXERR_INVALIDDATA;

  bool bCube = (uiCaps2 & kCaps2CubeMap) != 0;
  bool bVolume = !bCube && (uiCaps2 & kCaps2Volume) && (uiFlags & kDDSFlagDepth);
  // A depth in the header of a flat texture or cube map is ignored, so it cannot multiply the
  // expected data size.
  if (!bVolume) uiDepth = 1;
  if (uiDepth == 0 || uiDepth > kMaxDepth) return D3DXERR_INVALIDDATA;
  // The loop below reads six faces in a row, so a cube map with only some faces cannot be laid
  // out.
  if (bCube && ((uiCaps2 & kCaps2AllFaces) != kCaps2AllFaces || uiWidth != uiHeight)) return D3DXERR_INVALIDDATA;
  // Bounds the level loop as well: a 4x4 texture has at most three levels, of 4, 2 and 1 pixels.
  if (uiMips > D3D8Format::FullChainLevels(uiWidth, uiHeight, uiDepth)) return D3DXERR_INVALIDDATA;
  D3DFORMAT eFormat = DDSFormat(pHeader + 72);
  if (eFormat == D3DFMT_UNKNOWN) return D3DXERR_INVALIDDATA;

  a_pImage->oInfo.Width = uiWidth;
  a_pImage->oInfo.Height = uiHeight;
  a_pImage->oInfo.Depth = uiDepth;
  a_pImage->oInfo.MipLevels = uiMips;
  a_pImage->oInfo.Format = eFormat;
  a_pImage->oInfo.ResourceType = bCube ? D3DRTYPE_CUBETEXTURE : bVolume ? D3DRTYPE_VOLUMETEXTURE : D3DRTYPE_TEXTURE;
  a_pImage->oInfo.ImageFileFormat = D3DXIFF_DDS;
  a_pImage->eFormat = eFormat;
  a_pImage->uiFaces = bCube ? 6 : 1;

  // Kept in 64 bits so that adding a large level cannot wrap around before it is compared with the
  // file size.
  uint64_t uiOffset = 128;
  a_pImage->aLevels.clear();
  // The file stores a face with its whole mip chain before the next face. SourceImage::Level
  // relies on the same order for its index.
  for (UINT uiFace = 0; uiFace < a_pImage->uiFaces; ++uiFace)
  {
    for (UINT i = 0; i < uiMips; ++i)
    {
      SourceLevel oLevel;
      oLevel.uiWidth = D3D8Format::LevelExtent(uiWidth, i);
      oLevel.uiHeight = D3D8Format::LevelExtent(uiHeight, i);
      oLevel.uiDepth = D3D8Format::LevelExtent(uiDepth, i);
      oLevel.uiPitch = FilePitch(eFormat, oLevel.uiWidth);
      uint64_t uiSlice = uint64_t(oLevel.uiPitch) * D3D8Format::RowCount(eFormat, oLevel.uiHeight);
      uint64_t uiBytes = uiSlice * oLevel.uiDepth;
      // Tested before pBits is formed, and for the information alone too, so a truncated file
      // fails in both modes. Bytes left over after the last level are accepted.
      if (uiOffset + uiBytes > a_uiSize) return D3DXERR_INVALIDDATA;
      oLevel.uiSlicePitch = UINT(uiSlice);
      oLevel.pBits = a_pData + uiOffset;
      uiOffset += uiBytes;
      if (!a_bInfoOnly) a_pImage->aLevels.push_back(oLevel);
    }
  }
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// TGA

DWORD TGAPixel(const BYTE* p, UINT a_uiBytes, bool a_bGrey, bool a_bAlpha)
{
  // Turns one stored pixel, lowest byte first, into A8R8G8B8. It serves image pixels and colour
  // map entries alike; a one-byte pixel that is not grey comes back raw for ReadTGA to look up in
  // the map.
  switch (a_uiBytes)
  {
  case 1: return a_bGrey ? (0xFF000000u | (DWORD(p[0]) * 0x010101u)) : p[0];  // an index when not grey
  case 2:
  {
    // The low byte is the grey level and the high byte its alpha. Multiplying by 0x010101 copies
    // the level into red, green and blue: 0x80 becomes 0x808080.
    if (a_bGrey) return (DWORD(p[1]) << 24) | (DWORD(p[0]) * 0x010101u);
    DWORD v = Read16(p);
    // Widens 5 bits to 8 by repeating the top bits below, so the ends of the range are reached: 31
    // gives 248 | 7 = 255, 16 gives 128 | 4 = 132, 0 stays 0.
    auto Expand = [](DWORD c) { return (c << 3) | (c >> 2); };
    DWORD a = (!a_bAlpha || (v & 0x8000)) ? 0xFF : 0;
    return (a << 24) | (Expand((v >> 10) & 31) << 16) | (Expand((v >> 5) & 31) << 8) | Expand(v & 31);
  }
  case 3: return 0xFF000000u | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
  default: return ((a_bAlpha ? DWORD(p[3]) : 0xFFu) << 24) | (DWORD(p[2]) << 16) | (DWORD(p[1]) << 8) | p[0];
  }
}

// A TGA header has no signature at its start, so the file is judged by whether its fields make
// sense together. ReadImage therefore tries this last. Types 9, 10 and 11 are the run-length forms
// of 1, 2 and 3.
bool IsTGA(const BYTE* a_pData, UINT a_uiSize)
{
  if (a_uiSize < 18) return false;
  BYTE uiMapType = a_pData[1], uiType = a_pData[2], uiDepth = a_pData[16];
  WORD uiWidth = Read16(a_pData + 12), uiHeight = Read16(a_pData + 14);
  if (uiMapType > 1 || uiWidth == 0 || uiHeight == 0) return false;
  switch (uiType)
  {
  case 1:
  case 9: return uiMapType == 1 && uiDepth == 8;
  case 2:
  case 10: return uiDepth == 15 || uiDepth == 16 || uiDepth == 24 || uiDepth == 32;
  case 3:
  case 11: return uiDepth == 8 || uiDepth == 16;
  default: return false;
  }
}

// Decodes any accepted TGA into A8R8G8B8 in oDecoded, with the top row first. Sizes are checked up
// front, but run lengths and map indices can only be checked while decoding, so the loop also runs
// when just the information is wanted.
HRESULT ReadTGA(const BYTE* a_pData, UINT a_uiSize, SourceImage* a_pImage, bool a_bInfoOnly)
{
  if (!IsTGA(a_pData, a_uiSize)) return D3DXERR_INVALIDDATA;
  UINT uiIDLength = a_pData[0];
  BYTE uiMapType = a_pData[1], uiType = a_pData[2];
  UINT uiMapFirst = Read16(a_pData + 3), uiMapLength = Read16(a_pData + 5), uiMapBits = a_pData[7];
  UINT uiWidth = Read16(a_pData + 12), uiHeight = Read16(a_pData + 14), uiDepth = a_pData[16];
  BYTE uiDescriptor = a_pData[17];
  UINT uiAlphaBits = uiDescriptor & 15;
  bool bRightToLeft = (uiDescriptor & 0x10) != 0;
  bool bTopDown = (uiDescriptor & 0x20) != 0;
  bool bMapped = uiType == 1 || uiType == 9;
  bool bGrey = uiType == 3 || uiType == 11;
  bool bRLE = uiType >= 9;
  // Rounded up to whole bytes: a 15-bit pixel takes (15 + 7) / 8 = 2.
  UINT uiBytes = (uiDepth + 7) / 8;

  uint64_t uiOffset = 18 + uint64_t(uiIDLength);
  UINT uiMapBytes = 0;
  // A true-colour or grey image may carry a map as well; its size is still needed to step over it
  // to the pixels. Without a map uiMapBytes stays 0 and the length field has no effect.
  if (uiMapType == 1)
  {
    if (uiMapBits != 15 && uiMapBits != 16 && uiMapBits != 24 && uiMapBits != 32) return D3DXERR_INVALIDDATA;
    uiMapBytes = (uiMapBits + 7) / 8;
  }
  const BYTE* pMap = a_pData + uiOffset;
  uiOffset += uint64_t(uiMapLength) * uiMapBytes;
  if (uiOffset > a_uiSize) return D3DXERR_INVALIDDATA;

  // Alpha needs both alpha bits in the descriptor and a pixel or map entry with room for them. A
  // 32-bit file that declares no alpha bits is read as opaque.
  bool bAlpha = uiAlphaBits > 0 && (uiDepth == 16 || uiDepth == 32 || (bMapped && (uiMapBits == 16 || uiMapBits == 32)));
  a_pImage->oInfo.Width = uiWidth;
  a_pImage->oInfo.Height = uiHeight;
  a_pImage->oInfo.Depth = 1;
  a_pImage->oInfo.MipLevels = 1;
  // The information names the file's own layout, while eFormat below names the decoded one.
  a_pImage->oInfo.Format = bMapped                 ? D3DFMT_P8
                           : bGrey                 ? (uiDepth == 16 ? D3DFMT_A8L8 : D3DFMT_L8)
                           : uiDepth == 15         ? D3DFMT_X1R5G5B5
                           : uiDepth == 16         ? (bAlpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5)
                           : uiDepth == 24         ? D3DFMT_R8G8B8
                           : bAlpha                ? D3DFMT_A8R8G8B8
                                                   : D3DFMT_X8R8G8B8;
  a_pImage->oInfo.ResourceType = D3DRTYPE_TEXTURE;
  a_pImage->oInfo.ImageFileFormat = D3DXIFF_TGA;
  a_pImage->eFormat = D3DFMT_A8R8G8B8;
  a_pImage->uiFaces = 1;

  // The file must hold every pixel before memory is taken for them: a raw
  // pixel takes uiBytes, a run-length packet at least 1 + uiBytes for at
  // most 128 pixels.
  const size_t uiPixels = size_t(uiWidth) * uiHeight;
  const BYTE* pRead = a_pData + uiOffset;
  const BYTE* pEnd = a_pData + a_uiSize;
  const size_t uiLeft = size_t(pEnd - pRead);
  // With 400 bytes left and 3-byte pixels, raw data holds at most 133 pixels, and run-length data
  // at most 400 / 4 * 128 = 12800.
  const size_t uiMost = bRLE ? uiLeft / (1 + uiBytes) * 128 : uiLeft / uiBytes;
  if (uiPixels > uiMost) return D3DXERR_INVALIDDATA;

  // Pixels come in file order and are placed top-down and left to right;
  // the information alone takes no memory (every pixel is still checked).
  DWORD* pOut = nullptr;
  if (!a_bInfoOnly)
  {
    a_pImage->oDecoded.resize(uiPixels);
    pOut = a_pImage->oDecoded.data();
  }
  // TGAPixel does not look at this flag for grey pixels: two-byte grey takes its alpha from the
  // high byte whatever the descriptor says.
  bool bPixelAlpha = bGrey ? true : bAlpha;
  size_t uiDone = 0;
  UINT x = 0, y = 0;
  while (uiDone < uiPixels)
  {
    // Raw data is taken in a single pass over all pixels; run-length data replaces the count with
    // that of the packet.
    size_t uiCount = uiPixels - uiDone;
    bool bRun = false;
    if (bRLE)
    {
      if (pRead >= pEnd) return D3DXERR_INVALIDDATA;
      BYTE uiPacket = *pRead++;
      // The low seven bits hold the count less one and the top bit marks a run: 0x83 is one stored
      // pixel used four times, 0x03 is four pixels stored one after another.
      uiCount = size_t(uiPacket & 0x7F) + 1;
      bRun = (uiPacket & 0x80) != 0;
      // Keeps the writes inside oDecoded. A packet may still run past the end of a row, since x
      // and y carry over between packets.
      if (uiCount > uiPixels - uiDone) return D3DXERR_INVALIDDATA;
    }
    size_t uiNeed = bRun ? uiBytes : uiCount * uiBytes;
    if (size_t(pEnd - pRead) < uiNeed) return D3DXERR_INVALIDDATA;
    for (size_t i = 0; i < uiCount; ++i)
    {
      DWORD uiPixel = TGAPixel(pRead + (bRun ? 0 : i * uiBytes), uiBytes, bGrey, bPixelAlpha);
      if (bMapped)
      {
        // The first comparison guards the subtraction from wrapping below zero. With a map
        // starting at 16 and 32 entries long, indices 16 to 47 are accepted.
        if (uiPixel < uiMapFirst || uiPixel - uiMapFirst >= uiMapLength) return D3DXERR_INVALIDDATA;
        uiPixel = TGAPixel(pMap + (uiPixel - uiMapFirst) * uiMapBytes, uiMapBytes, false, uiAlphaBits > 0);
      }
      if (pOut)
      {
        // Here y counts rows in file order, so in a bottom-up image of height 4 the first stored
        // row lands in row 3.
        UINT uiRow = bTopDown ? y : uiHeight - 1 - y;
        UINT uiColumn = bRightToLeft ? uiWidth - 1 - x : x;
        pOut[size_t(uiRow) * uiWidth + uiColumn] = uiPixel;
      }
      if (++x == uiWidth)
      {
        x = 0;
        ++y;
      }
    }
    pRead += uiNeed;
    uiDone += uiCount;
  }
  if (a_bInfoOnly) return D3D_OK;
  // The level points into oDecoded, so that vector must not be resized while the level is in use,
  // and a copied SourceImage would still point at the original's pixels.
  a_pImage->aLevels.assign(1, SourceLevel{reinterpret_cast<const BYTE*>(a_pImage->oDecoded.data()), uiWidth, uiHeight, 1,
                                          uiWidth * 4, uiWidth * 4 * uiHeight});
  return D3D_OK;
}

// ---------------------------------------------------------------------------
// BMP

struct BitField
{
  // One colour channel of a BMP pixel: its mask, the zero bits below it, and the length of its
  // lowest run of ones.
  DWORD uiMask;
  UINT uiShift;
  UINT uiBits;

  // Measures the mask by shifting it down: 0x7E0 gives a shift of 5 and 6 bits. An empty mask has
  // to return early, because the first loop would never meet a set bit.
  void Set(DWORD a_uiMask)
  {
    uiMask = a_uiMask;
    uiShift = 0;
    uiBits = 0;
    if (!a_uiMask) return;
    while (!(a_uiMask & 1))
    {
      a_uiMask >>= 1;
      ++uiShift;
    }
    while (a_uiMask & 1)
    {
      a_uiMask >>= 1;
      ++uiBits;
    }
  }
  // Scales the channel to 0..255 with rounding: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 =
  // 132. A channel without a mask yields a_uiMissing, which also avoids dividing by zero.
  DWORD Extract(DWORD a_uiValue, DWORD a_uiMissing) const
  {
    if (!uiBits) return a_uiMissing;
    DWORD uiValue = (a_uiValue & uiMask) >> uiShift;
    // Shifting a 32-bit value by 32 is undefined, so a full-width mask gets its maximum directly.
    DWORD uiMax = uiBits >= 32 ? 0xFFFFFFFFu : (1u << uiBits) - 1;
    return DWORD((uint64_t(uiValue) * 255 + uiMax / 2) / uiMax);
  }
};

// Decodes an uncompressed or bit-mask BMP into A8R8G8B8 with the top row first. Header, palette
// and pixel extents are all checked before memory is taken; palette indices are checked during
// decoding.
HRESULT ReadBMP(const BYTE* a_pData, UINT a_uiSize, SourceImage* a_pImage, bool a_bInfoOnly)
{
  if (a_uiSize < 14 + 12) return D3DXERR_INVALIDDATA;
  DWORD uiPixelOffset = Read32(a_pData + 10);
  const BYTE* pInfo = a_pData + 14;
  DWORD uiInfoSize = Read32(pInfo);
  if (uiInfoSize != 12 && uiInfoSize != 40 && uiInfoSize != 52 && uiInfoSize != 56 && uiInfoSize != 108 && uiInfoSize != 124)
    return D3DXERR_INVALIDDATA;
  if (14 + uint64_t(uiInfoSize) > a_uiSize) return D3DXERR_INVALIDDATA;
  // Wider than the file's fields so that the height can be negated: -2147483648 becomes 2147483648
  // and is then refused by the extent limit.
  int64_t iWidth, iHeight;
  UINT uiPlanes, uiBits;
  DWORD uiCompression = 0, uiColoursUsed = 0;
  // The 12-byte header has 16-bit extents and no compression or colour count, so those two keep
  // their zero defaults.
  if (uiInfoSize == 12)
  {
    iWidth = Read16(pInfo + 4);
    iHeight = int16_t(Read16(pInfo + 6));
    uiPlanes = Read16(pInfo + 8);
    uiBits = Read16(pInfo + 10);
  }
  else
  {
    iWidth = int32_t(Read32(pInfo + 4));
    iHeight = int32_t(Read32(pInfo + 8));
    uiPlanes = Read16(pInfo + 12);
    uiBits = Read16(pInfo + 14);
    uiCompression = Read32(pInfo + 16);
    uiColoursUsed = Read32(pInfo + 32);
  }
  bool bTopDown = iHeight < 0;
  if (bTopDown) iHeight = -iHeight;
  if (uiPlanes != 1 || iWidth <= 0 || iHeight <= 0 || iWidth > kMaxExtent || iHeight > kMaxExtent) return D3DXERR_INVALIDDATA;
  if (uiBits != 1 && uiBits != 4 && uiBits != 8 && uiBits != 16 && uiBits != 24 && uiBits != 32) return D3DXERR_INVALIDDATA;
  // Run-length compression is not read.
  if (uiCompression != 0 && !(uiCompression == 3 && (uiBits == 16 || uiBits == 32))) return D3DXERR_INVALIDDATA;
  UINT uiWidth = UINT(iWidth), uiHeight = UINT(iHeight);

  BitField oR, oG, oB, oA;
  oA.Set(0);
  // Default masks for files that bring none: 5-5-5 at 16 bits, 8-8-8 otherwise. Alpha stays empty,
  // so the spare bits of such pixels are ignored and the result is opaque.
  if (uiBits == 16)
  {
    oR.Set(0x7C00);
    oG.Set(0x3E0);
    oB.Set(0x1F);
  }
  else
  {
    oR.Set(0xFF0000);
    oG.Set(0xFF00);
    oB.Set(0xFF);
  }
  uint64_t uiPaletteOffset = 14 + uint64_t(uiInfoSize);
  if (uiCompression == 3)
  {
    const BYTE* pMasks = pInfo + 40;
    // The masks start 40 bytes into the info header either way. With a 40-byte header they follow
    // it and need their own size check; larger headers contain them.
    if (uiInfoSize == 40)
    {
      if (14 + 40 + 12 > uint64_t(a_uiSize)) return D3DXERR_INVALIDDATA;
      uiPaletteOffset += 12;
    }
    oR.Set(Read32(pMasks));
    oG.Set(Read32(pMasks + 4));
    oB.Set(Read32(pMasks + 8));
    if (uiInfoSize >= 56) oA.Set(Read32(pMasks + 12));
    if (!oR.uiBits || !oG.uiBits || !oB.uiBits) return D3DXERR_INVALIDDATA;
  }

  UINT uiEntries = 0, uiEntryBytes = uiInfoSize == 12 ? 3 : 4;
  if (uiBits <= 8)
  {
    // A colour count of 0 stands for the full palette, 16 entries at 4 bits. A smaller count is
    // allowed, which is why each index is compared with uiEntries below.
    uiEntries = uiColoursUsed ? uiColoursUsed : (1u << uiBits);
    if (uiEntries > 256) return D3DXERR_INVALIDDATA;
    if (uiPaletteOffset + uint64_t(uiEntries) * uiEntryBytes > a_uiSize) return D3DXERR_INVALIDDATA;
  }
  const BYTE* pPalette = a_pData + uiPaletteOffset;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
  // 16 bytes.
  uint64_t uiRowBytes = ((uint64_t(uiWidth) * uiBits + 31) / 32) * 4;
  // Covers all rows at once, so the pixel reads in the loop need no bounds check of their own.
  if (uint64_t(uiPixelOffset) + uiRowBytes * uiHeight > a_uiSize) return D3DXERR_INVALIDDATA;

  bool bAlpha = oA.uiBits != 0;
  a_pImage->oInfo.Width = uiWidth;
  a_pImage->oInfo.Height = uiHeight;
  a_pImage->oInfo.Depth = 1;
  a_pImage->oInfo.MipLevels = 1;
  a_pImage->oInfo.Format = uiBits <= 8    ? D3DFMT_P8
                           : uiBits == 16 ? (oG.uiBits == 6 ? D3DFMT_R5G6B5 : bAlpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5)
                           : uiBits == 24 ? D3DFMT_R8G8B8
                           : bAlpha       ? D3DFMT_A8R8G8B8
                                          : D3DFMT_X8R8G8B8;
  a_pImage->oInfo.ResourceType = D3DRTYPE_TEXTURE;
  a_pImage->oInfo.ImageFileFormat = D3DXIFF_BMP;
  a_pImage->eFormat = D3DFMT_A8R8G8B8;
  a_pImage->uiFaces = 1;

  // Every pixel is checked, also for the information alone, which takes no
  // memory for them.
  if (!a_bInfoOnly) a_pImage->oDecoded.resize(size_t(uiWidth) * uiHeight);
  for (UINT y = 0; y < uiHeight; ++y)
  {
    // Here y is the output row, counted from the top; the stored row is mirrored unless a negative
    // height marked the file as top-down.
    const BYTE* pRow = a_pData + uiPixelOffset + uiRowBytes * (bTopDown ? y : uiHeight - 1 - y);
    DWORD* pOut = a_bInfoOnly ? nullptr : &a_pImage->oDecoded[size_t(y) * uiWidth];
    for (UINT x = 0; x < uiWidth; ++x)
    {
      DWORD uiColour;
      if (uiBits <= 8)
      {
        UINT uiBit = x * uiBits;
        // The leftmost pixel sits in the highest bits. At 4 bits per pixel, x = 1 gives bit 4 and
        // a shift of 8 - 4 - 4 = 0, the low half of the first byte.
        UINT uiIndex = (pRow[uiBit / 8] >> (8 - uiBits - (uiBit % 8))) & ((1u << uiBits) - 1);
        if (uiIndex >= uiEntries) return D3DXERR_INVALIDDATA;
        const BYTE* pEntry = pPalette + uiIndex * uiEntryBytes;
        // Palette entries run blue, green, red; the fourth byte of the longer entries is not used.
        uiColour = 0xFF000000u | (DWORD(pEntry[2]) << 16) | (DWORD(pEntry[1]) << 8) | pEntry[0];
      }
      else if (uiBits == 24)
        uiColour = 0xFF000000u | (DWORD(pRow[x * 3 + 2]) << 16) | (DWORD(pRow[x * 3 + 1]) << 8) | pRow[x * 3];
      else
      {
        DWORD uiValue = uiBits == 16 ? Read16(pRow + x * 2) : Read32(pRow + x * 4);
        uiColour = (oA.Extract(uiValue, 255) << 24) | (oR.Extract(uiValue, 0) << 16) | (oG.Extract(uiValue, 0) << 8) |
                   oB.Extract(uiValue, 0);
      }
      if (pOut) pOut[x] = uiColour;
    }
  }
  if (a_bInfoOnly) return D3D_OK;
  a_pImage->aLevels.assign(1, SourceLevel{reinterpret_cast<const BYTE*>(a_pImage->oDecoded.data()), uiWidth, uiHeight, 1,
                                          uiWidth * 4, uiWidth * 4 * uiHeight});
  return D3D_OK;
}

}  // namespace

// Chooses the reader by the first bytes. ReadDDS skips the signature without looking at it, so it
// depends on the test made here. TGA comes last because it is recognised only by plausible header
// fields.
HRESULT ReadImage(const void* a_pData, UINT a_uiSize, SourceImage* a_pImage, bool a_bInfoOnly)
{
  if (!a_pData || !a_pImage) return D3DERR_INVALIDCALL;
  const BYTE* pData = static_cast<const BYTE*>(a_pData);
  // Drops levels of an earlier read, which may point into memory the caller has since freed.
  a_pImage->aLevels.clear();
  a_pImage->oDecoded.clear();
  return D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
    if (a_uiSize >= 4 && memcmp(pData, "DDS ", 4) == 0) return ReadDDS(pData, a_uiSize, a_pImage, a_bInfoOnly);
    if (a_uiSize >= 2 && pData[0] == 'B' && pData[1] == 'M') return ReadBMP(pData, a_uiSize, a_pImage, a_bInfoOnly);
    if (IsTGA(pData, a_uiSize)) return ReadTGA(pData, a_uiSize, a_pImage, a_bInfoOnly);
    return D3DXERR_INVALIDDATA;
  });
}

// On success the caller owns the block and releases it with free. Both outputs are cleared first,
// so after a failure they are null and 0.
HRESULT ReadFile(const char* a_szPath, BYTE** a_ppData, UINT* a_pSize)
{
  *a_ppData = nullptr;
  *a_pSize = 0;
  // Names are found as the engine's files are: '\\' and any letter case.
  std::string oPath;
  if (!a_szPath || !Win32Layer::ResolvePath(a_szPath, oPath, false)) return D3DERR_NOTFOUND;
  // A folder, a pipe or a device is no image: it is not there.
  FILE* pFile = Win32Layer::OpenRegularStream(oPath.c_str(), "rb");
  if (!pFile) return D3DERR_NOTFOUND;
  BYTE* pData = nullptr;
  size_t uiSize = 0;
  if (fseek(pFile, 0, SEEK_END) == 0)
  {
    long iSize = ftell(pFile);
    // Rejects empty files, a failed ftell (-1) and sizes from 0x7FFFFFFF up.
    if (iSize > 0 && iSize < 0x7FFFFFFF && fseek(pFile, 0, SEEK_SET) == 0)
    {
      pData = static_cast<BYTE*>(malloc(size_t(iSize)));
      // The size handed back is what was actually read, so after a short read the image readers
      // check against the real number of bytes.
      if (pData) uiSize = fread(pData, 1, size_t(iSize), pFile);
    }
  }
  fclose(pFile);
  if (!pData || uiSize == 0)
  {
    free(pData);
    return D3DXERR_INVALIDDATA;
  }
  *a_ppData = pData;
  *a_pSize = UINT(uiSize);
  return D3D_OK;
}

}  // namespace D3DX8Impl
