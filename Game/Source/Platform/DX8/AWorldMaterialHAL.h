// The Direct3D 8 world material: its blend mode picks one of the world
// shader's order tables and the blend states; it binds up to four textures,
// blends a second texture over the first by its alpha, and scrolls the first
// stage's coordinates.
#pragma once

#include "Render/AWorldMaterial.h"

namespace Vorlen {
class TOrderTable;
}

class AWorldMaterialHAL : public AWorldMaterial
{
  TDECLARE_CLASS(AWorldMaterialHAL, AWorldMaterial)

public:
  AWorldMaterialHAL();
  // Deregisters a registered material and destroys its alpha-blend copy.
  ~AWorldMaterialHAL() override;

  void OnDestroy() override;
  void PreRender() override;
  void PostRender() override;
  Vorlen::TBOOL Create(Vorlen::TINT32 a_iBlendMode) override;
  // Moves the material to the order table of the mode, then stores it; an
  // invalid mode (4, above 7 or below 0) is reported and only stored.
  void SetBlendMode(Vorlen::TINT32 a_iBlendMode) override;
  // The texture count and the four textures into the copy, which blends.
  virtual void CopyToAlphaBlendMaterial();

  AWorldMaterialHAL* GetAlphaBlendMaterial() const { return m_pAlphaBlendMaterial; }
  // The copy is owned from now on.
  void SetAlphaBlendMaterial(AWorldMaterialHAL* a_pMaterial) { m_pAlphaBlendMaterial = a_pMaterial; }
  Vorlen::TOrderTable* GetOrderTable() const { return m_pOrderTable; }
  // Leaves the current table for a_pOrderTable (either may be null).
  void SetOrderTable(Vorlen::TOrderTable* a_pOrderTable);

  // Texture-coordinate offsets per stage (0 to 3).
  void SetHasUVOffset(Vorlen::TUINT32 a_uiTextureIndex, Vorlen::TBOOL a_bHasOffset);
  void SetUVOffsetX(Vorlen::TUINT32 a_uiTextureIndex, Vorlen::TFLOAT a_fOffset);
  void SetUVOffsetY(Vorlen::TUINT32 a_uiTextureIndex, Vorlen::TFLOAT a_fOffset);
  void AddUVOffsetX(Vorlen::TUINT32 a_uiTextureIndex, Vorlen::TFLOAT a_fOffset);
  void AddUVOffsetY(Vorlen::TUINT32 a_uiTextureIndex, Vorlen::TFLOAT a_fOffset);
  Vorlen::TFLOAT GetUVOffsetX(Vorlen::TUINT32 a_uiTextureIndex);
  Vorlen::TFLOAT GetUVOffsetY(Vorlen::TUINT32 a_uiTextureIndex);
  Vorlen::TBOOL HasUVOffset(Vorlen::TUINT32 a_uiTextureIndex) const
  {
    return a_uiTextureIndex < MAX_TEXTURES && m_abHasUVOffset[a_uiTextureIndex];
  }

private:
  // c7, the blend states, the alpha reference, and fog from the context.
  void SetupRenderer();

  AWorldMaterialHAL* m_pAlphaBlendMaterial;
  Vorlen::TOrderTable* m_pOrderTable;
  Vorlen::TBOOL m_abHasUVOffset[MAX_TEXTURES];
  Vorlen::TFLOAT m_afUVOffsetX[MAX_TEXTURES];
  Vorlen::TFLOAT m_afUVOffsetY[MAX_TEXTURES];
};
