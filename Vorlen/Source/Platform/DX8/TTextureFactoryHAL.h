// The Direct3D 8 texture factory: names, creates and registers textures.
// Textures from memory are named "mtex:" and those wrapping a decoded image
// "t2tx:", each followed by a counter of its operation in hexadecimal.
#pragma once

#include "Render/TTextureFactory.h"

namespace Vorlen {

class TTextureFactoryHAL : public TTextureFactory
{
  TDECLARE_CLASS(TTextureFactoryHAL, TTextureFactory)

public:
  TTextureFactoryHAL();
  TTextureFactoryHAL(const TTextureFactoryHAL& a_rOther) = default;
  ~TTextureFactoryHAL() override;

  // A texture registered under the name is returned as it is.
  TTexture* CreateTextureFromFile(const char* a_szFileName, TUINT32 a_uiTextureFlags) override;
  TTexture* CreateTextureFromMemory(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth,
                                    TUINT32 a_uiHeight) override;
  TTexture* CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                     TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags) override;
  TTexture* CreateFromT2Texture(T2Texture* a_pTexture) override;

  // The counters behind the generated names, one per operation.
  static TUINT32 ms_uiNumFromMemory;
  static TUINT32 ms_uiNumEx;
  static TUINT32 ms_uiNumFromT2Texture;

private:
  // A new texture resource below the factory, or null.
  TTexture* CreateTextureResource();
};

}  // namespace Vorlen
