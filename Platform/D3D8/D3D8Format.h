// Pixel formats of the Direct3D 8 stand-in: sizes, pitches, and conversion of
// pixels to and from 32-bit A8R8G8B8 (block-compressed formats included).
#pragma once

#include "D3D8/D3D8.h"

namespace D3D8Format {

struct Info
{
  UINT uiBitsPerPixel;  // bits per pixel; for block formats the bits of one 4x4 block divided by 16
  UINT uiBlockBytes;    // bytes per 4x4 block, 0 for formats stored by pixel
  bool bDepth;          // a depth (and stencil) format
  bool bStencil;        // holds stencil bits
  bool bAlpha;          // carries an alpha channel
  bool bCodec;          // pixels convert to and from A8R8G8B8
};

// False for a format the layer cannot store (D3DFMT_UNKNOWN, buffer formats),
// whose record is all zeros.
bool GetInfo(D3DFORMAT a_eFormat, Info* a_pInfo);
bool IsKnown(D3DFORMAT a_eFormat);
bool IsCompressed(D3DFORMAT a_eFormat);
bool IsDepth(D3DFORMAT a_eFormat);
bool HasAlpha(D3DFORMAT a_eFormat);
bool CanConvert(D3DFORMAT a_eFormat);

// Bytes from one row to the next: pixel rows are padded to 4 bytes; block
// formats count one row of 4x4 blocks.
UINT RowPitch(D3DFORMAT a_eFormat, UINT a_uiWidth);
// Rows stored for a height: pixel rows, or rows of blocks.
UINT RowCount(D3DFORMAT a_eFormat, UINT a_uiHeight);
// Bytes of one 2D image (RowPitch x RowCount); 0 when it would pass 2^31.
UINT ImageSize(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight);

// Mip levels of a full chain down to 1x1(x1).
UINT FullChainLevels(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth = 1);
inline UINT LevelExtent(UINT a_uiExtent, UINT a_uiLevel)
{
  UINT uiExtent = a_uiLevel >= 32 ? 0 : (a_uiExtent >> a_uiLevel);
  return uiExtent ? uiExtent : 1;
}

// Pixel conversion of formats with a codec (stored by pixel).
void DecodeRow(D3DFORMAT a_eFormat, const void* a_pSource, UINT a_uiCount, DWORD* a_pARGB);
void EncodeRow(D3DFORMAT a_eFormat, const DWORD* a_pARGB, UINT a_uiCount, void* a_pDest);
DWORD EncodePixel(D3DFORMAT a_eFormat, D3DCOLOR a_uiColour);

// 4x4 blocks of DXT1 to DXT5 (pixels in rows of four).
void DecodeBlock(D3DFORMAT a_eFormat, const BYTE* a_pBlock, DWORD a_aARGB[16]);
void EncodeBlock(D3DFORMAT a_eFormat, const DWORD a_aARGB[16], BYTE* a_pBlock);

// Whole images between memory in a format (with its pitch) and a tight
// width x height array of A8R8G8B8. False when the format has no codec.
bool DecodeImage(D3DFORMAT a_eFormat, const BYTE* a_pBits, UINT a_uiPitch, UINT a_uiWidth, UINT a_uiHeight, DWORD* a_pARGB);
bool EncodeImage(D3DFORMAT a_eFormat, const DWORD* a_pARGB, UINT a_uiWidth, UINT a_uiHeight, BYTE* a_pBits, UINT a_uiPitch);

// Name of a format for logs ("D3DFMT_A8R8G8B8"); "D3DFMT_?" when unknown.
const char* Name(D3DFORMAT a_eFormat);

}  // namespace D3D8Format
