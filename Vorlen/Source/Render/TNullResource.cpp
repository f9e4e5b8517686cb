/*
 * Makes TNullResource objects in fresh heap memory or in a block supplied by the caller, which
 * must be suitably aligned and hold at least sizeof(TNullResource) bytes.
 */
#include "Render/TNullResource.h"

#include <cstring>

namespace Vorlen {

// Created by class on zero-filled memory.
TObject* TNullResource::CreateTObject()
{
  void* pMem = ::operator new(sizeof(TNullResource));
  memset(pMem, 0, sizeof(TNullResource));
  return new (pMem) TNullResource();
}

TObject* TNullResource::CreateTObjectInPlace(void* a_pMem)
{
  memset(a_pMem, 0, sizeof(TNullResource));
  return new (a_pMem) TNullResource();
}

TDEFINE_CLASS_NOINIT(TNullResource)
TDEFINE_CLASS_RECORD(TNullResource, TResource, 0, 1)

}  // namespace Vorlen
