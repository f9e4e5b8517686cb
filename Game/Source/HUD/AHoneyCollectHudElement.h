// The honey-collecting display: a round honeycomb at the top of the screen
// cut into 64 pie sectors (a bit array of the game's says which still show
// honeycomb), an arrow at one sector and a honey jar that fills with the
// player's progress. A plain GUI element under the GUI root, created and
// read by the game; it draws nothing until it has the sector array.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"

namespace Vorlen {
class TBitArray;
class T2GUIMaterial;
class TTexture;
}

// What the display tells the game it was created for: the honey of each
// sector taken, in jar units. The honey game implements it.
class AHoneyCollectHudOwner
{
public:
  virtual ~AHoneyCollectHudOwner() = default;
  virtual void AddHoneyToJar(Vorlen::TFLOAT a_fHoney) = 0;
};

class AHoneyCollectHudElement : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 NUM_SECTORS = 64;
  static constexpr Vorlen::TUINT32 HIGHLIGHT_COLOUR = 0xFFCC3333;

  // A textured triangle pointing up, drawn with a depth-only material.
  class GUI2Triangle : public Vorlen::T2GUIElement
  {
  public:
    GUI2Triangle();
    ~GUI2Triangle() override;
    void Render() override;
    // Inside the triangle of the last Render, edges included; the point in
    // screen units.
    virtual Vorlen::TBOOL ContainsPoint(const Vorlen::TFLOAT& a_rX, const Vorlen::TFLOAT& a_rY);
    Vorlen::T2GUIMaterial* GetMaterial() const { return m_pMaterial; }

  private:
    Vorlen::TVector2 m_avVertices[3];
    Vorlen::TVector2 m_avUVs[3];
    Vorlen::T2GUIMaterial* m_pMaterial;
    Vorlen::TTexture* m_pTexture;
  };

  AHoneyCollectHudElement();
  ~AHoneyCollectHudElement() override;

  virtual Vorlen::TBOOL Create(AHoneyCollectHudOwner* a_pOwner);
  virtual void Destroy();
  // One sector refills per frame.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  void Render() override;

  void SetJarLevel(Vorlen::TINT32 a_iTotal, Vorlen::TINT32 a_iCount, Vorlen::TBitArray* a_pSectors);
  Vorlen::TINT32 CountSectors() const;
  // A set sector adds to the count, lowers the honey by a step and tells
  // the owner; the bit is cleared in every case.
  void TakeSector(Vorlen::TINT32 a_iSector);
  // True clears every sector; false refills them one per frame.
  void Reset(Vorlen::TBOOL a_bEmpty);
  void GetBackgroundPosition(Vorlen::TFLOAT& a_rX, Vorlen::TFLOAT& a_rY) const;
  void SetTargetSector(Vorlen::TINT32 a_iSector) { m_iTargetSector = a_iSector; }
  void SetPicking(Vorlen::TBOOL a_bOn) { m_bPicking = a_bOn; }
  void SetHighlight(Vorlen::TBOOL a_bOn) { m_bHighlight = a_bOn; }
  void SetCollectedCount(Vorlen::TINT32 a_iCount) { m_iCollectedCount = a_iCount; }
  Vorlen::TBitArray* GetSectors() const { return m_pSectors; }
  Vorlen::TBOOL IsRefillDone() const { return m_bRefillDone; }
  Vorlen::TBOOL IsHighlighted() const { return m_bHighlight; }

  Vorlen::TINT32 GetCollectedCount() const { return m_iCollectedCount; }
  Vorlen::TINT32 GetPickedSector() const { return m_iPickedSector; }
  Vorlen::TFLOAT GetJarHeight() const { return m_fJarHeight; }
  Vorlen::TFLOAT GetJarUnit() const { return m_fJarUnit; }
  Vorlen::TFLOAT GetSectorStep() const { return m_fSectorStep; }
  Vorlen::T2GUIRectangle& GetCorner(Vorlen::TINT32 a_iIndex) { return m_aCorners[a_iIndex]; }
  Vorlen::T2GUIRectangle& GetArrow() { return m_oArrow; }
  Vorlen::T2GUIRectangle& GetHoney() { return m_oHoney; }
  Vorlen::T2GUIRectangle& GetBackground() { return m_oBackground; }
  GUI2Triangle& GetSectorPicture() { return m_oSectorPicture; }

private:
  void DrawSectors(Vorlen::TFLOAT& a_rArrowAngle);
  void ColourCorners();

  Vorlen::TBitArray* m_pSectors = TNULL;
  Vorlen::TINT32 m_iTargetSector = -1;
  Vorlen::TBOOL m_bRefillDone = TTRUE;
  Vorlen::TINT32 m_iRefillCounter = 0;
  Vorlen::TBOOL m_bHighlight = TFALSE;
  Vorlen::TINT32 m_iCollectedCount = 0;
  Vorlen::T2GUIRectangle m_oBackground;
  Vorlen::T2GUIElement m_oHive;
  Vorlen::T2GUIRectangle m_aCorners[4];
  Vorlen::T2GUIRectangle m_oOverlay;
  GUI2Triangle m_oSectorPicture;
  Vorlen::T2GUIRectangle m_oArrow;
  Vorlen::TINT32 m_iPickedSector = -1;
  Vorlen::TBOOL m_bPicking = TFALSE;
  Vorlen::T2GUIRectangle m_oJarBack;
  Vorlen::T2GUIRectangle m_oJarMask;
  Vorlen::T2GUIRectangle m_oHoney;
  Vorlen::T2GUIRectangle m_oJarGlint;
  Vorlen::TFLOAT m_fHoneyLevel = 0.0f;
  Vorlen::TINT32 m_iJarCount = 0;
  AHoneyCollectHudOwner* m_pOwner = TNULL;
  // The jar's height, the height of one jar and of one sector's honey.
  Vorlen::TFLOAT m_fJarHeight = 0.0f;
  Vorlen::TFLOAT m_fJarUnit = 0.0f;
  Vorlen::TFLOAT m_fSectorStep = 0.0f;
};
