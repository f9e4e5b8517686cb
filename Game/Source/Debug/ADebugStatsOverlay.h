// The debug statistics overlay: the lines the game's systems report each
// frame and the frame time; the world's debug-drawing service.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Debug/ADebugTextList.h"
#include "Services/ADebugDrawService.h"
#include "Vorlen/TSingleton.h"

class ADebugStatsOverlay : public Vorlen::TSingleton<ADebugStatsOverlay>, public ADebugDrawService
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

  // The debug-drawing service.
  Vorlen::TBOOL IsStatsActive() const override { return m_bDisplay; }
  void PrintStatV(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs) override
  {
    m_oTextList.PrintfV(a_iCategory, a_uiColour, a_szFormat, a_oArgs);
  }

private:
  Vorlen::TBOOL m_bDisplay = TFALSE;
  ADebugTextList m_oTextList;
};
