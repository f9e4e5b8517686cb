/*
 * Keeps a Direct3D 8 texture in step with the source it was created from: a named file, a block of
 * memory or an existing T2Texture. The Create methods record that source and its settings, and
 * Validate builds the device texture from them, choosing a path by the load flag, the texture
 * flags and the format. Raw pixels go through one shared copy loop with a converter per layout,
 * while image files are handed to D3DX. Invalidate drops the device texture so that a later
 * Validate can rebuild it. Whether the texture is owned or borrowed is held in m_bFromT2Texture,
 * which decides if a reference is released.
 */
#include <cstring>

#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Vorlen/T2String8.h"

namespace Vorlen {

TDEFINE_CLASS_NOINIT(TTextureResourceHAL)
TDEFINE_CLASS_RECORD(TTextureResourceHAL, TTexture, 0, 1)
TDEFINE_FREELIST_ALLOCATOR(TTextureResourceHAL, 8)

TObject* TTextureResourceHAL::CreateTObject()
{
  return new TTextureResourceHAL();
}

// Constructs in memory the caller supplies, so nothing is allocated here and the block must be
// large enough and suitably aligned for the class.
TObject* TTextureResourceHAL::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) TTextureResourceHAL();
}

TTextureResourceHAL* TTextureResourceHAL::CreateNew()
{
  return new TTextureResourceHAL();
}

namespace {

// Gives null when there is no renderer interface, so a caller that uses the device directly has to
// test the result, as CreateFromMemory does.
IDirect3DDevice8* TextureResourceHALDX8GetDevice()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  return pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
}

// Built byte by byte, so the source needs no alignment and the first byte is the lowest on any
// host: 11 22 33 44 (hex) gives 0x44332211.
TUINT32 ReadWord32(const TUINT8* a_pSource)
{
  return TUINT32(a_pSource[0]) | (TUINT32(a_pSource[1]) << 8) | (TUINT32(a_pSource[2]) << 16) | (TUINT32(a_pSource[3]) << 24);
}

TUINT32 ReadWord16(const TUINT8* a_pSource)
{
  return TUINT32(a_pSource[0]) | (TUINT32(a_pSource[1]) << 8);
}

// R, G, B, A bytes to A8R8G8B8: bytes 0 and 2 swapped.
TUINT32 Convert8888(const TUINT8* a_pSource)
{
  const TUINT32 s = ReadWord32(a_pSource);
  // Green and alpha already sit in place and are kept by the mask; red and blue trade places.
  // Source bytes 11 22 33 44 read as 0x44332211 and become 0x44112233, which is alpha 44, red 11,
  // green 22, blue 33.
  return (s & 0xFF00FF00u) | ((s & 0xFFu) << 16) | ((s >> 16) & 0xFFu);
}

// R, G, B bytes to X8R8G8B8 with an opaque fourth byte.
TUINT32 Convert888(const TUINT8* a_pSource)
{
  // Bytes 11 22 33 become 0xFF112233. The three bytes are read singly because a 32-bit read would
  // run one byte past the last pixel.
  return TUINT32(a_pSource[2]) | (TUINT32(a_pSource[1]) << 8) | (TUINT32(a_pSource[0]) << 16) | 0xFF000000u;
}

// R bits 0-4, G 5-9, B 10-14, A 15 to A1R5G5B5.
TUINT32 Convert5551(const TUINT8* a_pSource)
{
  const TUINT32 s = ReadWord16(a_pSource);
  // Red and blue swap ends while green and the alpha bit stay where they are. Opaque red, 0x801F,
  // becomes 0xFC00: the five red bits move up to bits 10-14 and bit 15 is kept.
  return ((s >> 10) & 0x1Fu) | (((s >> 5) & 0x1Fu) << 5) | ((s & 0x1Fu) << 10) | (s & 0x8000u);
}

// R bits 0-3, G 4-7, B 8-11, A 12-15 to A4R4G4B4.
TUINT32 Convert4444(const TUINT8* a_pSource)
{
  const TUINT32 s = ReadWord16(a_pSource);
  // The same swap with four-bit channels: 0x4321 (alpha 4, blue 3, green 2, red 1) becomes 0x4123.
  return ((s >> 8) & 0xFu) | (((s >> 4) & 0xFu) << 4) | ((s & 0xFu) << 8) | (s & 0xF000u);
}

}  // namespace

TTextureResourceHAL::TTextureResourceHAL()
    : m_iNumLocks(0),
      m_bLoadFromMemory(TFALSE),
      m_bFromT2Texture(TFALSE),
      m_pTexData(TNULL),
      m_uiTexDataSize(0),
      m_uiWidth(0),
      m_uiHeight(0),
      m_uiMipLevels(0),
      m_uiCreateFlags(0),
      m_eFormat(TTEXTURERESOURCEFORMAT_NONE),
      m_pD3DTexture(TNULL),
      m_eAddressU(ADDRESSINGMODE_WRAP),
      m_eAddressV(ADDRESSINGMODE_WRAP)
{
  // GetWidth and GetHeight read this structure, so they give 0 until a load or a T2Texture fills
  // it.
  memset(&m_ImageInfo, 0, sizeof(m_ImageInfo));
}

TTextureResourceHAL::TTextureResourceHAL(const TTextureResourceHAL& a_rOther) : TTexture(a_rOther), m_pD3DTexture(TNULL)
{
  CopyFields(a_rOther);
}

TTextureResourceHAL& TTextureResourceHAL::operator=(const TTextureResourceHAL& a_rOther)
{
  if (this == &a_rOther) return *this;
  TTexture::operator=(a_rOther);
  // Must come before CopyFields, which overwrites both the pointer and the m_bFromT2Texture flag
  // that tells whether the old texture has to be released. The self-assignment test above keeps
  // this from dropping the very texture about to be copied.
  ReleaseD3DTexture();
  CopyFields(a_rOther);
  return *this;
}

// Overwrites m_pD3DTexture without releasing it, so the caller must have cleared or released the
// old one. The copy shares the device texture and the creation memory with the source object;
// neither is duplicated.
void TTextureResourceHAL::CopyFields(const TTextureResourceHAL& a_rOther)
{
  m_iNumLocks = a_rOther.m_iNumLocks;
  m_bLoadFromMemory = a_rOther.m_bLoadFromMemory;
  m_bFromT2Texture = a_rOther.m_bFromT2Texture;
  m_pTexData = a_rOther.m_pTexData;
  m_uiTexDataSize = a_rOther.m_uiTexDataSize;
  m_uiWidth = a_rOther.m_uiWidth;
  m_uiHeight = a_rOther.m_uiHeight;
  m_uiMipLevels = a_rOther.m_uiMipLevels;
  m_uiCreateFlags = a_rOther.m_uiCreateFlags;
  m_eFormat = a_rOther.m_eFormat;
  m_pD3DTexture = a_rOther.m_pD3DTexture;
  // An owned texture gets a reference of its own here, matched by the Release in
  // ReleaseD3DTexture. A borrowed one gets none, because the copied flag also keeps it from being
  // released.
  if (m_pD3DTexture && !m_bFromT2Texture) m_pD3DTexture->AddRef();
  m_ImageInfo = a_rOther.m_ImageInfo;
  m_eAddressU = a_rOther.m_eAddressU;
  m_eAddressV = a_rOther.m_eAddressV;
}

TTextureResourceHAL::~TTextureResourceHAL()
{
  // A texture that was never valid (or died before it was) still owns what
  // a validation made.
  ReleaseD3DTexture();
}

// Callers that change m_bFromT2Texture have to call this first, while the flag still describes the
// texture being dropped. The pointer ends up null either way, so a second call does nothing.
void TTextureResourceHAL::ReleaseD3DTexture()
{
  if (m_pD3DTexture && !m_bFromT2Texture) m_pD3DTexture->Release();
  m_pD3DTexture = TNULL;
}

// Creation

TBOOL TTextureResourceHAL::Create(const char* a_szFileName, TUINT32 a_uiTextureFlags)
{
  if (!TTexture::CreateResource(a_szFileName, a_uiTextureFlags)) return TFALSE;
  SetTextureFlags(a_uiTextureFlags);
  m_eAddressU = ADDRESSINGMODE_WRAP;
  m_eAddressV = ADDRESSINGMODE_WRAP;
  m_uiCreateFlags = CREATEFLAGS_FULLMIPCHAIN;
  return TTRUE;
}

// The memory is referenced, not copied. It must stay readable as long as the texture may be
// validated, because each rebuild after an Invalidate reads it again.
TBOOL TTextureResourceHAL::Create(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth,
                                  TUINT32 a_uiHeight)
{
  if (!TTexture::CreateResource(a_pData, a_uiDataSize, a_uiTextureFlags, a_uiWidth, a_uiHeight)) return TFALSE;
  SetTextureFlags(a_uiTextureFlags);
  m_uiWidth = a_uiWidth;
  m_uiHeight = a_uiHeight;
  m_uiMipLevels = 0;
  m_eFormat = TTEXTURERESOURCEFORMAT_NONE;
  m_uiCreateFlags = CREATEFLAGS_FULLMIPCHAIN;
  m_bLoadFromMemory = TTRUE;
  m_pTexData = a_pData;
  m_uiTexDataSize = a_uiDataSize;
  m_eAddressU = ADDRESSINGMODE_WRAP;
  m_eAddressV = ADDRESSINGMODE_WRAP;
  // Runs last because it reads the fields set above. Its result is not passed on: TTRUE from here
  // says that the resource was created, not that a device texture exists.
  Validate();
  return TTRUE;
}

TBOOL TTextureResourceHAL::CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                                    TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags)
{
  if (!TTexture::CreateResource(a_pData, a_uiDataSize, a_uiWidth, a_uiHeight, a_uiMipLevels, a_eFormat, a_uiCreateFlags)) return TFALSE;
  m_uiWidth = a_uiWidth;
  m_pTexData = a_pData;
  m_uiHeight = a_uiHeight;
  m_uiTexDataSize = a_uiDataSize;
  m_uiMipLevels = a_uiMipLevels;
  m_eFormat = a_eFormat;
  m_uiCreateFlags = a_uiCreateFlags;
  // This flag sends Validate to CreateFromFormat, which goes by m_eFormat; without it the layout
  // bits of the texture flags would decide. It therefore has to be set before Validate is called
  // below.
  SetTextureFlags(FLAGS_RESOURCEFORMAT);
  m_bLoadFromMemory = TTRUE;
  m_eAddressU = ADDRESSINGMODE_WRAP;
  m_eAddressV = ADDRESSINGMODE_WRAP;
  Validate();
  return TTRUE;
}

TBOOL TTextureResourceHAL::CreateFromT2Texture(T2Texture* a_pTexture)
{
  if (!TVERIFY(TDebug_IsValidAddress( a_pTexture ))) return TFALSE;

  // Done while m_bFromT2Texture still describes the old texture. Were the flag set first, an owned
  // texture would be taken for a borrowed one and its reference never released.
  ReleaseD3DTexture();
  m_bFromT2Texture = TTRUE;
  m_uiWidth = a_pTexture->GetWidth();
  m_uiHeight = a_pTexture->GetHeight();
  m_uiMipLevels = a_pTexture->GetMipLevels();
  m_uiCreateFlags = 0;
  m_eFormat = TTEXTURERESOURCEFORMAT_NONE;
  m_eAddressU = ADDRESSINGMODE_WRAP;
  m_eAddressV = ADDRESSINGMODE_WRAP;
  m_ImageInfo = a_pTexture->GetImageInfo();
  // Borrowed: the image keeps its reference and releases it.
  m_pD3DTexture = a_pTexture->GetD3DTexture();

  const TBOOL bCreated = TResource::Create();
  // The base version is named explicitly so that this class's Validate does not run and look for a
  // file or memory to load over the borrowed texture. It stands first in the expression so that it
  // runs even when creation failed.
  return TResource::Validate() && bCreated;
}

// Validation

TBOOL TTextureResourceHAL::Validate()
{
  if (IsCreated() && IsValid()) return TTRUE;

  if (m_bLoadFromMemory)
  {
    if (m_pTexData && m_uiTexDataSize)
    {
      if (GetTextureFlags() & FLAGS_RESOURCEFORMAT)
      {
        if (!CreateFromFormat()) return TFALSE;
      }
      else
      {
        // The layout constants describe raw pixels, for which the caller's width and height are
        // needed. The 0 passed as the level count asks for a full mip chain.
        switch (GetTextureFlags() & FLAGS_LAYOUT_MASK)
        {
          case FLAGS_LAYOUT_R5G5B5A1:
            CreateFromMemory5551(m_uiWidth, m_uiHeight, 0, m_pTexData);
            break;
          case FLAGS_LAYOUT_R4G4B4A4:
            CreateFromMemory4444(m_uiWidth, m_uiHeight, 0, m_pTexData);
            break;
          case FLAGS_LAYOUT_R8G8B8A8:
            CreateFromMemory8888(m_uiWidth, m_uiHeight, 0, m_pTexData);
            break;
          // With no raw layout given, the memory is taken as a complete image file. D3DX finds the
          // format and dimensions in its header and reports them in m_ImageInfo, so the width and
          // height given to Create play no part.
          default:
          {
            ReleaseD3DTexture();
            HRESULT hRes = D3DXCreateTextureFromFileInMemoryEx(TextureResourceHALDX8GetDevice(), m_pTexData, m_uiTexDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_BOX,
                                                               D3DX_FILTER_BOX, 0, &m_ImageInfo, TNULL, &m_pD3DTexture);
            if (FAILED(hRes))
            {
              m_pD3DTexture = TNULL;
              TRenderD3DInterface::PrintError(hRes, TNULL);
            }
            break;
          }
        }
      }
    }
  }
  else
  {
    const TTextureFactory::NameEntry* pEntry = GetNameEntry();
    // Names ending in .ppm are not loaded here, and neither is a texture without a name entry;
    // both go on to the base validation with no device texture made by this call.
    if (pEntry && !IsPPM(pEntry->m_szTextureName)) CreateFromFileDDS(m_uiWidth, m_uiHeight, D3DX_DEFAULT, pEntry->m_szTextureName);
  }

  return TResource::Validate();
}

// Does nothing unless the texture is created and valid. The creation settings are kept, since the
// next Validate rebuilds from them.
void TTextureResourceHAL::Invalidate()
{
  if (!(IsCreated() && IsValid())) return;

  if (m_bFromT2Texture)
    m_pD3DTexture = TNULL;
  else
    ReleaseD3DTexture();
  TResource::Invalidate();
}

// May load the texture as a side effect. The answer comes from m_ImageInfo, the size of the loaded
// image, and not from m_uiWidth, which holds what the creator passed in.
TUINT32 TTextureResourceHAL::GetWidth()
{
  Validate();
  return m_ImageInfo.Width;
}

TUINT32 TTextureResourceHAL::GetHeight()
{
  Validate();
  return m_ImageInfo.Height;
}

// Locking

TBOOL TTextureResourceHAL::Lock(LOCKSTATE& a_rLockState)
{
  // Validation can finish without a device texture, for example when there is no device, so the
  // pointer is tested here. Lock does not validate by itself.
  if (!m_pD3DTexture) return TFALSE;

  D3DLOCKED_RECT oLocked;
  // Locks the whole of mip level 0; the other levels are not touched. The caller's lock state is
  // written only after success, and each successful Lock needs one Unlock.
  HRESULT hRes = m_pD3DTexture->LockRect(0, &oLocked, TNULL, 0);
  if (FAILED(hRes))
  {
    TASSERT(SUCCEEDED( hRes ));
    TRenderD3DInterface::PrintError(hRes, "Unable to lock texture!");
    return TFALSE;
  }

  a_rLockState.iPitch = oLocked.Pitch;
  a_rLockState.pBits = oLocked.pBits;
  m_iNumLocks++;
  return TTRUE;
}

void TTextureResourceHAL::Unlock()
{
  TASSERT(m_iNumLocks != 0);
  // Repeats the asserted condition as a real test, so an unmatched Unlock neither reaches the
  // device nor takes the count below zero.
  if (m_iNumLocks == 0) return;
  if (m_pD3DTexture)
  {
    m_pD3DTexture->UnlockRect(0);
    m_iNumLocks--;
  }
}

// Device textures from the creation data

TBOOL TTextureResourceHAL::CreateFromFormat()
{
  // The full-chain flag wins over the requested count, since 0 levels tells Direct3D to make the
  // chain down to 1x1.
  const TUINT32 uiMipLevels = (m_uiCreateFlags & CREATEFLAGS_FULLMIPCHAIN) ? 0 : m_uiMipLevels;
  switch (m_eFormat)
  {
    case TTEXTURERESOURCEFORMAT_R8G8B8A8:
      return CreateFromMemory8888(m_uiWidth, m_uiHeight, uiMipLevels, m_pTexData);
    case TTEXTURERESOURCEFORMAT_R8G8B8:
      return CreateFromMemory888(m_uiWidth, m_uiHeight, uiMipLevels, m_pTexData);
    case TTEXTURERESOURCEFORMAT_R5G5B5A1:
      return CreateFromMemory5551(m_uiWidth, m_uiHeight, uiMipLevels, m_pTexData);
    case TTEXTURERESOURCEFORMAT_DDS:
      return CreateFromMemoryDDS(m_uiWidth, m_uiHeight, uiMipLevels, m_pTexData);
    case TTEXTURERESOURCEFORMAT_R4G4B4A4:
      return CreateFromMemory4444(m_uiWidth, m_uiHeight, uiMipLevels, m_pTexData);
    // Also reached with TTEXTURERESOURCEFORMAT_NONE, the value a new object starts with.
    default:
      TASSERT_MSG(TFALSE, "Unknown format!");
      return TFALSE;
  }
}

TBOOL TTextureResourceHAL::CreateFromMemory8888(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData)
{
  return CreateFromMemory(a_uiWidth, a_uiHeight, a_uiMipLevels, a_pData, D3DFMT_A8R8G8B8, 4, 4, Convert8888);
}

TBOOL TTextureResourceHAL::CreateFromMemory888(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData)
{
  return CreateFromMemory(a_uiWidth, a_uiHeight, a_uiMipLevels, a_pData, D3DFMT_X8R8G8B8, 3, 4, Convert888);
}

TBOOL TTextureResourceHAL::CreateFromMemory5551(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData)
{
  return CreateFromMemory(a_uiWidth, a_uiHeight, a_uiMipLevels, a_pData, D3DFMT_A1R5G5B5, 2, 2, Convert5551);
}

TBOOL TTextureResourceHAL::CreateFromMemory4444(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData)
{
  return CreateFromMemory(a_uiWidth, a_uiHeight, a_uiMipLevels, a_pData, D3DFMT_A4R4G4B4, 2, 2, Convert4444);
}

// Shared by the raw layouts. Bad source memory or a failed lock returns TFALSE, whereas a missing
// device or a failed CreateTexture returns TTRUE with a null texture, which CreateFromFormat
// passes on to Validate as success.
TBOOL TTextureResourceHAL::CreateFromMemory(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData,
                                            D3DFORMAT a_eFormat, TUINT32 a_uiSourceBytes, TUINT32 a_uiDestBytes, t_ConvertPixel a_fnConvert)
{
  // Released before the flag is cleared, or a borrowed texture would be released as if it were
  // owned.
  ReleaseD3DTexture();
  m_bFromT2Texture = TFALSE;
  if (!TVERIFY(TDebug_IsValidAddress( a_pData ))) return TFALSE;

  // The creation memory is read no further than its size.
  const TUINT64 uiSourceSize = TUINT64(a_uiWidth) * a_uiHeight * a_uiSourceBytes;
  // The product is taken in 64 bits because 65536 x 65536 x 4 would wrap to 0 in 32 bits and pass.
  // A 256 x 256 image of 3-byte pixels needs 196608 bytes. The test applies to the creation memory
  // alone, as no size is known for another pointer.
  if (a_pData == m_pTexData && m_uiTexDataSize != 0 && !TVERIFY(uiSourceSize <= m_uiTexDataSize)) return TFALSE;

  IDirect3DDevice8* pDevice = TextureResourceHALDX8GetDevice();
  if (!pDevice) return TTRUE;

  HRESULT hRes = pDevice->CreateTexture(a_uiWidth, a_uiHeight, a_uiMipLevels, 0, a_eFormat, D3DPOOL_MANAGED, &m_pD3DTexture);
  if (FAILED(hRes))
  {
    m_pD3DTexture = TNULL;
    TRenderD3DInterface::PrintError(hRes, TNULL);
    return TTRUE;
  }

  D3DLOCKED_RECT oLocked;
  hRes = m_pD3DTexture->LockRect(0, &oLocked, TNULL, D3DLOCK_NO_DIRTY_UPDATE | D3DLOCK_NOSYSLOCK);
  if (FAILED(hRes))
  {
    // Nothing is written without the level's memory; the texture is made
    // again at the next validation.
    TRenderD3DInterface::PrintError(hRes, "Unable to lock texture!");
    ReleaseD3DTexture();
    return TFALSE;
  }

  // Each row starts a pitch after the last: rows of 16-bit pixels of odd
  // width are padded.
  const TUINT8* pSource = static_cast<const TUINT8*>(a_pData);
  for (TUINT32 y = 0; y < a_uiHeight; y++)
  {
    // The source is tightly packed, so pSource simply runs on, while the destination is placed
    // anew for each row. With 3 pixels of 2 bytes and a pitch of 8, row 1 is read from byte 6 and
    // written at byte 8.
    TUINT8* pDest = static_cast<TUINT8*>(oLocked.pBits) + size_t(y) * size_t(oLocked.Pitch);
    for (TUINT32 x = 0; x < a_uiWidth; x++)
    {
      const TUINT32 uiPixel = a_fnConvert(pSource);
      if (a_uiDestBytes == 4)
      {
        // Lowest byte first, the order Direct3D keeps its pixels in: 0xFF112233 is stored as 33 22
        // 11 FF.
        pDest[0] = TUINT8(uiPixel);
        pDest[1] = TUINT8(uiPixel >> 8);
        pDest[2] = TUINT8(uiPixel >> 16);
        pDest[3] = TUINT8(uiPixel >> 24);
      }
      else
      {
        pDest[0] = TUINT8(uiPixel);
        pDest[1] = TUINT8(uiPixel >> 8);
      }
      pSource += a_uiSourceBytes;
      pDest += a_uiDestBytes;
    }
  }

  m_pD3DTexture->UnlockRect(0);
  // Fills the smaller levels from level 0, so it has to wait until that level is written and
  // unlocked.
  if (a_uiMipLevels == 0) D3DXFilterTexture(m_pD3DTexture, TNULL, 0, D3DX_DEFAULT);

  // No image header was parsed for raw pixels, so the size is entered by hand for GetWidth and
  // GetHeight; the remaining members stay zero.
  memset(&m_ImageInfo, 0, sizeof(m_ImageInfo));
  m_ImageInfo.Width = a_uiWidth;
  m_ImageInfo.Height = a_uiHeight;
  return TTRUE;
}

// Width and height are ignored because the file header supplies them. The length comes from
// m_uiTexDataSize, so a_pData has to be the creation memory.
TBOOL TTextureResourceHAL::CreateFromMemoryDDS(TUINT32, TUINT32, TUINT32 a_uiMipLevels, const void* a_pData)
{
  ReleaseD3DTexture();
  m_bFromT2Texture = TFALSE;
  HRESULT hRes = D3DXCreateTextureFromFileInMemoryEx(TextureResourceHALDX8GetDevice(), a_pData, m_uiTexDataSize, D3DX_DEFAULT, D3DX_DEFAULT, a_uiMipLevels, 0,
                                                     D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &m_ImageInfo, TNULL,
                                                     &m_pD3DTexture);
  if (FAILED(hRes))
  {
    m_pD3DTexture = TNULL;
    TRenderD3DInterface::PrintError(hRes, TNULL);
  }
  return hRes == S_OK;
}

// D3DX recognises the format from the file's contents, so other image types it supports load here
// too. Width and height are ignored in favour of the file's own.
TBOOL TTextureResourceHAL::CreateFromFileDDS(TUINT32, TUINT32, TUINT32 a_uiMipLevels, const char* a_szFileName)
{
  ReleaseD3DTexture();
  m_bFromT2Texture = TFALSE;
  HRESULT hRes = D3DXCreateTextureFromFileExA(TextureResourceHALDX8GetDevice(), a_szFileName, D3DX_DEFAULT, D3DX_DEFAULT, a_uiMipLevels, 0, D3DFMT_UNKNOWN,
                                              D3DPOOL_MANAGED, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, &m_ImageInfo, TNULL, &m_pD3DTexture);
  if (FAILED(hRes))
  {
    m_pD3DTexture = TNULL;
    TRenderD3DInterface::PrintError(hRes, TNULL);
  }
  return hRes == S_OK;
}

TBOOL TTextureResourceHAL::IsPPM(const char* a_szName)
{
  if (!a_szName) return TFALSE;
  const TUINT32 uiLength = T2String8::Length(a_szName);
  // The length test keeps the pointer from starting before the string: "ppm" is rejected, while
  // "a.ppm" is compared from index 1. Case does not matter.
  return uiLength >= 4 && T2String8::CompareNoCase(a_szName + uiLength - 4, ".ppm") == 0;
}

}  // namespace Vorlen
