// The circular or rectangular radar map of the action mini-games: a window
// onto a map texture centred on the player and optionally turned with the
// camera, the player marker in the middle and icons for other things.
// Icons outside the window are hidden, or pinned to the rim with an arrow
// pointing toward them. The map element itself draws nothing.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"

namespace Vorlen {
class T2GUITextureSection;
}

class AGUI2MiniMap : public Vorlen::T2GUIRectangle
{
public:
  static constexpr Vorlen::TINT32 NUM_ICON_TYPES = 12;
  static constexpr Vorlen::TFLOAT MIN_ZOOM = 0.001f;

  enum RotationMode : Vorlen::TINT32
  {
    ROTATION_NORTH_UP = 0,
    ROTATION_CAMERA = 1,
    ROTATION_HEADING = 2,
  };

  // Only x, y, width and height; only the size is read.
  struct ScreenRect
  {
    Vorlen::TINT32 iX;
    Vorlen::TINT32 iY;
    Vorlen::TINT32 iWidth;
    Vorlen::TINT32 iHeight;
  };

  class Icon : public Vorlen::T2GUIRectangle
  {
  public:
    ~Icon() override = default;

    Vorlen::TVector2 m_vMapPosition = Vorlen::TVector2(0.0f, 0.0f);
    Vorlen::TVector4 m_vHeading = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    // 1: pinned to the rim with an arrow when outside; else hidden there.
    Vorlen::TINT32 m_iKind = 0;
    Vorlen::TBOOL m_bVisible = TFALSE;
    Vorlen::TFLOAT m_fScale = 1.0f;
    Vorlen::TFLOAT m_fSizeFactor = 1.0f;
    Vorlen::TBOOL m_bAtEdge = TFALSE;
    Vorlen::T2GUITextureSection* m_pSection = TNULL;
    Vorlen::T2GUITextureSection* m_pEdgeSection = TNULL;
    Vorlen::TBOOL m_bUpright = TFALSE;
  };

  // The parts built; Reset.
  AGUI2MiniMap();
  // Detaches the icons and the parts, and frees the icons.
  ~AGUI2MiniMap() override;

  void Reset();
  // Builds the parts and the icon array (kept when its capacity is the
  // same). Without the map's section, or "mapmask" in circular mode, the
  // map stays hidden; world corners that coincide keep a scale of 1.
  void Create(const char* a_szMapSection, Vorlen::TFLOAT a_fXFactor, Vorlen::TFLOAT a_fYFactor, const ScreenRect& a_rScreen,
              const Vorlen::TVector4* a_pWorldA, const Vorlen::TVector2* a_pMapA, const Vorlen::TVector4* a_pWorldB,
              const Vorlen::TVector2* a_pMapB, Vorlen::TBOOL a_bCircular, const char* a_szCornerSection, Vorlen::TBOOL a_bFrame,
              Vorlen::TUINT32 a_uiCapacity);
  // Clamped to [0.001, 1].
  void SetZoom(Vorlen::TFLOAT a_fZoom);
  void SetCentre(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading);
  // An icon's index; -1 when the array is full or the section unknown.
  // Kind 0 sets up the player marker and returns the icon count.
  Vorlen::TINT32 AddIcon(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading, Vorlen::TINT32 a_iKind, const char* a_szSection,
                         const char* a_szEdgeSection, Vorlen::TFLOAT a_fScale);
  Vorlen::TINT32 AddIconOfType(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading, Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iType,
                               Vorlen::TFLOAT a_fScale);
  // Per-icon operations ignore an index outside the icons in use.
  void SetIconTransform(Vorlen::TINT32 a_iIndex, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rHeading);
  void SetIconVisible(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible);
  // False: the icon stays upright.
  void SetIconRotates(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bRotates);
  void SetIconColour(Vorlen::TINT32 a_iIndex, Vorlen::TUINT32 a_uiColour);
  void SetIconScale(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fScale);
  void SetIconAlpha(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fAlpha);
  void SetColours(Vorlen::TUINT32 a_uiMap, Vorlen::TUINT32 a_uiFrame, Vorlen::TUINT32 a_uiMarker, Vorlen::TUINT32 a_uiIcons);
  void SetRotationMode(Vorlen::TINT32 a_iMode) { m_iRotationMode = a_iMode; }

  // Ticks the parts, turns the map in mode 1 and places the icons.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;

  // World position to map-texture pixel.
  void WorldToMap(const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut) const;
  // The signed angle of a heading from +z (negative toward -x); a flat
  // zero heading counts as +z.
  static Vorlen::TFLOAT HeadingAngle(const Vorlen::TVector4& a_rHeading);

  Vorlen::TFLOAT GetZoom() const { return m_fZoom; }
  Vorlen::TFLOAT GetWorldToMap() const { return m_fWorldToMap; }
  Vorlen::TFLOAT GetScaleX() const { return m_fScaleX; }
  Vorlen::TFLOAT GetScaleY() const { return m_fScaleY; }
  Vorlen::TINT32 GetNumIcons() const { return m_iNumIcons; }
  Vorlen::TUINT32 GetCapacity() const { return m_uiCapacity; }
  Icon* GetIcon(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumIcons ? &m_pIcons[a_iIndex] : TNULL; }
  Icon* GetIconArray() const { return m_pIcons; }
  const Vorlen::TVector2& GetCentre() const { return m_vCentre; }
  Vorlen::T2GUIRectangle& GetContainer() { return m_oContainer; }
  Vorlen::T2GUIRectangle& GetMapPicture() { return m_oMap; }
  Vorlen::T2GUIRectangle& GetMask() { return m_oMask; }
  Vorlen::T2GUIRectangle& GetFrame() { return m_oFrame; }
  Vorlen::T2GUIRectangle& GetMarker() { return m_oMarker; }
  Vorlen::T2GUIRectangle& GetCorner(Vorlen::TINT32 a_iIndex) { return m_aCorners[a_iIndex]; }

private:
  // Where icons and the marker hang: the frame with corners, else the map.
  Vorlen::T2GUIRectangle& IconParent() { return m_bHasCorners ? m_oFrame : m_oMap; }
  // Heading with y 0, normalised; +z for a flat zero.
  static Vorlen::TVector4 FlatHeading(const Vorlen::TVector4& a_rHeading);
  void SetFrame(const char* a_szCornerSection, Vorlen::TBOOL a_bFrame);
  void PlaceIcon(Icon& a_rIcon, Vorlen::TFLOAT a_fRotation);

  Vorlen::TFLOAT m_fZoom;
  Vorlen::TFLOAT m_fHalfDiagonal;
  Vorlen::TFLOAT m_fScaleX;
  Vorlen::TFLOAT m_fScaleY;
  Vorlen::TFLOAT m_fWorldToMap;
  Vorlen::TFLOAT m_fTextureWidth;
  Vorlen::TFLOAT m_fTextureHeight;
  Vorlen::TFLOAT m_fMapWidth;
  Vorlen::TFLOAT m_fMapHeight;
  Vorlen::TINT32 m_iNumIcons;
  Vorlen::TINT32 m_iRotationMode;
  Vorlen::TVector2 m_vCentre;
  Vorlen::TVector2 m_vMapReference;
  Vorlen::TVector4 m_vWorldReference;
  Vorlen::TVector4 m_vCentreWorldPosition;
  Vorlen::T2GUIRectangle m_oContainer;
  Vorlen::T2GUIRectangle m_oMap;
  Vorlen::T2GUIRectangle m_oMask;
  Vorlen::T2GUIRectangle m_oFrame;
  Vorlen::T2GUIRectangle m_oMarker;
  Vorlen::T2GUIRectangle m_aCorners[4];
  Vorlen::TBOOL m_bCircular;
  Vorlen::TBOOL m_bHasCorners;
  Icon* m_pIcons;
  Vorlen::TUINT32 m_uiCapacity;
};
