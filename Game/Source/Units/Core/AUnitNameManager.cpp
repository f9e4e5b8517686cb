/*
 * Keeps a chained hash table from names to unit ids and offers script functions that find units by
 * name or by type name. Registering, looking up and removing a name all hash it to one bucket and
 * walk that chain, while the search from id to name has to scan the whole table. The table holds
 * ids and no unit pointers, so FindUnit asks the unit manager for the unit on each call.
 * FindUnitOfType does not use the table and walks the unit manager's list instead.
 */
#include "Units/Core/AUnitNameManager.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AUnitNameManager::ms_oFunctionTable(&TGetClass(AUnitNameManager), TNULL);

TDEFINE_CLASS_CREATE(AUnitNameManager)
TDEFINE_CLASS_RECORD(AUnitNameManager, TObject, 1, 0)

void AUnitNameManager::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  // The table gets a getter instead of an object, and the getter reads the current singleton each
  // time it is called.
  rTable.Initialise(&AUnitNameManager::GetScriptInstance);
  rTable.AddFunction(AMakeMethodPointer("RetrieveByName", &AUnitNameManager::FindUnit));
  rTable.AddFunction(AMakeMethodPointer("RetrieveByType", &AUnitNameManager::FindUnitOfType));
}

void AUnitNameManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AUnitNameManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

// The trailing parentheses zero the bucket array; each chain walk relies on null as its end.
AUnitNameManager::AUnitNameManager() : m_iNumNames(0), m_iNumBuckets(NUM_BUCKETS), m_ppBuckets(new Node*[NUM_BUCKETS]())
{
}

AUnitNameManager::~AUnitNameManager()
{
  Clear();
  delete[] m_ppBuckets;
}

TINT32 AUnitNameManager::GetBucketIndex(const TPString8& a_rName)
{
  TUINT32 uiHash = 0;
  // For "ab" the hash is 97 * 5 + 98 = 583, and 583 % 17 gives bucket 5. The signed cast gives
  // bytes above 127 the same value whether or not plain char is signed: byte 255 adds -1, wrapped
  // to unsigned.
  for (const char* p = a_rName.GetString(); *p; p++) uiHash = uiHash * 5 + TUINT32(TINT32(static_cast<signed char>(*p)));
  return TINT32(uiHash % NUM_BUCKETS);
}

AUnitNameManager::Node* AUnitNameManager::Find(const TPString8& a_rName) const
{
  for (Node* pNode = m_ppBuckets[GetBucketIndex(a_rName)]; pNode; pNode = pNode->m_pNext)
    if (pNode->m_oName == a_rName) return pNode;
  return TNULL;
}

void AUnitNameManager::SetUnitName(const TPString8& a_rName, TINT32 a_iId)
{
  if (Node* pNode = Find(a_rName))
  {
    pNode->m_iId = a_iId;
    return;
  }
  // A new node goes to the tail, so within a bucket the names stay in the order they were
  // registered. GetUnitName depends on that order when several names share an id.
  Node** ppLink = &m_ppBuckets[GetBucketIndex(a_rName)];
  while (*ppLink) ppLink = &(*ppLink)->m_pNext;
  *ppLink = new Node{a_rName, a_iId, TNULL};
  m_iNumNames++;
}

TINT32 AUnitNameManager::GetUnitId(const TPString8& a_rName) const
{
  const Node* pNode = Find(a_rName);
  return pNode ? pNode->m_iId : -1;
}

AUnit* AUnitNameManager::FindUnit(TPString8 a_oName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  return pUnits ? pUnits->FindUnitById(GetUnitId(a_oName)) : TNULL;
}

TPString8 AUnitNameManager::GetUnitName(TINT32 a_iId) const
{
  for (TINT32 i = 0; i < m_iNumBuckets; i++)
    for (const Node* pNode = m_ppBuckets[i]; pNode; pNode = pNode->m_pNext)
      if (pNode->m_iId == a_iId) return pNode->m_oName;
  return TPString8();
}

void AUnitNameManager::RemoveUnitName(const TPString8& a_rName)
{
  // Walking the links instead of the nodes lets the head of a chain and a later node be unlinked
  // by the same assignment.
  for (Node** ppLink = &m_ppBuckets[GetBucketIndex(a_rName)]; *ppLink; ppLink = &(*ppLink)->m_pNext)
  {
    if ((*ppLink)->m_oName != a_rName) continue;
    Node* pNode = *ppLink;
    *ppLink = pNode->m_pNext;
    delete pNode;
    m_iNumNames--;
    // SetUnitName keeps each name unique, so one removal is enough. Going on would also step
    // through the deleted node's link.
    return;
  }
}

void AUnitNameManager::Clear()
{
  for (TINT32 i = 0; i < m_iNumBuckets; i++)
  {
    while (Node* pNode = m_ppBuckets[i])
    {
      // The bucket moves to the next node before the delete, because the link is stored in the
      // node being freed.
      m_ppBuckets[i] = pNode->m_pNext;
      delete pNode;
    }
  }
  m_iNumNames = 0;
}

AUnit* AUnitNameManager::FindUnitOfType(TPString8 a_oTypeName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  AUnitManager::UnitList& rUnits = pUnits->GetUnitList();
  // Units marked for deletion may still be in the list and are passed over, as are units without a
  // type.
  for (AUnit* pUnit = rUnits.Begin(); pUnit != rUnits.End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion() && pUnit->GetUnitType() && pUnit->GetUnitType()->GetName() == a_oTypeName) return pUnit;
  return TNULL;
}
