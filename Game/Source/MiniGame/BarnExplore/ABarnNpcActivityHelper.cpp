/*
 * Takes in the barn's characters and props and shares out the frame time among their routines. The
 * setters wrap each unit in an Actor with a starting state and its short name, and Update picks
 * the floor's group and runs the routines whose slots are filled. Chat, HasSpoken and MayLook are
 * the steps the routines share: Chat marks an actor that was given a line, and HasSpoken reads the
 * mark to know what to wait for. The goat's spots are static, emptied by the constructor and
 * filled when the goat is handed over.
 */
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "Sound/ASoundManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

// The two lists are filled in step: entry i of the goals is the facing that belongs to spot i, so
// neither may be changed alone.
ABarnNpcActivityHelper::t_GoatSpots ABarnNpcActivityHelper::ms_oGoatSpots;
ABarnNpcActivityHelper::t_GoatSpots ABarnNpcActivityHelper::ms_oGoatGoals;
TBOOL ABarnNpcActivityHelper::ms_bFirstDance = TFALSE;
// Both readers call this pointer without a test, so whatever SetNumBought stores must not be null.
ABarnNpcActivityHelper::t_NumBought ABarnNpcActivityHelper::ms_fnNumBought = &AGopherShopPurchases::GetNumBought;

// A goal may have several rows, each with its own item, and one bought item is enough to open it.
// Rows are read from the top, and no more are taken once MAX_GOAT_SPOTS is reached.
const ABarnNpcActivityHelper::GoatAttraction ABarnNpcActivityHelper::ms_aGoatAttractions[NUM_GOAT_ATTRACTIONS] = {
    {"goat_foosball", 973}, {"goat_pinball", 974}, {"goat_pinball", 969}, {"goat_darts", 970},
    {"goat_darts", 971},    {"goat_darts", 968},   {"goat_mechman", 976}, {"goat_cards", 0},
};

namespace {

// The order must match the Animation enum, because the names are copied by index. The three dances
// and the four numbered idles must also stay consecutive, since UpdateDancer and UpdateBox add a
// random number to the first of each.
const char* const kBarnActivityAnimations[ABarnNpcActivityHelper::NUM_ANIMATIONS] = {
    "pool_idle", "pool_look", "pinball_hammerpull", "pinball_play", "whack_look", "whack_idle", "darts_idle", "darts_stepup",
    "darts_throw", "darts_stepdown", "mechman_idle", "cheer", "bar_drink", "bar_idle", "play_music", "talk", "holdcue",
    "holddrink", "dance1", "dance2", "dance3", "idle1", "idle2", "idle3", "idle4", "cards_idle", "cards_look", "lookl",
    "lookr", "idle_lp"};

enum BarnActivityCheer : TINT32
{
  CHEER_WATCHING = 0,
  CHEER_CHEERING = 1,
};

// The timer keeps its default of 0, so a routine that starts by counting down acts on its first
// frame instead of waiting.
ABarnNpcActivityHelper::Actor BarnActivityActor(AUnit* a_pUnit, TINT32 a_iState)
{
  ABarnNpcActivityHelper::Actor oActor;
  oActor.m_pUnit = a_pUnit;
  oActor.m_iState = a_iState;
  BarnNpc::ShortName(a_pUnit, oActor.m_szName, ABarnNpcActivityHelper::NAME_SIZE);
  return oActor;
}

void BarnActivityFull(const char* a_szWhat, AUnit* a_pUnit)
{
  TUtil::Log(TUtil::LogType_Info, "ABarnNpcActivityHelper: the %s are all placed; \"%s\" is left out\n", a_szWhat, BarnNpc::GetTypeName(a_pUnit));
}

}  // namespace

ABarnNpcActivityHelper::ABarnNpcActivityHelper(AUnit* a_pPlayer) : m_pPlayer(a_pPlayer)
{
  for (TINT32 i = 0; i < NUM_ANIMATIONS; i++) m_astrAnimations[i] = TPString8(kBarnActivityAnimations[i]);
  // The lists outlive any one helper, so spots gathered for an earlier one have to be dropped
  // here.
  ms_oGoatSpots.Clear();
  ms_oGoatGoals.Clear();
  for (TVector4& rSpot : m_avDanceSpots) rSpot = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  m_vPairMidpoint = m_vDancerPosition = m_vDancerTarget = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

ABarnNpcActivityHelper::~ABarnNpcActivityHelper() = default;

// Characters

void ABarnNpcActivityHelper::SetPoolPlayer(AUnit* a_pUnit) { m_oPool = BarnActivityActor(a_pUnit, 0); }
void ABarnNpcActivityHelper::SetWhackPlayer(AUnit* a_pUnit) { m_oWhack = BarnActivityActor(a_pUnit, 0); }
void ABarnNpcActivityHelper::SetBarDrinker(AUnit* a_pUnit) { m_oBar = BarnActivityActor(a_pUnit, 0); }
void ABarnNpcActivityHelper::SetCheerer(AUnit* a_pUnit) { m_oCheer = BarnActivityActor(a_pUnit, CHEER_WATCHING); }

void ABarnNpcActivityHelper::AddPinballPlayer(AUnit* a_pUnit)
{
  if (m_oPinball.IsFull()) return BarnActivityFull("pinball players", a_pUnit);
  m_oPinball.PushBack(BarnActivityActor(a_pUnit, 0));
  // One cue serves all the pinball players and plays where the first was placed. The flag is set
  // before the sound manager is asked for, so without a manager the cue stays -1 and later players
  // don't try again.
  if (m_bPinballCueStarted) return;
  m_bPinballCueStarted = TTRUE;
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iPinballCue = pSound->PlayCueAtPosition(PINBALL_CUE, BarnNpc::GetPosition(a_pUnit));
}

void ABarnNpcActivityHelper::AddDartsPlayer(AUnit* a_pUnit)
{
  if (m_oDarts.IsFull()) return BarnActivityFull("darts players", a_pUnit);
  // The first player starts idle in state 0 and the second in state 2, about to throw. If both
  // started at 0, each would wait in state 1 for the other to reach state 4, and neither would
  // ever throw.
  m_oDarts.PushBack(BarnActivityActor(a_pUnit, m_oDarts.IsEmpty() ? 0 : 2));
}

void ABarnNpcActivityHelper::AddBandMember(AUnit* a_pUnit)
{
  static const char* const s_aszSlots[NUM_BAND] = {"nb_halvard", "nb_generic_goat", "nb_ambrose", "nb_generic_cow", "nb_generic_horse"};
  const char* szType = BarnNpc::GetTypeName(a_pUnit);
  // The slot follows from the type name and not from the order of calls; a unit whose type is not
  // listed is left out without a log line.
  for (TINT32 i = 0; i < NUM_BAND; i++)
    if (T2String8::CompareNoCase(szType, s_aszSlots[i]) == 0)
    {
      m_aBand[i] = BarnActivityActor(a_pUnit, 0);
      m_iBandCount++;
      return;
    }
}

void ABarnNpcActivityHelper::AddCardsPlayer(AUnit* a_pUnit)
{
  if (m_oCards.IsFull()) return BarnActivityFull("card players", a_pUnit);
  m_oCards.PushBack(BarnActivityActor(a_pUnit, 0));
}

void ABarnNpcActivityHelper::AddChattingPair(AUnit* a_pUnit)
{
  const TINT32 iSlot = T2String8::Compare(BarnNpc::GetTypeName(a_pUnit), "nb_linnea") == 0 ? 0 : 1;
  m_aPair[iSlot] = BarnActivityActor(a_pUnit, 0);
  // The midpoint needs both units, whichever comes first. Positions (2, 0, 4) and (4, 0, 8) give
  // (3, 0, 6).
  if (!m_aPair[0].m_pUnit || !m_aPair[1].m_pUnit) return;
  const TVector4 vA = BarnNpc::GetPosition(m_aPair[0].m_pUnit), vB = BarnNpc::GetPosition(m_aPair[1].m_pUnit);
  m_vPairMidpoint = TVector4((vA.x + vB.x) * 0.5f, (vA.y + vB.y) * 0.5f, (vA.z + vB.z) * 0.5f, 1.0f);
}

void ABarnNpcActivityHelper::SetWanderingGoat(AUnit* a_pUnit)
{
  // Purchases are read at this moment; one made later adds no spot until a goat is handed over
  // again.
  CollectGoatSpots();
  m_oGoat = BarnActivityActor(a_pUnit, 0);
  // -1 stands for no spot yet, so the first walk may choose any of them.
  m_iGoatIndex = -1;
  BarnNpc::Queue(a_pUnit, m_astrAnimations[ANIM_IDLE_LP]);
}

void ABarnNpcActivityHelper::SetDancer(AAnimatableObject* a_pDancer)
{
  m_oDancer = Prop();
  m_oDancer.m_pObject = a_pDancer;
  m_iDanceSpot = 0;
  // This is the point from which the first walk is measured; without a model instance the earlier
  // value stays.
  if (AModelInstance* pInstance = a_pDancer ? a_pDancer->GetModelInstance().Get() : TNULL) pInstance->GetPosition(m_vDancerPosition);
}

void ABarnNpcActivityHelper::SetDancerBox(AAnimatableObject* a_pBox)
{
  m_oBox = Prop();
  m_oBox.m_pObject = a_pBox;
}

void ABarnNpcActivityHelper::SetBandVisible(TBOOL a_bOn)
{
  for (Actor& rMember : m_aBand)
    if (rMember.m_pUnit && rMember.m_pUnit->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(rMember.m_pUnit)->SetVisible(a_bOn);
}

void ABarnNpcActivityHelper::SetDancerVisible(TBOOL a_bOn)
{
  if (m_oDancer.m_pObject) m_oDancer.m_pObject->SetVisible(a_bOn, TTRUE);
}

// Looks at purchases alone, so it can be true while CollectGoatSpots finds no matching goal in the
// network.
TBOOL ABarnNpcActivityHelper::HasGoatAttraction()
{
  for (const GoatAttraction& rRow : ms_aGoatAttractions)
    if (ms_fnNumBought(rRow.m_iItem) > 0) return TTRUE;
  return TFALSE;
}

void ABarnNpcActivityHelper::CollectGoatSpots()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  for (const GoatAttraction& rRow : ms_aGoatAttractions)
  {
    // Without a network every row is skipped and the list gains nothing; UpdateGoat copes with an
    // empty list.
    if (!pNetwork || ms_fnNumBought(rRow.m_iItem) <= 0 || ms_oGoatSpots.IsFull()) continue;
    AInteriorGoal* pGoal = pNetwork->FindExistingGoal(rRow.m_szGoal);
    TVector4 vSpot;
    if (!pGoal || !pGoal->GetPosition(vSpot)) continue;
    // Rows that lead to the same place must give one spot. A repeated one would be drawn more
    // often and could send the goat to where it already stands.
    TBOOL bListed = TFALSE;
    for (TINT32 i = 0; i < ms_oGoatSpots.Size() && !bListed; i++)
      bListed = ms_oGoatSpots[i].x == vSpot.x && ms_oGoatSpots[i].y == vSpot.y && ms_oGoatSpots[i].z == vSpot.z;
    if (bListed) continue;
    ms_oGoatSpots.PushBack(vSpot);
    ms_oGoatGoals.PushBack(pGoal->GetFacing());
  }
}

void ABarnNpcActivityHelper::Reset()
{
  // Null units and empty lists are what the update functions test for, so the routines cleared
  // here simply stop running.
  m_oPool = m_oWhack = m_oCheer = m_oGoat = Actor();
  m_oBox = m_oDancer = Prop();
  m_oPinball.Clear();
  m_oDarts.Clear();
  for (Actor& rMember : m_aBand) rMember = Actor();
  m_iBandCount = 0;
}

// Update

void ABarnNpcActivityHelper::Update(TFLOAT a_fDeltaTime, TINT32 a_iFloorLevel, TRandom& a_rRandom)
{
  // Only the current floor's routines advance; the timers and states of the other floor stand
  // still, and any other level runs nothing.
  if (a_iFloorLevel == 0)
    UpdateBasement(a_fDeltaTime, a_rRandom);
  else if (a_iFloorLevel == 1 || a_iFloorLevel == 2)
    UpdateMainFloor(a_fDeltaTime, a_rRandom);
}

void ABarnNpcActivityHelper::UpdateBasement(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  if (m_oPool.m_pUnit) UpdatePoolPlayer(a_fDeltaTime, a_rRandom);
  for (TINT32 i = 0; i < m_oCards.Size(); i++) UpdateCardsPlayer(m_oCards[i], a_fDeltaTime, a_rRandom);
  for (TINT32 i = 0; i < m_oPinball.Size(); i++) UpdatePinballPlayer(m_oPinball[i], a_fDeltaTime, a_rRandom);
  if (m_oWhack.m_pUnit) UpdateWhackPlayer(a_fDeltaTime, a_rRandom);
  // Each player reads the other's state, so one alone is not run. A step-down that begins in the
  // first call is seen by the second call in the same frame, and one that begins in the second
  // call is seen by the first on the next frame.
  if (m_oDarts.Size() == MAX_DARTS)
  {
    UpdateDartsPlayer(m_oDarts[0], m_oDarts[1]);
    UpdateDartsPlayer(m_oDarts[1], m_oDarts[0]);
  }
  if (m_oCheer.m_pUnit) UpdateCheerer(a_fDeltaTime, a_rRandom);
  if (m_oGoat.m_pUnit) UpdateGoat(a_fDeltaTime, a_rRandom);
  if (m_oBox.m_pObject) UpdateBox(a_fDeltaTime, a_rRandom);
}

void ABarnNpcActivityHelper::UpdateMainFloor(TFLOAT a_fDeltaTime, TRandom& a_rRandom)
{
  if (m_oBar.m_pUnit) UpdateBarDrinker(a_fDeltaTime, a_rRandom);
  if (m_aPair[0].m_pUnit)
  {
    // Measured once for both, so the two chatters agree on whether the player is near.
    const TBOOL bNear = BarnNpc::IsNearPoint(m_vPairMidpoint, m_pPlayer);
    UpdateChatter(m_aPair[0], a_fDeltaTime, bNear, a_rRandom);
    if (m_aPair[1].m_pUnit) UpdateChatter(m_aPair[1], a_fDeltaTime, bNear, a_rRandom);
  }
  // The band plays only with four or five members counted; with three, no music animation is
  // queued.
  if (m_iBandCount == 4 || m_iBandCount == 5) UpdateBand();
  if (m_oDancer.m_pObject) UpdateDancer(a_fDeltaTime, a_rRandom);
}

// Speaking and looking

void ABarnNpcActivityHelper::Chat(Actor& a_rActor)
{
  Chat(a_rActor, BarnNpc::IsNear(a_rActor.m_pUnit, m_pPlayer));
}

void ABarnNpcActivityHelper::Chat(Actor& a_rActor, TBOOL a_bNear)
{
  // When this returns early the mark is left as it was, and the callers still play their talk
  // animation, only without a voice.
  if (!a_bNear || !BarnNpc::IsVoiceFree()) return;
  BarnNpc::PlayChat(a_rActor.m_pUnit, a_rActor.m_szName);
  a_rActor.m_bChat = TTRUE;
}

TBOOL ABarnNpcActivityHelper::HasSpoken(Actor& a_rActor)
{
  // A pending line is not playing yet, so without this test the wait would end before the first
  // word.
  if (BarnNpc::IsVoicePending()) return TFALSE;
  // With a line the voice decides the end; without one, the talk animation does.
  return a_rActor.m_bChat ? !BarnNpc::IsVoicePlaying() : BarnNpc::IsStopped(a_rActor.m_pUnit, m_astrAnimations[ANIM_TALK]);
}

void ABarnNpcActivityHelper::MayLook(Actor& a_rActor, TRandom& a_rRandom)
{
  // The number is drawn only when the player is near and no look is running. A draw of 0.3 does
  // nothing and 0.31 starts a look; as this runs each frame, a refusal lasts just until the next
  // one.
  if (!BarnNpc::IsNear(a_rActor.m_pUnit, m_pPlayer) || BarnNpc::IsLooking(a_rActor.m_pUnit) || a_rRandom.GetFloat() <= 0.3f) return;
  BarnNpc::LookAt(a_rActor.m_pUnit, m_pPlayer);
  // This is the same timer the caller counts its wait with, so a look also sets that wait to 5.
  a_rActor.m_fTimer = 5.0f;
}
