/*
 * Returns a released proxy to its map, or frees it when it has none.
 */
#include "Units/Core/AUnitProxy.h"

#include "Units/Core/AUIDMap.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitProxy, TObject, 0, 1)

void AUnitProxy::Delete()
{
  if (m_pMap)
    m_pMap->ReleaseProxy(this);
  else
    TObject::Delete();
}
