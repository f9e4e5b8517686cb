// The inventory screen: a child state of the play state.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class AInventoryState2 : public AGameState
{
  TDECLARE_CLASS(AInventoryState2, AGameState)

public:
  AInventoryState2() = default;
  ~AInventoryState2() override = default;

  // Shows the screen; nothing is drawn yet: the openings are counted.
  void Open() { m_iNumOpened++; }
  Vorlen::TINT32 GetNumOpened() const { return m_iNumOpened; }
  // The screen shows the new item of that unit type; the last is kept.
  void ShowItem(class AUnitType* a_pType, Vorlen::TBOOL a_bNew) { m_pShownType = a_pType; }
  class AUnitType* GetShownType() const { return m_pShownType; }
  void RefreshSelection() { m_iNumRefreshes++; }
  Vorlen::TINT32 GetNumRefreshes() const { return m_iNumRefreshes; }

private:
  Vorlen::TINT32 m_iNumOpened = 0;
  class AUnitType* m_pShownType = TNULL;
  Vorlen::TINT32 m_iNumRefreshes = 0;
};
