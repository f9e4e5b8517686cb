// The circular mini-map of free roaming in the bottom-left corner: a window
// onto one pre-drawn map of the farm, centred on the unit it follows and
// turned with the camera, with the player's marker turned to the unit's
// heading and up to 250 icons of quest places, items, animals and other
// units. Icons outside the window sit on its rim as arrows pointing at
// them. The main play state owns it and attaches it to the HUD.
#pragma once

#include "GUI/T2GUIRectangle.h"
#include "HUD/AHudElement.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TRefCounted.h"

class AUnit;

class ASimMiniMap : public AHudElement
{
  TDECLARE_CLASS(ASimMiniMap, AHudElement)

public:
  static constexpr Vorlen::TINT32 MAX_ICONS = 250;
  static constexpr Vorlen::TUINT32 DEFAULT_MASK = 0x404;

  enum IconKind : Vorlen::TINT32
  {
    ICON_CHALLENGE,
    ICON_MISSION,
    ICON_ITEM,
    ICON_ENEMY,
    ICON_PLAYER,
    NUM_ICON_KINDS
  };

  // World to map: u = U_SCALE x + U_OFFSET, v = V_SCALE (-z) + V_OFFSET.
  static constexpr Vorlen::TFLOAT U_SCALE = 0x1.39db22p-10f;
  static constexpr Vorlen::TFLOAT U_OFFSET = 0x1.fdb332p-2f;
  static constexpr Vorlen::TFLOAT V_SCALE = 0x1.39db22p-9f;
  static constexpr Vorlen::TFLOAT V_OFFSET = 0x1.185c28p-1f;
  // The window's size in map coordinates.
  static constexpr Vorlen::TFLOAT WINDOW_U = 0.15f;
  static constexpr Vorlen::TFLOAT WINDOW_V = 0.3f;
  // Icons further than this (of the mask width) from the centre sit on the
  // rim.
  static constexpr Vorlen::TFLOAT RIM_RADIUS = 0.45f;

  // One icon: a unit it follows (held through its proxy, so that a unit
  // deleted before its icon is removed is not read; none for a fixed place)
  // or a place.
  struct IconRecord : public Vorlen::T2GenericDList::Node
  {
    AUnit* GetUnit() const { return m_oUnit.Get() ? m_oUnit->GetUnit() : TNULL; }

    Vorlen::TRef<AUnitProxy> m_oUnit;
    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TINT32 m_iKind = 0;
    Vorlen::TBOOL m_bRotate = TFALSE;
    Vorlen::T2GUIRectangle m_oIcon;
    Vorlen::TBOOL m_bAtRim = TFALSE;
  };

  // The container, a type of its own so that logs name it.
  class Window : public Vorlen::T2GUIElement
  {
  };

  ASimMiniMap() : ASimMiniMap(DEFAULT_MASK) {}
  explicit ASimMiniMap(Vorlen::TUINT32 a_uiMask);
  ~ASimMiniMap() override;

  // The mask's size.
  void GetDimensions(Vorlen::TINT32& a_riWidth, Vorlen::TINT32& a_riHeight) override;
  Vorlen::TBOOL Initialise() override;
  void Show() override;
  void Hide() override;
  // Follows the centre unit and the camera and places the icons.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // Into the HUD (not owned), every record free; true.
  virtual Vorlen::TBOOL AttachToHud();
  // The GUI taken down, every record released, out of the HUD.
  virtual void DetachFromHud();

  // An icon at a place / following a unit; the record's index, or -1 when
  // all are taken (and for a unit while barn-exploring). The third argument
  // is not used; the fourth turns the icon with the unit's heading.
  Vorlen::TINT32 AddPositionIcon(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fUnused, Vorlen::TBOOL a_bRotate);
  Vorlen::TINT32 AddIcon(Vorlen::TRef<AUnitProxy> a_oUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fUnused, Vorlen::TBOOL a_bRotate);
  // Freed; an index or unit without an active record changes nothing.
  void RemoveIconByIndex(Vorlen::TINT32 a_iIndex);
  void RemoveIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit);
  void SetIconVisible(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible);
  void SetUnitIconVisible(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TBOOL a_bVisible);
  void SetCentreUnit(const Vorlen::TRef<AUnitProxy>& a_rUnit) { m_oCentre = a_rUnit; }
  AUnit* GetCentreUnit() const { return m_oCentre.Get() ? m_oCentre->GetUnit() : TNULL; }
  // The first active record following the unit, or null.
  IconRecord* FindIcon(AUnit* a_pUnit);

  // The steps of Update. The map turned by the camera's look; the window
  // moved to a world point (x, -z); each active icon placed in it.
  void TurnWithCamera();
  void MoveWindow(const Vorlen::TVector2& a_rCentre);
  void PlaceIcons();
  // The map's turn for a camera looking along the direction: +Z up; a look
  // with no horizontal part counts as +Z.
  static Vorlen::TFLOAT MapAngle(const Vorlen::TVector4& a_rLook);
  // acos(z), from +z clockwise: 2 pi - acos(z) for x < 0.
  static Vorlen::TFLOAT HeadingAngle(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fZ);
  // Map coordinates of (x, -z).
  static Vorlen::TVector2 WorldToMap(const Vorlen::TVector2& a_rPoint)
  {
    return Vorlen::TVector2(U_SCALE * a_rPoint.x + U_OFFSET, V_SCALE * a_rPoint.y + V_OFFSET);
  }

  IconRecord& GetRecord(Vorlen::TINT32 a_iIndex) { return m_aRecords[a_iIndex]; }
  Vorlen::TBOOL IsActive(Vorlen::TINT32 a_iIndex) const;
  const Vorlen::T2DList<IconRecord>& GetActiveIcons() const { return m_oActive; }
  Vorlen::TINT32 GetNumActive() const { return m_oActive.Size(); }
  Vorlen::T2GUIElement& GetContainer() { return m_oContainer; }
  Vorlen::T2GUIRectangle& GetMap() { return m_oMap; }
  Vorlen::T2GUIRectangle& GetPlayerMarker() { return m_oPlayerMarker; }
  const Vorlen::TVector2& GetWindowCentre() const { return m_vWindowCentre; }
  const Vorlen::TVector2& GetCorner(Vorlen::TINT32 a_iIndex) const { return m_avCorners[a_iIndex]; }
  Vorlen::TFLOAT GetMaskWidth() const { return m_fMaskWidth; }
  Vorlen::TFLOAT GetMapAngle() const { return m_fMapAngle; }
  Vorlen::T2GUITextureSection* GetIconSection(Vorlen::TINT32 a_iKind, Vorlen::TBOOL a_bRim) const
  {
    return a_bRim ? m_apRimSections[a_iKind] : m_apIconSections[a_iKind];
  }

private:
  Vorlen::TINT32 TakeRecord(const Vorlen::TRef<AUnitProxy>& a_rUnit, const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind, Vorlen::TBOOL a_bRotate);
  void FreeRecord(IconRecord& a_rRecord);
  void ReleaseRecords();
  IconRecord* FindActive(AUnit* a_pUnit);
  IconRecord* FindActive(const Vorlen::TRef<AUnitProxy>& a_rUnit);
  void PlaceIcon(IconRecord& a_rRecord);
  Vorlen::TINT32 IndexOf(const IconRecord& a_rRecord) const { return Vorlen::TINT32(&a_rRecord - m_aRecords); }

  Vorlen::T2GUITextureSection* m_apIconSections[NUM_ICON_KINDS] = {};
  Vorlen::T2GUITextureSection* m_apRimSections[NUM_ICON_KINDS] = {};
  Window m_oContainer;
  Vorlen::T2GUIRectangle m_oBezel;
  Vorlen::T2GUIRectangle m_oMap;
  Vorlen::T2GUIRectangle m_oMask;
  Vorlen::T2GUIElement m_oIconLayer;
  Vorlen::T2GUIRectangle m_oPlayerMarker;
  Vorlen::TRef<AUnitProxy> m_oCentre;
  Vorlen::TVector2 m_vLastCentre = Vorlen::TVector2(0.0f, 0.0f);
  Vorlen::TVector2 m_vWindowCentre = Vorlen::TVector2(U_OFFSET, V_OFFSET);
  Vorlen::TVector2 m_avCorners[4];
  Vorlen::TFLOAT m_fMaskWidth = 0.0f;
  Vorlen::TFLOAT m_fMaskHeight = 0.0f;
  Vorlen::TFLOAT m_fMapAngle = 0.0f;
  IconRecord m_aRecords[MAX_ICONS];
  Vorlen::T2DList<IconRecord> m_oFree;
  Vorlen::T2DList<IconRecord> m_oActive;
};
