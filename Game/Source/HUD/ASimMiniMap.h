// The HUD's mini-map of the farm.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class AUnit;

class ASimMiniMap : public AHudElement
{
  TDECLARE_CLASS(ASimMiniMap, AHudElement)

public:
  ASimMiniMap() = default;
  ~ASimMiniMap() override = default;

  // The unit's icon goes from the map; only the last request is kept yet.
  void RemoveIcon(AUnit* a_pUnit)
  {
    m_pLastRemoved = a_pUnit;
    m_iNumRemoved++;
  }
  AUnit* GetLastRemoved() const { return m_pLastRemoved; }
  Vorlen::TINT32 GetNumRemoved() const { return m_iNumRemoved; }

private:
  AUnit* m_pLastRemoved = TNULL;
  Vorlen::TINT32 m_iNumRemoved = 0;
};
