/*
 * Keeps a fixed pool of treasure records that move between a free and an active list, and decides
 * where they lie, when they can be found and what they are worth. Placing takes a record off the
 * free list, fills in time, position and kind, and pushes it on the active list; removal transfers
 * it back and marks it KIND_FREE, so list and kind must change together. The constructor leaves
 * both lists empty, so Initialise, Reset or Load must fill them before anything can be placed.
 * Activate reads the limits and patch rule that the spawner depends on. Update polls the sabotage
 * quests, whose stage selects the leaks to place, and keeps one particle effect at the current
 * leak.
 */
#include "Helpers/ATreasureManager.h"

#include <string.h>

#include "ARandom.h"
#include "File/TKVZRange.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Math/TMath.h"
#include "Quests/AQuestManager.h"
#include "Services/AEffectService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ATreasureManager::ms_oFunctionTable(&TGetClass(ATreasureManager), TNULL);

TDEFINE_CLASS_CREATE(ATreasureManager)
TDEFINE_CLASS_RECORD(ATreasureManager, TObject, 1, 0)

static const char* const s_aszTreasureKindNames[ATreasureManager::NUM_KINDS] = {"flowers", "cans", "traps", "none"};
static const char s_szTreasureFile[] = "Data/Treasure/Treasure.kvz";
// Length of a day on the spawner's clock, which UpdateSpawning runs 72 times as fast as
// TreasureNow; 1200 units of TreasureNow therefore make one day.
static const TFLOAT s_fTreasureDaySeconds = 86400.0f;
// Periodic spawning places at most this many treasures of a kind at once.
static const TINT32 s_iTreasureMaxSpawnsPerCall = ATreasureManager::MAX_TREASURES;
// Size of the index buffer on SpawnTreasure's stack, and so the most areas one call considers.
static const TINT32 s_iTreasureMaxAreas = 64;

// Falls back to a local generator while no ARandom exists, so that callers need no check.
static TRandom& TreasureRandom()
{
  if (ARandom* pRandom = ARandom::GetSingleton()) return pRandom->m_oRandom;
  static TRandom s_oRandom;
  return s_oRandom;
}

// The sabotage check's timer draws from a source of its own, so that the
// game's shared sequence stays as it is.
static TRandom s_oTreasureCheckRandom;

// Without a time manager the time is 0. Records stamped HIDDEN_TIME still count as old enough
// then, because their age is 100000000.
static TFLOAT TreasureNow()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  return pTime ? pTime->GetTotalTime() : 0.0f;
}

// Null both for a missing manager and when the manager has no such network; each caller checks the
// result.
static AInteriorNetwork* TreasureFindNetwork(const TPString8& a_rName)
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  return pNetworks ? pNetworks->FindNetwork(a_rName) : TNULL;
}

ATreasureManager::ATreasureManager()
{
  for (TFLOAT& rfLast : m_afLastSpawn) rfLast = -1200.0f;
  // A rate of -1 marks the settings as unread; LoadData tests for exactly this value.
  m_aKinds[0].m_fPerDay = -1.0f;
  // The closing entry of an empty patch table: a minimum of -1 matches an object count of 0 or
  // more and gives room for no treasure.
  m_aPatches[0] = {0, -1};
}

// The leak effect holds this object as its callback's user data, so it has to be released before
// the object goes. Reset does so only for an active manager; the second call covers an inactive
// one and does nothing when the pointer is already null.
ATreasureManager::~ATreasureManager()
{
  if (m_bActive) Reset();
  ReleaseLeakEffect();
  m_oFreeList.Clear();
  m_oActiveList.Clear();
}

void ATreasureManager::InitialiseClass()
{
  // The table gets a function instead of an object, so the singleton is looked up through
  // GetInstance and need not exist at registration.
  ms_oFunctionTable.Initialise(&ATreasureManager::GetInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("AddTreasure", &ATreasureManager::AddTreasure));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("AddGopherTraps", &ATreasureManager::AddGopherTraps));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("RemoveGopherTraps", &ATreasureManager::RemoveGopherTraps));
}

void ATreasureManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* ATreasureManager::GetInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* ATreasureManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

const char* ATreasureManager::GetKindName(TINT32 a_iKind)
{
  return a_iKind >= 0 && a_iKind < NUM_KINDS ? s_aszTreasureKindNames[a_iKind] : "";
}

// ---------------------------------------------------------------------------
// Life cycle

TBOOL ATreasureManager::Initialise()
{
  // Leaves the manager inactive; Reset, which shares this code, has to put the flag back itself.
  // Spawn counts, flags and the sabotage stage are not touched.
  m_bActive = TFALSE;
  m_oFreeList.Clear();
  m_oActiveList.Clear();
  for (Treasure& rTreasure : m_aTreasures)
  {
    // The kind is set along with the list because Save writes the kind alone and Load rebuilds the
    // lists from it.
    rTreasure.m_cKind = KIND_FREE;
    m_oFreeList.PushFront(&rTreasure);
  }
  return TTRUE;
}

void ATreasureManager::Reset()
{
  // Initialise clears the flag, so its value is kept across the call: a reset empties the world
  // without stopping an active manager.
  const TBOOL bActive = m_bActive;
  Initialise();
  m_bActive = bActive;
  ReleaseLeakEffect();
}

void ATreasureManager::Activate()
{
  m_bActive = TTRUE;
  m_iSabotageStage = 0;
  // The result can be ignored: if the file cannot be read on first use, the totals stay 0 and
  // AddTreasureAt refuses every kind. Locator treasures and gopher traps do not ask for those
  // limits.
  LoadData();
  // The age a record needs before IsFindable accepts it; GetValue starts to add worth at twice
  // this age.
  m_fHiddenTime = 2400.0f;
  for (TINT32 i = 0; i < NUM_KINDS; i++)
  {
    m_afLastSpawn[i] = -1200.0f;
    m_aiSpawned[i] = 0;
    // With its bit cleared a kind may still be placed but not found, until SetKindEnabled, the
    // sabotage or a loaded game sets the bit.
    m_uiFlags &= TUINT8(~(1u << i));
  }
  m_uiFlags &= TUINT8(~FLAG_LEAKS);
}

void ATreasureManager::Deactivate()
{
  if (!m_bActive) return;
  Reset();
  // Has to follow Reset, which restores the active flag it found.
  m_bActive = TFALSE;
}

TBOOL ATreasureManager::LoadData()
{
  // A successful read replaces the -1 with the file's rate. After a failure the mark remains, so
  // the next Activate tries again.
  if (m_aKinds[0].m_fPerDay != -1.0f) return TTRUE;
  if (m_oFile.Load(s_szTreasureFile, 0) != TKVZ::LOAD_OK)
  {
    m_oFile.Close();
    TUtil::Log(TUtil::LogType_Error, "ATreasureManager: cannot read %s\n", s_szTreasureFile);
    return TFALSE;
  }
  const TKVZRange oRange(m_oFile);
  const KindSettings* pKinds = m_oFile.CastSymbol<KindSettings>("Other");
  const TINT32* piNumPatches = m_oFile.CastSymbol<TINT32>("NumbOfPatches");
  const Patch* pPatches = m_oFile.CastSymbol<Patch>("Patches");
  // Both pointers are checked against the file's extent before anything is read through them.
  // Without settings the load fails; the patches are checked separately below and may be missing.
  if (!oRange.ContainsRecords(pKinds, NUM_KINDS) || !oRange.ContainsRecords(piNumPatches, 1))
  {
    m_oFile.Close();
    TUtil::Log(TUtil::LogType_Error, "ATreasureManager: %s lacks its settings\n", s_szTreasureFile);
    return TFALSE;
  }
  // The table has room for MAX_PATCHES and its closing entry.
  TINT32 iNumPatches = *piNumPatches;
  TMath::Clip(iNumPatches, 0, MAX_PATCHES);
  // A patch table that does not fit in the file counts as empty. The kinds' settings are still
  // used, and areas judged by regrowth objects then have no room.
  if (!oRange.ContainsRecords(pPatches, TUINT64(iNumPatches))) iNumPatches = 0;
  memcpy(m_aKinds, pKinds, sizeof(m_aKinds));
  m_iNumPatches = 0;
  // Copied back to front, because GetAreaCapacity takes the first entry whose minimum is met and
  // so needs the largest minimum first. File entries (maximum, minimum) of (1, 0), (3, 10), (5,
  // 20) become (5, 20), (3, 10), (1, 0), closed by (0, -1); an area with 12 objects fails 20,
  // meets 10 and holds 3.
  for (TINT32 i = iNumPatches - 1; i >= 0; i--) m_aPatches[m_iNumPatches++] = pPatches[i];
  m_aPatches[m_iNumPatches] = {0, -1};
  // Closing is possible here because the settings and patches have been copied into members; the
  // symbol pointers must not be used after it.
  m_oFile.Close();
  return TTRUE;
}

// ---------------------------------------------------------------------------
// Placing

ATreasureManager::Treasure* ATreasureManager::TakeFree()
{
  // The record handed out is in neither list and still KIND_FREE. The caller must set its kind and
  // push it on the active list, or it is lost to the pool until the next Initialise or Load.
  if (m_oFreeList.IsEmpty()) return TNULL;
  return AsTreasure(m_oFreeList.PopFront());
}

TINT32 ATreasureManager::GetAreaCapacity(AInteriorArea* a_pArea, const char* a_szAreaName, TUINT8 a_uiType) const
{
  // Without a regrowth type the area's own name is read as its capacity: "3" allows three
  // treasures, while a null name or one that reads as 0 allows one.
  if (a_uiType == NO_REGROWTH_TYPE)
  {
    const TINT32 iCapacity = a_szAreaName ? T2String8::StringToInt(a_szAreaName) : 0;
    return iCapacity == 0 ? 1 : iCapacity;
  }
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  const TINT32 iObjects = pRegrowth ? pRegrowth->CountInArea(a_pArea, a_uiType) : 0;
  // The bound includes m_iNumPatches itself, which is the closing entry, so an area with too few
  // objects for the other entries gets 0.
  for (TINT32 i = 0; i <= m_iNumPatches; i++)
    if (m_aPatches[i].m_iMinObjects <= iObjects) return m_aPatches[i].m_iMaxTreasures;
  return 0;
}

// Goes through the network's areas in random order and places at most one treasure in each per
// call, so a count above 1 spreads over several areas. An unknown network or a kind out of range
// places nothing.
void ATreasureManager::SpawnTreasure(const TPString8& a_rNetwork, TFLOAT a_fHeightOffset, TINT32 a_iCount, TUINT8 a_uiRegrowthType, TINT32 a_iKind)
{
  AInteriorNetwork* pNetwork = TreasureFindNetwork(a_rNetwork);
  if (!pNetwork || a_iKind < 0 || a_iKind >= NUM_KINDS) return;
  TINT32 aiAreas[s_iTreasureMaxAreas];
  const TINT32 iNumAreas = pNetwork->GetAreasInRandomOrder(aiAreas, s_iTreasureMaxAreas);
  for (TINT32 i = 0; i < iNumAreas && a_iCount > 0; i++)
  {
    AInteriorArea* pArea = aiAreas[i] >= 0 ? pNetwork->GetNode(aiAreas[i]) : TNULL;
    if (!pArea) continue;
    const TINT32 iPresent = CountTreasuresInArea(pArea, a_iKind);
    // Only treasures of the same kind fill an area; other kinds lying there do not count against
    // its capacity.
    if (iPresent >= GetAreaCapacity(pArea, pNetwork->GetAreaName(aiAreas[i]).GetString(), a_uiRegrowthType)) continue;
    TVector4 vPosition;
    pArea->GetRandomPosition(vPosition);
    vPosition.y += a_fHeightOffset;
    AddTreasureAt(vPosition, a_iKind);
    // Counts down even when AddTreasureAt refuses. Its refusals depend on the kind's limits and
    // the pool, not on the position, so another area would be refused as well.
    a_iCount--;
  }
}

ATreasureManager::Treasure* ATreasureManager::AddTreasureAt(const TVector4& a_rPosition, TINT32 a_iKind)
{
  if (a_iKind < 0 || a_iKind >= NUM_KINDS) return TNULL;
  // Two separate limits: m_iTotal bounds everything spawned since Activate, including what was dug
  // up, while m_iMaxActive bounds what lies in the world now. Removing a treasure makes room under
  // the second but not the first.
  if (m_aiSpawned[a_iKind] >= m_aKinds[a_iKind].m_iTotal) return TNULL;
  if (CountTreasures(a_iKind) >= m_aKinds[a_iKind].m_iMaxActive) return TNULL;
  Treasure* pTreasure = TakeFree();
  if (!pTreasure) return TNULL;
  // A stamp this far in the past makes the record old enough at once, so only the kind's bit
  // decides whether it can be found.
  pTreasure->m_fTime = HIDDEN_TIME;
  pTreasure->m_vPosition = TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f);
  pTreasure->m_cKind = TINT8(a_iKind);
  m_aiSpawned[a_iKind]++;
  m_oActiveList.PushFront(pTreasure);
  return pTreasure;
}

void ATreasureManager::AddLocatorTreasures(const ATerrainLocatorList* a_pList, const TMatrix44& a_rBase, TINT32 a_iKind, const char* a_szPrefix)
{
  if (!m_bActive || !a_pList || !a_szPrefix || a_iKind < 0 || a_iKind >= NUM_KINDS) return;
  // Only the prefix is compared, ignoring case, so one call collects every numbered locator of a
  // family.
  const TUINT32 uiPrefixLength = TUINT32(strlen(a_szPrefix));
  for (TINT32 i = 0; i < a_pList->GetNumLocators(); i++)
  {
    const char* szName = a_pList->GetLocatorName(i);
    const ATerrainLocator* pLocator = a_pList->GetLocator(i);
    if (!szName || !pLocator || T2String8::CompareNoCase(szName, a_szPrefix, uiPrefixLength) != 0) continue;
    TINT8 cNumber = 0;
    if (const char* szLeak = strstr(szName, "leak"))
    {
      // The digits after "leak" give the order of repair that IsFindable follows. One locator is
      // an exception: "leak03B02" would read as 3 and is made 5.
      cNumber = TINT8(T2String8::StringToInt(szLeak + 4));
      if (strcmp(szName, "leak03B02") == 0) cNumber = 5;
      // "leakNNB..." belongs to the first sabotage, the others to the second.
      const TBOOL bFirst = strlen(szLeak) > 6 && szLeak[6] == 'B';
      // The stage must be set before the leaks are added, as CheckSabotage does; at stage 0 no
      // leak locator passes.
      if (m_iSabotageStage != (bFirst ? 1 : 2)) continue;
    }
    Treasure* pTreasure = TakeFree();
    // An empty pool ends the whole pass; the locators after this one get no treasure.
    if (!pTreasure) return;
    TMatrix44 oLocator;
    pLocator->GetMatrix(oLocator);
    const TVector4& rAt = oLocator.GetTranslation();
    const TVector4& rX = a_rBase.AsBasisVector4(0);
    const TVector4& rY = a_rBase.AsBasisVector4(1);
    const TVector4& rZ = a_rBase.AsBasisVector4(2);
    const TVector4& rT = a_rBase.AsBasisVector4(3);
    pTreasure->m_cNumber = cNumber;
    // The locator's position as a row vector times the base matrix: each coordinate scales one
    // basis vector, and the fourth adds the translation.
    pTreasure->m_vPosition = TVector4(rAt.x * rX.x + rAt.y * rY.x + rAt.z * rZ.x + rT.x, rAt.x * rX.y + rAt.y * rY.y + rAt.z * rZ.y + rT.y,
                                      rAt.x * rX.z + rAt.y * rY.z + rAt.z * rZ.z + rT.z, 1.0f);
    pTreasure->m_fTime = HIDDEN_TIME;
    pTreasure->m_cKind = TINT8(a_iKind);
    // Counted as spawned although neither of the kind's limits is checked here, so locator
    // treasures use up the total that AddTreasureAt compares with.
    m_aiSpawned[a_iKind]++;
    m_oActiveList.PushFront(pTreasure);
  }
}

// Uses a base that turns the locators' axes into the world's: (x, y, z) becomes (x, -z, y), so a
// locator at (1, 2, 3) puts its treasure at (1, -3, 2).
void ATreasureManager::AddLocatorTreasures(const ATerrainLocatorList* a_pList, TINT32 a_iKind, const char* a_szPrefix)
{
  TMatrix44 oAxes = TMatrix44::IDENTITY;
  oAxes.SetBasisVector4(0, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  oAxes.SetBasisVector4(1, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  oAxes.SetBasisVector4(2, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  oAxes.SetBasisVector4(3, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  AddLocatorTreasures(a_pList, oAxes, a_iKind, a_szPrefix);
}

void ATreasureManager::AddLeaks()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Without a terrain the list is null, which AddLocatorTreasures takes as nothing to do.
  AddLocatorTreasures(pTerrain ? pTerrain->GetLocatorList() : TNULL, KIND_LEAK, "leak");
}

void ATreasureManager::AddTreasure(TPString8 a_strNetwork, TINT32 a_iCount, TPString8 a_strType, TINT32 a_iKind)
{
  ARegrowthManager::Types* pTypes = ARegrowthManager::GetTypes();
  const TINT32 iType = pTypes ? pTypes->FindName(a_strType.GetString()) : -1;
  // A type of -1 narrows to 255, which is NO_REGROWTH_TYPE, so without a type table the areas'
  // names decide the capacity.
  SpawnTreasure(a_strNetwork, 0.0f, a_iCount, TUINT8(iType), a_iKind);
}

void ATreasureManager::AddGopherTraps()
{
  // Clears the earlier traps first, so that repeated calls do not stack several in one area.
  RemoveGopherTraps();
  AInteriorNetwork* pTraps = TreasureFindNetwork(TPString8(s_aszTreasureKindNames[KIND_TRAPS]));
  for (TINT32 i = 0; pTraps && i < pTraps->GetNumAreas(); i++)
  {
    AInteriorArea* pArea = pTraps->GetNode(i);
    if (!pArea) continue;
    Treasure* pTreasure = TakeFree();
    if (!pTreasure) return;
    // Fills the record directly instead of through AddTreasureAt: one trap goes to the centre of
    // each area whatever the kind's limits, and the spawn count does not change.
    pTreasure->m_fTime = HIDDEN_TIME;
    pArea->GetCentre(pTreasure->m_vPosition);
    pTreasure->m_vPosition.w = 1.0f;
    pTreasure->m_cKind = KIND_TRAPS;
    m_oActiveList.PushFront(pTreasure);
  }
}

// Takes away only traps that lie inside an area of the trap network, which includes those the
// spawner put there. Without the network nothing is removed.
void ATreasureManager::RemoveGopherTraps()
{
  AInteriorNetwork* pTraps = TreasureFindNetwork(TPString8(s_aszTreasureKindNames[KIND_TRAPS]));
  if (!pTraps) return;
  T2GenericSListNode* pNode = m_oActiveList.Begin();
  while (pNode != m_oActiveList.End())
  {
    Treasure* pTreasure = AsTreasure(pNode);
    // Steps on before the transfer, which relinks the node into the free list; following its link
    // afterwards would walk the wrong list.
    pNode = pNode->Next();
    if (pTreasure->m_cKind != KIND_TRAPS) continue;
    for (TINT32 i = 0; i < pTraps->GetNumAreas(); i++)
    {
      const AInteriorArea* pArea = pTraps->GetNode(i);
      if (!pArea || !pArea->ContainsPoint(pTreasure->m_vPosition)) continue;
      m_oActiveList.Transfer(pTreasure, m_oFreeList);
      pTreasure->m_cKind = KIND_FREE;
      // Areas may overlap; going on would transfer the same record a second time.
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Finding and removing

TBOOL ATreasureManager::RemoveTreasure(Treasure* a_pTreasure)
{
  // Only a record of the pool that lies in the world: records in the world
  // are of kinds 0 to 3, free ones of kind 4.
  const TBOOL bOwn = a_pTreasure >= m_aTreasures && a_pTreasure < m_aTreasures + MAX_TREASURES;
  // Also turns away null and a record already freed, whose transfer out of the active list would
  // be wrong because it is no longer there.
  if (!bOwn || a_pTreasure->m_cKind < 0 || a_pTreasure->m_cKind >= NUM_KINDS) return TTRUE;
  m_oActiveList.Transfer(a_pTreasure, m_oFreeList);
  if (a_pTreasure->m_cKind == KIND_LEAK)
  {
    // Moving the number on makes the next leak findable. The effect at the repaired one is ended,
    // and Update starts another at its next check if a leak has the new number.
    m_iLeakNumber++;
    ReleaseLeakEffect();
  }
  // A free record is kind 4, so that a saved game does not bring it back.
  a_pTreasure->m_cKind = KIND_FREE;
  return TTRUE;
}

void ATreasureManager::RemoveAllOfKind(TINT32 a_iKind)
{
  T2GenericSListNode* pNode = m_oActiveList.Begin();
  while (pNode != m_oActiveList.End())
  {
    Treasure* pTreasure = AsTreasure(pNode);
    // RemoveTreasure moves the node to the other list, so the successor is read first.
    pNode = pNode->Next();
    if (pTreasure->m_cKind == a_iKind) RemoveTreasure(pTreasure);
  }
  // Each leak removed above has moved the number on; this discards that count. CheckSabotage sets
  // 1 again when it starts a stage.
  if (a_iKind == KIND_LEAK) m_iLeakNumber = 0;
}

TINT32 ATreasureManager::CountTreasures(TINT32 a_iKind) const
{
  TINT32 iCount = 0;
  for (T2GenericSListNode* pNode = m_oActiveList.Begin(); pNode != m_oActiveList.End(); pNode = pNode->Next())
    iCount += AsTreasure(pNode)->m_cKind == a_iKind;
  return iCount;
}

TINT32 ATreasureManager::CountTreasuresInArea(AInteriorArea* a_pArea, TINT32 a_iKind) const
{
  TINT32 iCount = 0;
  // A null area ends the loop at once and counts 0.
  for (T2GenericSListNode* pNode = m_oActiveList.Begin(); a_pArea && pNode != m_oActiveList.End(); pNode = pNode->Next())
  {
    const Treasure* pTreasure = AsTreasure(pNode);
    iCount += pTreasure->m_cKind == a_iKind && a_pArea->ContainsPoint(pTreasure->m_vPosition);
  }
  return iCount;
}

void ATreasureManager::SetKindEnabled(TUINT32 a_uiKind, TBOOL a_bEnabled)
{
  // The flags are eight bits wide; a larger kind has no bit.
  if (a_uiKind >= 8) return;
  if (a_bEnabled)
    m_uiFlags |= TUINT8(1u << a_uiKind);
  else
    m_uiFlags &= TUINT8(~(1u << a_uiKind));
}

TBOOL ATreasureManager::IsFindable(const Treasure& a_rTreasure, TFLOAT a_fNow) const
{
  if (a_rTreasure.m_cKind < 0 || a_rTreasure.m_cKind >= NUM_KINDS) return TFALSE;
  // Written as a negated comparison so that a time that is not a number, as a damaged save could
  // hold, is refused too.
  if (!(a_fNow - a_rTreasure.m_fTime >= m_fHiddenTime)) return TFALSE;
  if (!(m_uiFlags & (1u << a_rTreasure.m_cKind))) return TFALSE;
  // Leaks can be found one at a time, in the order of their numbers.
  return a_rTreasure.m_cKind != KIND_LEAK || a_rTreasure.m_cNumber == m_iLeakNumber;
}

// Compares squared distances in the ground plane, so height plays no part and no root is needed.
// The limit itself is still in range, and of two equally near treasures the later one in the list
// wins.
ATreasureManager::Treasure* ATreasureManager::FindNearestTreasure(const TVector4& a_rPosition, TFLOAT a_fMaxDistance)
{
  const TFLOAT fNow = TreasureNow();
  TFLOAT fBest = a_fMaxDistance * a_fMaxDistance;
  Treasure* pBest = TNULL;
  for (T2GenericSListNode* pNode = m_oActiveList.Begin(); pNode != m_oActiveList.End(); pNode = pNode->Next())
  {
    Treasure* pTreasure = AsTreasure(pNode);
    if (!IsFindable(*pTreasure, fNow)) continue;
    const TFLOAT fZ = a_rPosition.z - pTreasure->m_vPosition.z, fX = a_rPosition.x - pTreasure->m_vPosition.x;
    const TFLOAT fDistSq = fZ * fZ + fX * fX;
    if (fDistSq > fBest) continue;
    pBest = pTreasure;
    fBest = fDistSq;
  }
  return pBest;
}

ATreasureManager::Treasure* ATreasureManager::FindTreasureInFront(const TVector4& a_rPosition, const TVector2& a_rFacing, TFLOAT a_fMaxDistance,
                                                                  TINT32 a_iKind)
{
  const TFLOAT fNow = TreasureNow();
  TFLOAT fBest = a_fMaxDistance;
  Treasure* pBest = TNULL;
  for (T2GenericSListNode* pNode = m_oActiveList.Begin(); pNode != m_oActiveList.End(); pNode = pNode->Next())
  {
    Treasure* pTreasure = AsTreasure(pNode);
    if (!IsFindable(*pTreasure, fNow) || (a_iKind != KIND_ANY && a_iKind != pTreasure->m_cKind)) continue;
    TVector2 vTo(pTreasure->m_vPosition.x - a_rPosition.x, pTreasure->m_vPosition.z - a_rPosition.z);
    // Drops what lies behind, and also a treasure exactly at the position, whose zero vector has
    // no direction to normalise.
    if (!(TVector2::DotProduct(vTo, a_rFacing) > 0.0f)) continue;
    const TFLOAT fLength = vTo.NormalizeMag();
    // Both vectors must have unit length for 0.8 to be a cosine, about 37 degrees to either side.
    // A treasure 3 ahead and 1 aside gives 0.95 and passes; 1 ahead and 1 aside gives 0.71 and
    // fails.
    if (fLength > fBest || !(TVector2::DotProduct(vTo, a_rFacing) > 0.8f)) continue;
    pBest = pTreasure;
    fBest = fLength;
  }
  return pBest;
}

// Worth 25 plus a random part, plus one for each unit of age beyond twice the hidden time, up to
// 75. With a hidden time of 2400, an age of 4850 adds 50; a record stamped HIDDEN_TIME gets the
// full 75.
TINT32 ATreasureManager::Treasure::GetValue() const
{
  ATreasureManager* pManager = ATreasureManager::GetSingleton();
  const TFLOAT fHidden = pManager ? pManager->m_fHiddenTime : 2400.0f;
  TFLOAT fAge = TreasureNow() - m_fTime - 2.0f * fHidden;
  TMath::Clip(fAge, 0.0f, 75.0f);
  return TINT32(fAge) + TreasureRandom().GetInt(25) + 25;
}

// ---------------------------------------------------------------------------
// Spawning and the sabotage

void ATreasureManager::UpdateSpawning()
{
  if (!m_bActive) return;
  ARegrowthManager::Types* pTypes = ARegrowthManager::GetTypes();
  const TINT32 iFlowerType = pTypes ? pTypes->FindName("treasurebells") : -1;
  // At time 0 the clock already stands at 108000, a day and a quarter, so with the last spawn at
  // -1200 about 1.26 days are due on the first call.
  const TFLOAT fClock = TreasureNow() * 72.0f + s_fTreasureDaySeconds + 21600.0f;
  for (TINT32 k = 0; k < NUM_KINDS; k++)
  {
    // The leaks' kind has no network of its own; its records come from terrain locators.
    if (strcmp(s_aszTreasureKindNames[k], "none") == 0) continue;
    const TPString8 strNetwork(s_aszTreasureKindNames[k]);
    const TUINT8 uiType = k == KIND_FLOWERS ? TUINT8(iFlowerType) : NO_REGROWTH_TYPE;
    const KindSettings& rKind = m_aKinds[k];
    if (rKind.m_fPerDay != 0.0f)
    {
      // Treasures owed since the last spawn, with a fraction. At a rate of 2 a day, a clock of
      // 108000 and a last spawn of -1200, this is 2.53: two are tried and 0.53 remains.
      TFLOAT fDue = (fClock - m_afLastSpawn[k]) / s_fTreasureDaySeconds * rKind.m_fPerDay;
      // A rate beyond the pool's size spawns what the pool can hold.
      for (TINT32 n = 0; fDue >= 1.0f; n++)
      {
        if (n == s_iTreasureMaxSpawnsPerCall)
        {
          // Drops the rest of the backlog, so it is not carried into later calls.
          fDue = 0.0f;
          break;
        }
        fDue -= 1.0f;
        SpawnTreasure(strNetwork, 0.0f, 1, uiType, k);
      }
      // Sets the last spawn back by the time the remaining fraction stands for, so that no part of
      // a treasure is lost between calls. In the example, 43200 seconds times 0.528 gives 108000 -
      // 22800 = 85200.
      m_afLastSpawn[k] = fClock - s_fTreasureDaySeconds / rKind.m_fPerDay * fDue;
    }
    else
    {
      // A rate of 0 means the whole total at once instead of over time. It is done while none has
      // been spawned, so a call that could place nothing is repeated by the next.
      if (m_aiSpawned[k] <= 0)
        for (TINT32 n = 0; n < TMath::Min(rKind.m_iTotal, s_iTreasureMaxSpawnsPerCall); n++) SpawnTreasure(strNetwork, 0.0f, 1, uiType, k);
      m_afLastSpawn[k] = -1.0f;
    }
  }
}

void ATreasureManager::Update(TFLOAT a_fDeltaTime)
{
  if (!m_bActive) return;
  m_fCheckTimer -= a_fDeltaTime;
  // The quests are polled every 3 to 4 seconds, after a first wait of 10, not every frame.
  if (m_fCheckTimer >= 0.0f) return;
  CheckSabotage();
  m_fCheckTimer = 3.0f + s_oTreasureCheckRandom.GetFloatMinMax(0.0f, 1.0f);
  // Runs after the check so that leaks placed just now get their effect at once. It also replaces
  // an effect that ended or was released with a repaired leak.
  if ((m_uiFlags & FLAG_LEAKS) && !m_pLeakEffect) StartLeakEffect();
}

// A state machine over the two quests: stage 0 is none, 1 the first and 2 the second. An assigned
// quest moves the stage forward and places its leaks; one that is neither assigned nor complete
// while leaks are out moves it back and removes them. A completed quest keeps its stage.
void ATreasureManager::CheckSabotage()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TPString8 strFirst("Leofric Raccoon Sabotage"), strSecond("Leofric Raccoon Sabotage 2");
  // Without a quest manager both tests are false, which counts as a quest given up.
  const auto Assigned = [pQuests](const TPString8& a_rName) { return pQuests && pQuests->FindAssignedQuest(a_rName, 1) != TNULL; };
  const auto Complete = [pQuests](const TPString8& a_rName) { return pQuests && pQuests->IsQuestComplete(a_rName, 1); };
  if (m_iSabotageStage == 0)
  {
    if (Assigned(strFirst))
    {
      m_iLeakNumber = 1;
      // Set before AddLeaks, which picks the locators by stage.
      m_iSabotageStage = 1;
      AddLeaks();
      m_uiFlags |= FLAG_LEAKS;
    }
    else if (Assigned(strSecond))
    {
      // Its leaks follow at the next check.
      m_iLeakNumber = 1;
      m_iSabotageStage = 1;
    }
  }
  else if (m_iSabotageStage <= 1)
  {
    if (Assigned(strSecond))
    {
      m_iLeakNumber = 1;
      m_iSabotageStage = 2;
      AddLeaks();
      m_uiFlags |= FLAG_LEAKS;
    }
    else if ((m_uiFlags & FLAG_LEAKS) && !Assigned(strFirst) && !Complete(strFirst))
    {
      m_iLeakNumber = 1;
      m_iSabotageStage = 0;
      RemoveAllOfKind(KIND_LEAK);
      m_uiFlags &= TUINT8(~FLAG_LEAKS);
    }
  }
  else if (m_iSabotageStage == 2 && (m_uiFlags & FLAG_LEAKS) && !Assigned(strSecond) && !Complete(strSecond))
  {
    m_iLeakNumber = 1;
    // Goes back to 1, not 0, from where the second quest can be assigned again.
    m_iSabotageStage = 1;
    RemoveAllOfKind(KIND_LEAK);
    m_uiFlags &= TUINT8(~FLAG_LEAKS);
  }
}

void ATreasureManager::StartLeakEffect()
{
  for (T2GenericSListNode* pNode = m_oActiveList.Begin(); pNode != m_oActiveList.End(); pNode = pNode->Next())
  {
    const Treasure* pTreasure = AsTreasure(pNode);
    if (pTreasure->m_cKind != KIND_LEAK || pTreasure->m_cNumber != m_iLeakNumber) continue;
    AEffectService& rEffects = AEffectService::Get();
    m_iLeakEffectType = rEffects.FindEffectType("pipeleak");
    m_pLeakEffect = rEffects.CreateEffect(m_iLeakEffectType, pTreasure->m_vPosition, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
    // The callback clears m_pLeakEffect when the effect ends by itself; otherwise a dead pointer
    // would stay there and keep Update from starting another.
    if (m_pLeakEffect) rEffects.SetEffectEndCallback(m_pLeakEffect, &ATreasureManager::OnLeakEffectEnded, this);
    // One effect shows the current leak.
    return;
  }
}

void ATreasureManager::OnLeakEffectEnded(AParticleEffect* a_pEffect, void* a_pUserData)
{
  ATreasureManager* pManager = static_cast<ATreasureManager*>(a_pUserData);
  // An older effect may end after a new one has taken its place; only the current one clears the
  // pointer.
  if (pManager->m_pLeakEffect == a_pEffect) pManager->m_pLeakEffect = TNULL;
}

void ATreasureManager::ReleaseLeakEffect()
{
  AParticleEffect* pEffect = m_pLeakEffect;
  if (!pEffect) return;
  // Cleared before the destruction, so that an end callback during it finds no match.
  m_pLeakEffect = TNULL;
  AEffectService::Get().DestroyEffect(pEffect);
}

// ---------------------------------------------------------------------------
// Quick save

TBOOL ATreasureManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteString("ATMan");
  a_pBuffer->WriteInt32(m_iSabotageStage);
  a_pBuffer->WriteInt32(m_iLeakNumber);
  a_pBuffer->WriteUInt8(m_uiFlags);
  for (TINT32 k = 0; k < NUM_KINDS; k++)
  {
    a_pBuffer->WriteInt32(m_aiSpawned[k]);
    a_pBuffer->WriteFloat(m_afLastSpawn[k]);
  }
  // Writes the whole pool in array order, free records too, so the record count need not be
  // stored. Load must read the same fields in the same order.
  for (const Treasure& rTreasure : m_aTreasures)
  {
    a_pBuffer->WriteFloat(rTreasure.m_vPosition.x);
    a_pBuffer->WriteFloat(rTreasure.m_vPosition.y);
    a_pBuffer->WriteFloat(rTreasure.m_vPosition.z);
    a_pBuffer->WriteFloat(rTreasure.m_fTime);
    a_pBuffer->WriteUInt8(TUINT8(rTreasure.m_cKind));
    // This byte exists only for leaks, so Load must decide by the kind just read whether to fetch
    // it.
    if (rTreasure.m_cKind == KIND_LEAK) a_pBuffer->WriteUInt8(TUINT8(rTreasure.m_cNumber));
  }
  a_pBuffer->WriteString("ATManEnd");
  return TTRUE;
}

TBOOL ATreasureManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->ReadTag("ATMan");
  // The lists are emptied before the records are overwritten, because each record is pushed again
  // below according to its saved kind.
  m_oFreeList.Clear();
  m_oActiveList.Clear();
  m_iSabotageStage = a_pBuffer->ReadInt32();
  // The stage steers CheckSabotage, which handles only 0 to 2.
  TMath::Clip(m_iSabotageStage, 0, 2);
  m_iLeakNumber = a_pBuffer->ReadInt32();
  m_uiFlags = a_pBuffer->ReadUInt8();
  for (TINT32 k = 0; k < NUM_KINDS; k++)
  {
    m_aiSpawned[k] = a_pBuffer->ReadInt32();
    m_afLastSpawn[k] = a_pBuffer->ReadFloat();
  }
  for (Treasure& rTreasure : m_aTreasures)
  {
    // Separate declarators are evaluated from left to right; as arguments of the constructor the
    // three reads would have no fixed order.
    const TFLOAT fX = a_pBuffer->ReadFloat(), fY = a_pBuffer->ReadFloat(), fZ = a_pBuffer->ReadFloat();
    rTreasure.m_vPosition = TVector4(fX, fY, fZ, 1.0f);
    rTreasure.m_fTime = a_pBuffer->ReadFloat();
    const TUINT8 uiKind = a_pBuffer->ReadUInt8();
    // An unknown kind is a free record.
    rTreasure.m_cKind = uiKind < KIND_FREE ? TINT8(uiKind) : KIND_FREE;
    // Tests the byte as read, matching what Save wrote, so the reads stay in step with the buffer.
    rTreasure.m_cNumber = uiKind == KIND_LEAK ? TINT8(a_pBuffer->ReadUInt8()) : TINT8(0);
    if (rTreasure.m_cKind == KIND_FREE)
      m_oFreeList.PushFront(&rTreasure);
    else
      m_oActiveList.PushFront(&rTreasure);
  }
  a_pBuffer->ReadTag("ATManEnd");
  if (a_pBuffer->HasOverrun())
  {
    // A cut record brings back no treasure.
    TUtil::Log(TUtil::LogType_Error, "ATreasureManager: the saved record is cut short\n");
    Reset();
  }
  return TTRUE;
}
