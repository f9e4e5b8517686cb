/*
 * Makes line material objects by class, in fresh or caller-supplied memory.
 */
#include "Platform/DX8/ALineMaterialHAL.h"

#include <cstring>
#include <new>

using namespace Vorlen;

TObject* ALineMaterialHAL::CreateTObject()
{
  void* pMem = ::operator new(sizeof(ALineMaterialHAL));
  return pMem ? CreateTObjectInPlace(pMem) : TNULL;
}

TObject* ALineMaterialHAL::CreateTObjectInPlace(void* a_pMem)
{
  // Zeroed before construction; clearing afterwards would wipe what the constructor had set.
  memset(a_pMem, 0, sizeof(ALineMaterialHAL));
  return new (a_pMem) ALineMaterialHAL();
}

TDEFINE_CLASS_NOINIT(ALineMaterialHAL)
TDEFINE_CLASS_RECORD(ALineMaterialHAL, ALineMaterial, 0, 1)
