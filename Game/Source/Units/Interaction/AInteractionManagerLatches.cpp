/*
 * Turns condition names into latch indexes, forces requirements satisfied, and keeps the named
 * integer latches that go into a save. A condition's index points into m_aLatchNames and stands
 * for a bit in a sequence's latch words. The named integer latches are separate from those bits:
 * their values sit in a hash table whose nodes point at names in the manager's own slots. Table,
 * slots and slot count must therefore change together, which StorePersistentLatch and
 * ClearPersistentLatches see to.
 */
#include <cstring>

#include "Units/Interaction/AInteractionManager.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Latch names

AInteractionCondition& AInteractionManager::ParseCondition(AInteractionCondition& a_rOut, const TPString8& a_rName)
{
  const char* szName = a_rName.GetString();
  const TUINT32 uiLength = T2String8::Length(szName);
  TUINT8 uiFlags = 0;
  // The length tests leave at least one character after the prefix, so a bare "not_" is itself a
  // latch name. Only one prefix is taken off: "not_latch_door" is the negated latch "latch_door",
  // while "latch_door" is the persistent latch "door".
  if (uiLength >= 5 && T2String8::CompareNoCase(szName, "not_", 4) == 0)
  {
    szName += 4;
    uiFlags = AInteractionCondition::FLAG_NEGATED;
  }
  else if (uiLength >= 7 && T2String8::CompareNoCase(szName, "latch_", 6) == 0)
  {
    szName += 6;
    uiFlags = AInteractionCondition::FLAG_PERSISTENT;
  }
  const TPString8 oLatch(szName);
  a_rOut.m_uiFlags = uiFlags;
  // "door", "not_door" and "latch_door" share one index, so one can set what another tests.
  for (TINT32 i = 0; i < m_aLatchNames.Size(); i++)
    if (m_aLatchNames[i] == oLatch)
    {
      a_rOut.m_iLatch = i;
      return a_rOut;
    }
  if (m_aLatchNames.Size() >= MAX_LATCH_NAMES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: more than %d latch names; \"%s\" is refused\n", MAX_LATCH_NAMES, szName);
    // A sequence ignores writes to latch -1 and reads it as clear, so a refused plain condition
    // fails and a refused negated one holds.
    a_rOut.m_iLatch = -1;
    return a_rOut;
  }
  m_aLatchNames.Push(oLatch);
  a_rOut.m_iLatch = m_aLatchNames.Size() - 1;
  return a_rOut;
}

// Requirement overrides

TBOOL AInteractionManager::ForceRequirementSatisfied(TINT32 a_iIndex, TBOOL a_bSatisfied)
{
  if (a_iIndex < 0) return TFALSE;
  AInteractionManager* pManager = GetSingleton();
  if (!pManager || a_iIndex >= pManager->m_aRequirements.Size()) return TFALSE;
  // Passing false lifts the override; it does not force the requirement to fail.
  pManager->m_aRequirements[a_iIndex]->SetOverride(a_bSatisfied ? AInteractionRequirement::OVERRIDE_SATISFIED : AInteractionRequirement::OVERRIDE_NONE);
  return TTRUE;
}

void AInteractionManager::ClearRequirementOverrides()
{
  for (TINT32 i = 0; i < m_aRequirements.Size(); i++) m_aRequirements[i]->SetOverride(AInteractionRequirement::OVERRIDE_NONE);
}

// Persistent latches

TBOOL AInteractionManager::StorePersistentLatch(const char* a_szName, TINT32 a_iValue)
{
  char szName[PERSISTENT_LATCH_NAME_SIZE];
  T2String8::CopySafe(szName, a_szName ? a_szName : "", PERSISTENT_LATCH_NAME_SIZE);
  TINT32 iOld = 0;
  // A known name is updated in place, so this works even when the slots are full.
  if (m_oPersistentLatches.Get(szName, iOld))
  {
    m_oPersistentLatches.Set(szName, a_iValue);
    return TTRUE;
  }
  if (m_iNumPersistentLatches >= MAX_PERSISTENT_LATCHES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: more than %d persistent latches; \"%s\" is refused\n", MAX_PERSISTENT_LATCHES, szName);
    return TFALSE;
  }
  // The table keeps only the pointer, so the name must be in its lasting slot before Set; the
  // local buffer dies with this call. Slots are given back only by ClearPersistentLatches, and a
  // latch set to 0 still holds one.
  char* pSlot = m_aPersistentLatchNames[m_iNumPersistentLatches++];
  memcpy(pSlot, szName, PERSISTENT_LATCH_NAME_SIZE);
  m_oPersistentLatches.Set(pSlot, a_iValue);
  return TTRUE;
}

void AInteractionManager::SetPersistentLatch(TPString8 a_strName, TINT32 a_iValue)
{
  StorePersistentLatch(a_strName.GetString(), a_iValue);
}

TINT32 AInteractionManager::GetPersistentLatch(const char* a_szName) const
{
  TINT32 iValue = 0;
  if (!a_szName || !m_oPersistentLatches.Get(a_szName, iValue)) return 0;
  return iValue;
}

void AInteractionManager::ClearPersistentLatches()
{
  // The nodes go along with the slots their names live in; otherwise they would point at wiped or
  // reused names.
  m_oPersistentLatches.Clear();
  memset(m_aPersistentLatchNames, 0, sizeof(m_aPersistentLatchNames));
  m_iNumPersistentLatches = 0;
}

void AInteractionManager::SavePersistentLatches(AHackedQuickSave::Buffer& a_rBuffer)
{
  // The count comes first and must match the pairs that follow, as the loader reads that many.
  a_rBuffer.WriteInt32(m_oPersistentLatches.GetCount());
  for (TINT32 i = 0; i < AInteractionPersistentLatchTable::NUM_BUCKETS; i++)
    for (const AInteractionPersistentLatchTable::Node* pNode = m_oPersistentLatches.GetBucket(i); pNode; pNode = pNode->m_pNext)
    {
      a_rBuffer.WriteString(pNode->m_szName);
      a_rBuffer.WriteInt32(pNode->m_iValue);
    }
}

TBOOL AInteractionManager::LoadPersistentLatches(AHackedQuickSave::Buffer& a_rBuffer)
{
  // Latches from before the load are dropped even if the load then fails.
  ClearPersistentLatches();
  TINT32 iCount = a_rBuffer.ReadInt32();
  TBOOL bSound = !a_rBuffer.HasOverrun();
  if (iCount < 0 || iCount > MAX_PERSISTENT_LATCHES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: %d saved persistent latches; read as %d\n", iCount, iCount < 0 ? 0 : MAX_PERSISTENT_LATCHES);
    iCount = iCount < 0 ? 0 : MAX_PERSISTENT_LATCHES;
    bSound = TFALSE;
  }
  for (TINT32 i = 0; i < iCount && !a_rBuffer.HasOverrun(); i++)
  {
    // A longer name is cut as a set latch's is.
    char szName[PERSISTENT_LATCH_NAME_SIZE];
    a_rBuffer.ReadString(szName, sizeof(szName));
    const TINT32 iValue = a_rBuffer.ReadInt32();
    // Tested after both reads, so a pair cut short is not stored; the pairs before it stay, though
    // the load returns false.
    if (a_rBuffer.HasOverrun()) break;
    StorePersistentLatch(szName, iValue);
  }
  if (a_rBuffer.HasOverrun())
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionManager: the saved persistent latches end early\n");
    return TFALSE;
  }
  return bSound;
}
