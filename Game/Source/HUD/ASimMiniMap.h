// The HUD's mini-map: icons that follow units and markers at fixed places,
// each shown or hidden.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"
#include "Math/TVector4.h"
#include "Units/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"

class ASimMiniMap : public AHudElement
{
  TDECLARE_CLASS(ASimMiniMap, AHudElement)

public:
  static constexpr Vorlen::TINT32 MAX_ICONS = 250;

  struct Icon
  {
    Vorlen::TBOOL m_bUsed = TFALSE;
    Vorlen::TBOOL m_bVisible = TFALSE;
    Vorlen::TRef<AUnitProxy> m_oUnit;
    Vorlen::TVector4 m_vPosition;
    Vorlen::TINT32 m_iKind = 0;
    Vorlen::TFLOAT m_fScale = 1.0f;
    Vorlen::TUINT32 m_uiFlags = 0;
  };

  ASimMiniMap() : AHudElement(0x404) {}
  ~ASimMiniMap() override = default;

  // An icon that follows the unit; its index, or -1 when the map is full.
  Vorlen::TINT32 AddIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags);
  // An icon at a fixed place; its index (0 to 249), or -1.
  Vorlen::TINT32 AddMarker(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind, Vorlen::TFLOAT a_fScale, Vorlen::TUINT32 a_uiFlags);
  // The icons bound to the unit go.
  void RemoveIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit);
  void RemoveIconAt(Vorlen::TINT32 a_iIndex);
  void SetIconVisible(const Vorlen::TRef<AUnitProxy>& a_rUnit, Vorlen::TBOOL a_bVisible);
  void SetMarkerVisible(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bVisible);

  Vorlen::TINT32 GetNumIcons() const;
  // Null for an index outside the map or a free one.
  const Icon* GetIcon(Vorlen::TINT32 a_iIndex) const;
  // The first icon bound to the unit, or -1.
  Vorlen::TINT32 FindIcon(const Vorlen::TRef<AUnitProxy>& a_rUnit) const;
  // The unit the map is centred on.
  void SetCentreUnit(AUnit* a_pUnit);
  AUnit* GetCentreUnit() const { return m_oCentre.Get() ? m_oCentre->GetUnit() : TNULL; }

private:
  Vorlen::TINT32 TakeFreeIcon();

  Icon m_aIcons[MAX_ICONS];
  Vorlen::TRef<AUnitProxy> m_oCentre;
};
