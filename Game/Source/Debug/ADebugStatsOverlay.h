// The debug statistics overlay: the lines the game's systems report each
// frame and the frame time.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Debug/ADebugTextList.h"
#include "Vorlen/TSingleton.h"

class ADebugStatsOverlay : public Vorlen::TSingleton<ADebugStatsOverlay>
{
public:
  ADebugStatsOverlay() = default;
  ~ADebugStatsOverlay() = default;
  ADebugStatsOverlay(const ADebugStatsOverlay&) = delete;
  ADebugStatsOverlay& operator=(const ADebugStatsOverlay&) = delete;

  // Once a frame after the GUI; nothing is shown yet.
  void Render(Vorlen::TFLOAT a_fDeltaTime) {}

  // The overlay exists and its display option is on.
  static Vorlen::TBOOL IsActive()
  {
    ADebugStatsOverlay* pOverlay = GetSingleton();
    return pOverlay && pOverlay->m_bDisplay;
  }
  void SetDisplay(Vorlen::TBOOL a_bDisplay) { m_bDisplay = a_bDisplay; }
  // The lines reported for the frame.
  ADebugTextList& GetTextList() { return m_oTextList; }

private:
  Vorlen::TBOOL m_bDisplay = TFALSE;
  ADebugTextList m_oTextList;
};
