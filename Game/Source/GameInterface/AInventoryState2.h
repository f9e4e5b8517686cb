// The inventory screen, a child state of the play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Math/TVector2.h"

class AUnitType;

class AInventoryState2 : public AGameState
{
  TDECLARE_CLASS(AInventoryState2, AGameState)

public:
  AInventoryState2() = default;
  ~AInventoryState2() override = default;

  // The screen turns to the item type's page; only kept yet.
  void ShowItemType(AUnitType* a_pType, Vorlen::TBOOL a_bAnimate)
  {
    m_pShownType = a_pType;
    m_iNumShown++;
  }
  AUnitType* GetShownType() const { return m_pShownType; }
  // Shows the screen; nothing is drawn yet: the openings are counted.
  void Open() { m_iNumOpened++; }
  Vorlen::TINT32 GetNumOpened() const { return m_iNumOpened; }
  // The selection follows the items shown; only counted yet.
  void RefreshSelection() { m_iNumRefreshes++; }
  Vorlen::TINT32 GetNumRefreshes() const { return m_iNumRefreshes; }
  Vorlen::TINT32 GetNumShown() const { return m_iNumShown; }
  // Where an item flies to: the main viewport's centre horizontally, a
  // quarter of its height vertically.
  void GetItemScreenPoint(Vorlen::TVector2& a_rOut) const;

private:
  AUnitType* m_pShownType = TNULL;
  Vorlen::TINT32 m_iNumShown = 0;
  Vorlen::TINT32 m_iNumOpened = 0;
  Vorlen::TINT32 m_iNumRefreshes = 0;
};
