// A full-screen still picture: six textured quads of a 640 x 480 image
// centred on (0, 0), drawn over the whole GUI area behind everything else.
#pragma once

#include "Math/TVector2.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {
class T2GUIMaterial;
class TTexture;
}

class AGUIPicture : public Vorlen::TObject
{
  TDECLARE_CLASS(AGUIPicture, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_TILES = 6;
  static constexpr Vorlen::TFLOAT PICTURE_WIDTH = 638.0f;
  static constexpr Vorlen::TFLOAT PICTURE_HEIGHT = 477.0f;

  struct TextureEntry
  {
    Vorlen::T2GUIMaterial* pMaterial = TNULL;
    Vorlen::TTexture* pTexture = TNULL;
  };

  struct Quad
  {
    Vorlen::TVector2 vMin;
    Vorlen::TVector2 vMax;
    Vorlen::TVector2 vUVMin;
    Vorlen::TVector2 vUVMax;
    TextureEntry* pEntry = TNULL;
  };

  AGUIPicture();
  ~AGUIPicture() override;
  AGUIPicture(const AGUIPicture&) = delete;
  AGUIPicture& operator=(const AGUIPicture&) = delete;

  // Unload, then destroy.
  void Delete() override;
  virtual void SetSecondFlag(Vorlen::TBOOL a_bOn) { m_bSecondFlag = a_bOn; }
  // The quads, scaled over the GUI area, while visible.
  virtual void Render();
  virtual void Unload() = 0;
  virtual void Load() = 0;
  virtual void SetName(const Vorlen::TPString8& a_rName) = 0;

  const Vorlen::TPString8& GetName() const { return m_oName; }
  Vorlen::TBOOL IsLoaded() const { return m_iNumQuads > 0; }
  Vorlen::TINT32 GetNumQuads() const { return m_iNumQuads; }
  Vorlen::TINT32 GetNumTextures() const { return m_iNumTextures; }
  const Quad* GetQuads() const { return m_pQuads; }

  // Shown by Render; the owner sets and clears it.
  Vorlen::TBOOL m_bVisible;

  // The tile table: tile i of the 640 x 480 space.
  static const Quad& GetTile(Vorlen::TINT32 a_iTile);

protected:
  Vorlen::TINT32 m_iNumQuads;
  Vorlen::TINT32 m_iNumTextures;
  Quad* m_pQuads;
  TextureEntry* m_pTextures;
  Vorlen::TPString8 m_oName;
  Vorlen::TBOOL m_bSecondFlag;
};
