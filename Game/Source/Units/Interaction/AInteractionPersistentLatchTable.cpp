/*
 * A small chained hash table from name to integer. It allocates and deletes its nodes but only
 * borrows the names, which must stay unchanged until Clear.
 */
#include "Units/Interaction/AInteractionPersistentLatchTable.h"

#include <cstring>

using namespace Vorlen;

AInteractionPersistentLatchTable::AInteractionPersistentLatchTable() : m_apBuckets{}, m_iCount(0) {}

AInteractionPersistentLatchTable::~AInteractionPersistentLatchTable()
{
  Clear();
}

TUINT32 AInteractionPersistentLatchTable::HashLatchName(const char* a_szName)
{
  TUINT32 uiHash = 0;
  // The signed cast gives the same hash whether or not plain char is signed. "ab" gives 97 * 5 +
  // 98 = 583, so bucket 583 % 17 = 5.
  for (const char* pc = a_szName; *pc; pc++) uiHash = uiHash * 5 + TUINT32(TINT32(static_cast<signed char>(*pc)));
  return uiHash;
}

void AInteractionPersistentLatchTable::Set(const char* a_szName, TINT32 a_iValue)
{
  Node** ppLink = &m_apBuckets[HashLatchName(a_szName) % NUM_BUCKETS];
  // Walking the links rather than the nodes leaves ppLink at the null link to fill, also in an
  // empty bucket.
  for (; *ppLink; ppLink = &(*ppLink)->m_pNext)
    if (strcmp((*ppLink)->m_szName, a_szName) == 0)
    {
      (*ppLink)->m_iValue = a_iValue;
      return;
    }
  *ppLink = new Node{a_szName, a_iValue, TNULL};
  m_iCount++;
}

TBOOL AInteractionPersistentLatchTable::Get(const char* a_szName, TINT32& a_riOut) const
{
  for (const Node* pNode = m_apBuckets[HashLatchName(a_szName) % NUM_BUCKETS]; pNode; pNode = pNode->m_pNext)
    if (strcmp(pNode->m_szName, a_szName) == 0)
    {
      a_riOut = pNode->m_iValue;
      return TTRUE;
    }
  // a_riOut is left untouched when the name is not found.
  return TFALSE;
}

void AInteractionPersistentLatchTable::Clear()
{
  for (Node*& rpBucket : m_apBuckets)
    while (Node* pNode = rpBucket)
    {
      // The bucket moves on before its node is deleted.
      rpBucket = pNode->m_pNext;
      delete pNode;
    }
  m_iCount = 0;
}
