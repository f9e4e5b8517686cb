/*
 * Holds the areas and goals of an interior network in place inside loaded data and answers queries
 * by index, name, address and floor height. Load takes the data from the asset library or from a
 * file of its own, CheckData tests and corrects it, and only then are goal heights probed and the
 * name lookups built. Goals that cannot be probed yet wait in groups until NotifyGroup tells them.
 * All networks are linked in one list, which leads from a record's address back to its network.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "Assets/AAssetLoader.h"
#include "Core/TMemory.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetwork, TObject, 0, 1)

const char* const AInteriorNetwork::AREA_NA = "AREA_NA";

namespace {

// Every network that exists, for the records to find theirs.
TGenericDList s_oNetworks;

// Both functions use the global allocator, because a block has to be freed by the allocator that
// gave it.
void* AllocateFileBlock(TUINT8, TUINT32 a_uiSize, TINT16, TUINT32, void*)
{
  return GetGlobalAllocator()->Malloc(a_uiSize);
}

void FreeFileBlock(TUINT8, void* a_pBlock, TINT16, TUINT32, void*)
{
  GetGlobalAllocator()->Free(a_pBlock);
}

// A stretch of the data that must not share bytes with another.
struct Region
{
  // Half open: uiEnd is the first byte after the stretch, so two stretches that only touch do not
  // overlap.
  uintptr_t uiStart;
  uintptr_t uiEnd;
};

// Without a terrain the ground counts as height 0, so callers need no test of their own.
TFLOAT GroundBottom(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain ? pTerrain->GetGroundHeightBottom(a_fX, a_fZ, a_uiMask) : 0.0f;
}

TFLOAT GroundTop(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiMask)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain ? pTerrain->GetGroundHeightTop(a_fX, a_fZ, a_uiMask) : 0.0f;
}

// Returned by reference for indices out of range, so it cannot be a local of the getters.
const TPString8 s_oEmptyName;

}  // namespace

AInteriorNetwork::AInteriorNetwork()
    : m_pKVZ(TNULL),
      m_pINetwork(TNULL),
      m_bFloorProbe(TTRUE),
      m_iNumGroups(0),
      m_pGoalInterfaces(TNULL),
      m_bPersistent(TFALSE),
      m_pAreaNameLookup(TNULL),
      m_pGoalNameLookup(TNULL),
      m_iNumAreas(0),
      m_iNumGoals(0),
      m_iNumPrimaryAreas(0),
      m_iNumSpecialEntries(0),
      m_pAreaNames(TNULL),
      m_pGoalNames(TNULL),
      m_pGoalInteractionNames(TNULL)
{
  // Serials rise with each network made, so a network built at the address of a deleted one still
  // differs from it in IsLive.
  static TUINT32 s_uiNextSerial = 1;
  m_uiSerial = s_uiNextSerial++;
  m_oRegistryNode.m_pNetwork = this;
  // The record search can meet this network from here on, but passes over it while it has no
  // header.
  s_oNetworks.InsertTail(&m_oRegistryNode);
}

AInteriorNetwork::~AInteriorNetwork()
{
  // The groups are emptied while the goal interfaces linked in them still exist, as FreeData
  // deletes those.
  for (TINT32 i = m_iNumGroups - 1; i >= 0; i--) m_aGroups[i].Clear();
  m_iNumGroups = 0;
  FreeData();
  m_oOccupants.Clear();
  m_oRegistryNode.Remove();
}

// Serves the destructor, a new Load and a refused CheckData alike, so each pointer may still be
// null. The groups, the occupants and the network's name are not touched.
void AInteriorNetwork::FreeData()
{
  EmptyNameLookup(m_pAreaNameLookup);
  EmptyNameLookup(m_pGoalNameLookup);
  delete[] m_pGoalInterfaces;
  m_pGoalInterfaces = TNULL;
  delete[] m_pAreaNames;
  delete[] m_pGoalNames;
  delete[] m_pGoalInteractionNames;
  m_pAreaNames = m_pGoalNames = m_pGoalInteractionNames = TNULL;
  // Null when the data came from the asset library, whose records are then left alone. An own file
  // takes its records with it, so pointers to them end here.
  if (m_pKVZ)
  {
    m_pKVZ->Close();
    delete m_pKVZ;
    m_pKVZ = TNULL;
  }
  delete m_pAreaNameLookup;
  delete m_pGoalNameLookup;
  m_pAreaNameLookup = m_pGoalNameLookup = TNULL;
  m_pINetwork = TNULL;
  // GetGoalRecord and the special entry queries test only the counts before they read the header,
  // so these must be 0 whenever the header is null.
  m_iNumAreas = m_iNumGoals = m_iNumPrimaryAreas = m_iNumSpecialEntries = 0;
}

AInteriorNetwork* AInteriorNetwork::GetFirstNetwork()
{
  if (s_oNetworks.IsEmpty()) return TNULL;
  return static_cast<RegistryNode*>(s_oNetworks.Begin())->m_pNetwork;
}

AInteriorNetwork* AInteriorNetwork::GetNextNetwork() const
{
  // End() stands for no network, so it has to be ruled out before the cast.
  TGenericDList::TNode* pNext = m_oRegistryNode.Next();
  if (pNext == s_oNetworks.End()) return TNULL;
  return static_cast<RegistryNode*>(pNext)->m_pNetwork;
}

// The pointer is only compared and never followed, so it may belong to a network that has been
// deleted. The serial then tells whether the network now at that address is the one that was
// meant.
TBOOL AInteriorNetwork::IsLive(const AInteriorNetwork* a_pNetwork, TUINT32 a_uiSerial)
{
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = pNetwork->GetNextNetwork())
    if (pNetwork == a_pNetwork) return pNetwork->m_uiSerial == a_uiSerial;
  return TFALSE;
}

// Tests whether the address falls into the area or goal array of a network; corners, links and
// special entries are not looked for. With 3 areas of 64 bytes the areas span 192 bytes, so offset
// 191 still matches and offset 192 does not. The counts are 0 until CheckData has passed, and no
// record is found before that.
AInteriorNetwork* AInteriorNetwork::FindNetworkOfRecord(const void* a_pRecord)
{
  const uintptr_t uiAddress = reinterpret_cast<uintptr_t>(a_pRecord);
  for (AInteriorNetwork* pNetwork = GetFirstNetwork(); pNetwork; pNetwork = pNetwork->GetNextNetwork())
  {
    if (!pNetwork->m_pINetwork) continue;
    const uintptr_t uiAreas = reinterpret_cast<uintptr_t>(pNetwork->m_pINetwork->m_pAreas.Get());
    if (uiAddress >= uiAreas && uiAddress < uiAreas + sizeof(AInteriorArea) * TUINT32(pNetwork->m_iNumAreas)) return pNetwork;
    const uintptr_t uiGoals = reinterpret_cast<uintptr_t>(pNetwork->m_pINetwork->m_pGoals.Get());
    if (uiAddress >= uiGoals && uiAddress < uiGoals + sizeof(AInteriorGoal) * TUINT32(pNetwork->m_iNumGoals)) return pNetwork;
  }
  return TNULL;
}

// Replaces whatever was loaded before. The result is true, with no areas or goals, when a file
// loads but has no INetwork symbol; it is false when the file cannot be loaded or CheckData
// refuses the data.
TBOOL AInteriorNetwork::Load(const TPString8& a_rName, const char* a_szPath)
{
  FreeData();
  m_strName = a_rName;

  const TKVZ* pFile = TNULL;
  // Data already in the library is preferred, and a_szPath is then not used.
  INetwork* pHeader = static_cast<INetwork*>(AAssetLoader::GetSymbolAddress(m_strName.GetCString(), "INetwork", AAssetType_Library));
  if (pHeader)
  {
    pFile = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  }
  else
  {
    m_pKVZ = new TKVZ;
    m_pKVZ->SetMemoryFunctions(AllocateFileBlock, FreeFileBlock, TNULL);
    if (!a_szPath || m_pKVZ->Load(a_szPath, 0) != TKVZ::LOAD_OK)
    {
      TUtil::Log(TUtil::LogType_Error, "AInteriorNetwork: could not load '%s'\n", a_szPath ? a_szPath : "");
      delete m_pKVZ;
      m_pKVZ = TNULL;
      return TFALSE;
    }
    pHeader = static_cast<INetwork*>(m_pKVZ->GetSymbolAddress("INetwork"));
    // The symbol table serves only to find the header, so the lookup has to come first.
    m_pKVZ->DeleteSymbolTable();
    pFile = m_pKVZ;
  }
  if (!pHeader) return TTRUE;

  // CheckData reads the header through this member; FreeData clears it again on a refusal.
  m_pINetwork = pHeader;
  if (!CheckData(pFile))
  {
    FreeData();
    return TFALSE;
  }

  // Sized for the case that no goal can be probed. Only goals that fail take an interface, packed
  // from the front.
  m_pGoalInterfaces = m_iNumGoals > 0 ? new AGoalCollisionUpdateGoalInterface[size_t(m_iNumGoals)] : TNULL;
  TINT32 iNextInterface = 0;
  for (TINT32 i = 0; i < m_iNumGoals; i++)
  {
    AInteriorGoal* pGoal = GetGoalRecord(i);
    // The probe finds this network by the goal's address, which works only now that CheckData has
    // set the counts. It fails while no terrain exists, and the goal then waits in its group; a
    // goal of group -1 joins none and is left to a later probe such as the one in GetPosition.
    if (!pGoal->UpdateFloorHeight()) AddGoalCollisionUpdate(&m_pGoalInterfaces[iNextInterface++], pGoal);
  }

  BuildNameLookup(m_pAreaNameLookup, m_pAreaNames, m_iNumAreas);
  BuildNameLookup(m_pGoalNameLookup, m_pGoalNames, m_iNumGoals);
  return TTRUE;
}

// Works in two stages. Up to the overlap test it only reads and may refuse the data; after that it
// writes corrections into the records and no longer fails. The count members are set last, so a
// refusal leaves them at 0.
TBOOL AInteriorNetwork::CheckData(const TKVZ* a_pFile)
{
  const char* szName = m_strName.GetCString();
  auto Refuse = [szName](const char* a_szReason) {
    TUtil::Log(TUtil::LogType_Error, "AInteriorNetwork: '%s' is refused: %s\n", szName, a_szReason);
    return TFALSE;
  };
  if (!a_pFile) return Refuse("no file holds its data");
  const TKVZRange oRange(*a_pFile);
  INetwork* pHeader = m_pINetwork;
  // The header's counts and pointers may be read only after this test.
  if (!oRange.Contains(pHeader, sizeof(INetwork), alignof(INetwork))) return Refuse("its header lies outside the file");

  const TINT32 iNumAreas = pHeader->m_iNumAreas, iNumGoals = pHeader->m_iNumGoals, iNumSpecial = pHeader->m_iNumSpecialEntries;
  if (iNumAreas > MAX_NUM_AREAS)
  {
    TUtil::Log(TUtil::LogType_Error, "AInteriorNetwork: '%s' is refused: %d areas, more than %d\n", szName, iNumAreas, MAX_NUM_AREAS);
    return TFALSE;
  }
  if (iNumAreas < 0 || iNumGoals < 0 || iNumSpecial < 0) return Refuse("a negative count");

  std::vector<Region> aRegions;
  auto AddRegion = [&aRegions](const void* a_pStart, TUINT64 a_uiSize) {
    // An array without records may carry any pointer, and an empty stretch in the middle of
    // another would be refused as an overlap.
    if (a_uiSize == 0) return;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pStart);
    aRegions.push_back({uiStart, uintptr_t(uiStart + a_uiSize)});
  };
  AddRegion(pHeader, sizeof(INetwork));

  AInteriorArea* pAreas = pHeader->m_pAreas;
  if (iNumAreas > 0 && !oRange.ContainsRecords(pAreas, TUINT64(iNumAreas))) return Refuse("its areas lie outside the file");
  AddRegion(pAreas, sizeof(AInteriorArea) * TUINT64(iNumAreas));
  for (TINT32 i = 0; i < iNumAreas; i++)
  {
    const AInteriorArea& rArea = pAreas[i];
    // Neighbours, links and goals name an area by its place in this array, while the area itself
    // reports m_iIndex, so the two have to agree.
    if (rArea.m_iIndex != i) return Refuse("an area's index is not its place");
    if (rArea.m_iNumCorners < 0 || rArea.m_iNumLinks < 0) return Refuse("an area has a negative count");
    if (rArea.m_iNumCorners > 0 && !oRange.ContainsRecords(rArea.m_pCorners.Get(), TUINT64(rArea.m_iNumCorners)))
      return Refuse("an area's corners lie outside the file");
    if (rArea.m_iNumLinks > 0 && !oRange.ContainsRecords(rArea.m_pLinks.Get(), TUINT64(rArea.m_iNumLinks)))
      return Refuse("an area's links lie outside the file");
    // A null name is allowed. Texts are not added to the regions, so several records may share
    // one.
    if (rArea.m_szName && !oRange.ContainsString(rArea.m_szName)) return Refuse("an area's name lies outside the file");
    AddRegion(rArea.m_pCorners.Get(), sizeof(AInteriorAreaEdge) * TUINT64(rArea.m_iNumCorners));
    AddRegion(rArea.m_pLinks.Get(), sizeof(AInteriorAreaLink) * TUINT64(rArea.m_iNumLinks));
  }

  AInteriorGoal* pGoals = pHeader->m_pGoals;
  if (iNumGoals > 0 && !oRange.ContainsRecords(pGoals, TUINT64(iNumGoals))) return Refuse("its goals lie outside the file");
  AddRegion(pGoals, sizeof(AInteriorGoal) * TUINT64(iNumGoals));
  for (TINT32 i = 0; i < iNumGoals; i++)
  {
    const AInteriorGoal& rGoal = pGoals[i];
    if (rGoal.m_szName && !oRange.ContainsString(rGoal.m_szName)) return Refuse("a goal's name lies outside the file");
    if (rGoal.m_szInteraction && !oRange.ContainsString(rGoal.m_szInteraction)) return Refuse("a goal's interaction lies outside the file");
  }

  if (iNumSpecial > 0)
  {
    if (!oRange.ContainsRecords(pHeader->m_piSpecialKeys.Get(), TUINT64(iNumSpecial)) ||
        !oRange.ContainsRecords(pHeader->m_ppSpecialPoints.Get(), TUINT64(iNumSpecial)) ||
        !oRange.ContainsRecords(pHeader->m_pfSpecialValues.Get(), TUINT64(iNumSpecial)))
      return Refuse("its special entries lie outside the file");
    // GetSpecialPoint hands out points 0 and 1 of an entry, so two have to be there for each.
    for (TINT32 i = 0; i < iNumSpecial; i++)
      if (!oRange.ContainsRecords(pHeader->m_ppSpecialPoints.Get()[i].Get(), 2)) return Refuse("a special entry's points lie outside the file");
    // Keys, 32-bit pointers and floats take 4 bytes each: 5 entries give three stretches of 20
    // bytes.
    AddRegion(pHeader->m_piSpecialKeys.Get(), 4 * TUINT64(iNumSpecial));
    AddRegion(pHeader->m_ppSpecialPoints.Get(), 4 * TUINT64(iNumSpecial));
    AddRegion(pHeader->m_pfSpecialValues.Get(), 4 * TUINT64(iNumSpecial));
  }

  // Every number the queries compute with is finite.
  if (!HasFiniteNumbers(pHeader)) return Refuse("a record holds a number that is not finite");

  // Corrections and goal heights are written into the records: no two of
  // them may share bytes.
  std::sort(aRegions.begin(), aRegions.end(), [](const Region& a_rA, const Region& a_rB) { return a_rA.uiStart < a_rB.uiStart; });
  // With the starts sorted, all stretches are apart if each begins no earlier than the one before
  // it ends. Stretches 100 to 164 and 164 to 192 pass; a second one starting at 160 would be
  // refused.
  for (size_t i = 1; i < aRegions.size(); i++)
    if (aRegions[i].uiStart < aRegions[i - 1].uiEnd) return Refuse("two of its records overlap");

  // The names, before anything is written.
  m_pAreaNames = iNumAreas > 0 ? new TPString8[size_t(iNumAreas)] : TNULL;
  // A text may share bytes with a record, since only records were tested for overlap, so the
  // corrections below could change it.
  for (TINT32 i = 0; i < iNumAreas; i++)
    if (pAreas[i].m_szName) m_pAreaNames[i] = TPString8(pAreas[i].m_szName.Get());
  m_pGoalNames = iNumGoals > 0 ? new TPString8[size_t(iNumGoals)] : TNULL;
  m_pGoalInteractionNames = iNumGoals > 0 ? new TPString8[size_t(iNumGoals)] : TNULL;
  for (TINT32 i = 0; i < iNumGoals; i++)
  {
    if (pGoals[i].m_szName) m_pGoalNames[i] = TPString8(pGoals[i].m_szName.Get());
    if (pGoals[i].m_szInteraction) m_pGoalInteractionNames[i] = TPString8(pGoals[i].m_szInteraction.Get());
  }

  // Indices outside the network: walls, absent links, goals in no area or group.
  TINT32 iCorrected = 0;
  for (TINT32 i = 0; i < iNumAreas; i++)
  {
    AInteriorArea& rArea = pAreas[i];
    AInteriorAreaEdge* pCorners = rArea.m_pCorners;
    for (TINT32 c = 0; c < rArea.m_iNumCorners; c++)
    {
      // -1 is a valid value and marks a wall. With 10 areas, -1 to 9 stay, while -2 and 10 become
      // walls.
      if (pCorners[c].m_iNeighbour >= -1 && pCorners[c].m_iNeighbour < iNumAreas) continue;
      pCorners[c].m_iNeighbour = -1;
      iCorrected++;
    }
    AInteriorAreaLink* pLinks = rArea.m_pLinks;
    // Kept links move down over dropped ones and keep their order. Of links 0, 1 and 2 with link 1
    // out of range, link 2 is copied to place 1 and the count becomes 2.
    TINT32 iKept = 0;
    for (TINT32 l = 0; l < rArea.m_iNumLinks; l++)
    {
      AInteriorAreaLink oLink = pLinks[l];
      if (oLink.m_iArea < 0 || oLink.m_iArea >= iNumAreas)
      {
        iCorrected++;
        continue;
      }
      // Negative costs would let the search run for ever.
      if (!(oLink.m_fCost >= 0.0f))
      {
        // The link still leads to a valid area, so only its cost is replaced.
        oLink.m_fCost = 0.0f;
        iCorrected++;
      }
      pLinks[iKept++] = oLink;
    }
    // The shorter count goes into the record itself, so the stale links behind the kept ones are
    // no longer reached.
    rArea.m_iNumLinks = iKept;
  }
  for (TINT32 i = 0; i < iNumGoals; i++)
  {
    AInteriorGoal& rGoal = pGoals[i];
    // A goal in no area takes its floor from the terrain's bottom ground in GetFloorHeight.
    if (rGoal.m_iArea < -1 || rGoal.m_iArea >= iNumAreas)
    {
      rGoal.m_iArea = -1;
      iCorrected++;
    }
    // AddToGroup passes over group -1, so such a goal is not put in any group to wait.
    if (rGoal.m_iGroup < -1 || rGoal.m_iGroup >= MAX_NUM_GROUPS)
    {
      rGoal.m_iGroup = -1;
      iCorrected++;
    }
  }
  if (iCorrected > 0)
    TUtil::Log(TUtil::LogType_Error, "AInteriorNetwork: '%s' has %d indices outside the network; they are left out\n", szName, iCorrected);

  // Setting the counts opens the records to the accessors and to FindNetworkOfRecord.
  m_iNumAreas = iNumAreas;
  m_iNumGoals = iNumGoals;
  m_iNumSpecialEntries = iNumSpecial;
  // Clamped rather than refused: 12 primary areas among 10 become 10, and a negative number
  // becomes 0.
  m_iNumPrimaryAreas = std::clamp(pHeader->m_iNumPrimaryAreas, 0, iNumAreas);
  return TTRUE;
}

// Follows every array pointer without a test, so CheckData has to prove all ranges and counts
// before the call.
TBOOL AInteriorNetwork::HasFiniteNumbers(const INetwork* a_pHeader)
{
  auto Finite = [](std::initializer_list<TFLOAT> a_aValues) {
    for (TFLOAT fValue : a_aValues)
      if (!std::isfinite(fValue)) return TFALSE;
    return TTRUE;
  };
  for (TINT32 i = 0; i < a_pHeader->m_iNumAreas; i++)
  {
    const AInteriorArea& rArea = a_pHeader->m_pAreas.Get()[i];
    if (!Finite({rArea.m_fCentreX, rArea.m_fCentreZ, rArea.m_fMinX, rArea.m_fMinZ, rArea.m_fMaxX, rArea.m_fMaxZ, rArea.m_fFloorHeight, rArea.m_fCostFactor}))
      return TFALSE;
    for (TINT32 c = 0; c < rArea.m_iNumCorners; c++)
    {
      const AInteriorAreaEdge& rEdge = rArea.m_pCorners.Get()[c];
      if (!Finite({rEdge.m_fX, rEdge.m_fZ, rEdge.m_fNormalX, rEdge.m_fNormalZ, rEdge.m_fCornerNormalX, rEdge.m_fCornerNormalZ})) return TFALSE;
    }
    for (TINT32 l = 0; l < rArea.m_iNumLinks; l++)
      if (!Finite({rArea.m_pLinks.Get()[l].m_fCost})) return TFALSE;
  }
  for (TINT32 i = 0; i < a_pHeader->m_iNumGoals; i++)
  {
    const AInteriorGoal& rGoal = a_pHeader->m_pGoals.Get()[i];
    const TVector4& rFacing = rGoal.m_vFacing;
    // A height not known yet passes too, because UNKNOWN_HEIGHT is the largest float and still
    // finite.
    if (!Finite({rFacing.x, rFacing.y, rFacing.z, rFacing.w, rGoal.m_fX, rGoal.m_fZ, rGoal.m_fAlternateX, rGoal.m_fAlternateZ, rGoal.m_fFloorY}))
      return TFALSE;
  }
  for (TINT32 i = 0; i < a_pHeader->m_iNumSpecialEntries; i++)
  {
    const TVector4* pPoints = a_pHeader->m_ppSpecialPoints.Get()[i].Get();
    if (!Finite({a_pHeader->m_pfSpecialValues.Get()[i], pPoints[0].x, pPoints[0].y, pPoints[0].z, pPoints[0].w, pPoints[1].x, pPoints[1].y,
                 pPoints[1].z, pPoints[1].w}))
      return TFALSE;
  }
  return TTRUE;
}

// The entries hold their index arrays as plain pointers, so the arrays are freed before the
// entries go. The lookup itself stays and can be filled again.
void AInteriorNetwork::EmptyNameLookup(t_NameLookup* a_pLookup)
{
  if (!a_pLookup) return;
  for (t_NameLookup::Iterator it = a_pLookup->Begin(); it != a_pLookup->End(); ++it) delete[] it->second.m_piIndices;
  a_pLookup->DeleteAll();
}

// Goes over the names twice: first to count how many records share each name, then to give each
// name an array of that size and fill it with indices in rising order. The names X, Y, X end as X
// with 0 and 2, and Y with 1. The lookup is passed by reference so that it can be created on first
// use.
void AInteriorNetwork::BuildNameLookup(t_NameLookup*& a_rpLookup, const TPString8* a_pNames, TINT32 a_iCount)
{
  TASSERT(TDebug_IsValidAddress( m_pINetwork ));
  if (!a_rpLookup) a_rpLookup = new t_NameLookup;
  EmptyNameLookup(a_rpLookup);
  const TPString8 oNotApplicable(AREA_NA);

  for (TINT32 i = 0; i < a_iCount; i++)
  {
    // Records with this name get no entry, so searching for it finds nothing.
    if (a_pNames[i] == oNotApplicable) continue;
    t_NameLookup::Iterator it = a_rpLookup->Find(a_pNames[i]);
    if (it != a_rpLookup->End())
      it->second.m_iCount++;
    else
      a_rpLookup->Insert(a_pNames[i], NameEntry{1, TNULL});
  }
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    if (a_pNames[i] == oNotApplicable) continue;
    t_NameLookup::Iterator it = a_rpLookup->Find(a_pNames[i]);
    // The address of the reference tells which member is being built; only the assertions depend
    // on it.
    if (&a_rpLookup == &m_pAreaNameLookup)
      TASSERT(it != m_pAreaNameLookup->End());
    else
      TASSERT(it != m_pGoalNameLookup->End());
    if (it == a_rpLookup->End()) continue;
    NameEntry& rEntry = it->second;
    // On the first meeting in this pass the count gives the array's size, then restarts at 0 as
    // the place to fill next. It is back at the full count when the pass ends.
    if (!rEntry.m_piIndices)
    {
      rEntry.m_piIndices = new TINT32[size_t(rEntry.m_iCount)];
      rEntry.m_iCount = 0;
    }
    rEntry.m_piIndices[rEntry.m_iCount++] = i;
  }
}

// The result points into the lookup, so it holds only until the lookup is emptied by the next Load
// or by FreeData.
const AInteriorNetwork::NameEntry* AInteriorNetwork::FindEntry(const t_NameLookup* a_pLookup, const TPString8& a_rName) const
{
  if (!a_pLookup) return TNULL;
  t_NameLookup::Iterator it = a_pLookup->Find(a_rName);
  if (it == a_pLookup->End() || it->second.m_iCount <= 0) return TNULL;
  return &it->second;
}

// Null for an index outside the network, which GetFloorHeight relies on for goals in no area.
AInteriorArea* AInteriorNetwork::GetNode(TINT32 a_iIndex) const
{
  if (!IsValidArea(a_iIndex)) return TNULL;
  return &m_pINetwork->m_pAreas.Get()[a_iIndex];
}

AInteriorGoal* AInteriorNetwork::GetGoalRecord(TINT32 a_iIndex) const
{
  if (a_iIndex < 0 || a_iIndex >= m_iNumGoals) return TNULL;
  return &m_pINetwork->m_pGoals.Get()[a_iIndex];
}

// Uses only the address: the second record of the array gives 1, and a pointer outside the array
// gives -1.
TINT32 AInteriorNetwork::GetGoalIndex(const AInteriorGoal* a_pGoal) const
{
  if (!m_pINetwork || m_iNumGoals <= 0) return -1;
  const AInteriorGoal* pGoals = m_pINetwork->m_pGoals;
  if (a_pGoal < pGoals || a_pGoal >= pGoals + m_iNumGoals) return -1;
  return TINT32(a_pGoal - pGoals);
}

const TPString8& AInteriorNetwork::GetAreaName(TINT32 a_iIndex) const
{
  return IsValidArea(a_iIndex) ? m_pAreaNames[a_iIndex] : s_oEmptyName;
}

const TPString8& AInteriorNetwork::GetGoalName(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumGoals ? m_pGoalNames[a_iIndex] : s_oEmptyName;
}

const TPString8& AInteriorNetwork::GetGoalInteractionName(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumGoals ? m_pGoalInteractionNames[a_iIndex] : s_oEmptyName;
}

// The first entry with the area's key wins. A result of 0 can mean no entry or a stored 0.
TFLOAT AInteriorNetwork::GetSpecialHeight(TINT32 a_iArea) const
{
  for (TINT32 i = 0; i < m_iNumSpecialEntries; i++)
    if (m_pINetwork->m_piSpecialKeys.Get()[i] == a_iArea) return m_pINetwork->m_pfSpecialValues.Get()[i];
  return 0.0f;
}

const TVector4* AInteriorNetwork::GetSpecialPoint(TINT32 a_iArea, TINT32 a_iIndex) const
{
  // Only points 0 and 1 of an entry are known to be there.
  if (m_iNumSpecialEntries <= 0 || a_iIndex < 0 || a_iIndex > 1) return TNULL;
  for (TINT32 i = 0; i < m_iNumSpecialEntries; i++)
    if (m_pINetwork->m_piSpecialKeys.Get()[i] == a_iArea) return &m_pINetwork->m_ppSpecialPoints.Get()[i].Get()[a_iIndex];
  // No entry of the area: the first point of the first entry.
  return &m_pINetwork->m_ppSpecialPoints.Get()[0].Get()[0];
}

// Only y is written; x and z choose the spot. With probing on, the area's flags pick a terrain
// ray, a world ray or the terrain's bottom ground, and an area with none of them uses its stored
// height. Outside any area the bottom ground is taken, whether probing is on or not.
void AInteriorNetwork::GetFloorHeight(TINT32 a_iArea, TVector4& a_rPosition, TUINT32 a_uiMask) const
{
  const AInteriorArea* pArea = GetNode(a_iArea);
  if (!pArea)
  {
    a_rPosition.y = GroundBottom(a_rPosition.x, a_rPosition.z, a_uiMask);
    return;
  }
  if (!m_bFloorProbe)
  {
    const TFLOAT fTop = GroundTop(a_rPosition.x, a_rPosition.z, a_uiMask);
    // With probing off, y is only limited: over a top ground of 2, a y of 3 becomes 2 and a y of 1
    // stays.
    if (a_rPosition.y > fTop) a_rPosition.y = fTop;
    return;
  }

  // The record stores the height with the opposite sign: a stored 2 is a floor at y = -2.
  const TFLOAT fFloorY = -pArea->GetFloorHeight();
  // The order of the tests decides when an area carries several floor flags; the terrain ray comes
  // first.
  if (pArea->HasFlag(AInteriorArea::FLAG_FLOOR_TERRAIN_RAY))
  {
    // The ray runs towards positive y and starts 0.25 before the stored floor, so it can also meet
    // a surface slightly ahead of it. For a stored 2 the origin is at -2.25, and a hit at distance
    // 0.25 gives y = -2.
    const TVector4 vOrigin(a_rPosition.x, fFloorY - 0.25f, a_rPosition.z, 1.0f);
    TFLOAT fDistance = 40.0f;
    if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
      pCollision->CollideRayWithTerrain(APhysics::ARay(vOrigin, TVector4::VEC_POSY, 40.0f), fDistance, a_uiMask);
    // The distance is still 40 when there is no collision manager, so anything from 39 up counts
    // as a miss and the ground height is asked for instead.
    if (fDistance < 39.0f)
    {
      a_rPosition.y = vOrigin.y + fDistance;
    }
    else
    {
      a_rPosition.y = GroundBottom(a_rPosition.x, a_rPosition.z, a_uiMask);
      // A ground this far off counts as none and gives 0, which a goal's UpdateFloorHeight ignores
      // unless its area keeps such heights.
      if (a_rPosition.y <= -39.0f) a_rPosition.y = 0.0f;
    }
  }
  else if (pArea->HasFlag(AInteriorArea::FLAG_FLOOR_WORLD_RAY))
  {
    // The same steps as for the terrain ray with a length of 100, so a miss begins at 99 and the
    // ground is discarded from -99 down.
    const TVector4 vOrigin(a_rPosition.x, fFloorY - 0.25f, a_rPosition.z, 1.0f);
    TFLOAT fDistance = 100.0f;
    if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
      pCollision->CollideRay(TNULL, APhysics::ARay(vOrigin, TVector4::VEC_POSY, 100.0f), fDistance, a_uiMask, ACollisionObject::Flags_Unit);
    if (fDistance < 99.0f)
    {
      a_rPosition.y = vOrigin.y + fDistance;
    }
    else
    {
      a_rPosition.y = GroundBottom(a_rPosition.x, a_rPosition.z, a_uiMask);
      if (a_rPosition.y <= -99.0f) a_rPosition.y = 0.0f;
    }
  }
  else if (pArea->HasFlag(AInteriorArea::FLAG_FLOOR_TERRAIN))
  {
    a_rPosition.y = GroundBottom(a_rPosition.x, a_rPosition.z, a_uiMask);
  }
  else
  {
    // Such an area is flat: every x and z in it gets the same height.
    a_rPosition.y = fFloorY;
  }
}

void AInteriorNetwork::AddGoalCollisionUpdate(AGoalCollisionUpdateGoalInterface* a_pInterface, AInteriorGoal* a_pGoal)
{
  if (!TVERIFY(a_pInterface != TNULL && a_pGoal != TNULL)) return;
  // The goal is set before the interface joins a group, so that it is in place whenever the group
  // is notified.
  a_pInterface->SetGoal(a_pGoal);
  AddToGroup(a_pInterface, a_pGoal);
}

// Links the interface itself into the list of the goal's group, so it can wait in one group at a
// time and has to stay alive while it does. For a goal of group -1 nothing changes, and the
// interface also keeps any group it is already in.
void AInteriorNetwork::AddToGroup(AGoalCollisionUpdateInterface* a_pInterface, AInteriorGoal* a_pGoal)
{
  if (!TVERIFY(a_pInterface != TNULL && a_pGoal != TNULL)) return;
  const TINT32 iGroup = a_pGoal->GetGroupId();
  if (iGroup < 0) return;
  if (!TVERIFY(iGroup < MAX_NUM_GROUPS)) return;
  // Joining again moves the interface to the end of the group instead of linking it twice.
  RemoveGoalCollisionUpdate(a_pInterface);
  // An interface still in another network's group stays there.
  if (a_pInterface->IsLinked()) return;
  // One more than the highest group used so far: joining group 4 raises it to at least 5. It
  // bounds the search in RemoveGoalCollisionUpdate and does not shrink when a group empties.
  if (m_iNumGroups < iGroup + 1) m_iNumGroups = iGroup + 1;
  m_aGroups[iGroup].PushBack(a_pInterface);
}

// False when the interface waits nowhere or is linked in a list outside this network's groups. The
// caller does not name the group, so all groups used so far are searched.
TBOOL AInteriorNetwork::RemoveGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface)
{
  if (!a_pInterface || !a_pInterface->IsLinked()) return TFALSE;
  for (TINT32 i = m_iNumGroups - 1; i >= 0; i--)
    if (RemoveFromGroup(a_pInterface, i)) return TTRUE;
  return TFALSE;
}

TBOOL AInteriorNetwork::RemoveFromGroup(AGoalCollisionUpdateInterface* a_pInterface, TINT32 a_iGroupId)
{
  TASSERT(a_iGroupId < MAX_NUM_GROUPS);
  if (a_iGroupId < 0 || a_iGroupId >= MAX_NUM_GROUPS) return TFALSE;
  t_GroupList& rGroup = m_aGroups[a_iGroupId];
  for (t_GroupList::Iterator it = rGroup.Begin(); it != rGroup.End(); ++it)
  {
    if (&*it != a_pInterface) continue;
    // The method returns right after this, so the iterator of the erased element is not advanced.
    rGroup.Erase(it);
    return TTRUE;
  }
  return TFALSE;
}

// Moves the whole group to a local list in its order and then tells each interface once. One that
// joins the same group again during its call waits for the next notification, so the loop ends
// even if all of them do so.
void AInteriorNetwork::NotifyGroup(ATerrainSection::ModelNode*, TINT32 a_iGroupId)
{
  if (a_iGroupId < 0 || a_iGroupId >= MAX_NUM_GROUPS) return;
  // Taken out first: an interface told may join a group again.
  t_GroupList oTold;
  t_GroupList& rGroup = m_aGroups[a_iGroupId];
  while (!rGroup.IsEmpty()) oTold.PushBack(&*rGroup.PopFront());
  while (!oTold.IsEmpty())
  {
    // Unlinked before the call, because AddToGroup turns away an interface that is still linked in
    // a list it cannot find among its groups, as the local one would be.
    AGoalCollisionUpdateInterface* pInterface = &*oTold.PopFront();
    pInterface->OnGoalCollisionUpdate(pInterface);
  }
}

// A number outside the groups counts as an empty group.
TINT32 AInteriorNetwork::GetGroupSize(TINT32 a_iGroupId) const
{
  if (a_iGroupId < 0 || a_iGroupId >= MAX_NUM_GROUPS) return 0;
  return m_aGroups[a_iGroupId].Size();
}
