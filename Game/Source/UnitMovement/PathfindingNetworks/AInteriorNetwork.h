// An interior network: flat polygon areas in the XZ plane, each with its
// own floor, joined through shared edges, and named goals. Its data is the
// resource symbol "INetwork" of "Data/Networks/<name>.kvz", or the symbol
// "<name>_INetwork" of the loaded asset file, used in place. The network
// checks the data when it binds it; names become pooled strings kept beside
// the data, and the records find their network by their address, so nothing
// but goal heights (and the corrections of the check) is written into it.
//
// The network answers the questions about its areas and goals, searches
// routes (A* over the areas' links), and places, plans for and moves the
// agents that units walk with. Main thread only.
#pragma once

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Terrain/ATerrainSection.h"
#include "UnitMovement/PathfindingNetworks/AGoalCollisionUpdateInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkAgent.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkPath.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TGenericDList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

namespace Vorlen {
class TKVZ;
}

class AUnit;

class AInteriorNetwork : public Vorlen::TObject, public Vorlen::TGenericDList::TNode
{
  TDECLARE_CLASS(AInteriorNetwork, Vorlen::TObject)

public:
  // The size of the search table: a network holds at most this many areas.
  static constexpr Vorlen::TINT32 MAX_NUM_AREAS = 550;
  static constexpr Vorlen::TINT32 MAX_NUM_GROUPS = 70;
  static constexpr Vorlen::TINT32 MAX_NUM_OCCUPANTS = 82;
  // Candidates of GetRandomFreeGoal; areas of the routable pick and of
  // ShuffleAreas.
  static constexpr Vorlen::TINT32 MAX_FREE_GOALS = 50;
  static constexpr Vorlen::TINT32 MAX_SHUFFLED_AREAS = 64;
  // Entries of the visible-area search, shared by every network.
  static constexpr Vorlen::TINT32 NUM_VISIBLE_ENTRIES = 100;
  // Records of this name take part in no name lookup.
  static const char* const AREA_NA;

  // The header the symbol points at (36 bytes).
  struct INetwork
  {
    Vorlen::TINT32 m_iNumAreas;
    Vorlen::TINT32 m_iNumGoals;
    Vorlen::TINT32 m_iNumSpecialEntries;
    Vorlen::TINT32 m_iNumPrimaryAreas;
    Vorlen::TPtr32<AInteriorArea> m_pAreas;
    Vorlen::TPtr32<AInteriorGoal> m_pGoals;
    Vorlen::TPtr32<Vorlen::TINT32> m_piSpecialKeys;
    // Per entry an array of points; the readers use points 0 and 1.
    Vorlen::TPtr32<Vorlen::TPtr32<Vorlen::TVector4>> m_ppSpecialPoints;
    Vorlen::TPtr32<Vorlen::TFLOAT> m_pfSpecialValues;
  };

  // The records of one name: their count and indices, ascending.
  struct NameEntry
  {
    Vorlen::TINT32 m_iCount;
    Vorlen::TINT32* m_piIndices;
  };
  typedef Vorlen::T2Map<Vorlen::TPString8, NameEntry, Vorlen::TPString8::Comparator> t_NameLookup;
  typedef Vorlen::T2SList<AGoalCollisionUpdateInterface, 0> t_GroupList;

  AInteriorNetwork();
  // Empties the groups and lookups, frees the goal interfaces, the names
  // and the network's own resource file.
  ~AInteriorNetwork() override;

  // The data: the asset file's copy when it holds one, else the file at
  // a_szPath. False when that file cannot be read, or when the data fails
  // its check (the network then has no data); true for a file without the
  // symbol (no data either).
  Vorlen::TBOOL Load(const Vorlen::TPString8& a_rName, const char* a_szPath);

  virtual Vorlen::TBOOL IsFlagged(Vorlen::TINT32) { return TFALSE; }

  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TBOOL HasData() const { return m_pINetwork != TNULL; }
  const INetwork* GetINetwork() const { return m_pINetwork; }
  // The counts of the checked data; 0 without data.
  Vorlen::TINT32 GetNumAreas() const { return m_iNumAreas; }
  Vorlen::TINT32 GetNumGoals() const { return m_iNumGoals; }
  Vorlen::TINT32 GetNumPrimaryAreas() const { return m_iNumPrimaryAreas; }
  Vorlen::TINT32 GetNumSpecialEntries() const { return m_iNumSpecialEntries; }
  Vorlen::TBOOL IsValidArea(Vorlen::TINT32 a_iArea) const { return a_iArea >= 0 && a_iArea < m_iNumAreas; }
  // Area i; null outside the network.
  AInteriorArea* GetNode(Vorlen::TINT32 a_iIndex) const;
  // Goal i; null outside the network.
  AInteriorGoal* GetGoalRecord(Vorlen::TINT32 a_iIndex) const;
  // The index of one of the network's goals; -1 for another record.
  Vorlen::TINT32 GetGoalIndex(const AInteriorGoal* a_pGoal) const;
  // The pooled names made at load; empty outside the network.
  const Vorlen::TPString8& GetAreaName(Vorlen::TINT32 a_iIndex) const;
  const Vorlen::TPString8& GetGoalName(Vorlen::TINT32 a_iIndex) const;
  const Vorlen::TPString8& GetGoalInteractionName(Vorlen::TINT32 a_iIndex) const;
  const t_NameLookup* GetAreaNameLookup() const { return m_pAreaNameLookup; }
  const t_NameLookup* GetGoalNameLookup() const { return m_pGoalNameLookup; }
  // The special entry keyed by the area: its value (0 without one), and
  // its point 0 or 1 (point 0 of the first entry when none is keyed by the
  // area; null for other points or without entries).
  Vorlen::TFLOAT GetSpecialHeight(Vorlen::TINT32 a_iArea) const;
  const Vorlen::TVector4* GetSpecialPoint(Vorlen::TINT32 a_iArea, Vorlen::TINT32 a_iIndex) const;

  Vorlen::TBOOL IsPersistent() const { return m_bPersistent; }
  void SetPersistent(Vorlen::TBOOL a_bPersistent) { m_bPersistent = a_bPersistent; }
  // While off, floor heights are the terrain's top ground below a point.
  Vorlen::TBOOL IsFloorProbeEnabled() const { return m_bFloorProbe; }
  void SetFloorProbeEnabled(Vorlen::TBOOL a_bEnabled) { m_bFloorProbe = a_bEnabled; }

  // The y of the floor of the area under the position's (x, z) replaces
  // its y; area -1 (or one outside the network) is open terrain.
  void GetFloorHeight(Vorlen::TINT32 a_iArea, Vorlen::TVector4& a_rPosition, Vorlen::TUINT32 a_uiMask) const;

  // Goal-collision groups: the interfaces waiting for a terrain collision
  // section, by its index.
  void AddGoalCollisionUpdate(AGoalCollisionUpdateGoalInterface* a_pInterface, AInteriorGoal* a_pGoal);
  void AddToGroup(AGoalCollisionUpdateInterface* a_pInterface, AInteriorGoal* a_pGoal);
  Vorlen::TBOOL RemoveGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface);
  Vorlen::TBOOL RemoveFromGroup(AGoalCollisionUpdateInterface* a_pInterface, Vorlen::TINT32 a_iGroupId);
  // Tells each interface of the group, in order, and empties the group.
  void NotifyGroup(ATerrainSection::ModelNode* a_pNode, Vorlen::TINT32 a_iGroupId);
  Vorlen::TINT32 GetNumGroups() const { return m_iNumGroups; }
  Vorlen::TINT32 GetGroupSize(Vorlen::TINT32 a_iGroupId) const;

  // Path search. Both searches leave exactly the route they found in the
  // path; on failure it is empty with its failure flag set.
  Vorlen::TBOOL FindPath(Vorlen::TINT32 a_iStartArea, Vorlen::TINT32 a_iGoalArea, AInteriorNetworkPath& a_rPath) const;
  Vorlen::TBOOL FindPathToAny(Vorlen::TINT32 a_iStartArea, const Vorlen::TINT32* a_piGoalAreas, Vorlen::TINT32 a_iCount, AInteriorNetworkPath& a_rPath,
                              Vorlen::TINT32& a_riReachedGoal) const;
  // The XZ distance between the area's centre and the nearest goal area's;
  // the largest float for an auxiliary area or without goals.
  Vorlen::TFLOAT EstimateCost(Vorlen::TINT32 a_iArea, const Vorlen::TINT32* a_piGoalAreas, Vorlen::TINT32 a_iCount) const;

  // Area queries: -1 for none.
  Vorlen::TINT32 GetAreaIndex(const Vorlen::TPString8& a_rName) const;
  // The indices of the first areas (at most a_iMax) shuffled by the game's
  // random source into a_piOut; their count.
  Vorlen::TINT32 GetAreasInRandomOrder(Vorlen::TINT32* a_piOut, Vorlen::TINT32 a_iMax) const;
  Vorlen::TINT32 GetAreaIndexAt(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iHint) const;
  Vorlen::TINT32 GetAreaIndexAt2D(const Vorlen::TVector2& a_rPoint) const;
  Vorlen::TINT32 GetAreaIndexFitting(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fRadius, Vorlen::TINT32 a_iHint) const;
  Vorlen::TINT32 GetNearestAreaByCentre(const Vorlen::TVector4& a_rPosition) const;
  // Of the areas under the point, the one whose floor lies nearest below
  // (or within 0.25 above) it.
  Vorlen::TINT32 FindNearestFloorArea(const Vorlen::TVector4& a_rPosition) const;
  Vorlen::TINT32 PickRandomArea(Vorlen::TBOOL a_bRoutableOnly) const;
  // A random position in a random area; a_rOut unchanged without one.
  Vorlen::TVector4& GetRandomPosition(Vorlen::TVector4& a_rOut, Vorlen::TBOOL a_bRoutableOnly) const;
  // a_piOut[0] is the count of the indices behind it (at most 64): they
  // are zeroed, then every area (at most 64) is put there in random order.
  // False without areas.
  Vorlen::TBOOL ShuffleAreas(Vorlen::TINT32* a_piOut) const;
  // The centre of an area reached from the point's area through at most
  // a_iDepth links, seen from the point in the direction within the
  // minimum dot and at least the minimum distance away (or, allowed, the
  // farthest such area nearer than that).
  Vorlen::TBOOL FindVisibleArea(const Vorlen::TVector4& a_rFrom, Vorlen::TFLOAT a_fMinDistance, const Vorlen::TVector4& a_rDirection,
                                Vorlen::TFLOAT a_fMinDot, Vorlen::TVector4& a_rOut, Vorlen::TBOOL a_bAllowNearest, Vorlen::TINT32 a_iDepth) const;

  // Goal queries: null for none. A name that is missing gives goal 0 to
  // GetGoal (logged and reported) and FindGoal, and null without goals.
  AInteriorGoal* GetGoal(const Vorlen::TPString8& a_rName) const;
  AInteriorGoal* FindGoal(const char* a_szName) const;
  // The goal of that name, or null when the network has none: for callers
  // that skip a missing goal, which is logged once as missing data.
  AInteriorGoal* FindExistingGoal(const char* a_szName) const;
  Vorlen::TBOOL HasGoal(const Vorlen::TPString8& a_rName) const;
  Vorlen::TINT32 GetGoalCount(const Vorlen::TPString8& a_rName) const;
  AInteriorGoal* GetGoalByIndex(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex) const;
  // Names, not goals, that contain the text.
  Vorlen::TINT32 CountGoalsMatching(const char* a_szText) const;
  AInteriorGoal* GetGoalInArea(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iArea) const;
  AInteriorGoal* GetRandomGoal(const Vorlen::TPString8& a_rName) const;
  // A random goal of the name with no occupant within 0.3; any goal of the
  // name when all are taken.
  AInteriorGoal* GetRandomFreeGoal(const Vorlen::TPString8& a_rName) const;
  AInteriorGoal* GetFarthestGoal(const Vorlen::TPString8& a_rName, const Vorlen::TVector4& a_rFrom) const;
  AInteriorGoal* FindNearestGoalNamed(const char* a_szName, const Vorlen::TVector4& a_rFrom) const;
  AInteriorGoal* GetNearestGoalNamed(const char* a_szName, const Vorlen::TVector4& a_rFrom) const;
  AInteriorGoal* FindNearestGoalContaining(const char* a_szText, const Vorlen::TVector4& a_rFrom) const;
  // True when the goal names no interaction; otherwise whether the
  // interaction manager gave the unit a sequence of it.
  Vorlen::TBOOL StartGoalInteraction(Vorlen::TINT32 a_iGoal, AUnit* a_pUnit) const;

  // The units on the network, by their kinematics obstruction.
  void RegisterUnit(AUnit* a_pUnit);
  void UnregisterUnit(AUnit* a_pUnit);
  Vorlen::TBOOL HasUnit(AUnit* a_pUnit) const;
  AKinematicsObstruction* FindOccupantNear(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) const;
  const AKinematicsObstructionList& GetOccupants() const { return m_oOccupants; }

  // Placing agents. AttachAgent answers 1 when the agent fits where it is,
  // 2 when it must walk to its area's centre first.
  Vorlen::TINT32 AttachAgent(AInteriorNetworkAgent& a_rAgent, AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition);
  Vorlen::TBOOL DetachAgent(AInteriorNetworkAgent& a_rAgent, AUnit* a_pUnit);
  Vorlen::TBOOL SetAgentArea(AInteriorNetworkAgent& a_rAgent, Vorlen::TINT32 a_iArea, Vorlen::TVector4& a_rOutPosition);
  Vorlen::TBOOL WarpToGoal(AInteriorNetworkAgent& a_rAgent, AInteriorGoal* a_pGoal, Vorlen::TVector4& a_rOutPosition, Vorlen::TVector4& a_rOutFacing);
  Vorlen::TBOOL WarpToGoalNamed(AInteriorNetworkAgent& a_rAgent, const Vorlen::TPString8& a_rName, Vorlen::TVector4& a_rOutPosition,
                                Vorlen::TVector4& a_rOutFacing);
  Vorlen::TBOOL WarpToArea(AInteriorNetworkAgent& a_rAgent, Vorlen::TINT32 a_iArea, Vorlen::TVector4& a_rOutPosition, Vorlen::TVector4& a_rOutFacing);
  Vorlen::TBOOL FitsAt(const AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector4& a_rPosition, Vorlen::TBOOL a_bWallsOnly,
                       Vorlen::TFLOAT a_fRadiusScale) const;
  void ResetAgentPath(AInteriorNetworkAgent& a_rAgent) const { a_rAgent.m_oPath.Reset(); }

  // Planning: whether a route was found.
  Vorlen::TBOOL FindPathToPoint2D(AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector2& a_rTarget, Vorlen::TINT32 a_iTargetArea,
                                  const Vorlen::TVector4* a_pFacing);
  Vorlen::TBOOL FindPathToPoint(AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector4& a_rTarget, Vorlen::TINT32 a_iTargetArea,
                                const Vorlen::TVector4* a_pFacing);
  Vorlen::TBOOL SeekPoint(AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector4& a_rTarget);
  Vorlen::TBOOL SeekArea(AInteriorNetworkAgent& a_rAgent, Vorlen::TINT32 a_iArea);
  Vorlen::TBOOL SeekAreaNamed(AInteriorNetworkAgent& a_rAgent, const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL Wander(AInteriorNetworkAgent& a_rAgent);
  Vorlen::TBOOL SeekGoal(AInteriorNetworkAgent& a_rAgent, AInteriorGoal* a_pGoal, Vorlen::TBOOL a_bUseFacing);
  Vorlen::TBOOL SeekGoalNamed(AInteriorNetworkAgent& a_rAgent, const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bUseFacing);
  Vorlen::TBOOL SeekFarthestGoal(AInteriorNetworkAgent& a_rAgent, const Vorlen::TPString8& a_rName, const Vorlen::TVector4& a_rFrom);
  Vorlen::TBOOL SeekGoalAlternatePoint(AInteriorNetworkAgent& a_rAgent, Vorlen::TINT32 a_iGoal);

  // Following: the next point to steer at, pulled through the route's
  // portals from a_rFrom towards a_rTo.
  Vorlen::TBOOL FindWaypoint(const AInteriorNetworkPath& a_rPath, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector2& a_rFrom, const Vorlen::TVector2& a_rTo,
                             Vorlen::TVector2& a_rOut, Vorlen::TINT32& a_riOutArea) const;
  // Shrinks the portal a-b by the margin at both ends (to its midpoint when
  // it is too narrow for that, refused when narrower than twice the
  // minimum half width) and gives the point of it nearest to p.
  static Vorlen::TBOOL ClipToPortal(Vorlen::TVector2& a_rA, Vorlen::TVector2& a_rB, const Vorlen::TVector2& a_rPoint, Vorlen::TVector2& a_rOut,
                                    Vorlen::TFLOAT a_fMinHalfWidth, Vorlen::TFLOAT a_fMargin);
  Vorlen::TBOOL SmoothPathTo2D(AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector2& a_rTarget, const Vorlen::TVector4* a_pFacing);
  Vorlen::TBOOL SmoothPathTo(AInteriorNetworkAgent& a_rAgent, const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4* a_pFacing);
  // Once a frame: whether the waypoint moved.
  Vorlen::TBOOL UpdateAgent(AInteriorNetworkAgent& a_rAgent);
  Vorlen::TBOOL Repath(AInteriorNetworkAgent& a_rAgent);
  void UpdateAgentArea(AInteriorNetworkAgent& a_rAgent) const;
  Vorlen::TBOOL FindAuxiliaryAreaAhead(AInteriorNetworkPath& a_rPath, Vorlen::TINT32 a_iLookAhead) const;

  // Moves the agent towards the target, sliding along walls (at most five
  // passes); the target becomes where it got to, a_pPush (when given) the
  // walls' push.
  void MoveAgent(AInteriorNetworkAgent& a_rAgent, Vorlen::TVector4& a_rTarget, Vorlen::TVector2* a_pPush, Vorlen::TBOOL a_bSnapToFloor);
  // Pushes the point the agent's radius off the walls of the area it stands
  // in (the agent's area when none holds it), up to five passes, and writes
  // x and z back (with a_bSnapToFloor the floor height too); the agent takes
  // the area and the point, and drops the route's first entry when it now
  // stands in the second. a_rCorrection: how far it was pushed (0, 0 when
  // not).
  void CorrectPosition(AInteriorNetworkAgent& a_rAgent, Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rCorrection, Vorlen::TBOOL a_bSnapToFloor);
  // Within 100 of the current camera in XZ and in front of it (or within 1).
  static Vorlen::TBOOL IsNearCamera(const Vorlen::TVector4& a_rPosition);

  // The network whose data holds the record at that address.
  static AInteriorNetwork* FindNetworkOfRecord(const void* a_pRecord);
  // Every network that exists, in order of creation.
  static AInteriorNetwork* GetFirstNetwork();
  AInteriorNetwork* GetNextNetwork() const;
  // Each network made gets the next serial; with the address it tells a
  // network apart from a later one made in the same place.
  Vorlen::TUINT32 GetSerial() const { return m_uiSerial; }
  // Whether the network still exists and is the one of that serial.
  static Vorlen::TBOOL IsLive(const AInteriorNetwork* a_pNetwork, Vorlen::TUINT32 a_uiSerial);
  // Empties the lists of the shared visible-area search.
  static void ResetVisibleAreaSearch();

private:
  // A network's place in the list of every network.
  struct RegistryNode : public Vorlen::TGenericDList::TNode
  {
    AInteriorNetwork* m_pNetwork;
  };

  // Checks the bound data, corrects what may be corrected and makes the
  // counts; false (logged) when the data cannot be used.
  Vorlen::TBOOL CheckData(const Vorlen::TKVZ* a_pFile);
  // The floats of every record (checked to lie in the file) are finite.
  static Vorlen::TBOOL HasFiniteNumbers(const INetwork* a_pHeader);
  void BuildNameLookup(t_NameLookup*& a_rpLookup, const Vorlen::TPString8* a_pNames, Vorlen::TINT32 a_iCount);
  static void EmptyNameLookup(t_NameLookup* a_pLookup);
  const NameEntry* FindEntry(const t_NameLookup* a_pLookup, const Vorlen::TPString8& a_rName) const;
  void FreeData();
  Vorlen::TBOOL RunSearch(Vorlen::TINT32 a_iStartArea, const Vorlen::TINT32* a_piGoalAreas, Vorlen::TINT32 a_iCount, AInteriorNetworkPath& a_rPath,
                          Vorlen::TINT32& a_riReachedGoal) const;
  Vorlen::TVector4 FloorPoint(Vorlen::TINT32 a_iArea, const Vorlen::TVector2& a_rPoint) const;
  Vorlen::TBOOL ClosestGoal(const NameEntry* a_pEntry, const Vorlen::TVector4& a_rFrom, Vorlen::TBOOL a_bFarthest, AInteriorGoal*& a_rpGoal) const;

  Vorlen::TKVZ* m_pKVZ;
  INetwork* m_pINetwork;
  Vorlen::TPString8 m_strName;
  Vorlen::TBOOL m_bFloorProbe;
  Vorlen::TINT32 m_iNumGroups;
  t_GroupList m_aGroups[MAX_NUM_GROUPS];
  AGoalCollisionUpdateGoalInterface* m_pGoalInterfaces;
  AKinematicsObstructionList m_oOccupants;
  Vorlen::TBOOL m_bPersistent;
  t_NameLookup* m_pAreaNameLookup;
  t_NameLookup* m_pGoalNameLookup;

  // Beside the data: the checked counts and the pooled names.
  Vorlen::TINT32 m_iNumAreas;
  Vorlen::TINT32 m_iNumGoals;
  Vorlen::TINT32 m_iNumPrimaryAreas;
  Vorlen::TINT32 m_iNumSpecialEntries;
  Vorlen::TPString8* m_pAreaNames;
  Vorlen::TPString8* m_pGoalNames;
  Vorlen::TPString8* m_pGoalInteractionNames;
  RegistryNode m_oRegistryNode;
  Vorlen::TUINT32 m_uiSerial;
};

static_assert(sizeof(AInteriorNetwork::INetwork) == 36);
static_assert(offsetof(AInteriorNetwork::INetwork, m_pAreas) == 16 && offsetof(AInteriorNetwork::INetwork, m_pGoals) == 20);
static_assert(offsetof(AInteriorNetwork::INetwork, m_piSpecialKeys) == 24 && offsetof(AInteriorNetwork::INetwork, m_ppSpecialPoints) == 28);
static_assert(offsetof(AInteriorNetwork::INetwork, m_pfSpecialValues) == 32);
