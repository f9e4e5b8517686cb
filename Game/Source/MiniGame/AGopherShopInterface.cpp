/*
 * Keeps one int per key in a static table, where 0 stands for unset, so that saving a 0 undoes a
 * key.
 */
#include "MiniGame/AGopherShopInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(AGopherShopInterface, TObject, 0, 1)

TINT32 AGopherShopInterface::ms_aiSavedValues[NUM_KEYS] = {};

TINT32 AGopherShopInterface::HasSavedValue(TINT32 a_iKey)
{
  return a_iKey >= 0 && a_iKey < NUM_KEYS ? ms_aiSavedValues[a_iKey] : 0;
}

void AGopherShopInterface::SetSavedValue(TINT32 a_iKey, TINT32 a_iValue)
{
  if (a_iKey >= 0 && a_iKey < NUM_KEYS) ms_aiSavedValues[a_iKey] = a_iValue;
}

void AGopherShopInterface::ClearSavedValues()
{
  for (TINT32& rValue : ms_aiSavedValues) rValue = 0;
}

TINT32 AGopherShopInterface::GetCompletionPercent()
{
  // The division rounds down: 46 counted keys give 4600 / 47 = 97.
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < NUM_KEYS; i++)
    if (ms_aiSavedValues[i] != 0 && !(i >= 310 && i <= 313) && i != 896) iCount++;
  return iCount * 100 / 47;
}
