/*
 * Blocks threads on the word with Win32 address waits; the loops reload it after a wait.
 */
#include "Thread/T2Atomic32.h"

#include "Win32/Win32.h"

namespace Vorlen {

void T2Atomic32::WaitWhileEquals(TINT32 a_iValue)
{
  while (Load() == a_iValue) WaitOnce(a_iValue);
}

TINT32 T2Atomic32::WaitForChange()
{
  TINT32 iSeen = Load();
  TINT32 iNow;
  while ((iNow = Load()) == iSeen) WaitOnce(iSeen);
  return iNow;
}

void T2Atomic32::WaitOnce(TINT32 a_iValue)
{
  // WaitOnAddress takes the value to compare by pointer, hence the local copy.
  TINT32 iCompare = a_iValue;
  WaitOnAddress(&m_iValue, &iCompare, sizeof(iCompare), INFINITE);
}

TINT32 T2Atomic32::WakeOne()
{
  WakeByAddressSingle(const_cast<TINT32*>(&m_iValue));
  return 0;
}

}  // namespace Vorlen
