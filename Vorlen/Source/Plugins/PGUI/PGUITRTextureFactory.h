// The plug-in's texture factory: one entry per texture name, its index the
// GUI's texture ID. Entries bind to engine textures of the loaded material
// libraries on RefreshTextures. It also reads Netpbm images (P5 grey, P6
// RGB, and P7: four bytes per pixel, the last alpha) into engine textures.
#pragma once

#include "Plugins/PGUI/PGUITRTexture.h"
#include "Render/TTexture.h"
#include "TGUI/TGUITextureFactory.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class T2GUIRenderer;
}

class PGUITRDisplayContext;

class PGUITRTextureFactory : public Vorlen::TGUITextureFactory
{
  TDECLARE_CLASS(PGUITRTextureFactory, Vorlen::TGUITextureFactory)

public:
  // A decoded image: width x height pixels of 2 (R5G5B5A1) or 4 (R8G8B8A8)
  // bytes, owned.
  struct Image
  {
    Vorlen::TINT32 iWidth = 0;
    Vorlen::TINT32 iHeight = 0;
    Vorlen::TTEXTURERESOURCEFORMAT eFormat = Vorlen::TTEXTURERESOURCEFORMAT_NONE;
    Vorlen::TUINT8* pPixels = TNULL;
    Vorlen::TUINT32 uiSize = 0;

    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
  };

  static constexpr Vorlen::TINT32 MAX_IMAGE_SIZE = 20000;

  PGUITRTextureFactory();
  ~PGUITRTextureFactory() override;

  Vorlen::TUINT16 GetTextureID(const Vorlen::TPString8& a_rName) override;
  Vorlen::TUINT16 FindTextureID(const Vorlen::TPString8& a_rName) override;
  const Vorlen::TPString8& GetTextureName(Vorlen::TUINT16 a_uiID) override;
  Vorlen::TUINT16 GetTextureWidth(Vorlen::TUINT16 a_uiID) override;
  Vorlen::TUINT16 GetTextureHeight(Vorlen::TUINT16 a_uiID) override;
  Vorlen::TBOOL TestTextureFlags(Vorlen::TUINT16 a_uiID, Vorlen::TUINT32 a_uiMask) override;
  void SetTextureFlags(Vorlen::TUINT16 a_uiID, Vorlen::TUINT32 a_uiMask, Vorlen::TBOOL a_bOn) override;
  // 0, also for an empty table: test each index with IsValidTexture.
  Vorlen::TUINT16 GetFirstTextureID() override { return 0; }
  Vorlen::TUINT16 GetNextTextureID(Vorlen::TUINT16 a_uiID) override;

  // The same as GetTextureID.
  virtual Vorlen::TUINT16 AddTexture(const Vorlen::TPString8& a_rName);
  virtual Vorlen::TBOOL IsValidTexture(Vorlen::TUINT16 a_uiID) const;
  // An image file by a name relative to the data (and the folder, when one
  // is set); absolute names and names with ".." are refused. Null for a
  // missing file and a refused image.
  virtual Vorlen::TTexture* LoadTextureFile(const char* a_szName, Vorlen::TINT32* a_piWidth, Vorlen::TINT32* a_piHeight);

  // Decodes a Netpbm image held in memory; false (nothing read outside the
  // data) for anything it refuses.
  static Vorlen::TBOOL DecodeImage(const Vorlen::TUINT8* a_pData, Vorlen::TUINT32 a_uiSize, Image& a_rImage);

  // Stores the context, reserves 200 entries and empties the table.
  void SetDisplayContext(PGUITRDisplayContext* a_pContext);
  PGUITRDisplayContext* GetDisplayContext() const { return m_pDisplayContext; }
  Vorlen::T2GUIRenderer* GetRenderer() const;
  // Bind on every entry.
  void RefreshTextures();
  Vorlen::TUINT16 AddEngineTexture(Vorlen::TTexture* a_pTexture);
  void ReplaceTexture(Vorlen::TUINT16 a_uiID, Vorlen::TTexture* a_pTexture);
  void RemoveTexture(Vorlen::TUINT16 a_uiID);
  // The entry of GetTextureID; null when there is none.
  PGUITRTexture* GetTexture(const Vorlen::TPString8& a_rName);
  // Null for an index that is not valid.
  PGUITRTexture* GetEntry(Vorlen::TUINT16 a_uiID) const;
  Vorlen::TINT32 GetCount() const { return m_aTextures.Size(); }

private:
  Vorlen::TUINT16 PlaceEntry(PGUITRTexture* a_pEntry);

  Vorlen::TArray<PGUITRTexture*> m_aTextures;
  Vorlen::TString8 m_strFolder;
  PGUITRDisplayContext* m_pDisplayContext;
};
