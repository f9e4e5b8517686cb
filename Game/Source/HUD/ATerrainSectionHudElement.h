// The HUD element that shows the name of the section the player enters; it
// keeps the last section it showed.
// Least version: only what its callers need so far.
#pragma once

#include "HUD/AHudElement.h"

class ATerrainSectionHudElement : public AHudElement
{
  TDECLARE_CLASS(ATerrainSectionHudElement, AHudElement)

public:
  ATerrainSectionHudElement() : m_szLastSection(TNULL) {}
  ~ATerrainSectionHudElement() override = default;

  // Null: none shown yet (a new terrain clears it).
  const char* GetLastSection() const { return m_szLastSection; }
  void SetLastSection(const char* a_szSection) { m_szLastSection = a_szSection; }
  void ClearLastSection() { m_szLastSection = TNULL; }

private:
  const char* m_szLastSection;
};
