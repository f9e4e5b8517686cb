/*
 * Describes Direct3D 8 pixel formats and converts images between them and 32-bit ARGB, with alpha
 * in the top byte. A constant table holds the size and traits of each format; the queries, the
 * pitch and size sums and the converters look a format up there first. Image conversion splits on
 * the table's block size: plain formats go row by row to the per-pixel codec, DXT formats go in
 * 4x4 blocks through a block codec that builds colour and alpha palettes. No state changes between
 * calls, so they may come in any order, but callers supply all buffers and must size them from the
 * pitch and row count.
 */
#include "D3D8/D3D8Format.h"

#include <cstring>

namespace D3D8Format {

namespace {

// One table row. Formats are found by a search on eFormat, so the order of rows carries no
// meaning.
struct D3D8FormatEntry
{
  D3DFORMAT eFormat;
  const char* szName;
  // uiBlockBytes of 0 marks a format stored pixel by pixel; otherwise it is the size of a 4x4
  // block. bCodec promises that the codec has cases for the format: a plain format needs them in
  // both DecodeOne and EncodeOne, a block format in DecodeBlock and EncodeBlock. Setting it
  // without those cases would make DecodeImage report success and deliver zeros.
  Info oInfo;
};

// bits, block bytes, depth, stencil, alpha, codec
const D3D8FormatEntry s_aFormats[] = {
  {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", {24, 0, false, false, false, true}},
  {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", {32, 0, false, false, true, true}},
  {D3DFMT_X8R8G8B8, "D3DFMT_X8R8G8B8", {32, 0, false, false, false, true}},
  {D3DFMT_R5G6B5, "D3DFMT_R5G6B5", {16, 0, false, false, false, true}},
  {D3DFMT_X1R5G5B5, "D3DFMT_X1R5G5B5", {16, 0, false, false, false, true}},
  {D3DFMT_A1R5G5B5, "D3DFMT_A1R5G5B5", {16, 0, false, false, true, true}},
  {D3DFMT_A4R4G4B4, "D3DFMT_A4R4G4B4", {16, 0, false, false, true, true}},
  {D3DFMT_R3G3B2, "D3DFMT_R3G3B2", {8, 0, false, false, false, true}},
  {D3DFMT_A8, "D3DFMT_A8", {8, 0, false, false, true, true}},
  {D3DFMT_A8R3G3B2, "D3DFMT_A8R3G3B2", {16, 0, false, false, true, true}},
  {D3DFMT_X4R4G4B4, "D3DFMT_X4R4G4B4", {16, 0, false, false, false, true}},
  {D3DFMT_A2B10G10R10, "D3DFMT_A2B10G10R10", {32, 0, false, false, true, true}},
  {D3DFMT_G16R16, "D3DFMT_G16R16", {32, 0, false, false, false, true}},
  {D3DFMT_A8P8, "D3DFMT_A8P8", {16, 0, false, false, true, false}},
  {D3DFMT_P8, "D3DFMT_P8", {8, 0, false, false, false, false}},
  {D3DFMT_L8, "D3DFMT_L8", {8, 0, false, false, false, true}},
  {D3DFMT_A8L8, "D3DFMT_A8L8", {16, 0, false, false, true, true}},
  {D3DFMT_A4L4, "D3DFMT_A4L4", {8, 0, false, false, true, true}},
  {D3DFMT_V8U8, "D3DFMT_V8U8", {16, 0, false, false, false, false}},
  {D3DFMT_L6V5U5, "D3DFMT_L6V5U5", {16, 0, false, false, false, false}},
  {D3DFMT_X8L8V8U8, "D3DFMT_X8L8V8U8", {32, 0, false, false, false, false}},
  {D3DFMT_Q8W8V8U8, "D3DFMT_Q8W8V8U8", {32, 0, false, false, false, false}},
  {D3DFMT_V16U16, "D3DFMT_V16U16", {32, 0, false, false, false, false}},
  {D3DFMT_W11V11U10, "D3DFMT_W11V11U10", {32, 0, false, false, false, false}},
  {D3DFMT_A2W10V10U10, "D3DFMT_A2W10V10U10", {32, 0, false, false, true, false}},
  {D3DFMT_UYVY, "D3DFMT_UYVY", {16, 0, false, false, false, false}},
  {D3DFMT_YUY2, "D3DFMT_YUY2", {16, 0, false, false, false, false}},
  {D3DFMT_DXT1, "D3DFMT_DXT1", {4, 8, false, false, true, true}},
  {D3DFMT_DXT2, "D3DFMT_DXT2", {8, 16, false, false, true, true}},
  {D3DFMT_DXT3, "D3DFMT_DXT3", {8, 16, false, false, true, true}},
  {D3DFMT_DXT4, "D3DFMT_DXT4", {8, 16, false, false, true, true}},
  {D3DFMT_DXT5, "D3DFMT_DXT5", {8, 16, false, false, true, true}},
  {D3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE", {16, 0, true, false, false, false}},
  {D3DFMT_D32, "D3DFMT_D32", {32, 0, true, false, false, false}},
  {D3DFMT_D15S1, "D3DFMT_D15S1", {16, 0, true, true, false, false}},
  {D3DFMT_D24S8, "D3DFMT_D24S8", {32, 0, true, true, false, false}},
  {D3DFMT_D16, "D3DFMT_D16", {16, 0, true, false, false, false}},
  {D3DFMT_D24X8, "D3DFMT_D24X8", {32, 0, true, false, false, false}},
  {D3DFMT_D24X4S4, "D3DFMT_D24X4S4", {32, 0, true, true, false, false}},
};

// Returns a pointer into the constant table, which callers must not free, or null for a format
// without a row. D3DFMT_UNKNOWN and the index and vertex buffer formats have none.
const D3D8FormatEntry* D3D8FormatFind(D3DFORMAT a_eFormat)
{
  for (const D3D8FormatEntry& rEntry : s_aFormats)
    if (rEntry.eFormat == a_eFormat) return &rEntry;
  return nullptr;
}

// Scales a channel of a_uiBits bits to 0..255, rounding to nearest by adding half the divisor.
// With 5 bits, 31 gives 255 and 16 gives (4080 + 15) / 31 = 132. The bit count must be at least 1,
// as 0 would divide by zero.
inline DWORD D3D8FormatExpand(DWORD a_uiValue, DWORD a_uiBits)
{
  DWORD uiMax = (1u << a_uiBits) - 1;
  return (a_uiValue * 255 + uiMax / 2) / uiMax;
}

// The inverse of D3D8FormatExpand, also rounding to nearest: 132 to 5 bits is (4092 + 127) / 255 =
// 16, the value it was expanded from. At the widest use, 16 bits, the product 255 * 65535 still
// fits a DWORD.
inline DWORD Reduce(DWORD a_uiValue, DWORD a_uiBits)
{
  DWORD uiMax = (1u << a_uiBits) - 1;
  return (a_uiValue * uiMax + 127) / 255;
}

inline DWORD A(DWORD c) { return c >> 24; }
inline DWORD R(DWORD c) { return (c >> 16) & 0xFF; }
inline DWORD G(DWORD c) { return (c >> 8) & 0xFF; }
inline DWORD B(DWORD c) { return c & 0xFF; }
// Channels are not masked here, so each must already be within 0..255 or it spills into its
// neighbour.
inline DWORD ARGB(DWORD a, DWORD r, DWORD g, DWORD b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Memory is read and written a byte at a time, low byte first, so pixel addresses need no
// alignment. That matters for rows of 3-byte pixels and for blocks at arbitrary addresses.
inline WORD Read16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
inline DWORD Read32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
inline void Write16(BYTE* p, DWORD v)
{
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
}
inline void Write32(BYTE* p, DWORD v)
{
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
  p[3] = BYTE(v >> 24);
}

// Turns one plain pixel into ARGB. Formats without alpha come out opaque, and formats that have no
// case come out as 0. It reads as many bytes as the pixel has, at most four.
DWORD DecodeOne(D3DFORMAT a_eFormat, const BYTE* p)
{
  switch (a_eFormat)
  {
  // The bytes lie in memory as blue, green, red, the same order as the low three bytes of
  // A8R8G8B8.
  case D3DFMT_R8G8B8: return ARGB(255, p[2], p[1], p[0]);
  case D3DFMT_A8R8G8B8: return Read32(p);
  case D3DFMT_X8R8G8B8: return Read32(p) | 0xFF000000u;
  case D3DFMT_R5G6B5:
  {
    DWORD v = Read16(p);
    return ARGB(255, D3D8FormatExpand(v >> 11, 5), D3D8FormatExpand((v >> 5) & 63, 6), D3D8FormatExpand(v & 31, 5));
  }
  case D3DFMT_X1R5G5B5:
  case D3DFMT_A1R5G5B5:
  {
    DWORD v = Read16(p);
    // The top bit is alpha for A1R5G5B5 only; X1R5G5B5 ignores it and is opaque whatever it holds.
    DWORD a = (a_eFormat == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 255 : 0;
    return ARGB(a, D3D8FormatExpand((v >> 10) & 31, 5), D3D8FormatExpand((v >> 5) & 31, 5), D3D8FormatExpand(v & 31, 5));
  }
  case D3DFMT_A4R4G4B4:
  case D3DFMT_X4R4G4B4:
  {
    DWORD v = Read16(p);
    // Multiplying by 17 repeats the 4-bit value in both halves of the byte: 15 becomes 255 and 8
    // becomes 136, with no rounding needed.
    DWORD a = a_eFormat == D3DFMT_X4R4G4B4 ? 255 : ((v >> 12) & 15) * 17;
    return ARGB(a, ((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17);
  }
  case D3DFMT_R3G3B2: return ARGB(255, D3D8FormatExpand((p[0] >> 5) & 7, 3), D3D8FormatExpand((p[0] >> 2) & 7, 3), D3D8FormatExpand(p[0] & 3, 2));
  // Only alpha is stored, so the colour comes out black.
  case D3DFMT_A8: return ARGB(p[0], 0, 0, 0);
  case D3DFMT_A8R3G3B2: return ARGB(p[1], D3D8FormatExpand((p[0] >> 5) & 7, 3), D3D8FormatExpand((p[0] >> 2) & 7, 3), D3D8FormatExpand(p[0] & 3, 2));
  case D3DFMT_A2B10G10R10:
  {
    DWORD v = Read32(p);
    // Red sits in the low ten bits here and blue above green, the reverse of the ARGB formats.
    // Two-bit alpha times 85 spans 0..255, and the shift by 2 keeps the top eight of each ten
    // bits.
    return ARGB((v >> 30) * 85, (v & 1023) >> 2, ((v >> 10) & 1023) >> 2, ((v >> 20) & 1023) >> 2);
  }
  case D3DFMT_G16R16:
  {
    DWORD v = Read32(p);
    // Keeps the high byte of each 16-bit channel. The missing blue channel reads as 255, not 0.
    return ARGB(255, (v & 0xFFFF) >> 8, (v >> 24), 255);
  }
  case D3DFMT_L8: return ARGB(255, p[0], p[0], p[0]);
  case D3DFMT_A8L8: return ARGB(p[1], p[0], p[0], p[0]);
  case D3DFMT_A4L4:
  {
    DWORD l = (p[0] & 15) * 17;
    return ARGB((p[0] >> 4) * 17, l, l, l);
  }
  default: return 0;
  }
}

// Writes one ARGB colour as a plain pixel, the counterpart of DecodeOne. A format without a case
// leaves the destination untouched. Unused X bits are written as ones, so the result reads as
// opaque even if the bytes are taken for the matching alpha format.
void EncodeOne(D3DFORMAT a_eFormat, DWORD c, BYTE* p)
{
  switch (a_eFormat)
  {
  case D3DFMT_R8G8B8:
    p[0] = BYTE(B(c));
    p[1] = BYTE(G(c));
    p[2] = BYTE(R(c));
    break;
  case D3DFMT_A8R8G8B8: Write32(p, c); break;
  case D3DFMT_X8R8G8B8: Write32(p, c | 0xFF000000u); break;
  case D3DFMT_R5G6B5: Write16(p, (Reduce(R(c), 5) << 11) | (Reduce(G(c), 6) << 5) | Reduce(B(c), 5)); break;
  case D3DFMT_X1R5G5B5:
  case D3DFMT_A1R5G5B5:
  {
    // One-bit alpha is cut at the middle: 127 becomes 0 and 128 becomes 1.
    DWORD a = (a_eFormat == D3DFMT_X1R5G5B5 || A(c) >= 128) ? 0x8000 : 0;
    Write16(p, a | (Reduce(R(c), 5) << 10) | (Reduce(G(c), 5) << 5) | Reduce(B(c), 5));
    break;
  }
  case D3DFMT_A4R4G4B4:
  case D3DFMT_X4R4G4B4:
  {
    DWORD a = a_eFormat == D3DFMT_X4R4G4B4 ? 15 : Reduce(A(c), 4);
    Write16(p, (a << 12) | (Reduce(R(c), 4) << 8) | (Reduce(G(c), 4) << 4) | Reduce(B(c), 4));
    break;
  }
  case D3DFMT_R3G3B2: p[0] = BYTE((Reduce(R(c), 3) << 5) | (Reduce(G(c), 3) << 2) | Reduce(B(c), 2)); break;
  case D3DFMT_A8: p[0] = BYTE(A(c)); break;
  case D3DFMT_A8R3G3B2:
    p[0] = BYTE((Reduce(R(c), 3) << 5) | (Reduce(G(c), 3) << 2) | Reduce(B(c), 2));
    p[1] = BYTE(A(c));
    break;
  case D3DFMT_A2B10G10R10:
    Write32(p, (Reduce(A(c), 2) << 30) | (Reduce(B(c), 10) << 20) | (Reduce(G(c), 10) << 10) | Reduce(R(c), 10));
    break;
  case D3DFMT_G16R16: Write32(p, (Reduce(G(c), 16) << 16) | Reduce(R(c), 16)); break;
  case D3DFMT_L8:
  case D3DFMT_A8L8:
  case D3DFMT_A4L4:
  {
    // Weighted brightness in thousandths, rounded. The weights add up to 1000, so a grey keeps its
    // exact value, while pure red gives (76245 + 500) / 1000 = 76.
    DWORD l = (R(c) * 299 + G(c) * 587 + B(c) * 114 + 500) / 1000;
    if (a_eFormat == D3DFMT_L8)
      p[0] = BYTE(l);
    else if (a_eFormat == D3DFMT_A8L8)
    {
      p[0] = BYTE(l);
      p[1] = BYTE(A(c));
    }
    else
      p[0] = BYTE((Reduce(A(c), 4) << 4) | Reduce(l, 4));
    break;
  }
  default: break;
  }
}

// Colour palette of a DXT colour block.
void ColourPalette(WORD a_uiC0, WORD a_uiC1, bool a_bFourColour, DWORD a_aPalette[4])
{
  // End points are expanded to 8 bits per channel before any blending, so the in-between entries
  // are worked out at that precision.
  auto Colour = [](WORD v) { return ARGB(255, D3D8FormatExpand(v >> 11, 5), D3D8FormatExpand((v >> 5) & 63, 6), D3D8FormatExpand(v & 31, 5)); };
  DWORD c0 = Colour(a_uiC0), c1 = Colour(a_uiC1);
  a_aPalette[0] = c0;
  a_aPalette[1] = c1;
  if (a_bFourColour)
  {
    // Entries 2 and 3 lie one third and two thirds of the way from c0 to c1. Between white and
    // black they are 511 / 3 = 170 and 256 / 3 = 85.
    a_aPalette[2] = ARGB(255, (2 * R(c0) + R(c1) + 1) / 3, (2 * G(c0) + G(c1) + 1) / 3, (2 * B(c0) + B(c1) + 1) / 3);
    a_aPalette[3] = ARGB(255, (R(c0) + 2 * R(c1) + 1) / 3, (G(c0) + 2 * G(c1) + 1) / 3, (B(c0) + 2 * B(c1) + 1) / 3);
  }
  else
  {
    a_aPalette[2] = ARGB(255, (R(c0) + R(c1)) / 2, (G(c0) + G(c1)) / 2, (B(c0) + B(c1)) / 2);
    a_aPalette[3] = 0;  // transparent black
  }
}

// Builds the eight alpha values of a DXT4 or DXT5 block. The order of the end points selects the
// mode, so swapping them changes the meaning of the stored indices.
void AlphaPalette(DWORD a_uiA0, DWORD a_uiA1, DWORD a_aPalette[8])
{
  a_aPalette[0] = a_uiA0;
  a_aPalette[1] = a_uiA1;
  if (a_uiA0 > a_uiA1)
  {
    // First end point higher: six blends fill entries 2 to 7. For 255 and 0, entry 2 is (6 * 255 +
    // 3) / 7 = 219.
    for (DWORD i = 1; i < 7; ++i) a_aPalette[i + 1] = ((7 - i) * a_uiA0 + i * a_uiA1 + 3) / 7;
  }
  else
  {
    // Otherwise only four blends fill entries 2 to 5, which leaves room for exact 0 and 255 in the
    // last two. Equal end points also come here.
    for (DWORD i = 1; i < 5; ++i) a_aPalette[i + 1] = ((5 - i) * a_uiA0 + i * a_uiA1 + 2) / 5;
    a_aPalette[6] = 0;
    a_aPalette[7] = 255;
  }
}

// Decodes the 8 colour bytes: two 5-6-5 end points, then 32 bits of indices, two per pixel with
// the first pixel in the lowest bits. a_bAllowTransparent is true for DXT1 only, where c0 <= c1
// means three colours and transparent black. The other DXT formats keep alpha in a separate block
// and use four colours regardless of the order.
void DecodeColourBlock(const BYTE* a_pBlock, bool a_bAllowTransparent, DWORD a_aARGB[16])
{
  WORD c0 = Read16(a_pBlock), c1 = Read16(a_pBlock + 2);
  DWORD uiIndices = Read32(a_pBlock + 4);
  DWORD aPalette[4];
  ColourPalette(c0, c1, !a_bAllowTransparent || c0 > c1, aPalette);
  for (int i = 0; i < 16; ++i) a_aARGB[i] = aPalette[(uiIndices >> (2 * i)) & 3];
}

// Squared distance over red, green and blue; alpha is ignored. The largest result is 3 * 255 * 255
// = 195075, well below the 0xFFFFFFFF used as the starting best distance.
DWORD ColourDistance(DWORD a, DWORD b)
{
  int dr = int(R(a)) - int(R(b)), dg = int(G(a)) - int(G(b)), db = int(B(a)) - int(B(b));
  return DWORD(dr * dr + dg * dg + db * db);
}

WORD To565(DWORD c) { return WORD((Reduce(R(c), 5) << 11) | (Reduce(G(c), 6) << 5) | Reduce(B(c), 5)); }

// Fits a colour block to the pixels: end points on the two pixels farthest
// apart, every pixel on its nearest palette entry.
void EncodeColourBlock(const DWORD a_aARGB[16], bool a_bTransparency, BYTE* a_pBlock)
{
  bool bAnyTransparent = false;
  int iFirst = -1, iSecond = -1;
  DWORD uiFarthest = 0;
  for (int i = 0; i < 16; ++i)
  {
    // With transparency on, pixels below alpha 128 are left out of the end point search, since
    // their colour is lost and would only widen the range for the visible ones.
    if (a_bTransparency && A(a_aARGB[i]) < 128)
    {
      bAnyTransparent = true;
      continue;
    }
    // Starts both end points on the first visible pixel. In a block of one colour no distance
    // exceeds 0, so this is what gives it valid end points.
    if (iFirst < 0) iFirst = iSecond = i;
    for (int j = 0; j < i; ++j)
    {
      if (a_bTransparency && A(a_aARGB[j]) < 128) continue;
      DWORD uiDistance = ColourDistance(a_aARGB[i], a_aARGB[j]);
      if (uiDistance > uiFarthest)
      {
        uiFarthest = uiDistance;
        iFirst = i;
        iSecond = j;
      }
    }
  }
  // The indices stay at -1 only when every pixel is transparent; both end points are then 0 and
  // every pixel takes entry 3.
  WORD uiOne = iFirst >= 0 ? To565(a_aARGB[iFirst]) : 0;
  WORD uiOther = iSecond >= 0 ? To565(a_aARGB[iSecond]) : 0;
  WORD uiHigh = uiOne > uiOther ? uiOne : uiOther;
  WORD uiLow = uiOne > uiOther ? uiOther : uiOne;
  WORD c0, c1;
  bool bFourColour;
  if (bAnyTransparent)
  {
    // Three colours and transparent black: the first end point is not above the second.
    c0 = uiLow;
    c1 = uiHigh;
    bFourColour = false;
  }
  else
  {
    c0 = uiHigh;
    c1 = uiLow;
    // When both end points round to the same 5-6-5 value, a DXT1 reader sees c0 <= c1 and takes
    // entry 3 as transparent. Using the three-colour palette here keeps visible pixels off that
    // entry.
    bFourColour = c0 > c1;
  }
  DWORD aPalette[4];
  // Distances are measured against the palette the decoder will rebuild from the rounded end
  // points, not against the original two pixels.
  ColourPalette(c0, c1, bFourColour, aPalette);
  DWORD uiIndices = 0;
  for (int i = 0; i < 16; ++i)
  {
    DWORD c = a_aARGB[i];
    DWORD uiBest = 0;
    if (bAnyTransparent && A(c) < 128)
      uiBest = 3;
    else
    {
      DWORD uiBestDistance = 0xFFFFFFFF;
      DWORD uiEntries = bFourColour ? 4 : 3;
      for (DWORD k = 0; k < uiEntries; ++k)
      {
        DWORD uiDistance = ColourDistance(c, aPalette[k]);
        // The strict comparison lets the lowest entry win a tie, so a block of one colour gets
        // index 0 throughout. That entry means the same in both palette modes.
        if (uiDistance < uiBestDistance)
        {
          uiBestDistance = uiDistance;
          uiBest = k;
        }
      }
    }
    uiIndices |= uiBest << (2 * i);
  }
  Write16(a_pBlock, c0);
  Write16(a_pBlock + 2, c1);
  Write32(a_pBlock + 4, uiIndices);
}

}  // namespace

// For an unknown format a_pInfo receives an empty Info, so no stale values remain. a_pInfo may be
// null when only the answer is wanted.
bool GetInfo(D3DFORMAT a_eFormat, Info* a_pInfo)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (a_pInfo) *a_pInfo = pEntry ? pEntry->oInfo : Info{};
  return pEntry != nullptr;
}

bool IsKnown(D3DFORMAT a_eFormat) { return D3D8FormatFind(a_eFormat) != nullptr; }

bool IsCompressed(D3DFORMAT a_eFormat)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  return pEntry && pEntry->oInfo.uiBlockBytes != 0;
}

bool IsDepth(D3DFORMAT a_eFormat)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  return pEntry && pEntry->oInfo.bDepth;
}

bool HasAlpha(D3DFORMAT a_eFormat)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  return pEntry && pEntry->oInfo.bAlpha;
}

// True when DecodeImage and EncodeImage accept the format. Palette, bump, packed YUV and depth
// formats are known but not convertible.
bool CanConvert(D3DFORMAT a_eFormat)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  return pEntry && pEntry->oInfo.bCodec;
}

// Bytes from one row of pixels to the next, or from one row of blocks for DXT. Returns 0 for an
// unknown format.
UINT RowPitch(D3DFORMAT a_eFormat, UINT a_uiWidth)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (!pEntry) return 0;
  if (pEntry->oInfo.uiBlockBytes)
  {
    // Part blocks count as whole ones and the minimum is one block, so the small mip levels still
    // take space. A DXT1 row 5 pixels wide has 2 blocks, 16 bytes.
    UINT uiBlocks = (a_uiWidth + 3) / 4;
    return (uiBlocks ? uiBlocks : 1) * pEntry->oInfo.uiBlockBytes;
  }
  // Worked out in 64 bits so that a large width cannot wrap, then rounded up to a multiple of 4
  // bytes. For R8G8B8 at width 5, 15 bytes become 16. A pitch above 0x7FFFFFFF is reported as 0.
  uint64_t uiBytes = (uint64_t(a_uiWidth) * pEntry->oInfo.uiBitsPerPixel + 7) / 8;
  uiBytes = (uiBytes + 3) & ~uint64_t(3);
  return uiBytes > 0x7FFFFFFF ? 0 : UINT(uiBytes);
}

// Number of pitch-sized rows: rows of blocks for DXT, at least one, and pixel rows otherwise. An
// unknown format counts as plain, so its height comes back unchanged.
UINT RowCount(D3DFORMAT a_eFormat, UINT a_uiHeight)
{
  if (IsCompressed(a_eFormat))
  {
    UINT uiRows = (a_uiHeight + 3) / 4;
    return uiRows ? uiRows : 1;
  }
  return a_uiHeight;
}

// Returns 0 for an unknown format and for a total above 0x7FFFFFFF, so callers must treat 0 as
// failure and not as an empty allocation.
UINT ImageSize(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight)
{
  uint64_t uiSize = uint64_t(RowPitch(a_eFormat, a_uiWidth)) * RowCount(a_eFormat, a_uiHeight);
  return uiSize > 0x7FFFFFFF ? 0 : UINT(uiSize);
}

// Levels in a mip chain down to 1x1x1. The largest side decides: 256x64x1 halves eight times and
// gives 9. All sides 0 still gives 1.
UINT FullChainLevels(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth)
{
  UINT uiLargest = a_uiWidth;
  if (a_uiHeight > uiLargest) uiLargest = a_uiHeight;
  if (a_uiDepth > uiLargest) uiLargest = a_uiDepth;
  UINT uiLevels = 1;
  while (uiLargest > 1)
  {
    uiLargest >>= 1;
    ++uiLevels;
  }
  return uiLevels;
}

// Reads a_uiCount adjacent pixels, ignoring any row padding. For block formats and formats without
// a codec it returns with a_pARGB untouched and no error, so callers check CanConvert and
// IsCompressed first.
void DecodeRow(D3DFORMAT a_eFormat, const void* a_pSource, UINT a_uiCount, DWORD* a_pARGB)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (!pEntry || !pEntry->oInfo.bCodec || pEntry->oInfo.uiBlockBytes) return;
  UINT uiBytes = pEntry->oInfo.uiBitsPerPixel / 8;
  const BYTE* p = static_cast<const BYTE*>(a_pSource);
  for (UINT i = 0; i < a_uiCount; ++i) a_pARGB[i] = DecodeOne(a_eFormat, p + i * uiBytes);
}

void EncodeRow(D3DFORMAT a_eFormat, const DWORD* a_pARGB, UINT a_uiCount, void* a_pDest)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (!pEntry || !pEntry->oInfo.bCodec || pEntry->oInfo.uiBlockBytes) return;
  UINT uiBytes = pEntry->oInfo.uiBitsPerPixel / 8;
  BYTE* p = static_cast<BYTE*>(a_pDest);
  for (UINT i = 0; i < a_uiCount; ++i) EncodeOne(a_eFormat, a_pARGB[i], p + i * uiBytes);
}

// Gives the pixel's bit pattern in the low bits of a DWORD. The buffer starts at zero so that
// narrower formats leave the upper bytes clear: opaque white in R5G6B5 is 0x0000FFFF. Formats
// EncodeOne has no case for give 0.
DWORD EncodePixel(D3DFORMAT a_eFormat, D3DCOLOR a_uiColour)
{
  BYTE aBytes[4] = {0, 0, 0, 0};
  EncodeOne(a_eFormat, a_uiColour, aBytes);
  return Read32(aBytes);
}

// Decodes one 4x4 block into 16 pixels, row by row from the top left. It reads 8 bytes for DXT1
// and 16 for the others, whose alpha half comes first. DXT2 and DXT4 share the code of DXT3 and
// DXT5, so colours come out as stored. Other formats fill the block with zeros.
void DecodeBlock(D3DFORMAT a_eFormat, const BYTE* a_pBlock, DWORD a_aARGB[16])
{
  switch (a_eFormat)
  {
  case D3DFMT_DXT1: DecodeColourBlock(a_pBlock, true, a_aARGB); break;
  case D3DFMT_DXT2:
  case D3DFMT_DXT3:
    DecodeColourBlock(a_pBlock + 8, false, a_aARGB);
    for (int i = 0; i < 16; ++i)
    {
      // Four bits of alpha per pixel, two pixels to a byte with the even one in the low half.
      // Pixel 5 is the high half of byte 2.
      DWORD a = (a_pBlock[i / 2] >> ((i & 1) * 4)) & 15;
      a_aARGB[i] = (a_aARGB[i] & 0x00FFFFFF) | ((a * 17) << 24);
    }
    break;
  case D3DFMT_DXT4:
  case D3DFMT_DXT5:
  {
    DecodeColourBlock(a_pBlock + 8, false, a_aARGB);
    DWORD aPalette[8];
    AlphaPalette(a_pBlock[0], a_pBlock[1], aPalette);
    uint64_t uiBits = 0;
    // Gathers the 48 index bits into one number, because a 3-bit index can straddle two bytes:
    // pixel 2 uses bits 6 to 8.
    for (int k = 0; k < 6; ++k) uiBits |= uint64_t(a_pBlock[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
      a_aARGB[i] = (a_aARGB[i] & 0x00FFFFFF) | (aPalette[(uiBits >> (3 * i)) & 7] << 24);
    break;
  }
  default:
    for (int i = 0; i < 16; ++i) a_aARGB[i] = 0;
    break;
  }
}

void EncodeBlock(D3DFORMAT a_eFormat, const DWORD a_aARGB[16], BYTE* a_pBlock)
{
  switch (a_eFormat)
  {
  case D3DFMT_DXT1: EncodeColourBlock(a_aARGB, true, a_pBlock); break;
  case D3DFMT_DXT2:
  case D3DFMT_DXT3:
    // The alpha halves are merged in with |=, so the bytes must be cleared first.
    memset(a_pBlock, 0, 8);
    for (int i = 0; i < 16; ++i) a_pBlock[i / 2] |= BYTE(Reduce(A(a_aARGB[i]), 4) << ((i & 1) * 4));
    EncodeColourBlock(a_aARGB, false, a_pBlock + 8);
    break;
  case D3DFMT_DXT4:
  case D3DFMT_DXT5:
  {
    DWORD uiMin = 255, uiMax = 0;
    for (int i = 0; i < 16; ++i)
    {
      DWORD a = A(a_aARGB[i]);
      if (a < uiMin) uiMin = a;
      if (a > uiMax) uiMax = a;
    }
    DWORD aPalette[8];
    // Passing the maximum first selects the eight-value mode whenever the alphas differ.
    AlphaPalette(uiMax, uiMin, aPalette);
    uint64_t uiBits = 0;
    for (int i = 0; i < 16; ++i)
    {
      DWORD a = A(a_aARGB[i]);
      DWORD uiBest = 0, uiBestDistance = 0xFFFFFFFF;
      // With a single alpha value the search is skipped and every index stays 0, which is the
      // maximum itself and therefore exact.
      for (DWORD k = 0; k < 8 && uiMax != uiMin; ++k)
      {
        DWORD uiDistance = a > aPalette[k] ? a - aPalette[k] : aPalette[k] - a;
        if (uiDistance < uiBestDistance)
        {
          uiBestDistance = uiDistance;
          uiBest = k;
        }
      }
      uiBits |= uint64_t(uiBest) << (3 * i);
    }
    a_pBlock[0] = BYTE(uiMax);
    a_pBlock[1] = BYTE(uiMin);
    for (int k = 0; k < 6; ++k) a_pBlock[2 + k] = BYTE(uiBits >> (8 * k));
    EncodeColourBlock(a_aARGB, false, a_pBlock + 8);
    break;
  }
  default: break;
  }
}

// Decodes a whole image into a_pARGB, which is packed at a_uiWidth pixels per row with no padding.
// a_uiPitch is the source step per pixel row, or per block row for DXT. Returns false, writing
// nothing, when the format has no codec.
bool DecodeImage(D3DFORMAT a_eFormat, const BYTE* a_pBits, UINT a_uiPitch, UINT a_uiWidth, UINT a_uiHeight, DWORD* a_pARGB)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (!pEntry || !pEntry->oInfo.bCodec) return false;
  if (!pEntry->oInfo.uiBlockBytes)
  {
    for (UINT y = 0; y < a_uiHeight; ++y) DecodeRow(a_eFormat, a_pBits + size_t(y) * a_uiPitch, a_uiWidth, a_pARGB + size_t(y) * a_uiWidth);
    return true;
  }
  for (UINT by = 0; by < (a_uiHeight + 3) / 4; ++by)
  {
    for (UINT bx = 0; bx < (a_uiWidth + 3) / 4; ++bx)
    {
      DWORD aBlock[16];
      DecodeBlock(a_eFormat, a_pBits + size_t(by) * a_uiPitch + size_t(bx) * pEntry->oInfo.uiBlockBytes, aBlock);
      for (UINT i = 0; i < 16; ++i)
      {
        UINT x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        // Edge blocks are stored whole, but pixels outside the image are dropped. At width 5 the
        // second block supplies column 4 only; without the test its other columns would run into
        // the next row or past the buffer.
        if (x < a_uiWidth && y < a_uiHeight) a_pARGB[size_t(y) * a_uiWidth + x] = aBlock[i];
      }
    }
  }
  return true;
}

// The reverse of DecodeImage, with the same packed ARGB layout and pitch rules. Padding bytes
// between rows are not written, and a format without a codec returns false with a_pBits untouched.
bool EncodeImage(D3DFORMAT a_eFormat, const DWORD* a_pARGB, UINT a_uiWidth, UINT a_uiHeight, BYTE* a_pBits, UINT a_uiPitch)
{
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  if (!pEntry || !pEntry->oInfo.bCodec) return false;
  if (!pEntry->oInfo.uiBlockBytes)
  {
    for (UINT y = 0; y < a_uiHeight; ++y) EncodeRow(a_eFormat, a_pARGB + size_t(y) * a_uiWidth, a_uiWidth, a_pBits + size_t(y) * a_uiPitch);
    return true;
  }
  for (UINT by = 0; by < (a_uiHeight + 3) / 4; ++by)
  {
    for (UINT bx = 0; bx < (a_uiWidth + 3) / 4; ++bx)
    {
      // Pixels past the edge repeat the last column or row.
      DWORD aBlock[16];
      for (UINT i = 0; i < 16; ++i)
      {
        UINT x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        // Repeating real pixels keeps made-up colours from pulling the block's end points away
        // from the visible ones. At width 5, columns 5 to 7 all copy column 4. A width or height
        // of 0 never reaches this subtraction, as the loops do not run.
        if (x >= a_uiWidth) x = a_uiWidth - 1;
        if (y >= a_uiHeight) y = a_uiHeight - 1;
        aBlock[i] = a_pARGB[size_t(y) * a_uiWidth + x];
      }
      EncodeBlock(a_eFormat, aBlock, a_pBits + size_t(by) * a_uiPitch + size_t(bx) * pEntry->oInfo.uiBlockBytes);
    }
  }
  return true;
}

// The result is a constant string and never null, so it can go straight into a message. The four
// formats tested first have no table row, since they describe no pixel layout.
const char* Name(D3DFORMAT a_eFormat)
{
  if (a_eFormat == D3DFMT_UNKNOWN) return "D3DFMT_UNKNOWN";
  if (a_eFormat == D3DFMT_INDEX16) return "D3DFMT_INDEX16";
  if (a_eFormat == D3DFMT_INDEX32) return "D3DFMT_INDEX32";
  if (a_eFormat == D3DFMT_VERTEXDATA) return "D3DFMT_VERTEXDATA";
  const D3D8FormatEntry* pEntry = D3D8FormatFind(a_eFormat);
  return pEntry ? pEntry->szName : "D3DFMT_?";
}

}  // namespace D3D8Format
