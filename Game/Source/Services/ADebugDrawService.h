// What the world reports to the developer overlays: lines of the frame's
// statistics, each with a category and an ARGB colour. Get never returns
// null: until the game system sets the statistics overlay, a silent service
// answers (no lines wanted).
#pragma once

#include <cstdarg>

#include "Core/Types.h"

class ADebugDrawService
{
public:
  static ADebugDrawService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ADebugDrawService* a_pService) { ms_pService = a_pService; }

  virtual ~ADebugDrawService();

  // The statistics overlay is on: lines are wanted.
  virtual Vorlen::TBOOL IsStatsActive() const = 0;
  // A formatted line of the frame's statistics.
  void PrintStat(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, ...);
  virtual void PrintStatV(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs) = 0;

private:
  static ADebugDrawService& Silent();
  static ADebugDrawService* ms_pService;
};
