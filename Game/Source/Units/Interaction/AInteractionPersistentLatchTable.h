// The persistent latches' values by name: 17 buckets of chained nodes. The
// names are not owned (they live in the manager's name slots) and compare
// exactly.
#pragma once

#include "Core/Types.h"

class AInteractionPersistentLatchTable
{
public:
  static constexpr Vorlen::TINT32 NUM_BUCKETS = 17;

  struct Node
  {
    const char* m_szName;
    Vorlen::TINT32 m_iValue;
    Node* m_pNext;
  };

  AInteractionPersistentLatchTable();
  ~AInteractionPersistentLatchTable();

  AInteractionPersistentLatchTable(const AInteractionPersistentLatchTable&) = delete;
  AInteractionPersistentLatchTable& operator=(const AInteractionPersistentLatchTable&) = delete;

  // An equal name takes the value; a new one goes to its chain's end.
  void Set(const char* a_szName, Vorlen::TINT32 a_iValue);
  Vorlen::TBOOL Get(const char* a_szName, Vorlen::TINT32& a_riOut) const;
  void Clear();
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  // Bucket order, then chain order.
  const Node* GetBucket(Vorlen::TINT32 a_iIndex) const { return m_apBuckets[a_iIndex]; }

  // h = h * 5 + c over the name's bytes taken as signed chars.
  static Vorlen::TUINT32 HashLatchName(const char* a_szName);

private:
  Node* m_apBuckets[NUM_BUCKETS];
  Vorlen::TINT32 m_iCount;
};
