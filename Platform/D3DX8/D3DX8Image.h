// Image files of the D3DX 8 stand-in (internal): a DDS, TGA or BMP file read
// into its levels, faces and slices.
#pragma once

#include "D3D8/D3D8Memory.h"
#include "D3DX8/D3DX8.h"

namespace D3DX8Impl {

struct SourceLevel
{
  const BYTE* pBits;  // first row of the first slice
  UINT uiWidth;
  UINT uiHeight;
  UINT uiDepth;
  UINT uiPitch;       // bytes between rows (rows of blocks for block formats)
  UINT uiSlicePitch;  // bytes between slices
};

struct SourceImage
{
  D3DXIMAGE_INFO oInfo;
  // Format of the bits in aLevels: the file's own for DDS, A8R8G8B8 for
  // TGA and BMP, which are decoded on reading.
  D3DFORMAT eFormat;
  UINT uiFaces;  // 6 for a cube map, else 1
  D3D8Memory::SysVector<SourceLevel> aLevels;  // face by face, each with oInfo.MipLevels levels
  D3D8Memory::SysVector<DWORD> oDecoded;       // storage of decoded pixels

  const SourceLevel& Level(UINT a_uiFace, UINT a_uiLevel) const { return aLevels[a_uiFace * oInfo.MipLevels + a_uiLevel]; }
};

// Reads a file held in memory; D3DXERR_INVALIDDATA for anything truncated,
// inconsistent or of an unknown kind (a header asking for more pixels than
// the file can hold among them, before any memory is taken), E_OUTOFMEMORY
// when the decoded pixels do not fit in memory. With a_bInfoOnly only the
// information is filled, without memory for pixels or levels (the file is
// still checked whole).
HRESULT ReadImage(const void* a_pData, UINT a_uiSize, SourceImage* a_pImage, bool a_bInfoOnly);

// Reads a whole file through the path resolution into memory from malloc.
HRESULT ReadFile(const char* a_szPath, BYTE** a_ppData, UINT* a_pSize);

}  // namespace D3DX8Impl
