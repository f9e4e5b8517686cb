// Texture creation from image files and mip filtering. Every level is built
// in memory in the texture's format, then written through the Direct3D 8
// interfaces (a lock, or a copy from an image surface where the level cannot
// be locked), so any device implementation can take the result.
#include <cstdlib>
#include <cstring>

#include "D3D8/D3D8Format.h"
#include "D3DX8/D3DX8Image.h"

namespace D3DX8Impl {

namespace {

using D3D8Memory::SysVector;

// Holds what format choice and size limits need to know about a device. GetDirect3D hands out a
// counted reference, which the destructor gives back, so the struct must not be copied: two copies
// would release the same reference twice.
struct DeviceInfo
{
  IDirect3D8* pDirect3D = nullptr;
  UINT uiAdapter = 0;
  D3DDEVTYPE eType = D3DDEVTYPE_HAL;
  D3DFORMAT eDisplayFormat = D3DFMT_UNKNOWN;
  // Left unset until GetDeviceInfo succeeds; callers return on its failure before they read the
  // caps.
  D3DCAPS8 oCaps;

  ~DeviceInfo()
  {
    if (pDirect3D) pDirect3D->Release();
  }
};

// Each query runs only if the one before it succeeded, and the first failure is returned. The
// Direct3D pointer may already be set at that point; the destructor of the caller's DeviceInfo
// releases it.
HRESULT GetDeviceInfo(IDirect3DDevice8* a_pDevice, DeviceInfo* a_pInfo)
{
  D3DDEVICE_CREATION_PARAMETERS oCreation;
  D3DDISPLAYMODE oMode;
  HRESULT hResult = a_pDevice->GetDirect3D(&a_pInfo->pDirect3D);
  if (SUCCEEDED(hResult)) hResult = a_pDevice->GetCreationParameters(&oCreation);
  if (SUCCEEDED(hResult)) hResult = a_pDevice->GetDisplayMode(&oMode);
  if (SUCCEEDED(hResult)) hResult = a_pDevice->GetDeviceCaps(&a_pInfo->oCaps);
  if (FAILED(hResult)) return hResult;
  a_pInfo->uiAdapter = oCreation.AdapterOrdinal;
  a_pInfo->eType = oCreation.DeviceType;
  a_pInfo->eDisplayFormat = oMode.Format;
  return D3D_OK;
}

// Support depends on the display format as well as on the adapter and device type, so the mode
// read by GetDeviceInfo is part of the question.
bool Supported(const DeviceInfo& a_rInfo, DWORD a_uiUsage, D3DRESOURCETYPE a_eType, D3DFORMAT a_eFormat)
{
  return SUCCEEDED(a_rInfo.pDirect3D->CheckDeviceFormat(a_rInfo.uiAdapter, a_rInfo.eType, a_rInfo.eDisplayFormat, a_uiUsage,
                                                        a_eType, a_eFormat));
}

// The format asked for, the file's own when none is asked for, or the nearest
// the device supports that can be converted to.
D3DFORMAT ChooseFormat(const DeviceInfo& a_rInfo, DWORD a_uiUsage, D3DRESOURCETYPE a_eType, D3DFORMAT a_eRequested,
                       D3DFORMAT a_eFileFormat, D3DFORMAT a_eDataFormat)
{
  // Both zero-like "unknown" and D3DX_DEFAULT mean that the caller leaves the choice to the file.
  // The file's reported format is used here, which may differ from a_eDataFormat, the format in
  // which its bits are held in memory.
  D3DFORMAT eWanted = (a_eRequested == D3DFMT_UNKNOWN || UINT(a_eRequested) == D3DX_DEFAULT) ? a_eFileFormat : a_eRequested;
  bool bConvertible = D3D8Format::CanConvert(a_eDataFormat);
  // A format that cannot be converted is still accepted when the data is already in it, because
  // BuildLevelsUnguarded can then copy the bits unchanged. In other cases both ends must be
  // convertible, since pixels pass through 32-bit ARGB.
  if (Supported(a_rInfo, a_uiUsage, a_eType, eWanted) && (eWanted == a_eDataFormat || (bConvertible && D3D8Format::CanConvert(eWanted))))
    return eWanted;
  // Without a decoder for the source data no substitute format could be filled, so the search
  // below would be pointless.
  if (!bConvertible) return D3DFMT_UNKNOWN;
  static const D3DFORMAT s_aAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
  static const D3DFORMAT s_aOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8};
  // Alpha in either the wanted format or the file selects the alpha list, so a replacement does
  // not drop transparency. For example, an unsupported A1R5G5B5 request tries A8R8G8B8 first,
  // while an unsupported R5G6B5 request for an opaque file starts with X8R8G8B8.
  bool bAlpha = D3D8Format::HasAlpha(eWanted) || D3D8Format::HasAlpha(a_eFileFormat);
  const D3DFORMAT* pCandidates = bAlpha ? s_aAlpha : s_aOpaque;
  size_t uiCandidates = bAlpha ? 3 : 4;
  for (size_t i = 0; i < uiCandidates; ++i)
    if (Supported(a_rInfo, a_uiUsage, a_eType, pCandidates[i])) return pCandidates[i];
  return D3DFMT_UNKNOWN;
}

// Gives the smallest power of two not below the value: 300 becomes 512, 256 stays 256 and 0
// becomes 1. The loop stops at 0x80000000, because one more shift would give 0 and the loop would
// not end.
UINT RoundUpPow2(UINT a_uiValue)
{
  UINT uiPow = 1;
  while (uiPow < a_uiValue && uiPow < 0x80000000u) uiPow <<= 1;
  return uiPow;
}

// Turns a requested size into one the device takes. Zero and D3DX_DEFAULT select the file's size,
// and a result of zero is raised to 1 so that a level has at least one pixel.
UINT PickExtent(UINT a_uiAsked, UINT a_uiFromFile, UINT a_uiMax, const D3DCAPS8& a_rCaps, bool a_bPow2Caps)
{
  UINT uiExtent = (a_uiAsked == 0 || a_uiAsked == D3DX_DEFAULT) ? a_uiFromFile : a_uiAsked;
  // Rounding comes before the limit, so the limit has the last word: with a maximum of 1024, 1500
  // is rounded to 2048 and then cut to 1024. A maximum of 0 is taken as no limit.
  if (a_bPow2Caps) uiExtent = RoundUpPow2(uiExtent);
  if (a_uiMax && uiExtent > a_uiMax) uiExtent = a_uiMax;
  return uiExtent ? uiExtent : 1;
}

// A device without mipmap support gets a single level whatever was asked. Otherwise the request is
// capped at the full chain: where that has 9 levels, asking for 4 gives 4, and asking for 12, 0 or
// D3DX_DEFAULT gives 9.
UINT PickLevels(UINT a_uiAsked, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, const D3DCAPS8& a_rCaps)
{
  UINT uiFull = D3D8Format::FullChainLevels(a_uiWidth, a_uiHeight, a_uiDepth);
  if (!(a_rCaps.TextureCaps & D3DPTEXTURECAPS_MIPMAP)) return 1;
  if (a_uiAsked == 0 || a_uiAsked == D3DX_DEFAULT) return uiFull;
  return a_uiAsked < uiFull ? a_uiAsked : uiFull;
}

// Averages 2x2(x2) blocks of pixels (edges of odd or single extents repeat).
void BoxFilter(const DWORD* a_pSource, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, DWORD* a_pDest, UINT a_uiDestWidth,
               UINT a_uiDestHeight, UINT a_uiDestDepth)
{
  for (UINT z = 0; z < a_uiDestDepth; ++z)
    for (UINT y = 0; y < a_uiDestHeight; ++y)
      for (UINT x = 0; x < a_uiDestWidth; ++x)
      {
        // One sum for each 8-bit channel of the ARGB pixel. Eight samples of 255 make 2040, so a
        // DWORD has ample room.
        DWORD aSum[4] = {0, 0, 0, 0};
        UINT uiSamples = 0;
        for (UINT dz = 0; dz < 2; ++dz)
          for (UINT dy = 0; dy < 2; ++dy)
            for (UINT dx = 0; dx < 2; ++dx)
            {
              // Clamping keeps reads inside the source when an extent is already 1. For a flat
              // image the second slice is the first one again, so each pixel counts twice and the
              // average is unchanged.
              UINT sx = x * 2 + dx, sy = y * 2 + dy, sz = z * 2 + dz;
              if (sx >= a_uiWidth) sx = a_uiWidth - 1;
              if (sy >= a_uiHeight) sy = a_uiHeight - 1;
              if (sz >= a_uiDepth) sz = a_uiDepth - 1;
              DWORD c = a_pSource[(size_t(sz) * a_uiHeight + sy) * a_uiWidth + sx];
              for (int k = 0; k < 4; ++k) aSum[k] += (c >> (8 * k)) & 0xFF;
              ++uiSamples;
            }
        DWORD uiPixel = 0;
        // Adding half the sample count rounds to nearest. A flat block with channel values 10, 11,
        // 11, 11 sums to 86 over eight samples, and (86 + 4) / 8 gives 11. The result cannot pass
        // 255, so no channel spills into the next.
        for (int k = 0; k < 4; ++k) uiPixel |= ((aSum[k] + uiSamples / 2) / uiSamples) << (8 * k);
        a_pDest[(size_t(z) * a_uiDestHeight + y) * a_uiDestWidth + x] = uiPixel;
      }
}

// Nearest-pixel resampling to another size.
void Resample(const DWORD* a_pSource, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth, DWORD* a_pDest, UINT a_uiDestWidth,
              UINT a_uiDestHeight, UINT a_uiDestDepth)
{
  for (UINT z = 0; z < a_uiDestDepth; ++z)
    for (UINT y = 0; y < a_uiDestHeight; ++y)
      for (UINT x = 0; x < a_uiDestWidth; ++x)
      {
        // The product is taken in 64 bits so that large extents cannot overflow. As x stays below
        // the destination width, the result stays below the source width: going from 300 to 256
        // pixels, x = 255 reads column 298.
        UINT sx = UINT(uint64_t(x) * a_uiWidth / a_uiDestWidth);
        UINT sy = UINT(uint64_t(y) * a_uiHeight / a_uiDestHeight);
        UINT sz = UINT(uint64_t(z) * a_uiDepth / a_uiDestDepth);
        a_pDest[(size_t(z) * a_uiDestHeight + y) * a_uiDestWidth + x] = a_pSource[(size_t(sz) * a_uiHeight + sy) * a_uiWidth + sx];
      }
}

// One level built in memory, in the texture's format.
struct Level
{
  UINT uiWidth = 0;
  UINT uiHeight = 0;
  UINT uiDepth = 0;
  UINT uiPitch = 0;
  UINT uiSlicePitch = 0;
  SysVector<BYTE> oBytes;

  // Sizes the buffer for tightly packed slices and fills it with zeros. A level that
  // BuildLevelsUnguarded skips therefore still has defined contents when it is written to the
  // texture.
  void Allocate(D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight, UINT a_uiDepth)
  {
    uiWidth = a_uiWidth;
    uiHeight = a_uiHeight;
    uiDepth = a_uiDepth;
    uiPitch = D3D8Format::RowPitch(a_eFormat, a_uiWidth);
    uiSlicePitch = D3D8Format::ImageSize(a_eFormat, a_uiWidth, a_uiHeight);
    oBytes.assign(size_t(uiSlicePitch) * a_uiDepth, 0);
  }
};

// Unpacks a level into ARGB pixels without padding, slice after slice, which is the layout
// BoxFilter and Resample index. It returns false when DecodeImage refuses the format, and the
// output is then not usable.
bool DecodeSlices(D3DFORMAT a_eFormat, const BYTE* a_pBits, UINT a_uiPitch, UINT a_uiSlicePitch, UINT a_uiWidth, UINT a_uiHeight,
                  UINT a_uiDepth, SysVector<DWORD>& a_rARGB)
{
  a_rARGB.resize(size_t(a_uiWidth) * a_uiHeight * a_uiDepth);
  for (UINT z = 0; z < a_uiDepth; ++z)
    if (!D3D8Format::DecodeImage(a_eFormat, a_pBits + size_t(z) * a_uiSlicePitch, a_uiPitch, a_uiWidth, a_uiHeight,
                                 &a_rARGB[size_t(z) * a_uiWidth * a_uiHeight]))
      return false;
  return true;
}

// The reverse of DecodeSlices. The level must already be allocated in a_eFormat, and a_rARGB must
// hold width * height * depth pixels, because neither is checked here.
void EncodeSlices(D3DFORMAT a_eFormat, const SysVector<DWORD>& a_rARGB, Level& a_rLevel)
{
  for (UINT z = 0; z < a_rLevel.uiDepth; ++z)
    D3D8Format::EncodeImage(a_eFormat, &a_rARGB[size_t(z) * a_rLevel.uiWidth * a_rLevel.uiHeight], a_rLevel.uiWidth,
                            a_rLevel.uiHeight, &a_rLevel.oBytes[size_t(z) * a_rLevel.uiSlicePitch], a_rLevel.uiPitch);
}

// Compares the whole ARGB value, alpha included: a key of 0xFF000000 clears opaque black but
// leaves 0x80000000 alone. Matches become transparent black, and a key of 0 turns the step off.
void ApplyColourKey(SysVector<DWORD>& a_rARGB, D3DCOLOR a_uiKey)
{
  if (!a_uiKey) return;
  for (DWORD& rPixel : a_rARGB)
    if (rPixel == a_uiKey) rPixel = 0;
}

// Fills each level from the best source available: the file's bits, the file's pixels converted, a
// resampled first level, or the level above filtered down. The order matters, as a level may be
// derived from the one before it. With D3DX_FILTER_NONE, levels that the file cannot supply stay
// zero.
HRESULT BuildLevelsUnguarded(const SourceImage& a_rImage, UINT a_uiFace, D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight,
                             UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiMipFilter, D3DCOLOR a_uiColourKey, SysVector<Level>& a_rLevels)
{
  a_rLevels.clear();
  // The vector gets its final size before the loop, so the references to the current level and to
  // the one above stay valid throughout.
  a_rLevels.resize(a_uiLevels);
  const bool bSameFormat = a_rImage.eFormat == a_eFormat;
  for (UINT i = 0; i < a_uiLevels; ++i)
  {
    Level& rLevel = a_rLevels[i];
    rLevel.Allocate(a_eFormat, D3D8Format::LevelExtent(a_uiWidth, i), D3D8Format::LevelExtent(a_uiHeight, i),
                    D3D8Format::LevelExtent(a_uiDepth, i));
    const SourceLevel* pSource = nullptr;
    if (i < a_rImage.oInfo.MipLevels)
    {
      const SourceLevel& rSource = a_rImage.Level(a_uiFace, i);
      // A file level is used only when its width and height match exactly; extra slices are
      // ignored. If a 300x300 file becomes a 512x512 texture, its 150x150 second level does not
      // fit the 256x256 one, which is then filtered from the resampled first level.
      if (rSource.uiWidth == rLevel.uiWidth && rSource.uiHeight == rLevel.uiHeight && rSource.uiDepth >= rLevel.uiDepth)
        pSource = &rSource;
    }
    SysVector<DWORD> aPixels;
    // Copying unchanged bits avoids a decode and encode, and works for formats that have no
    // converter. A colour key rules it out, because the pixels have to be examined.
    if (pSource && bSameFormat && !a_uiColourKey)
    {
      // The file's own bits, row by row.
      UINT uiRows = D3D8Format::RowCount(a_eFormat, rLevel.uiHeight);
      // The two pitches may differ through padding, so the smaller one bounds the copy and neither
      // buffer is overrun.
      UINT uiRowBytes = pSource->uiPitch < rLevel.uiPitch ? pSource->uiPitch : rLevel.uiPitch;
      for (UINT z = 0; z < rLevel.uiDepth; ++z)
        for (UINT y = 0; y < uiRows; ++y)
          memcpy(&rLevel.oBytes[size_t(z) * rLevel.uiSlicePitch + size_t(y) * rLevel.uiPitch],
                 pSource->pBits + size_t(z) * pSource->uiSlicePitch + size_t(y) * pSource->uiPitch, uiRowBytes);
      continue;
    }
    if (pSource)
    {
      if (!DecodeSlices(a_rImage.eFormat, pSource->pBits, pSource->uiPitch, pSource->uiSlicePitch, rLevel.uiWidth, rLevel.uiHeight,
                        rLevel.uiDepth, aPixels))
        return D3DXERR_INVALIDDATA;
      // The key is applied to file pixels before encoding, while the colours are still as the file
      // gave them. Filtered levels need no key of their own, as they derive from a level that has
      // been through this.
      ApplyColourKey(aPixels, a_uiColourKey);
    }
    else if (i == 0)
    {
      // Another size than the file's: resample its first level.
      const SourceLevel& rSource = a_rImage.Level(a_uiFace, 0);
      SysVector<DWORD> aSource;
      if (!DecodeSlices(a_rImage.eFormat, rSource.pBits, rSource.uiPitch, rSource.uiSlicePitch, rSource.uiWidth, rSource.uiHeight,
                        rSource.uiDepth, aSource))
        return D3DXERR_INVALIDDATA;
      // Keying comes before the resampling, so the test sees the source's own pixels.
      ApplyColourKey(aSource, a_uiColourKey);
      aPixels.resize(size_t(rLevel.uiWidth) * rLevel.uiHeight * rLevel.uiDepth);
      Resample(aSource.data(), rSource.uiWidth, rSource.uiHeight, rSource.uiDepth, aPixels.data(), rLevel.uiWidth, rLevel.uiHeight,
               rLevel.uiDepth);
    }
    else
    {
      // A level the file lacks: filtered from the one above, as it was stored.
      if (a_uiMipFilter != D3DX_DEFAULT && (a_uiMipFilter & 0xFF) == D3DX_FILTER_NONE) continue;
      // Reads the finished level from memory and not from the device, so the chain can be
      // completed before any texture object exists.
      const Level& rAbove = a_rLevels[i - 1];
      SysVector<DWORD> aPrevious;
      if (!DecodeSlices(a_eFormat, rAbove.oBytes.data(), rAbove.uiPitch, rAbove.uiSlicePitch, rAbove.uiWidth, rAbove.uiHeight,
                        rAbove.uiDepth, aPrevious))
        continue;  // a format without conversion cannot be filtered
      aPixels.resize(size_t(rLevel.uiWidth) * rLevel.uiHeight * rLevel.uiDepth);
      BoxFilter(aPrevious.data(), rAbove.uiWidth, rAbove.uiHeight, rAbove.uiDepth, aPixels.data(), rLevel.uiWidth, rLevel.uiHeight,
                rLevel.uiDepth);
    }
    // Reached only when there are pixels to encode. The direct copy above has already moved on to
    // the next level, so formats without a converter fail here only if a conversion was really
    // needed.
    if (!D3D8Format::CanConvert(a_eFormat)) return D3DXERR_INVALIDDATA;
    EncodeSlices(a_eFormat, aPixels, rLevel);
  }
  return D3D_OK;
}

// Builds the levels of one face of a texture of a_eFormat from an image;
// E_OUTOFMEMORY when their memory cannot be had.
HRESULT BuildLevels(const SourceImage& a_rImage, UINT a_uiFace, D3DFORMAT a_eFormat, UINT a_uiWidth, UINT a_uiHeight,
                    UINT a_uiDepth, UINT a_uiLevels, DWORD a_uiMipFilter, D3DCOLOR a_uiColourKey, SysVector<Level>& a_rLevels)
{
  return D3D8Memory::CatchOutOfMemory([&]() {
    return BuildLevelsUnguarded(a_rImage, a_uiFace, a_eFormat, a_uiWidth, a_uiHeight, a_uiDepth, a_uiLevels, a_uiMipFilter,
                                a_uiColourKey, a_rLevels);
  });
}

// Copies rows between buffers with different pitches. If a tight row has 12 bytes and the locked
// surface uses 16, 12 bytes are copied and the padding is left alone. The row count is in rows of
// the format as given by RowCount, not necessarily in pixel rows.
void CopyRows(BYTE* a_pDest, UINT a_uiDestPitch, const BYTE* a_pSource, UINT a_uiSourcePitch, UINT a_uiRows)
{
  UINT uiBytes = a_uiDestPitch < a_uiSourcePitch ? a_uiDestPitch : a_uiSourcePitch;
  for (UINT y = 0; y < a_uiRows; ++y) memcpy(a_pDest + size_t(y) * a_uiDestPitch, a_pSource + size_t(y) * a_uiSourcePitch, uiBytes);
}

// Writes a level into a surface: through a lock, or through an image surface
// and a copy when the surface cannot be locked.
HRESULT WriteSurface(IDirect3DDevice8* a_pDevice, IDirect3DSurface8* a_pSurface, D3DFORMAT a_eFormat, const Level& a_rLevel)
{
  UINT uiRows = D3D8Format::RowCount(a_eFormat, a_rLevel.uiHeight);
  D3DLOCKED_RECT oLocked;
  // A refused lock is not an error here: it selects the second route below. Direct3D 8 refuses it,
  // for instance, for ordinary textures in the default pool.
  if (SUCCEEDED(a_pSurface->LockRect(&oLocked, nullptr, 0)))
  {
    CopyRows(static_cast<BYTE*>(oLocked.pBits), UINT(oLocked.Pitch), a_rLevel.oBytes.data(), a_rLevel.uiPitch, uiRows);
    return a_pSurface->UnlockRect();
  }
  IDirect3DSurface8* pImage = nullptr;
  // The image surface has the size and format of the level because CopyRects neither stretches nor
  // converts.
  HRESULT hResult = a_pDevice->CreateImageSurface(a_rLevel.uiWidth, a_rLevel.uiHeight, a_eFormat, &pImage);
  if (FAILED(hResult)) return hResult;
  hResult = pImage->LockRect(&oLocked, nullptr, 0);
  if (SUCCEEDED(hResult))
  {
    CopyRows(static_cast<BYTE*>(oLocked.pBits), UINT(oLocked.Pitch), a_rLevel.oBytes.data(), a_rLevel.uiPitch, uiRows);
    // The image must be unlocked before CopyRects, which does not accept a locked surface.
    pImage->UnlockRect();
    hResult = a_pDevice->CopyRects(pImage, nullptr, 0, a_pSurface, nullptr);
  }
  // Reached whether the lock and the copy worked or not, so the temporary surface is released on
  // each path after its creation.
  pImage->Release();
  return hResult;
}

// Reads a surface into pixels: through a lock, or a copy to an image surface.
HRESULT ReadSurface(IDirect3DDevice8* a_pDevice, IDirect3DSurface8* a_pSurface, const D3DSURFACE_DESC& a_rDesc,
                    SysVector<DWORD>& a_rARGB)
{
  // The pixels are packed by the width in the description, with no pitch, as BoxFilter expects.
  a_rARGB.resize(size_t(a_rDesc.Width) * a_rDesc.Height);
  D3DLOCKED_RECT oLocked;
  if (SUCCEEDED(a_pSurface->LockRect(&oLocked, nullptr, D3DLOCK_READONLY)))
  {
    // The result of the decode is not looked at, so the caller must have checked the format with
    // CanConvert first, as D3DXFilterTexture does.
    D3D8Format::DecodeImage(a_rDesc.Format, static_cast<BYTE*>(oLocked.pBits), UINT(oLocked.Pitch), a_rDesc.Width, a_rDesc.Height,
                            a_rARGB.data());
    return a_pSurface->UnlockRect();
  }
  IDirect3DSurface8* pImage = nullptr;
  HRESULT hResult = a_pDevice->CreateImageSurface(a_rDesc.Width, a_rDesc.Height, a_rDesc.Format, &pImage);
  if (FAILED(hResult)) return hResult;
  // The copy has to be finished before the lock, and each step is skipped once one has failed, so
  // pixels are decoded only from a filled and locked image.
  hResult = a_pDevice->CopyRects(a_pSurface, nullptr, 0, pImage, nullptr);
  if (SUCCEEDED(hResult)) hResult = pImage->LockRect(&oLocked, nullptr, D3DLOCK_READONLY);
  if (SUCCEEDED(hResult))
  {
    D3D8Format::DecodeImage(a_rDesc.Format, static_cast<BYTE*>(oLocked.pBits), UINT(oLocked.Pitch), a_rDesc.Width, a_rDesc.Height,
                            a_rARGB.data());
    pImage->UnlockRect();
  }
  pImage->Release();
  return hResult;
}

// Writes one level of a volume slice by slice, since the slice pitch of the locked box may differ
// from the level's own. There is no second route as in WriteSurface, because CopyRects works on
// surfaces; a failed lock is returned to the caller.
HRESULT WriteVolume(IDirect3DVolumeTexture8* a_pTexture, UINT a_uiLevel, D3DFORMAT a_eFormat, const Level& a_rLevel)
{
  D3DLOCKED_BOX oLocked;
  HRESULT hResult = a_pTexture->LockBox(a_uiLevel, &oLocked, nullptr, 0);
  if (FAILED(hResult)) return hResult;
  UINT uiRows = D3D8Format::RowCount(a_eFormat, a_rLevel.uiHeight);
  for (UINT z = 0; z < a_rLevel.uiDepth; ++z)
    CopyRows(static_cast<BYTE*>(oLocked.pBits) + size_t(z) * UINT(oLocked.SlicePitch), UINT(oLocked.RowPitch),
             a_rLevel.oBytes.data() + size_t(z) * a_rLevel.uiSlicePitch, a_rLevel.uiPitch, uiRows);
  return a_pTexture->UnlockBox(a_uiLevel);
}

// Sizes are rounded only when the device demands powers of two without the conditional exception.
// If both flags are set, PickExtent keeps the size as it is.
bool IsPow2Device(const D3DCAPS8& a_rCaps)
{
  return (a_rCaps.TextureCaps & D3DPTEXTURECAPS_POW2) && !(a_rCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
}

// Accepts D3DX_DEFAULT, or a filter kind in the low byte combined with flags in bits 16 to 19. The
// default is tested first because its value would fail the mask. A plain 0 is refused, as it lies
// below D3DX_FILTER_NONE.
bool IsFilter(DWORD a_uiFilter)
{
  if (a_uiFilter == D3DX_DEFAULT) return true;
  DWORD uiKind = a_uiFilter & 0xFF;
  return uiKind >= D3DX_FILTER_NONE && uiKind <= D3DX_FILTER_BOX && !(a_uiFilter & ~DWORD(0xF00FF));
}

}  // namespace

}  // namespace D3DX8Impl

using namespace D3DX8Impl;

// The description goes through a local image, so the caller's structure is left untouched when
// reading fails.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
  if (!pSrcData || !SrcDataSize || !pSrcInfo) return D3DERR_INVALIDCALL;
  SourceImage oImage;
  HRESULT hResult = ReadImage(pSrcData, SrcDataSize, &oImage, true);
  if (SUCCEEDED(hResult)) *pSrcInfo = oImage.oInfo;
  return hResult;
}

HRESULT D3DXGetImageInfoFromFileA(const char* pSrcFile, D3DXIMAGE_INFO* pSrcInfo)
{
  if (!pSrcFile || !pSrcInfo) return D3DERR_INVALIDCALL;
  BYTE* pData = nullptr;
  UINT uiSize = 0;
  HRESULT hResult = ReadFile(pSrcFile, &pData, &uiSize);
  if (SUCCEEDED(hResult)) hResult = D3DXGetImageInfoFromFileInMemory(pData, uiSize, pSrcInfo);
  // Freed on success and failure alike. The pointer starts as null, which free accepts, so a read
  // that stopped before setting it needs no special case.
  free(pData);
  return hResult;
}

// Works in a fixed order: read the image, query the device, settle format and size, build the
// levels in memory, then create and fill the texture. Errors in the image or a lack of memory thus
// show up before a device resource exists.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture8** ppTexture)
{
  // Cleared before the other checks, so the caller finds null after any failure, including bad
  // arguments.
  if (ppTexture) *ppTexture = nullptr;
  if (!pDevice || !pSrcData || !SrcDataSize || !ppTexture || !IsFilter(Filter) || !IsFilter(MipFilter)) return D3DERR_INVALIDCALL;
  SourceImage oImage;
  HRESULT hResult = ReadImage(pSrcData, SrcDataSize, &oImage, false);
  if (FAILED(hResult)) return hResult;
  DeviceInfo oDevice;
  hResult = GetDeviceInfo(pDevice, &oDevice);
  if (FAILED(hResult)) return hResult;

  // The usage takes part in the choice, since a format may be supported for plain textures but
  // not, say, as a render target.
  D3DFORMAT eFormat = ChooseFormat(oDevice, Usage, D3DRTYPE_TEXTURE, Format, oImage.oInfo.Format, oImage.eFormat);
  if (eFormat == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
  bool bPow2 = IsPow2Device(oDevice.oCaps);
  UINT uiWidth = PickExtent(Width, oImage.oInfo.Width, oDevice.oCaps.MaxTextureWidth, oDevice.oCaps, bPow2);
  UINT uiHeight = PickExtent(Height, oImage.oInfo.Height, oDevice.oCaps.MaxTextureHeight, oDevice.oCaps, bPow2);
  UINT uiLevels = PickLevels(MipLevels, uiWidth, uiHeight, 1, oDevice.oCaps);

  SysVector<Level> aLevels;
  // Face 0 is the source whatever number of faces the image has, and the depth of 1 takes the
  // first slice of a file level that matches in size.
  hResult = BuildLevels(oImage, 0, eFormat, uiWidth, uiHeight, 1, uiLevels, MipFilter, ColorKey, aLevels);
  if (FAILED(hResult)) return hResult;
  IDirect3DTexture8* pTexture = nullptr;
  hResult = pDevice->CreateTexture(uiWidth, uiHeight, uiLevels, Usage, eFormat, Pool, &pTexture);
  if (FAILED(hResult)) return hResult;
  for (UINT i = 0; i < uiLevels && SUCCEEDED(hResult); ++i)
  {
    IDirect3DSurface8* pSurface = nullptr;
    hResult = pTexture->GetSurfaceLevel(i, &pSurface);
    if (SUCCEEDED(hResult))
    {
      hResult = WriteSurface(pDevice, pSurface, eFormat, aLevels[i]);
      // GetSurfaceLevel adds a reference, which is dropped in each round even if the write failed.
      pSurface->Release();
    }
  }
  if (FAILED(hResult))
  {
    // A partly filled texture is not handed out: it is released, and the caller's pointer keeps
    // the null set at the start.
    pTexture->Release();
    return hResult;
  }
  if (pSrcInfo) *pSrcInfo = oImage.oInfo;
  (void)pPalette;  // no palettised format is ever made
  *ppTexture = pTexture;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                          IDirect3DTexture8** ppTexture)
{
  // The defaults mean the file's size, a full mip chain and the file's format where the device
  // supports it. The managed pool is used, and the colour key of 0 switches keying off.
  return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                             ppTexture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, const char* pSrcFile, UINT Width, UINT Height, UINT MipLevels,
                                     DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture)
{
  // Repeated here although the in-memory function does the same, because a failed file read
  // returns without reaching it.
  if (ppTexture) *ppTexture = nullptr;
  if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
  BYTE* pData = nullptr;
  UINT uiSize = 0;
  HRESULT hResult = ReadFile(pSrcFile, &pData, &uiSize);
  if (SUCCEEDED(hResult))
    hResult = D3DXCreateTextureFromFileInMemoryEx(pDevice, pData, uiSize, Width, Height, MipLevels, Usage, Format, Pool, Filter,
                                                  MipFilter, ColorKey, pSrcInfo, pPalette, ppTexture);
  // The file's bytes are needed only during the call; the levels have been written to the texture
  // by now.
  free(pData);
  return hResult;
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, const char* pSrcFile, IDirect3DTexture8** ppTexture)
{
  return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

// Unlike the flat and volume versions, this one creates the texture before building levels. The
// faces are built one after another in the same vector, so only one face's chain is held in memory
// at a time.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Size,
                                                UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                                DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                                PALETTEENTRY* pPalette, IDirect3DCubeTexture8** ppCubeTexture)
{
  if (ppCubeTexture) *ppCubeTexture = nullptr;
  if (!pDevice || !pSrcData || !SrcDataSize || !ppCubeTexture || !IsFilter(Filter) || !IsFilter(MipFilter))
    return D3DERR_INVALIDCALL;
  SourceImage oImage;
  HRESULT hResult = ReadImage(pSrcData, SrcDataSize, &oImage, false);
  if (FAILED(hResult)) return hResult;
  // A cube needs six faces in the file; a flat image is not repeated to fill them.
  if (oImage.uiFaces != 6) return D3DXERR_INVALIDDATA;
  DeviceInfo oDevice;
  hResult = GetDeviceInfo(pDevice, &oDevice);
  if (FAILED(hResult)) return hResult;

  D3DFORMAT eFormat = ChooseFormat(oDevice, Usage, D3DRTYPE_CUBETEXTURE, Format, oImage.oInfo.Format, oImage.eFormat);
  if (eFormat == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
  // One edge serves for both width and height, taken from the file's width when Size is left open.
  // Faces of another shape or size are resampled to this square.
  UINT uiEdge = PickExtent(Size, oImage.oInfo.Width, oDevice.oCaps.MaxTextureWidth, oDevice.oCaps, IsPow2Device(oDevice.oCaps));
  UINT uiLevels = PickLevels(MipLevels, uiEdge, uiEdge, 1, oDevice.oCaps);
  IDirect3DCubeTexture8* pTexture = nullptr;
  hResult = pDevice->CreateCubeTexture(uiEdge, uiLevels, Usage, eFormat, Pool, &pTexture);
  if (FAILED(hResult)) return hResult;
  SysVector<Level> aLevels;
  for (UINT uiFace = 0; uiFace < 6 && SUCCEEDED(hResult); ++uiFace)
  {
    hResult = BuildLevels(oImage, uiFace, eFormat, uiEdge, uiEdge, 1, uiLevels, MipFilter, ColorKey, aLevels);
    for (UINT i = 0; i < uiLevels && SUCCEEDED(hResult); ++i)
    {
      IDirect3DSurface8* pSurface = nullptr;
      // The loop index doubles as the face number: the Direct3D enumeration runs from 0 to 5 as
      // +X, -X, +Y, -Y, +Z, -Z. The image's faces must be stored in that order.
      hResult = pTexture->GetCubeMapSurface(D3DCUBEMAP_FACES(uiFace), i, &pSurface);
      if (SUCCEEDED(hResult))
      {
        hResult = WriteSurface(pDevice, pSurface, eFormat, aLevels[i]);
        pSurface->Release();
      }
    }
  }
  if (FAILED(hResult))
  {
    // A failure in any face or level ends both loops and gives up the whole cube, including the
    // faces already written.
    pTexture->Release();
    return hResult;
  }
  if (pSrcInfo) *pSrcInfo = oImage.oInfo;
  (void)pPalette;
  *ppCubeTexture = pTexture;
  return D3D_OK;
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                              IDirect3DCubeTexture8** ppCubeTexture)
{
  return D3DXCreateCubeTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                 D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppCubeTexture);
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize, UINT Width,
                                                  UINT Height, UINT Depth, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                                  D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                                  D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                                  IDirect3DVolumeTexture8** ppVolumeTexture)
{
  if (ppVolumeTexture) *ppVolumeTexture = nullptr;
  if (!pDevice || !pSrcData || !SrcDataSize || !ppVolumeTexture || !IsFilter(Filter) || !IsFilter(MipFilter))
    return D3DERR_INVALIDCALL;
  SourceImage oImage;
  HRESULT hResult = ReadImage(pSrcData, SrcDataSize, &oImage, false);
  if (FAILED(hResult)) return hResult;
  // Refuses cube images, whose faces are separate pictures and not slices of a volume.
  if (oImage.uiFaces != 1) return D3DXERR_INVALIDDATA;
  DeviceInfo oDevice;
  hResult = GetDeviceInfo(pDevice, &oDevice);
  if (FAILED(hResult)) return hResult;

  D3DFORMAT eFormat = ChooseFormat(oDevice, Usage, D3DRTYPE_VOLUMETEXTURE, Format, oImage.oInfo.Format, oImage.eFormat);
  if (eFormat == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
  bool bPow2 = IsPow2Device(oDevice.oCaps);
  // Direct3D 8 reports a single limit for volumes, which applies to width, height and depth alike.
  UINT uiMax = oDevice.oCaps.MaxVolumeExtent;
  UINT uiWidth = PickExtent(Width, oImage.oInfo.Width, uiMax, oDevice.oCaps, bPow2);
  UINT uiHeight = PickExtent(Height, oImage.oInfo.Height, uiMax, oDevice.oCaps, bPow2);
  UINT uiDepth = PickExtent(Depth, oImage.oInfo.Depth, uiMax, oDevice.oCaps, bPow2);
  // Depth counts towards the chain length too, so a deep but narrow volume still gets levels until
  // its depth has shrunk to 1.
  UINT uiLevels = PickLevels(MipLevels, uiWidth, uiHeight, uiDepth, oDevice.oCaps);

  SysVector<Level> aLevels;
  hResult = BuildLevels(oImage, 0, eFormat, uiWidth, uiHeight, uiDepth, uiLevels, MipFilter, ColorKey, aLevels);
  if (FAILED(hResult)) return hResult;
  IDirect3DVolumeTexture8* pTexture = nullptr;
  hResult = pDevice->CreateVolumeTexture(uiWidth, uiHeight, uiDepth, uiLevels, Usage, eFormat, Pool, &pTexture);
  if (FAILED(hResult)) return hResult;
  for (UINT i = 0; i < uiLevels && SUCCEEDED(hResult); ++i) hResult = WriteVolume(pTexture, i, eFormat, aLevels[i]);
  if (FAILED(hResult))
  {
    pTexture->Release();
    return hResult;
  }
  if (pSrcInfo) *pSrcInfo = oImage.oInfo;
  (void)pPalette;
  *ppVolumeTexture = pTexture;
  return D3D_OK;
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                                IDirect3DVolumeTexture8** ppVolumeTexture)
{
  return D3DXCreateVolumeTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, ppVolumeTexture);
}

// Rebuilds the levels below SrcLevel from the contents of SrcLevel, which itself is not changed.
// If SrcLevel is the last level, there is nothing to do and the call succeeds.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture8* pBaseTexture, const PALETTEENTRY* pPalette, UINT SrcLevel, DWORD Filter)
{
  if (!pBaseTexture || !IsFilter(Filter)) return D3DERR_INVALIDCALL;
  // The default has to be replaced before the range check, which would otherwise refuse it.
  if (SrcLevel == D3DX_DEFAULT) SrcLevel = 0;
  DWORD uiLevels = pBaseTexture->GetLevelCount();
  if (SrcLevel >= uiLevels) return D3DERR_INVALIDCALL;
  // No filtering means the lower levels keep what they hold. This is decided before GetDevice, so
  // there is no reference to give back.
  if (Filter != D3DX_DEFAULT && (Filter & 0xFF) == D3DX_FILTER_NONE) return D3D_OK;
  IDirect3DDevice8* pDevice = nullptr;
  HRESULT hResult = pBaseTexture->GetDevice(&pDevice);
  if (FAILED(hResult)) return hResult;
  (void)pPalette;

  D3DRESOURCETYPE eType = pBaseTexture->GetType();
  if (eType == D3DRTYPE_TEXTURE || eType == D3DRTYPE_CUBETEXTURE)
  {
    UINT uiFaces = eType == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    for (UINT uiFace = 0; uiFace < uiFaces && SUCCEEDED(hResult); ++uiFace)
    {
      // Each level is made from the one just written, not from SrcLevel directly: level 2 averages
      // level 1, which averaged level 0. The loop must therefore run upwards and stop at the first
      // failure.
      for (UINT i = SrcLevel + 1; i < uiLevels && SUCCEEDED(hResult); ++i)
      {
        // Both start as null so that the cleanup at the end of the round can release whichever
        // surfaces were obtained, even if the second request failed.
        IDirect3DSurface8* pAbove = nullptr;
        IDirect3DSurface8* pBelow = nullptr;
        if (eType == D3DRTYPE_TEXTURE)
        {
          IDirect3DTexture8* pTexture = static_cast<IDirect3DTexture8*>(pBaseTexture);
          hResult = pTexture->GetSurfaceLevel(i - 1, &pAbove);
          if (SUCCEEDED(hResult)) hResult = pTexture->GetSurfaceLevel(i, &pBelow);
        }
        else
        {
          IDirect3DCubeTexture8* pTexture = static_cast<IDirect3DCubeTexture8*>(pBaseTexture);
          hResult = pTexture->GetCubeMapSurface(D3DCUBEMAP_FACES(uiFace), i - 1, &pAbove);
          if (SUCCEEDED(hResult)) hResult = pTexture->GetCubeMapSurface(D3DCUBEMAP_FACES(uiFace), i, &pBelow);
        }
        D3DSURFACE_DESC oAbove, oBelow;
        if (SUCCEEDED(hResult)) hResult = pAbove->GetDesc(&oAbove);
        if (SUCCEEDED(hResult)) hResult = pBelow->GetDesc(&oBelow);
        // Only the upper level is tested, as the levels of one texture share their format.
        // ReadSurface relies on this check.
        if (SUCCEEDED(hResult) && !D3D8Format::CanConvert(oAbove.Format)) hResult = D3DERR_INVALIDCALL;
        if (SUCCEEDED(hResult))
          hResult = D3D8Memory::CatchOutOfMemory([&]() {
            SysVector<DWORD> aAbove;
            HRESULT hRead = ReadSurface(pDevice, pAbove, oAbove, aAbove);
            if (FAILED(hRead)) return hRead;
            SysVector<DWORD> aBelow(size_t(oBelow.Width) * oBelow.Height);
            // Works on unpacked pixels, so the same filter serves each convertible format; the
            // depth of 1 makes it a 2x2 average.
            BoxFilter(aAbove.data(), oAbove.Width, oAbove.Height, 1, aBelow.data(), oBelow.Width, oBelow.Height, 1);
            Level oLevel;
            oLevel.Allocate(oBelow.Format, oBelow.Width, oBelow.Height, 1);
            EncodeSlices(oBelow.Format, aBelow, oLevel);
            return WriteSurface(pDevice, pBelow, oBelow.Format, oLevel);
          });
        if (pAbove) pAbove->Release();
        if (pBelow) pBelow->Release();
      }
    }
  }
  else if (eType == D3DRTYPE_VOLUMETEXTURE)
  {
    IDirect3DVolumeTexture8* pTexture = static_cast<IDirect3DVolumeTexture8*>(pBaseTexture);
    for (UINT i = SrcLevel + 1; i < uiLevels && SUCCEEDED(hResult); ++i)
    {
      D3DVOLUME_DESC oAbove, oBelow;
      hResult = pTexture->GetLevelDesc(i - 1, &oAbove);
      if (SUCCEEDED(hResult)) hResult = pTexture->GetLevelDesc(i, &oBelow);
      if (SUCCEEDED(hResult) && !D3D8Format::CanConvert(oAbove.Format)) hResult = D3DERR_INVALIDCALL;
      D3DLOCKED_BOX oLocked;
      if (SUCCEEDED(hResult)) hResult = pTexture->LockBox(i - 1, &oLocked, nullptr, D3DLOCK_READONLY);
      if (SUCCEEDED(hResult))
      {
        SysVector<DWORD> aAbove;
        // The allocation failure is caught while the box is still locked, so control comes back
        // here and the level is unlocked in that case too.
        hResult = D3D8Memory::CatchOutOfMemory([&]() -> HRESULT {
          DecodeSlices(oAbove.Format, static_cast<BYTE*>(oLocked.pBits), UINT(oLocked.RowPitch), UINT(oLocked.SlicePitch),
                       oAbove.Width, oAbove.Height, oAbove.Depth, aAbove);
          return D3D_OK;
        });
        // Unlocked before the filter runs, since the decoded copy is enough from here on. The
        // level below is locked on its own in WriteVolume.
        pTexture->UnlockBox(i - 1);
        if (SUCCEEDED(hResult))
          hResult = D3D8Memory::CatchOutOfMemory([&]() {
            SysVector<DWORD> aBelow(size_t(oBelow.Width) * oBelow.Height * oBelow.Depth);
            BoxFilter(aAbove.data(), oAbove.Width, oAbove.Height, oAbove.Depth, aBelow.data(), oBelow.Width, oBelow.Height,
                      oBelow.Depth);
            Level oLevel;
            oLevel.Allocate(oBelow.Format, oBelow.Width, oBelow.Height, oBelow.Depth);
            EncodeSlices(oBelow.Format, aBelow, oLevel);
            return WriteVolume(pTexture, i, oBelow.Format, oLevel);
          });
      }
    }
  }
  else
    hResult = D3DERR_INVALIDCALL;
  // Returns the reference from GetDevice. The branches above record errors in hResult and do not
  // return early, so each of them ends up here.
  pDevice->Release();
  return hResult;
}
