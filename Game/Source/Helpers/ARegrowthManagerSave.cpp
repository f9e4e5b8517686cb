// The regrowth manager's quick-save record: non-fruit objects by their
// position key with a one-byte grow-time code, the groups that had ripe
// fruit, the objects whose collision waits, the light slots and the
// respawn counter. Objects are found, never created.
#include <cmath>
#include <initializer_list>
#include <cstring>

#include "Helpers/ARegrowthManager.h"

using namespace Vorlen;

// Splits the byte into ranges: 0 for TIME_EMPTY, 1 to 127 for negative times, 128 for zero, 129 to
// 255 for positive ones. The two special values are tested first so that they keep codes of their
// own.
TUINT8 ARegrowthManager::EncodeGrowTime(TFLOAT a_fTime)
{
  if (a_fTime == 0.0f) return 128;
  if (a_fTime == TIME_EMPTY) return 0;
  if (a_fTime < 0.0f)
  {
    TFLOAT fMagnitude = -a_fTime;
    if (fMagnitude < 0.001f) fMagnitude = 0.001f;
    TFLOAT fValue = sqrtf(fMagnitude * 0.0001f) * 128.0f;
    // The floor of 1 keeps a tiny negative time off code 0, which means TIME_EMPTY; the cap of 127
    // below keeps a large one off 128, which means zero.
    if (!(fValue >= 1.0f)) fValue = 1.0f;
    if (fValue > 127.0f) fValue = 127.0f;
    return TUINT8(fValue);
  }
  // The integer's low byte; a value past 32 bits (or not a number) has none
  // to keep, so it takes the last code.
  const TFLOAT fScaled = (sqrtf(a_fTime * 0.2f) + 1.0f) * 128.0f;
  // The limit is the largest float below 2^31, so the cast can't overflow. A NaN fails the
  // comparison too and gets 255. A time of 1.25 gives (0.5 + 1) * 128 = 192.
  TINT32 iLow = (fScaled < 2147483520.0f) ? (TINT32(fScaled) & 0xFF) : 255;
  // Lifts the low byte out of the codes for zero, negative and empty times, so a positive time
  // stays positive when decoded.
  if (iLow < 129) iLow = 129;
  return TUINT8(iLow);
}

// The ranges must stay those of EncodeGrowTime: the record holds no separate sign or empty mark,
// only the code.
TFLOAT ARegrowthManager::DecodeGrowTime(TUINT8 a_uiCode)
{
  if (a_uiCode == 0) return TIME_EMPTY;
  if (a_uiCode < 128)
  {
    const TFLOAT c = a_uiCode / 128.0f;
    return -(c * c * 100000000.0f);
  }
  if (a_uiCode == 128) return 0.0f;
  const TFLOAT c = (a_uiCode - 128) / 128.0f;
  const TFLOAT d = c * c * 25.0f;
  return d * d;
}

// A linear search by exact float equality, with no tolerance, so GetSaveKey must give the same
// bits at load as it did at save. With duplicate keys the first in the list wins; no match gives
// null.
ARegrowthManager::GrowthObject* ARegrowthManager::FindObjectBySaveKey(TFLOAT a_fKey, const ObjectList& a_rList)
{
  for (auto it = a_rList.Begin(); it != a_rList.End(); ++it)
    if (it->GetSaveKey() == a_fKey) return &*it;
  return TNULL;
}

namespace {

void RegrowthSaveKey(AHackedQuickSave::Buffer* a_pBuffer, TFLOAT a_fKey, TUINT8 a_uiCode)
{
  // The key is written as its raw bits, so no rounding can spoil the exact comparison in
  // FindObjectBySaveKey.
  TINT32 iBits;
  memcpy(&iBits, &a_fKey, 4);
  a_pBuffer->WriteInt32(iBits);
  a_pBuffer->WriteUInt8(a_uiCode);
}

}  // namespace

// Neither type numbers nor field names are written for the lists, so Load must walk the types in
// the same descending order and read every field in the same sequence.
TBOOL ARegrowthManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return TTRUE;
  // One bit for each group number: group 70 is word 2, bit 6. Fruit types write nothing per
  // object, only these bits after the type loop.
  TUINT32 auiRipeGroups[8] = {};
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    const TypeLists& rLists = m_aTypeLists[t];
    if (HasTypeFlag(TUINT32(t), TYPEBIT_FRUIT))
    {
      for (auto it = rLists.m_oGrowing.Begin(); it != rLists.m_oGrowing.End(); ++it)
        if (IsRipe(&*it, t)) auiRipeGroups[it->m_uiGroup / 32] |= 1u << (it->m_uiGroup % 32);
      continue;
    }
    for (const ObjectList* pList : {&rLists.m_oGrowing, &rLists.m_oEmpty})
    {
      // The size counts placeholders as well, since the loop below writes an entry for each node
      // in the list. The growing list goes first, as Load expects.
      a_pBuffer->WriteInt32(pList->Size());
      for (auto it = pList->Begin(); it != pList->End(); ++it) RegrowthSaveKey(a_pBuffer, it->GetSaveKey(), EncodeGrowTime(it->m_fGrowTime));
    }
  }
  for (TUINT32 uiWord : auiRipeGroups) a_pBuffer->WriteInt32(TINT32(uiWord));

  a_pBuffer->WriteInt32(m_oWaitingCollisionNodes.Size());
  for (auto it = m_oWaitingCollisionNodes.Begin(); it != m_oWaitingCollisionNodes.End(); ++it)
  {
    const TINT32 iType = FindTypeOfObject(it->m_pObject);
    // The highest type whose lists hold it: the growing list, then the empty one.
    TINT32 iHolder = iType;
    for (TINT32 t = GetNumTypes() - 1; t >= 0 && iHolder < 0; t--)
      for (auto e = m_aTypeLists[t].m_oEmpty.Begin(); e != m_aTypeLists[t].m_oEmpty.End(); ++e)
        if (&*e == it->m_pObject) iHolder = t;
    // 255 marks an object found in no type's lists, and a node without an object gets key 0. The
    // entry is still written, so the count above stays right.
    RegrowthSaveKey(a_pBuffer, it->m_pObject ? it->m_pObject->GetSaveKey() : 0.0f, iHolder < 0 ? 255 : TUINT8(iHolder));
  }
  const NodeList& rEnabled = m_aGroups[0].m_oCollisionNodes;
  a_pBuffer->WriteInt32(rEnabled.Size());
  for (TINT32 i = rEnabled.Size(); i > 0; i--)
  {
    // Blank entries of the same shape as RegrowthSaveKey's. Load reads and drops them, so their
    // size must match on both sides.
    a_pBuffer->WriteInt32(0);
    a_pBuffer->WriteUInt8(0);
  }
  for (TINT32 i = 0; i < NUM_LIGHT_SLOTS; i++)
  {
    a_pBuffer->WriteInt32(m_aLightSlotIds[i]);
    a_pBuffer->WriteInt32(TINT32(m_aLightSlotWords1[i]));
    a_pBuffer->WriteInt32(TINT32(m_aLightSlotWords2[i]));
  }
  a_pBuffer->WriteInt32(m_iRespawned);
  a_pBuffer->WriteString("ARManEnd");
  return TTRUE;
}

// Resets each type's lists to empty first, then lets the record start objects growing again; an
// object the record doesn't name stays empty.
TBOOL ARegrowthManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return TTRUE;
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    TypeLists& rLists = m_aTypeLists[t];
    // Last first; a group's placeholder stays.
    ObjectList oKept;
    while (!rLists.m_oGrowing.IsEmpty())
    {
      GrowthObject* pObject = &*rLists.m_oGrowing.PopBack();
      if (pObject->m_fGrowTime == TIME_PLACEHOLDER)
      {
        // Placeholders are set aside because pushing them straight back would keep this loop from
        // ending. They are popped last first, so PushFront restores their order: A, B, C comes off
        // as C, B, A and is kept as A, B, C.
        oKept.PushFront(pObject);
        continue;
      }
      pObject->m_fGrowTime = TIME_EMPTY;
      rLists.m_oEmpty.PushBack(pObject);
    }
    while (!oKept.IsEmpty()) rLists.m_oGrowing.PushBack(&*oKept.PopFront());
    // Fruit lists are reset like the others but have no entries in the record, so the skip must
    // come after the reset and before any read.
    if (HasTypeFlag(TUINT32(t), TYPEBIT_FRUIT)) continue;
    // A count past the record's end stops at the overrun.
    for (TBOOL bGrowing : {TTRUE, TFALSE})
    {
      const TUINT32 uiCount = a_pBuffer->ReadUInt32();
      for (TUINT32 i = 0; i < uiCount && !a_pBuffer->HasOverrun(); i++)
      {
        const TFLOAT fKey = a_pBuffer->ReadFloat();
        const TUINT8 uiCode = a_pBuffer->ReadUInt8();
        // Searching the empty list is enough, since the reset above moved everything but
        // placeholders into it.
        GrowthObject* pObject = FindObjectBySaveKey(fKey, rLists.m_oEmpty);
        if (!pObject || a_pBuffer->HasOverrun()) continue;
        if (bGrowing && uiCode != 0)
          rLists.StartGrowing(pObject, DecodeGrowTime(uiCode));
        else
          pObject->m_fGrowTime = TIME_EMPTY;
      }
    }
  }

  TUINT32 auiRipeGroups[8];
  for (TUINT32& rWord : auiRipeGroups) rWord = a_pBuffer->ReadUInt32();
  // Runs after all types were reset, fruit included, so GrowGroup starts from emptied lists. Bit
  // 255 is not looked at.
  for (TUINT32 g = 0; g < 255 && !a_pBuffer->HasOverrun(); g++)
    if (auiRipeGroups[g / 32] & (1u << (g % 32))) GrowGroup(g);

  // Nodes waiting from before the load go back to their group enabled, or to the free list if they
  // have no object or group. The waiting list is then empty before the record's own entries are
  // applied below.
  while (!m_oWaitingCollisionNodes.IsEmpty())
  {
    ACollisionObjectModelNode* pNode = &*m_oWaitingCollisionNodes.PopFront();
    Group* pGroup = pNode->m_pObject ? FindOrCreateGroup(pNode->m_pObject->m_uiGroup) : TNULL;
    if (!pGroup)
    {
      m_oFreeCollisionNodes.PushBack(pNode);
      continue;
    }
    pGroup->m_uiId = pNode->m_pObject->m_uiGroup;
    pGroup->m_oCollisionNodes.PushBack(pNode);
    pNode->Enable();
  }

  const TUINT32 uiWaiting = a_pBuffer->ReadUInt32();
  for (TUINT32 i = 0; i < uiWaiting && !a_pBuffer->HasOverrun(); i++)
  {
    const TFLOAT fKey = a_pBuffer->ReadFloat();
    const TUINT8 uiType = a_pBuffer->ReadUInt8();
    // Also drops the 255 that Save writes for an unknown type, and keeps the index below within
    // the table.
    if (a_pBuffer->HasOverrun() || uiType >= GetNumTypes()) continue;
    // The object may be in either list by now, as the type loop has already moved the growing
    // ones.
    GrowthObject* pObject = FindObjectBySaveKey(fKey, m_aTypeLists[uiType].m_oEmpty);
    if (!pObject) pObject = FindObjectBySaveKey(fKey, m_aTypeLists[uiType].m_oGrowing);
    if (pObject) DeactivateObjectCollision(pObject);
  }
  const TUINT32 uiEnabled = a_pBuffer->ReadUInt32();
  for (TUINT32 i = 0; i < uiEnabled && !a_pBuffer->HasOverrun(); i++)
  {
    a_pBuffer->ReadUInt32();
    a_pBuffer->ReadUInt8();
  }
  for (TINT32 i = 0; i < NUM_LIGHT_SLOTS; i++)
  {
    m_aLightSlotIds[i] = a_pBuffer->ReadInt32();
    m_aLightSlotWords1[i] = a_pBuffer->ReadUInt32();
    m_aLightSlotWords2[i] = a_pBuffer->ReadUInt32();
  }
  m_iRespawned = a_pBuffer->ReadInt32();
  a_pBuffer->ReadTag("ARManEnd");
  return TTRUE;
}
