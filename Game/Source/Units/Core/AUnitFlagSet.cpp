/*
 * Reads named flags into one flat array, where a flag's index is also its bit, and answers
 * questions about flag words held by callers. Each group is a contiguous run of that array with
 * its mask worked out in advance, so the exclusivity checks need only find the run and test bits.
 * Mask groups are kept apart in a map from name to bits and play no part in exclusivity. The set
 * never changes a caller's word except in AddGroupMask.
 */
#include "Units/Core/AUnitFlagSet.h"

#include "AMemory.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kMaskGroup = "maskgroup";

TBOOL IsMaskGroup(const PBPropertyName* a_pName)
{
  return a_pName && a_pName->GetString() && T2String8::Compare(a_pName->GetString(), kMaskGroup) == 0;
}

const char* UnitFlagSetStringOf(const PBPropertyValue* a_pValue)
{
  return a_pValue && a_pValue->GetType() == PBPropertyValue::Type::String ? a_pValue->GetString() : TNULL;
}

}  // namespace

AUnitFlagSet::AUnitFlagSet() : m_iNumFlags(0), m_iNumGroups(0), m_oMaskGroups(AMemory::GetAllocator(AMemory::POOL_Misc)) {}

TBOOL AUnitFlagSet::Load(const char* a_szFileName)
{
  // Without a file system (a manager made before the engine) nothing loads.
  if (!TFileManager::GetSingleton()) return TFALSE;
  TKVZ oFile;
  // Nothing is cleared before or after this, so loading a second file adds to the flags already
  // held.
  if (oFile.Load(a_szFileName, 0) != TKVZ::LOAD_OK) return TFALSE;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  if (!pMain)
  {
    TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: %s holds no flags\n", a_szFileName);
    oFile.Close();
    return TFALSE;
  }

  // The first pass gives every flag its index. Mask groups refer to flags by name, so they can be
  // resolved only once this pass is done.
  for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
  {
    if (IsMaskGroup(pProperty->GetName())) continue;
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!pValue || pValue->GetType() != PBPropertyValue::Type::Array)
    {
      TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: %s: a group is no array of flag names; skipped\n", a_szFileName);
      continue;
    }
    AddGroup(pValue->GetArray());
  }
  for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
  {
    if (!IsMaskGroup(pProperty->GetName())) continue;
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties)
    {
      TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: %s: a mask group is no block; skipped\n", a_szFileName);
      continue;
    }
    AddMaskGroup(pValue->GetProperties());
  }
  oFile.Close();
  return TTRUE;
}

void AUnitFlagSet::AddGroup(const PBPropertyValueArray* a_pArray)
{
  const TUINT32 uiSize = a_pArray ? a_pArray->GetSize() : 0;
  if (uiSize == 0) return;
  // Flags of a group beyond the limit are not stored either, so they cannot be found by name.
  if (m_iNumGroups >= MAX_NUM_GROUPS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: more than %d groups; a group of %u flags is left out\n", MAX_NUM_GROUPS, uiSize);
    return;
  }

  // The slot is filled in before it is counted. If the group ends up empty, the count stays and
  // the next group reuses the slot.
  Group& rGroup = m_aGroups[m_iNumGroups];
  rGroup.m_iFirst = m_iNumFlags;
  TUINT32 uiLeftOut = 0;
  for (TUINT32 i = 0; i < uiSize; i++)
  {
    const char* szName = UnitFlagSetStringOf(a_pArray->GetValue(i));
    if (!szName)
    {
      TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: flag %u of a group is no name; skipped\n", i);
      continue;
    }
    // The loop runs on after the array is full just to count what is lost, so that one warning
    // covers the whole group.
    if (m_iNumFlags >= MAX_NUM_FLAGS)
    {
      uiLeftOut++;
      continue;
    }
    m_aFlagNames[m_iNumFlags++] = szName;
  }
  if (uiLeftOut) TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: more than %d flags; %u left out\n", MAX_NUM_FLAGS, uiLeftOut);
  // A group that kept no flag is no group.
  if (m_iNumFlags == rGroup.m_iFirst) return;

  // With 3 flags already stored, a group of 2 gets first 3, end 5 and mask 0x18 (bits 3 and 4).
  // The flag limit keeps the shift at 31 or less.
  rGroup.m_iEnd = m_iNumFlags;
  rGroup.m_uiMask = 0;
  for (TINT32 i = rGroup.m_iFirst; i < rGroup.m_iEnd; i++) rGroup.m_uiMask |= 1u << i;
  m_iNumGroups++;
}

void AUnitFlagSet::AddMaskGroup(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return;
  const char* szName = UnitFlagSetStringOf(a_pBlock->GetProperty("name"));
  const TPString8 oName(szName ? szName : "");
  const PBPropertyValue* pFlags = a_pBlock->GetProperty("flags");
  const PBPropertyValueArray* pArray = pFlags && pFlags->GetType() == PBPropertyValue::Type::Array ? pFlags->GetArray() : TNULL;
  const TUINT32 uiSize = pArray ? pArray->GetSize() : 0;
  // A mask group with a missing or empty flag list is dropped without a warning.
  if (uiSize == 0) return;

  TUINT32 uiMask = 0;
  for (TUINT32 i = 0; i < uiSize; i++)
  {
    const char* szFlag = UnitFlagSetStringOf(pArray->GetValue(i));
    const TINT32 iIndex = szFlag ? GetFlagIndex(TPString8(szFlag)) : -1;
    if (iIndex < 0)
    {
      TUtil::Log(TUtil::LogType_Warning, "AUnitFlagSet: mask group '%s' names the unknown flag '%s'; skipped\n", oName.GetString(),
                 szFlag ? szFlag : "");
      // One unknown flag discards the whole mask, so a stored mask is never a partial one. Flags 0
      // and 3, for example, give 0x9.
      return;
    }
    uiMask |= 1u << (iIndex & 31);
  }
  m_oMaskGroups.Insert(oName, uiMask);
}

TINT32 AUnitFlagSet::GetFlagIndex(const TPString8& a_rName) const
{
  // If two groups use the same flag name, the lower index wins and the later flag cannot be
  // reached by name.
  for (TINT32 i = 0; i < m_iNumFlags; i++)
    if (m_aFlagNames[i] == a_rName) return i;
  return -1;
}

TBOOL AUnitFlagSet::GetMaskGroup(TUINT32& a_ruiMask, const TPString8& a_rName) const
{
  t_MaskGroups::Iterator it = m_oMaskGroups.Find(a_rName);
  // The caller's mask is left untouched when the name is not found.
  if (it == m_oMaskGroups.End()) return TFALSE;
  a_ruiMask = it->second;
  return TTRUE;
}

const AUnitFlagSet::Group* AUnitFlagSet::FindGroup(TINT32 a_iIndex) const
{
  // Runs do not overlap, since the flag count only grows, so at most one group can match. Negative
  // indices and those past the last flag match none.
  for (TINT32 i = 0; i < m_iNumGroups; i++)
    if (m_aGroups[i].m_iFirst <= a_iIndex && a_iIndex < m_aGroups[i].m_iEnd) return &m_aGroups[i];
  return TNULL;
}

TBOOL AUnitFlagSet::CanSetFlag(TUINT32 a_uiFlags, TINT32 a_iIndex) const
{
  const Group* pGroup = FindGroup(a_iIndex);
  if (!pGroup) return TTRUE;
  // The flag's own bit is taken out, so a flag that is already set does not block itself. For mask
  // 0x18 and index 3 the others are 0x10: the word 0x08 passes and 0x10 is refused.
  const TUINT32 uiOthers = pGroup->m_uiMask & ~(1u << (a_iIndex & 31));
  return (a_uiFlags & uiOthers) == 0;
}

void AUnitFlagSet::AddGroupMask(TUINT32& a_ruiFlags, TINT32 a_iIndex) const
{
  // The whole group goes in, the index's own bit included: index 4 of a group with mask 0x18 sets
  // bits 3 and 4.
  if (const Group* pGroup = FindGroup(a_iIndex)) a_ruiFlags |= pGroup->m_uiMask;
}
