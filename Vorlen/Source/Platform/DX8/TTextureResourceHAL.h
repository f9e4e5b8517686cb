// The Direct3D 8 texture. It keeps what it was made from (a file name in the
// registry, raw memory in one of five layouts, or a decoded image) and makes
// its device texture from that whenever it is validated. Device textures live
// in the managed pool and survive a lost device.
#pragma once

#include "D3DX8/D3DX8.h"
#include "Render/TTexture.h"
#include "Vorlen/TFreeList.h"

namespace Vorlen {

class T2Texture;

class TTextureResourceHAL : public TTexture
{
  TDECLARE_CLASS(TTextureResourceHAL, TTexture)
  TDECLARE_FREELIST_ALLOCATOR(TTextureResourceHAL)

public:
  // Bit 0 of the create flags: make the full mip chain.
  static constexpr TUINT32 CREATEFLAGS_FULLMIPCHAIN = 0x1;

  TTextureResourceHAL();
  // Field by field; a device texture of its own gains a reference, so that
  // each copy releases its own.
  TTextureResourceHAL(const TTextureResourceHAL& a_rOther);
  TTextureResourceHAL& operator=(const TTextureResourceHAL& a_rOther);
  // Releases a device texture of its own.
  ~TTextureResourceHAL() override;

  static TTextureResourceHAL* CreateNew();

  TBOOL Validate() override;
  void Invalidate() override;

  TUINT32 GetWidth() override;
  TUINT32 GetHeight() override;
  TBOOL Lock(LOCKSTATE& a_rLockState) override;
  void Unlock() override;
  TBOOL CreateFromT2Texture(T2Texture* a_pTexture) override;
  // The memory is not copied: it must stay valid while the texture may be
  // validated again.
  TBOOL Create(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth, TUINT32 a_uiHeight) override;
  TBOOL Create(const char* a_szFileName, TUINT32 a_uiTextureFlags) override;
  TBOOL CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                 TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags) override;
  using TTexture::Create;

  TBOOL CreateFromFormat();
  // Raw memory of the layout in the name, converted pixel by pixel into the
  // locked level 0; a mip count of 0 makes and filters the full chain.
  TBOOL CreateFromMemory8888(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData);
  TBOOL CreateFromMemory888(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData);
  TBOOL CreateFromMemory5551(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData);
  TBOOL CreateFromMemory4444(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData);
  // An image file in memory (of m_uiTexDataSize bytes) or on disk.
  TBOOL CreateFromMemoryDDS(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData);
  TBOOL CreateFromFileDDS(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const char* a_szFileName);

  static TBOOL IsPPM(const char* a_szName);

  D3DXIMAGE_INFO& GetImageInfo() { return m_ImageInfo; }
  const D3DXIMAGE_INFO& GetImageInfo() const { return m_ImageInfo; }
  IDirect3DTexture8* GetD3DTexture() const { return m_pD3DTexture; }
  void SetD3DTexture(IDirect3DTexture8* a_pTexture) { m_pD3DTexture = a_pTexture; }
  ADDRESSINGMODE GetAddressUState() const { return m_eAddressU; }
  void SetAddressUState(ADDRESSINGMODE a_eMode) { m_eAddressU = a_eMode; }
  ADDRESSINGMODE GetAddressVState() const { return m_eAddressV; }
  void SetAddressVState(ADDRESSINGMODE a_eMode) { m_eAddressV = a_eMode; }

  TINT32 GetNumLocks() const { return m_iNumLocks; }
  TBOOL IsLoadedFromMemory() const { return m_bLoadFromMemory; }
  TBOOL IsFromT2Texture() const { return m_bFromT2Texture; }
  TUINT32 GetMipLevels() const { return m_uiMipLevels; }
  TUINT32 GetCreateFlags() const { return m_uiCreateFlags; }
  TTEXTURERESOURCEFORMAT GetFormat() const { return m_eFormat; }

private:
  typedef TUINT32 (*t_ConvertPixel)(const TUINT8* a_pSource);

  // The raw-memory fill shared by the four layouts.
  TBOOL CreateFromMemory(TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels, const void* a_pData, D3DFORMAT a_eFormat,
                         TUINT32 a_uiSourceBytes, TUINT32 a_uiDestBytes, t_ConvertPixel a_fnConvert);
  // Lets go of the device texture (a borrowed one is only forgotten).
  void ReleaseD3DTexture();
  // Every field of this class, with a reference on an own device texture.
  void CopyFields(const TTextureResourceHAL& a_rOther);

  TINT32 m_iNumLocks;
  TBOOL m_bLoadFromMemory;
  TBOOL m_bFromT2Texture;
  const void* m_pTexData;
  TUINT32 m_uiTexDataSize;
  TUINT32 m_uiWidth;
  TUINT32 m_uiHeight;
  TUINT32 m_uiMipLevels;
  TUINT32 m_uiCreateFlags;
  TTEXTURERESOURCEFORMAT m_eFormat;
  IDirect3DTexture8* m_pD3DTexture;
  D3DXIMAGE_INFO m_ImageInfo;
  ADDRESSINGMODE m_eAddressU;
  ADDRESSINGMODE m_eAddressV;
};

}  // namespace Vorlen
