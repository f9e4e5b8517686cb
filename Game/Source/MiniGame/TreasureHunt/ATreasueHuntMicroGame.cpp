/*
 * Runs a hunt with a detector as a game state: the player sweeps its head over the ground, follows
 * the beep and digs, or mends leaks along two pipes. PushState creates it, and the first update
 * after insertion calls Start; from then on UpdateRunning reads the head position and derives
 * pose, signal, beep and repair prompt from it. The interact and use commands go through Act,
 * which tries a repair and then a dig, both held to one cooldown. OnRemoval gives back what was
 * borrowed: the HUD mask, the music volume and the player's steering.
 */
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"

#include "Assets/AAssetLoader.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionTable.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Quests/AQuestManager.h"
#include "Services/AEffectService.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TUtil.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"

using namespace Vorlen;

AFunctionTable ATreasueHuntMicroGame::ms_oFunctionTable(&TGetClass(ATreasueHuntMicroGame), TNULL);

TDEFINE_CLASS_CREATE(ATreasueHuntMicroGame)
TDEFINE_CLASS_RECORD(ATreasueHuntMicroGame, AGameState, 1, 0)

namespace {

constexpr const char* kHuntSabotageQuests[2] = {"Leofric Raccoon Sabotage", "Leofric Raccoon Sabotage 2"};
constexpr TINT32 kHuntRepairPrompt = 197;

TBOOL HuntQuestAssigned(const char* a_szQuest)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  return pQuests && pQuests->FindAssignedQuest(TPString8(a_szQuest), 1) != TNULL;
}

// A completed quest counts as well as an assigned one, so what it unlocks stays available
// afterwards.
TBOOL HuntQuestStarted(const char* a_szQuest)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  return pQuests && (pQuests->IsQuestComplete(a_szQuest) || HuntQuestAssigned(a_szQuest));
}

// Distance over the ground: (0, 1, 0) to (3, -2, 4) is 5, whatever the depth of the treasure.
TFLOAT HuntDistanceXZ(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fX = a_rA.x - a_rB.x, fZ = a_rA.z - a_rB.z;
  return TMath::Sqrt(fX * fX + fZ * fZ);
}

}  // namespace

// Registers PushState under its name in the class's function table; DeinitialiseClass takes the
// table down again.
void ATreasueHuntMicroGame::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<TBOOL>("PushState", &ATreasueHuntMicroGame::PushState));
}

void ATreasueHuntMicroGame::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void ATreasueHuntMicroGame::PushState(TBOOL)
{
  TObject* pObject = TGetClass(ATreasueHuntMicroGame).CreateObject();
  if (pObject) AStateStackService::Get().PushState(static_cast<AGameState*>(pObject));
}

ATreasueHuntMicroGame::ATreasueHuntMicroGame()
    : m_ePhase(PHASE_CREATED), m_pProbe(new ACollisionObjectSimpleDummy), m_pRepairTarget(TNULL), m_iBeepCue(-1),
      m_fSavedMusicVolume(0.0f), m_fActionCooldown(0.0f), m_fDigTimer(0.0f), m_pSimState(TNULL), m_uiSavedHUDMask(0), m_aiRingTypes{-1, -1, -1},
      m_iDustType(-1), m_vHead(0.0f, 0.0f, 0.0f, 1.0f)
{
  SetInputMapIfKnown("NormalPastrel");
  // The free roam HUD mask is taken before the hunt sets its own, for OnRemoval to put back.
  // Without that state there is nothing to save or restore.
  m_pSimState = AStateStackService::Get().FindState(AGameMode::MODE_FREE_ROAM);
  if (m_pSimState) m_uiSavedHUDMask = m_pSimState->GetHUDMask();
}

ATreasueHuntMicroGame::~ATreasueHuntMicroGame()
{
  delete m_pProbe;
}

// Prefers the unit Start took a reference to; while that reference is empty, the mini games'
// current player unit stands in.
AUnit* ATreasueHuntMicroGame::GetPlayer() const
{
  return m_oPlayer ? m_oPlayer->GetUnit() : AMiniGamePlayerUnit::Get();
}

TBOOL ATreasueHuntMicroGame::IsLeakMode() const
{
  return HuntQuestAssigned(kHuntSabotageQuests[0]) || HuntQuestAssigned(kHuntSabotageQuests[1]);
}

TBOOL ATreasueHuntMicroGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Until Start has run, input is answered here and does not reach the base state.
  return m_ePhase == PHASE_RUNNING ? AGameState::ProcessInput(a_pEvent) : TTRUE;
}

TBOOL ATreasueHuntMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_ePhase != PHASE_RUNNING) return TTRUE;
  switch (a_eCommand)
  {
    case AInputCommand_Quit:
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
      return TTRUE;
    case AInputCommand_Select:
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_MAP));
      return TTRUE;
    // Answered without effect, so the base state does not act on them during the hunt.
    case AInputCommand_SuperSpeed:
    case AInputCommand_Shoot:
    case AInputCommand_ShootAlt:
    case AInputCommand_Jump:
    case AInputCommand_Switch:
      return TTRUE;
    case AInputCommand_Interact:
    case AInputCommand_Use:
    {
      APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(GetPlayer());
      // A locked player does nothing, yet the command still counts as dealt with. A player without
      // a control component may act.
      if (!pControl || !pControl->IsActionLocked()) Act();
      return TTRUE;
    }
    case AInputCommand_Inventory:
      Remove();
      return TTRUE;
    default:
      return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  }
}

void ATreasueHuntMicroGame::OnInsertion()
{
  m_ePhase = PHASE_INSERTED;
  AGameState::OnInsertion();
}

TBOOL ATreasueHuntMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Setup waits for the first update after insertion, and that frame does nothing else.
  // PHASE_RUNNING therefore also tells OnRemoval that Start has been reached.
  if (m_ePhase == PHASE_INSERTED)
  {
    m_ePhase = PHASE_RUNNING;
    Start();
    return TTRUE;
  }
  if (m_ePhase == PHASE_RUNNING) UpdateRunning(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

void ATreasueHuntMicroGame::UpdateRunning(TFLOAT a_fDeltaTime)
{
  // Read first, since the pose, the treasure search, the signal and the cue position below all use
  // this frame's head.
  GetDetectorHead(m_vHead);
  m_fActionCooldown -= a_fDeltaTime;
  m_fDigTimer -= a_fDeltaTime;
  UpdateClods(a_fDeltaTime);
  UpdatePose(a_fDeltaTime, m_vHead);
  ATreasureManager* pTreasures = ATreasureManager::GetSingleton();
  // The hunt spawns what is due; the sabotage stages run with the game.
  if (pTreasures) pTreasures->UpdateSpawning();
  const TBOOL bLeakMode = IsLeakMode();
  ATreasureManager::Treasure* pNearest = pTreasures ? pTreasures->FindNearestTreasure(m_vHead, ATreasureHuntRules::SIGNAL_RANGE) : TNULL;
  TBOOL bLeak = TFALSE;
  const TFLOAT fDistance = SignalDistance(m_vHead, pNearest, bLeakMode, bLeak);
  // The strength grows by 0.1 for each unit inside the range: 4 units inside gives 0.4, and at the
  // edge or beyond it is 0.
  StepBeep(a_fDeltaTime, (ATreasureHuntRules::SIGNAL_RANGE - fDistance) * 0.1f, fDistance, bLeak);
  OfferRepair(pNearest);
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (pSound && m_iBeepCue != -1) pSound->SetCuePosition(m_iBeepCue, m_vHead);
  APlayerSteer* pSteer = AMiniGamePlayerUnit::SteerOf(GetPlayer());
  // Ends the halt that TryDig began. Only the stopped mode is changed, so a mode set by something
  // else is left alone.
  if (m_fDigTimer <= 0.0f && pSteer && pSteer->GetMode() == APlayerSteer::MODE_MOVEMENT_STOPPED) pSteer->SetMode(APlayerSteer::MODE_NORMAL);
}

// Distance that drives the beep, at most SIGNAL_RANGE, which stands for no signal. In leak mode
// only the pipes count and the nearest treasure is ignored; otherwise only that treasure does.
TFLOAT ATreasueHuntMicroGame::SignalDistance(const TVector4& a_rHead, ATreasureManager::Treasure* a_pNearest, TBOOL a_bLeakMode, TBOOL& a_rbLeak) const
{
  TFLOAT fDistance = ATreasureHuntRules::SIGNAL_RANGE;
  a_rbLeak = TFALSE;
  if (a_bLeakMode)
  {
    for (const ASpline& rPipe : m_aPipes)
    {
      if (rPipe.GetNumSegments() == 0) continue;
      TVector4 vClosest;
      rPipe.GetClosestPosition(vClosest, a_rHead, ATreasureHuntRules::SIGNAL_RANGE);
      const TFLOAT fPipe = HuntDistanceXZ(vClosest, a_rHead);
      // A pipe counts only when closer than 3 over the ground, and the nearest one wins. With the
      // closest pipe at 3.2 the distance stays at SIGNAL_RANGE and a_rbLeak stays false.
      if (fPipe < 3.0f && fPipe < fDistance) fDistance = fPipe;
    }
    a_rbLeak = fDistance < ATreasureHuntRules::SIGNAL_RANGE;
  }
  else if (a_pNearest)
    fDistance = HuntDistanceXZ(a_pNearest->m_vPosition, a_rHead);
  return fDistance > ATreasureHuntRules::SIGNAL_RANGE ? ATreasureHuntRules::SIGNAL_RANGE : fDistance;
}

void ATreasueHuntMicroGame::OfferRepair(ATreasureManager::Treasure* a_pNearest)
{
  if (!a_pNearest || a_pNearest->m_cKind != ATreasureManager::KIND_LEAK) return;
  TVector4 vPosition;
  // Reach is measured from the player, not from the detector head that the search started at.
  if (!GetPlayerPosition(vPosition)) return;
  if (!(HuntDistanceXZ(vPosition, a_pNearest->m_vPosition) < REPAIR_REACH)) return;
  m_pRepairTarget = a_pNearest;
  ShowPrompt(ALocaleManager::FindString(kHuntRepairPrompt), TTRUE);
}

TBOOL ATreasueHuntMicroGame::GetPlayerPosition(TVector4& a_rOut) const
{
  return AMiniGamePlayerUnit::PositionOf(GetPlayer(), a_rOut);
}

void ATreasueHuntMicroGame::AssignInteraction(const char* a_szName)
{
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->AssignInteractionToAnyUnit(TPString8(a_szName));
}

void ATreasueHuntMicroGame::ShowPrompt(const TWCHAR* a_wszText, TBOOL a_bEnabled)
{
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(GetPlayer()))
  {
    pControl->SetFixedPrompt(a_wszText);
    pControl->SetPromptEnabled(a_bEnabled);
  }
}

void ATreasueHuntMicroGame::Start()
{
  for (TINT32 i = 0; i < 2; i++) m_aPipes[i].CreateFromAsset("pipespline1", i == 0 ? "PipeLine01" : "PipeLine02", AAssetType_Library);
  // Starts the beep afresh, so no timing is carried into this hunt.
  m_oBeep = ATreasureHuntRules::BeepState();
  if (AUnit* pPlayer = AMiniGamePlayerUnit::Get()) pPlayer->GetProxyRef(m_oPlayer);
  ShowPrompt(TNULL, TFALSE);
  GetHUDParams().SetFlags(HUD_MASK);
  GetDetectorHead(m_vHead);
  m_pProbe->SetPosition(m_vHead);
  if (AMusicManager* pMusic = AMusicManager::GetSingleton())
  {
    // Saved before muting, as OnRemoval needs the old volume to bring the music back.
    m_fSavedMusicVolume = pMusic->GetVolume();
    pMusic->SetVolume(0.0f);
  }
  m_iBeepCue = -1;
  EnableKinds();
  AddDetectorFlag();
  BuildClods();
  m_oRingPool.Reset();
}

void ATreasueHuntMicroGame::AddDetectorFlag()
{
  AUnit* pPlayer = GetPlayer();
  AUnit* pDetector =
      pPlayer && pPlayer->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pPlayer)->GetAttachedUnit(TPString8("cb_rlocator"), -1) : TNULL;
  // The flag is or-ed in to keep the others the detector already has. A player who is not an
  // animated unit, or has nothing attached at this locator, is skipped.
  if (ACollisionObject* pCollision = pDetector ? pDetector->GetCollisionObject() : TNULL) pCollision->SetFlags(pCollision->GetFlags() | 0x800);
}

// Cans are always on; flowers and traps depend on their quests. Start calls this once, so a quest
// taken up during the hunt does not change the kinds by itself.
void ATreasueHuntMicroGame::EnableKinds()
{
  ATreasureManager* pTreasures = ATreasureManager::GetSingleton();
  if (!pTreasures) return;
  pTreasures->SetKindEnabled(ATreasureManager::KIND_CANS, TTRUE);
  pTreasures->SetKindEnabled(ATreasureManager::KIND_FLOWERS, HuntQuestStarted("TAMSIN Gopher Treasure"));
  pTreasures->SetKindEnabled(ATreasureManager::KIND_TRAPS, HuntQuestStarted("Marek Gopher Trap"));
}

void ATreasueHuntMicroGame::Act()
{
  // A true result means the manager exists, so it is used unchecked. After the last leak TryRepair
  // has already called Remove and no dig may follow; with leaks left, TryDig runs but meets the
  // cooldown just set.
  if (TryRepair() && ATreasureManager::GetSingleton()->CountTreasures(ATreasureManager::KIND_LEAK) == 0) return;
  TryDig();
}

TBOOL ATreasueHuntMicroGame::TryRepair()
{
  ATreasureManager* pTreasures = ATreasureManager::GetSingleton();
  if (!m_pRepairTarget || !pTreasures) return TFALSE;
  pTreasures->RemoveTreasure(m_pRepairTarget);
  // The record is given up by the removal, so the pointer must not outlive it; otherwise the next
  // press would remove it again.
  m_pRepairTarget = TNULL;
  AMiniGamePlayerUnit::Queue(GetPlayer(), "fixpipe");
  m_fActionCooldown = REPAIR_COOLDOWN;
  // The hunt goes on while a leak remains; what follows is for the last one only.
  if (pTreasures->CountTreasures(ATreasureManager::KIND_LEAK) > 0) return TTRUE;
  const TINT32 iSet = pTreasures->GetLeakRound();
  // Rounds 1 and 2 each have their own closing interaction. Any other round ends the hunt without
  // one.
  if (iSet == 1 || iSet == 2)
  {
    if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(GetPlayer())) pControl->SetInventoryDelay(1.0f);
    AssignInteraction(iSet == 1 ? "allleaksfixed" : "allleaksfixed2");
  }
  Remove();
  return TTRUE;
}

void ATreasueHuntMicroGame::TryDig()
{
  APlayerSteer* pSteer = AMiniGamePlayerUnit::SteerOf(GetPlayer());
  // Refused during the cooldown or while the steer is in any mode but normal, such as the halt of
  // an earlier dig. Without a steer the cooldown alone decides.
  if (m_fActionCooldown > 0.0f || (pSteer && pSteer->GetMode() != APlayerSteer::MODE_NORMAL)) return;
  AMiniGamePlayerUnit::Queue(GetPlayer(), "idle_lp");
  if (pSteer) pSteer->SetMode(APlayerSteer::MODE_MOVEMENT_STOPPED);
  m_fActionCooldown = DIG_COOLDOWN;
  // Starts equal to the cooldown but has its own job: it times the release of the steer, while the
  // cooldown is also set by repairs.
  m_fDigTimer = DIG_COOLDOWN;
  // Read again so that the dig lands where the head is now, not where the last update saw it.
  GetDetectorHead(m_vHead);
  TBOOL bMoney = TFALSE;
  const char* szFound = "nothing";
  ATreasureManager* pTreasures = ATreasureManager::GetSingleton();
  ATreasureManager::Treasure* pFound = pTreasures ? pTreasures->FindNearestTreasure(m_vHead, DIG_REACH) : TNULL;
  if (pFound)
  {
    // The record goes free when it is taken: what it was is read first.
    const TINT32 iKind = pFound->m_cKind;
    const TINT32 iValue = iKind == ATreasureManager::KIND_FLOWERS ? pFound->GetValue() : 0;
    // The reward hangs on the removal: if that fails, nothing is thrown or paid and the log says
    // "nothing".
    if (pTreasures->RemoveTreasure(pFound))
    {
      szFound = ATreasureManager::GetKindName(iKind);
      if (iKind == ATreasureManager::KIND_CANS || iKind == ATreasureManager::KIND_TRAPS)
        Throw(iKind == ATreasureManager::KIND_CANS ? "tin" : "trap", TVector4(m_vHead.x, m_vHead.y + 0.2f, m_vHead.z, 1.0f));
      else if (iKind == ATreasureManager::KIND_FLOWERS)
      {
        bMoney = TTRUE;
        PayMoney(iValue, m_vHead);
        AssignInteraction("treasurefound");
      }
    }
  }
  // Each dig leaves a clod, found something or not; the flag is set only when money came up.
  SpawnClod(m_vHead, bMoney);
  TUtil::Log(TUtil::LogType_Info, "[hunt] dig at (%.1f, %.1f): %s\n", m_vHead.x, m_vHead.z, szFound);
}

// Throws each note as an item of its own: a split into 1 twenty, 0 fives and 2 ones makes three
// throws, each with its own rumble.
void ATreasueHuntMicroGame::PayMoney(TINT32 a_iValue, const TVector4& a_rHead)
{
  const ATreasureHuntRules::Payout oPayout = ATreasureHuntRules::SplitMoney(a_iValue);
  for (TINT32 i = 0; i < oPayout.iTwenties; i++) Throw("buck_20", a_rHead);
  for (TINT32 i = 0; i < oPayout.iFives; i++) Throw("buck_5", a_rHead);
  for (TINT32 i = 0; i < oPayout.iOnes; i++) Throw("buck_1", a_rHead);
}

void ATreasueHuntMicroGame::Throw(const char* a_szType, const TVector4& a_rFrom)
{
  ThrowItem(a_szType, a_rFrom);
  AEffectService::Get().RumbleMainPad(1.0f, 0.7f);
}

void ATreasueHuntMicroGame::OnRemoval()
{
  if (m_pSimState) m_pSimState->GetHUDParams().SetFlags(m_uiSavedHUDMask);
  ReleaseClods();
  ReleaseRings();
  AUnit* pPlayer = GetPlayer();
  APlayerSteer* pSteer = AMiniGamePlayerUnit::SteerOf(pPlayer);
  // Leaving in the middle of a dig would otherwise keep the player halted, since UpdateRunning no
  // longer comes round to release him.
  if (pSteer && pSteer->GetMode() == APlayerSteer::MODE_MOVEMENT_STOPPED) pSteer->SetMode(APlayerSteer::MODE_NORMAL);
  // Before the running phase no volume has been saved; the field still holds 0 and restoring it
  // would silence the music.
  if (m_ePhase == PHASE_RUNNING)
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetVolume(m_fSavedMusicVolume);
  // Clears the last desired velocity so that the player does not walk on from the hunt.
  if (pSteer) pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  AInventoryGroupComponent* pInventory = pPlayer ? pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  if (pHand && pHand->GetItemCount() > 0) AInventoryGroupComponent::CanPlayerUseHandItem();
  AMiniGamePlayerUnit::Stop(pPlayer, AMiniGamePlayerUnit::IsPlaying(pPlayer, "walk_lp_uphill") ? "walk_lp_uphill" : "idle_lp_uphill");
  // Drops the fixed text and enables the prompt again, which Start had switched off.
  ShowPrompt(TNULL, TTRUE);
  AGameState::OnRemoval();
}
