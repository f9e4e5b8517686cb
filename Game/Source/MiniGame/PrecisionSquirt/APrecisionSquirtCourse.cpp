// Precision squirt's course: the network's goals made into units and
// target spots, the 50 targets placed round by round, the units re-armed,
// the round's HUD with its mini-map, and the charity coins.
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"

#include <cmath>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "MiniGame/AMiniGameSplineFile.h"
#include "Physics/ACollisionObject.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/MiniGameUnits/APrecisionCoyote.h"
#include "Units/MiniGameUnits/APrecisionDunmorCow.h"
#include "Units/MiniGameUnits/APrecisionRacoon.h"
#include "Units/MiniGameUnits/APrecisionScarecrow.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"

using namespace Vorlen;

namespace {

// Directions carry w = 0, positions w = 1. Units spawn facing -z; kCourseNorth (+z) is the facing
// used when there is no steer to ask and for the first transform of most map icons.
const TVector4 kCourseFacing(0.0f, 0.0f, -1.0f, 0.0f);
const TVector4 kCourseNorth(0.0f, 0.0f, 1.0f, 0.0f);

// A variant's mini-map: its texture, two world points with their map
// pixels (or the terrain's two locators) and its zoom.
struct PrecisionMap
{
  const char* szSection;
  TFLOAT afWorldA[3];
  TFLOAT afMapA[2];
  TFLOAT afWorldB[3];
  TFLOAT afMapB[2];
  TFLOAT fZoom;
  // When true, CreateMiniMap replaces both world points with the terrain's locators, so the row's
  // own may stay empty.
  TBOOL bLocators;
};

const PrecisionMap kPrecisionMaps[] = {
    {"Map_Chasing_Chicks", {-5.546019f, -10.1f, -4.653247f}, {161, 249}, {25.433218f, -10.1f, 0.346945f}, {309, 228}, 0.25f, TFALSE},
    {"Map_Tovins_Hill", {-41.16722f, -10.1f, 53.5173f}, {220, 428}, {-27.317625f, -10.1f, 87.359245f}, {324, 125}, 0.25f, TFALSE},
    {"Map_Pellow_Farm", {256.55115f, -10.1f, 128.92354f}, {287, 174}, {223.74985f, -10.1f, 96.735275f}, {123, 339}, 0.25f, TFALSE},
    {"Map_Chasing_Chicks", {-5.546019f, -10.1f, -4.653247f}, {161, 249}, {25.433218f, -10.1f, 0.346945f}, {309, 228}, 0.25f, TFALSE},
    {"Map_Golf_Course", {224.22229f, -5.0f, -103.54791f}, {159, 438}, {239.40077f, -5.0f, -47.34295f}, {216, 226}, 0.25f, TFALSE},
    {"Map_Junkyard", {-340.18753f, -5.0f, -50.132076f}, {307, 86}, {-263.68103f, -5.0f, -71.306435f}, {272, 414}, 0.25f, TFALSE},
    {"Map_Woods", {}, {376, 70}, {}, {122, 380}, 0.51f, TTRUE},
};

// Up is towards smaller y here, so lifting subtracts: y = 2 with a lift of 0.5 gives 1.5.
TVector4 CourseLifted(const TVector4& a_rPosition, TFLOAT a_fLift)
{
  return TVector4(a_rPosition.x, a_rPosition.y - a_fLift, a_rPosition.z, 1.0f);
}

// A null unit, or one without a steer, gives the origin, so callers can pass empty slots
// unchecked.
TVector4 CourseSteerPosition(AUnit* a_pUnit)
{
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->GetPosition(vPosition);
  return vPosition;
}

TVector4 CourseSteerDirection(AUnit* a_pUnit)
{
  TVector4 vDirection = kCourseNorth;
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->GetFacing(vDirection);
  return vDirection;
}

// Checked downcast: null for a null unit or one of another class, so a wrongly typed spawn is
// never used as a T.
template <class T>
T* CourseAs(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(T)) ? static_cast<T*>(a_pUnit) : TNULL;
}

void CourseAttachSteer(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  // Only an interior steer can take the network; a unit with any other steer is left as it is.
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(pSteer)->SetNetwork(a_pNetwork);
}

}  // namespace

// The goals

AUnit* APrecisionSquirt::SpawnCourseUnit(const char* a_szType, const TVector4& a_rPosition, TINT32 a_iSecond, const char* a_szSteer)
{
  // The steer class is looked up by name after the spawn. If that name is unknown the unit keeps
  // the steer it has, and null comes back only when the spawn itself fails. a_iSecond goes
  // straight into the spawn parameters: a cow's kind, 1 or 0 for the two scarecrows, otherwise -1.
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pUnit = pUnits ? pUnits->SpawnUnitByName(TPString8(a_szType), AUnitSpawnParams(a_rPosition, kCourseFacing, 0, a_iSecond, -1, TTRUE)) : TNULL;
  if (!pUnit) return TNULL;
  if (const TClass* pSteer = TClass::Find(a_szSteer, TNULL)) pUnit->SetSteerType(pSteer);
  return pUnit;
}

void APrecisionSquirt::ProcessNetworkGoal(TINT32 a_iGoal)
{
  AInteriorGoal* pGoal = m_pNetwork ? m_pNetwork->GetGoalRecord(a_iGoal) : TNULL;
  if (!pGoal) return;
  const TPString8& rName = m_pNetwork->GetGoalName(a_iGoal);
  TVector4 vGoal(0.0f, 0.0f, 0.0f, 1.0f);
  pGoal->GetPosition(vGoal);
  TINT32 iCowKind = -1;
  const TVector4 vLifted = CourseLifted(vGoal, APrecisionSquirtCourse::GOAL_LIFT);
  // ProcessGoal updates m_oCourse from the goal's name and position and returns what has to be
  // spawned; iCowKind is filled in for the cow cases. Goals that need no unit end in the default
  // case.
  switch (APrecisionSquirtRules::ProcessGoal(m_oCourse, rName.GetString8(), vGoal, iCowKind))
  {
    case APrecisionSquirtRules::GOAL_COYOTE:
      if (APrecisionCoyote* pCoyote = CourseAs<APrecisionCoyote>(SpawnCourseUnit("sharp_coyote", vLifted, -1, "AInteriorSteer")))
      {
        pCoyote->SetStartPosition(vLifted);
        CourseAttachSteer(pCoyote, m_pNetwork);
        m_apCoyotes[m_iNumCoyotes++] = pCoyote;
      }
      break;
    case APrecisionSquirtRules::GOAL_RACOON:
    case APrecisionSquirtRules::GOAL_RACOON_UNTRACKED:
    {
      AUnit* pUnit = SpawnCourseUnit("sharp_racoon", vLifted, -1, "AInteriorSteer");
      APrecisionRacoon* pRacoon = CourseAs<APrecisionRacoon>(pUnit);
      if (pRacoon) pRacoon->SetStartPosition(vLifted);
      CourseAttachSteer(pUnit, m_pNetwork);
      // The unit already has its steer and network by now; this only records it for re-arming, map
      // icons and teardown, within the array's bounds.
      if (pRacoon && m_iNumRacoons < APrecisionSquirtCourse::MAX_RACOONS) m_apRacoons[m_iNumRacoons++] = pRacoon;
      break;
    }
    case APrecisionSquirtRules::GOAL_COW:
      if (APrecisionDunmorCow* pCow = CourseAs<APrecisionDunmorCow>(SpawnCourseUnit("sharp_dunmor", vLifted, iCowKind, "AInteriorSteer")))
      {
        // The cow's own goal is the first waypoint of its route; later waypoint goals append to
        // it, so the order in which goals are processed is the order of the route.
        pCow->AddWaypoint(vLifted);
        pCow->SetRoute(iCowKind);
        CourseAttachSteer(pCow, m_pNetwork);
        // Stored by kind, not packed: the array can have gaps, so code that walks it tests each
        // entry instead of relying on m_iNumCows.
        m_apCows[iCowKind] = pCow;
        m_iNumCows++;
      }
      break;
    case APrecisionSquirtRules::GOAL_COW_WAYPOINT:
      // A waypoint is added only if its cow exists, so the cow's goal has to be processed before
      // its waypoints.
      if (m_apCows[iCowKind]) m_apCows[iCowKind]->AddWaypoint(vLifted);
      break;
    case APrecisionSquirtRules::GOAL_SCARECROW:
    {
      // One index ties together the pumpkin and both scarecrows. The slot is taken before the
      // spawns, so a failed one leaves a null in place and the three arrays stay aligned; later
      // code has to test each entry.
      const TINT32 i = m_iNumScarecrows++;
      m_apPumpkins[i] = SpawnCourseUnit("precision_pumpkin", vGoal, -1, "AThrowItemSteer");
      m_aiPumpkinIcons[i] = -1;
      // The second scarecrow is the broken one that RearmCourse hands to the first.
      m_apSecondScarecrows[i] = CourseAs<APrecisionScarecrow>(SpawnCourseUnit("precision_scarecrow", vGoal, 1, "AStationarySteer"));
      m_apFirstScarecrows[i] = CourseAs<APrecisionScarecrow>(SpawnCourseUnit("precision_scarecrow", vGoal, 0, "AStationarySteer"));
      break;
    }
    default: break;
  }
}

// The targets

void APrecisionSquirt::CreateTargets()
{
  // The targets are spawned once as a pool and reused by each round. They start parked at the
  // origin until PlaceTargets gives them a spot.
  for (TINT32 i = 0; i < NUM_TARGETS; i++)
  {
    APrecisionTargetItem* pTarget = CourseAs<APrecisionTargetItem>(SpawnCourseUnit(TARGET_TYPE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), -1, "AThrowItemSteer"));
    if (!pTarget) continue;
    pTarget->SetHome(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    pTarget->Park(TFALSE);
    // Failed spawns leave no gap: if 2 of 50 fail, indices 0 to 47 are valid and m_iNumTargets is
    // 48, so loops up to that count need no null test.
    m_apTargets[m_iNumTargets++] = pTarget;
  }
}

void APrecisionSquirt::PlaceTargets(TINT32 a_iCount)
{
  // Parking the whole pool first clears what the previous round left standing, including targets
  // this round will not use.
  for (TINT32 i = 0; i < m_iNumTargets; i++) m_apTargets[i]->Park(TFALSE);
  TVector4 avSpots[NUM_TARGETS];
  // Asking for 20 with a pool of 12 gives 12, which also keeps the spots within avSpots.
  const TINT32 iCount = a_iCount < m_iNumTargets ? a_iCount : m_iNumTargets;
  const TINT32 iPlaced = APrecisionSquirtRules::PlaceTargets(m_oCourse, m_oGame.m_iRound, iCount, avSpots);
  // The round's targets take the lowest indices, which the map icon loops depend on.
  for (TINT32 i = 0; i < iPlaced; i++) m_apTargets[i]->SetHome(avSpots[i]);
}

void APrecisionSquirt::ShowTargets(TBOOL a_bShown)
{
  for (TINT32 i = 0; i < m_iNumTargets; i++) m_apTargets[i]->SetActive(a_bShown);
}

// Puts the course's units back to their unsquirted state and aims them at the player again. It
// needs m_pPlayer and the units to exist, and changes no target or coin.
void APrecisionSquirt::RearmCourse()
{
  for (TINT32 i = 0; i < m_iNumCoyotes; i++)
  {
    m_apCoyotes[i]->SetNetwork(m_pNetwork);
    m_apCoyotes[i]->SetTarget(m_pPlayer);
    m_apCoyotes[i]->OnSquirted(TFALSE);
  }
  for (TINT32 i = 0; i < m_iNumRacoons; i++)
  {
    m_apRacoons[i]->SetNetwork(m_pNetwork);
    m_apRacoons[i]->SetTarget(m_pPlayer);
    m_apRacoons[i]->OnSquirted(TFALSE);
  }
  for (TINT32 i = 0; i < m_iNumScarecrows; i++)
  {
    if (m_apSecondScarecrows[i]) m_apSecondScarecrows[i]->SetTarget(m_pPlayer);
    if (m_apPumpkins[i]) m_apPumpkins[i]->SetSteerType(&TGetClass(AThrowItemSteer));
    APrecisionScarecrow* pFirst = m_apFirstScarecrows[i];
    if (!pFirst) continue;
    // The first scarecrow is given the player as its target only while its pumpkin has an enabled
    // collision object; otherwise the target it had stays.
    if (m_apPumpkins[i] && m_apPumpkins[i]->GetCollisionObject() && m_apPumpkins[i]->GetCollisionObject()->IsEnabled()) pFirst->SetTarget(m_pPlayer);
    // Either of these may be null when its spawn failed.
    pFirst->SetHat(m_apPumpkins[i]);
    pFirst->SetBrokenUnit(m_apSecondScarecrows[i]);
    pFirst->OnSquirted(TFALSE);
  }
  for (APrecisionDunmorCow* pCow : m_apCows)
    if (pCow) pCow->SetTarget(m_pPlayer);
}

void APrecisionSquirt::DestroyCourse()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  auto fnDestroy = [pUnits](AUnit* a_pUnit) {
    if (pUnits && a_pUnit) pUnits->DestroyUnit(a_pUnit);
  };
  // The counts limit which entries are destroyed, so they must not be reset before these loops
  // have run.
  for (TINT32 i = 0; i < m_iNumTargets; i++) fnDestroy(m_apTargets[i]);
  for (TINT32 i = 0; i < m_iNumCoyotes; i++) fnDestroy(m_apCoyotes[i]);
  for (TINT32 i = 0; i < m_iNumRacoons; i++) fnDestroy(m_apRacoons[i]);
  for (TINT32 i = 0; i < m_iNumScarecrows; i++)
  {
    fnDestroy(m_apFirstScarecrows[i]);
    fnDestroy(m_apSecondScarecrows[i]);
    fnDestroy(m_apPumpkins[i]);
  }
  for (APrecisionDunmorCow*& rpCow : m_apCows)
  {
    fnDestroy(rpCow);
    // Cow entries are cleared because their loops go by pointer, not by count; a stale one would
    // be used after its unit is gone. The other arrays are covered by resetting their counts
    // below.
    rpCow = TNULL;
  }
  m_iNumTargets = m_iNumCoyotes = m_iNumRacoons = m_iNumScarecrows = m_iNumCows = 0;
  // A fresh course drops the data gathered from the goals, so the next load does not add to it.
  m_oCourse = APrecisionSquirtCourse();
}

// The round's HUD

void APrecisionSquirt::SetupRoundHud()
{
  // Everything shown is read from m_oGame and the units, so the round's numbers must be set and
  // its targets placed before this runs.
  m_oTargetCounter.SetValue(m_oGame.m_iTargetsRemaining, TFALSE);
  m_oLives.SetLives(0);
  m_oPortrait.SetScore(m_oGame.m_iScore);
  m_oFloats.ClearFloaters();
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  const TINT32 iVariant = m_oGame.m_iVariant;
  // Variant 6 matches neither branch and keeps the counter's icon and layout and the portrait as
  // they are.
  if (iVariant <= 5)
  {
    m_oTargetCounter.SetIcon("tin_can");
    m_oTargetCounter.SetLayout(1);
    m_oPortrait.Show();
  }
  else if (iVariant >= 7)
  {
    m_oTargetCounter.SetIcon("Scarecrow");
    m_oTargetCounter.SetLayout(1);
    m_oPortrait.Hide();
  }
  CreateMiniMap();
  m_oMiniMap.SetAttachment(T2GUIATTACHMENT(6), T2GUIATTACHMENT(6));
  m_oMiniMap.Show();
  // The map joins the HUD layer the first time only; in later rounds it already has a parent.
  if (!m_oMiniMap.GetParent()) GetHudLayer().AddChildTail(m_oMiniMap);
  // Icons must come after CreateMiniMap, whose Reset starts the map afresh for the round.
  AddMiniMapIcons();
}

void APrecisionSquirt::CreateMiniMap()
{
  const TINT32 iVariant = m_oGame.m_iVariant;
  // Clamped to the table: variant 9 uses row 6 and variant -1 row 0.
  const PrecisionMap& rMap = kPrecisionMaps[iVariant >= 6 ? 6 : (iVariant < 0 ? 0 : iVariant)];
  TVector4 vWorldA(rMap.afWorldA[0], rMap.afWorldA[1], rMap.afWorldA[2], 0.0f);
  TVector4 vWorldB(rMap.afWorldB[0], rMap.afWorldB[1], rMap.afWorldB[2], 0.0f);
  ATerrainInterface* pTerrain = rMap.bLocators ? ATerrainInterface::GetSingleton() : TNULL;
  // Both locators must be found before either is read, so the two world points are replaced
  // together or not at all.
  if (pTerrain && pTerrain->FindLocator("map_top_left") && pTerrain->FindLocator("map_bottom_right"))
  {
    TQuaternion oRotation;
    pTerrain->GetLocatorPosAndRot("map_top_left", vWorldA, oRotation);
    pTerrain->GetLocatorPosAndRot("map_bottom_right", vWorldB, oRotation);
  }
  const TVector2 vMapA(rMap.afMapA[0], rMap.afMapA[1]), vMapB(rMap.afMapB[0], rMap.afMapB[1]);
  m_oMiniMap.Reset();
  m_oMiniMap.Create(rMap.szSection, 0.3f, 0.3f, m_oScreen, &vWorldB, &vMapB, &vWorldA, &vMapA, TTRUE, TNULL, TTRUE, 50);
  m_oMiniMap.SetZoom(rMap.fZoom);
}

void APrecisionSquirt::AddMiniMapIcons()
{
  // The player's icon index is not kept, since UpdateMiniMap follows the player through SetCentre
  // instead.
  m_oMiniMap.AddIconOfType(CourseSteerPosition(m_pPlayer), CourseSteerDirection(m_pPlayer), 0, 4, 0.15f);
  for (TINT32 i = 0; i < m_iNumRacoons; i++) m_aiRacoonIcons[i] = m_oMiniMap.AddIconOfType(CourseSteerPosition(m_apRacoons[i]), kCourseNorth, 1, 7, 0.15f);
  for (TINT32 i = 0; i < m_iNumCoyotes; i++) m_aiCoyoteIcons[i] = m_oMiniMap.AddIconOfType(CourseSteerPosition(m_apCoyotes[i]), kCourseNorth, 1, 7, 0.15f);
  for (TINT32 i = 0; i < m_iNumScarecrows; i++)
    m_aiPumpkinIcons[i] = m_oMiniMap.AddIconOfType(CourseSteerPosition(m_apPumpkins[i]), kCourseNorth, 1, 0, 0.15f);
  // Relies on the round's targets filling the lowest indices: with 10 remaining, targets 0 to 9
  // get icons. Each target holds its own icon index, so no array is needed here.
  for (TINT32 i = 0; i < m_oGame.m_iTargetsRemaining && i < m_iNumTargets; i++)
    m_apTargets[i]->SetMapIcon(m_oMiniMap.AddIconOfType(CourseSteerPosition(m_apTargets[i]), kCourseNorth, 1, 6, 0.114f));
  // A kind without a cow gets -1, and UpdateMiniMap skips it by the same null test.
  for (TINT32 k = 0; k < APrecisionSquirtCourse::NUM_COW_KINDS; k++)
    m_aiCowIcons[k] = m_apCows[k] ? m_oMiniMap.AddIconOfType(CourseSteerPosition(m_apCows[k]), kCourseNorth, 1, 7, 0.15f) : -1;
  m_oMiniMap.SetCentre(CourseSteerPosition(m_pPlayer), CourseSteerDirection(m_pPlayer));
}

void APrecisionSquirt::UpdateMiniMap(TFLOAT)
{
  const TVector4 vPlayer = CourseSteerPosition(m_pPlayer);
  m_oMiniMap.SetCentre(vPlayer, CourseSteerDirection(m_pPlayer));
  for (TINT32 i = 0; i < m_iNumRacoons; i++)
    m_oMiniMap.SetIconTransform(m_aiRacoonIcons[i], CourseSteerPosition(m_apRacoons[i]), CourseSteerDirection(m_apRacoons[i]));
  for (TINT32 i = 0; i < m_iNumCoyotes; i++)
    m_oMiniMap.SetIconTransform(m_aiCoyoteIcons[i], CourseSteerPosition(m_apCoyotes[i]), CourseSteerDirection(m_apCoyotes[i]));
  for (TINT32 i = 0; i < m_iNumScarecrows; i++)
  {
    // The pumpkin's place and axis are read from its model, not its steer as for the other units;
    // without a model its icon stays where it was.
    AVisibleUnit* pPumpkin = CourseAs<AVisibleUnit>(m_apPumpkins[i]);
    AModelInstance* pModel = pPumpkin ? pPumpkin->GetModelInstance() : TNULL;
    if (!pModel) continue;
    TVector4 vPosition, vAxis;
    pModel->GetPosition(vPosition);
    pModel->GetYAxis(vAxis);
    m_oMiniMap.SetIconTransform(m_aiPumpkinIcons[i], vPosition, vAxis);
  }
  for (TINT32 i = 0; i < GetRoundTargets() && i < m_iNumTargets; i++)
  {
    const TVector4 vTarget = CourseSteerPosition(m_apTargets[i]);
    // The icon points from the player towards the target: with the player at the origin and the
    // target at (3, 0, 4) the facing is (0.6, 0, 0.8). A zero offset is not normalised, as that
    // would divide by zero.
    TVector4 vFacing = vTarget - vPlayer;
    vFacing.w = 0.0f;
    if (vFacing.MagnitudeSq() > 0.0f) vFacing.Normalise();
    m_oMiniMap.SetIconTransform(m_apTargets[i]->GetMapIcon(), vTarget, vFacing);
  }
  for (TINT32 k = 0; k < APrecisionSquirtCourse::NUM_COW_KINDS; k++)
    if (m_apCows[k]) m_oMiniMap.SetIconTransform(m_aiCowIcons[k], CourseSteerPosition(m_apCows[k]), CourseSteerDirection(m_apCows[k]));
}

// The charity coins

void APrecisionSquirt::CreateCharityCoins()
{
  // Deleting null is allowed, so the first call needs no test. The trail must be loaded before the
  // loop, which takes each coin's place from its spline.
  delete m_pCoinTrail;
  m_pCoinTrail = new AMiniGameSplineFile("APrecisionSquirt", APrecisionSquirtCoins::FILE_NAME, APrecisionSquirtCoins::SYMBOL);
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(COIN_TYPE)) : TNULL;
  ARandom* pRandom = ARandom::GetSingleton();
  // Without the coin's type the loop does not run, no coin is placed, and UpdateCoins returns at
  // once.
  for (TINT32 i = 0; pType && i < APrecisionSquirtCoins::NUM_COINS; i++)
  {
    AAnimatableObject* pCoin = pObjects->CreateAnimatableObject(pType, TNULL, 0);
    // A coin whose object cannot be made stays unplaced at its index, so it can be neither
    // collected nor counted.
    if (!pCoin) continue;
    const TVector4 vPlace = APrecisionSquirtCoins::GetPlace(m_pCoinTrail->GetSpline(), i);
    if (AModelInstance* pModel = pCoin->GetModelInstance().Get()) pModel->SetPosition(vPlace);
    pCoin->SetVisible(TTRUE, TTRUE);
    m_apCoinObjects[i] = pCoin;
    // A random start for the spin keeps the coins from all turning in step.
    m_afCoinSpin[i] = pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
    m_oCoins.Place(i, vPlace);
  }
  // A step of zero gives the coins their first transform without advancing the spin.
  UpdateCoins(0.0f);
}

void APrecisionSquirt::UpdateCoins(TFLOAT a_fDeltaTime)
{
  if (m_oCoins.GetPlaced() == 0) return;
  TINT32 aiCollected[APrecisionSquirtCoins::NUM_COINS];
  const TINT32 iCollected = m_pPlayer ? m_oCoins.Collect(CourseSteerPosition(m_pPlayer), aiCollected) : 0;
  // Collect reports a coin only once until it is restored, so its effect starts once. The indices
  // it returns match m_apCoinObjects.
  for (TINT32 i = 0; i < iCollected; i++) StartCollectEffect(m_apCoinObjects[aiCollected[i]], 1, 30.0f);
  if (!m_bCoinsActive) return;
  for (TINT32 i = 0; i < APrecisionSquirtCoins::NUM_COINS; i++)
  {
    AAnimatableObject* pCoin = m_apCoinObjects[i];
    AModelInstance* pModel = pCoin && m_oCoins.IsOnCourse(i) ? pCoin->GetModelInstance().Get() : TNULL;
    if (!pModel) continue;
    // The spin advances before the visibility test, so a hidden coin's angle keeps up with time.
    m_afCoinSpin[i] += a_fDeltaTime;
    if (!pModel->IsVisible()) continue;
    // On its edge, turning at 3 radians a second.
    TMatrix44 oTransform = TMatrix44::IDENTITY;
    oTransform.SetTranslation(m_oCoins.GetPosition(i));
    // The angle comes from the accumulated time, not from the last transform: a spin of 0.5 gives
    // 1.5 radians. The quarter turn about x, pi / 2, is what stands the coin on its edge.
    oTransform.RotateY(3.0f * m_afCoinSpin[i]);
    oTransform.RotateX(1.5707964f);
    pModel->SetTransform(oTransform);
    if (TSceneObject* pScene = pModel->GetSceneObject()) pScene->DisableOpacity();
  }
}

void APrecisionSquirt::SetCoinsActive(TBOOL a_bActive)
{
  m_bCoinsActive = a_bActive;
  // Only switching off does work here: coins still on the course are made transparent, while
  // collected ones are left alone. Switching on just lets UpdateCoins drive the models again.
  for (TINT32 i = 0; !a_bActive && i < APrecisionSquirtCoins::NUM_COINS; i++)
    if (m_apCoinObjects[i] && m_oCoins.IsOnCourse(i)) m_apCoinObjects[i]->SetOpacity(0.0f, TTRUE);
}

void APrecisionSquirt::RestoreCoins()
{
  m_oCoins.Restore();
  // Entries are null where no object was made, so each one is tested.
  for (AAnimatableObject* pCoin : m_apCoinObjects)
    if (pCoin) pCoin->SetVisible(TTRUE, TTRUE);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL)
  {
    pProfile->SetMiniGamePickups(0);
    pProfile->AddMiniGamePickups(0);
  }
}

void APrecisionSquirt::DestroyCoins()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (AAnimatableObject*& rpCoin : m_apCoinObjects)
  {
    if (rpCoin && pObjects) pObjects->DestroyAnimatableObject(rpCoin);
    // The loop holds references so that the array itself is cleared and no destroyed coin can be
    // reached later.
    rpCoin = TNULL;
  }
  // Resets the placed flags as well as the counts; Place ignores an index already placed, so a
  // later CreateCharityCoins depends on this.
  m_oCoins = APrecisionSquirtCoins();
  delete m_pCoinTrail;
  m_pCoinTrail = TNULL;
}
