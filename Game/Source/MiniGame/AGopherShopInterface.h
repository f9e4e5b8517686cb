// The gopher shop's values kept across the game (what was bought), by key.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AGopherShopInterface : public Vorlen::TObject
{
  TDECLARE_CLASS(AGopherShopInterface, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_KEYS = 1024;

  AGopherShopInterface() = default;
  ~AGopherShopInterface() override = default;

  // The saved value of a key, 0 for one never set or out of range.
  static Vorlen::TINT32 HasSavedValue(Vorlen::TINT32 a_iKey);
  static void SetSavedValue(Vorlen::TINT32 a_iKey, Vorlen::TINT32 a_iValue);
  static void ClearSavedValues();
  // The share of the shop bought, in percent: the keys holding a value,
  // less the five that are not items, times 100 over 47.
  static Vorlen::TINT32 GetCompletionPercent();

private:
  static Vorlen::TINT32 ms_aiSavedValues[NUM_KEYS];
};
