// The load screen as loaders see it: loading blocks the frame loop, so they
// let it animate a step between their blocking steps, and ask whether it is
// up. Get never returns null: until the root task has built the load screen,
// a silent service answers (no screen).
#pragma once

#include "Core/Types.h"

class ALoadScreenService
{
public:
  static ALoadScreenService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ALoadScreenService* a_pService) { ms_pService = a_pService; }

  virtual ~ALoadScreenService();

  // One step of the indicators when it is due, drawn at once.
  virtual void UpdateLoadScreen() = 0;
  virtual Vorlen::TBOOL IsLoadScreenShown() const = 0;
  // The screen comes up while the world waits for its terrain; it goes
  // away again, reset and no longer loading.
  virtual void StartLoadScreen() = 0;
  virtual void EndLoadScreen() = 0;

private:
  static ALoadScreenService& Silent();
  static ALoadScreenService* ms_pService;
};
