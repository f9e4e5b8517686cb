/*
 * Makes line mesh objects by class, in fresh or caller-supplied memory.
 */
#include "Platform/DX8/ALineMeshHAL.h"

#include <cstring>
#include <new>

using namespace Vorlen;

TObject* ALineMeshHAL::CreateTObject()
{
  void* pMem = ::operator new(sizeof(ALineMeshHAL));
  return pMem ? CreateTObjectInPlace(pMem) : TNULL;
}

TObject* ALineMeshHAL::CreateTObjectInPlace(void* a_pMem)
{
  // Has to come before the constructor, whose results it would otherwise erase.
  memset(a_pMem, 0, sizeof(ALineMeshHAL));
  return new (a_pMem) ALineMeshHAL();
}

TDEFINE_CLASS_NOINIT(ALineMeshHAL)
TDEFINE_CLASS_RECORD(ALineMeshHAL, ALineMesh, 0, 1)
