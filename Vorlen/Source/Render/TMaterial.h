// The base of every material: the shader family that draws it, up to six
// textures, a short name, flags, and its entry in the order tables.
#pragma once

#include "Vorlen/TObject.h"

namespace Vorlen {

class TShader;
class TTexture;
class TMesh;
class TRegMaterial;
class TRenderPacket;

class TMaterial : public TObject
{
  TDECLARE_CLASS(TMaterial, TObject)

public:
  static constexpr TUINT32 MAXTEXTURES = 6;
  static constexpr TUINT32 NAMESIZELIMIT = 31;

  enum Flags : TUINT32
  {
    FLAGS_DOUBLESIDED = 0x1,
    FLAGS_BLENDING = 0x2,
    FLAGS_CREATED = 0x4,
    FLAGS_GLOW = 0x8,
  };

  TMaterial();
  ~TMaterial() override = default;

  virtual void OnDestroy();
  virtual TBOOL Create();
  virtual void PreRender();
  virtual void PostRender();

  // OnDestroy, then deletion.
  void Destroy();

  TShader* GetShader() const { return m_pShader; }
  void SetShader(TShader* a_pShader);

  // Null for a stage of MAXTEXTURES or more.
  TTexture* GetTexture(TUINT32 a_iStage) const;
  void SetTexture(TUINT32 a_iStage, TTexture* a_pTexture);
  TUINT32 GetTextureNum() const { return m_uiNumTextures; }
  // A count above MAXTEXTURES is stored as MAXTEXTURES.
  void SetTextureNum(TUINT32 a_iNumTextures);

  const char* GetName() const { return m_szName; }
  // Keeps at most NAMESIZELIMIT characters; null empties the name.
  void SetName(const char* a_szName);

  TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT32 a_uiMask, TBOOL a_bOn);

  TRegMaterial* GetRegMaterial() const { return m_pRegMaterial; }
  void SetRegMaterial(TRegMaterial* a_pRegMaterial) { m_pRegMaterial = a_pRegMaterial; }

  TBOOL IsCreated() const { return (m_uiFlags & FLAGS_CREATED) != 0; }
  TBOOL IsBlending() const { return (m_uiFlags & FLAGS_BLENDING) != 0; }

  // A packet for the mesh under this material's order-table entry; null when
  // the material is not registered or the packet pool is used up.
  TRenderPacket* AddRenderPacket(TMesh* a_pMesh);

private:
  TUINT32 m_uiFlags;
  TShader* m_pShader;
  TRegMaterial* m_pRegMaterial;
  TUINT32 m_uiNumTextures;
  TTexture* m_apTextures[MAXTEXTURES];
  char m_szName[NAMESIZELIMIT + 1];
};

}  // namespace Vorlen
