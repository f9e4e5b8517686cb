/*
 * Puts its 50 entries on the free list and asks the instance manager for as many dynamic
 * instances; destruction gives the instances back and empties both lists.
 */
#include "Helpers/ACarChaseInstancePool.h"

#include "Helpers/AInstanceManager.h"

using namespace Vorlen;

ACarChaseInstancePool::ACarChaseInstancePool()
{
  for (Entry& rEntry : m_aEntries) m_oFreeList.PushFront(&rEntry);
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->CreateDynamicInstances(NUM_ENTRIES);
}

ACarChaseInstancePool::~ACarChaseInstancePool()
{
  if (AInstanceManager* pInstances = AInstanceManager::GetSingleton()) pInstances->DestroyDynamicInstances();
  m_oUsedList.Clear();
  m_oFreeList.Clear();
}
