#include "Units/Core/AUnitAesthetic.h"

#include <cstring>

using namespace Vorlen;

// The memory is cleared before the object is built in it.
TObject* AUnitAesthetic::CreateTObject()
{
  void* pMem = TClassAllocate<AUnitAesthetic>();
  return pMem ? CreateTObjectInPlace(pMem) : TNULL;
}

TObject* AUnitAesthetic::CreateTObjectInPlace(void* a_pMem)
{
  memset(a_pMem, 0, sizeof(AUnitAesthetic));
  return new (a_pMem) AUnitAesthetic();
}

TDEFINE_CLASS_NOINIT(AUnitAesthetic)
TDEFINE_CLASS_RECORD(AUnitAesthetic, AAnimatedUnit, 0, 1)
