// The texture registry and the abstract maker of textures. Names are filed in
// NUM_LISTS lists chosen by a byte-sum hash; the back end supplies the create
// operations.
#pragma once

#include "Render/TResource.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TTexture;
class T2Texture;
enum TTEXTURERESOURCEFORMAT : TUINT32;

class TTextureFactory : public TResource
{
  TDECLARE_CLASS(TTextureFactory, TResource)

public:
  static constexpr TUINT32 NUM_LISTS = 1024;
  static constexpr TUINT32 MAX_TEXTURENAMELEN = 50;

  struct NameEntry : public TNodeList<NameEntry>::TNode
  {
    // The name is zero-padded to the end of the array; one too long is cut.
    NameEntry(const char* a_szName, TTexture* a_pTexture);
    ~NameEntry();
    NameEntry(const NameEntry&) = delete;
    NameEntry& operator=(const NameEntry&) = delete;

    char m_szTextureName[MAX_TEXTURENAMELEN];
    TTexture* m_pTexture;
  };

  typedef TNodeList<NameEntry> t_NameList;

  TTextureFactory();
  // The entries belong to the factory that made them: a copy starts with
  // empty lists.
  TTextureFactory(const TTextureFactory& a_rOther);
  // Deletes every entry; the textures stay, forgetting their entries.
  ~TTextureFactory() override;

  virtual void Dump() const;
  virtual TTexture* CreateTextureFromFile(const char* a_szFileName, TUINT32 a_uiTextureFlags) = 0;
  virtual TTexture* CreateTextureFromMemory(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiTextureFlags, TUINT32 a_uiWidth,
                                            TUINT32 a_uiHeight) = 0;
  virtual TTexture* CreateEx(const void* a_pData, TUINT32 a_uiDataSize, TUINT32 a_uiWidth, TUINT32 a_uiHeight, TUINT32 a_uiMipLevels,
                             TTEXTURERESOURCEFORMAT a_eFormat, TUINT32 a_uiCreateFlags) = 0;
  virtual TTexture* CreateFromT2Texture(T2Texture* a_pTexture) = 0;

  static TUINT32 HashName(const char* a_szName);

  // Null for an index of NUM_LISTS or more.
  t_NameList* GetList(TUINT32 a_uiList);
  TTexture* FindTexture(const char* a_szName) const;
  NameEntry* RegisterTexture(const char* a_szName, TTexture* a_pTexture);
  void DeregisterTexture(TTexture* a_pTexture);

private:
  t_NameList m_aLists[NUM_LISTS];
};

}  // namespace Vorlen
