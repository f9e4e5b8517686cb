// What the world asks of the mini-games' list: a registered game's name by
// its index. Get never returns null: until the mini-game manager exists, a
// silent service answers (no game).
#pragma once

#include "Core/Types.h"

class AMiniGameService
{
public:
  static AMiniGameService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AMiniGameService* a_pService) { ms_pService = a_pService; }

  virtual ~AMiniGameService();

  // The registered game's name, or null.
  virtual const char* GetMiniGameName(Vorlen::TINT32 a_iIndex) const = 0;

private:
  static AMiniGameService& Silent();
  static AMiniGameService* ms_pService;
};
