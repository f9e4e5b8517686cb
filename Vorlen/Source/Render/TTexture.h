// The neutral texture: a render resource with an addressing mode, creation
// flags and its entry in the texture registry. The back end supplies the
// size, the pixels and the ways of creating it.
#pragma once

#include "Render/TResource.h"
#include "Render/TTextureFactory.h"

namespace Vorlen {

// Layout of raw texture memory.
enum TTEXTURERESOURCEFORMAT : TUINT32
{
  TTEXTURERESOURCEFORMAT_NONE = 0,
  TTEXTURERESOURCEFORMAT_R8G8B8A8 = 1,
  TTEXTURERESOURCEFORMAT_R8G8B8 = 2,
  TTEXTURERESOURCEFORMAT_R5G5B5A1 = 3,
  TTEXTURERESOURCEFORMAT_DDS = 4,
  TTEXTURERESOURCEFORMAT_R4G4B4A4 = 5,
};

enum ADDRESSINGMODE : TUINT32
{
  ADDRESSINGMODE_WRAP = 0,
  ADDRESSINGMODE_MIRROR = 1,
  ADDRESSINGMODE_CLAMP = 2,
  ADDRESSINGMODE_BORDER = 3,
};

class TTexture : public TResource
{
  TDECLARE_CLASS(TTexture, TResource)

public:
  struct LOCKSTATE
  {
    TINT32 iPitch;
    void* pBits;
  };

  // Pixel layout bits of the flags given to the Create that takes memory.
  static constexpr TUINT32 FLAGS_LAYOUT_MASK = 0x38;
  static constexpr TUINT32 FLAGS_LAYOUT_R5G5B5A1 = 0x08;
  static constexpr TUINT32 FLAGS_LAYOUT_R4G4B4A4 = 0x10;
  static constexpr TUINT32 FLAGS_LAYOUT_R8G8B8A8 = 0x20;
  // Set by CreateEx: the layout is the texture's TTEXTURERESOURCEFORMAT.
  static constexpr TUINT32 FLAGS_RESOURCEFORMAT = 0x40;

  TTexture();
  // The registry entry stays with the texture it names: a copy has none.
  TTexture(const TTexture& a_rOther);
  TTexture& operator=(const TTexture& a_rOther);
  // Takes the texture's name out of the registry of the factory in system
  // slot 27.
  ~TTexture() override;

  using TResource::Create;

  virtual TUINT32 GetWidth() = 0;
  virtual TUINT32 GetHeight() = 0;
  virtual TBOOL Lock(LOCKSTATE& a_rLockState);
  virtual void Unlock();
  virtual TBOOL CreateFromT2Texture(T2Texture* a_pTexture) = 0;
  virtual TBOOL Create(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth, TUINT32 a_uiHeight) = 0;
  virtual TBOOL Create(const char* a_szFileName, TUINT32 a_uiTextureFlags) = 0;
  virtual TBOOL CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                         TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags);

  ADDRESSINGMODE GetAddressing() const { return m_eAddressing; }
  void SetAddressing(ADDRESSINGMODE a_eAddressing) { m_eAddressing = a_eAddressing; }
  TUINT32 GetTextureFlags() const { return m_uiTextureFlags; }
  void SetTextureFlags(TUINT32 a_uiFlags) { m_uiTextureFlags = a_uiFlags; }

  // The first step of the back end's create operations: marks the resource
  // created.
  TBOOL CreateResource(const char* a_szFileName, TUINT32 a_uiTextureFlags);
  TBOOL CreateResource(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth, TUINT32 a_uiHeight);
  TBOOL CreateResource(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                       TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags);

protected:
  // The texture's entry in the registry (its name), or null.
  const TTextureFactory::NameEntry* GetNameEntry() const { return m_pNameEntry; }

private:
  friend class TTextureFactory;

  ADDRESSINGMODE m_eAddressing;
  TUINT32 m_uiTextureFlags;
  TTextureFactory::NameEntry* m_pNameEntry;
};

}  // namespace Vorlen
