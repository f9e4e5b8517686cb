// Honey collecting: its commands, its results, the prompt and the player's
// body as the game drives it.
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"

#include <math.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "GUI/T2GUIFontManager.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/ACameraService.h"
#include "Services/AGameLoaderService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"
#include "Units/Player/AManualPlayerControlComponent.h"

using namespace Vorlen;

namespace hcrules = AHoneyCollectingRules;

namespace {

// The mouse's first button.
constexpr TINT32 kHoneyMouseButton = 0x30001;

}  // namespace

// Routes input commands through the rules and carries out what they choose: the game's flags are
// copied into a CommandState, RouteCommand picks an action, and ProcessCommand performs it,
// swallows it or hands it to the base class. Walking to a hive and leaving a hiding place are only
// begun here, by setting flags, targets and queued animations that later frames work from. The
// results and the prompt are likewise chosen by rule functions from the current flags. The body
// helpers reach the player through m_pPlayer and, while there is none, do nothing or return a
// default.
TDEFINE_CLASS(AHoneyCollectingGame, AMiniGameState, 0, 1)

AHoneyCollectingGame::AHoneyCollectingGame()
{
  // Index i ties a swarm slot to its patrol line, file and symbol. The game owns these objects and
  // the destructor deletes them.
  for (TINT32 i = 0; i < hcrules::NUM_SWARMS; i++)
    m_apPatrolLines[i] = new AMiniGameSplineFile("honey collecting", hcrules::PATROL_FILES[i], hcrules::PATROL_SYMBOLS[i]);
  SetInputMapIfKnown("AHoneyCollectingGame");
  CreateTexts();
}

AHoneyCollectingGame::~AHoneyCollectingGame()
{
  // The listeners go first, so no launcher event can call into a game that is being torn down.
  for (TGenericListener& rListener : m_aLauncherListeners) rListener.Disconnect();
  // The text boxes are members, so they must leave the HUD layer before they are destroyed with
  // the game; otherwise the layer would keep pointers to dead children.
  m_oRoyalText.RemoveSelf();
  m_oJarFullText.RemoveSelf();
  m_oPromptText.RemoveSelf();
  for (AMiniGameSplineFile*& rpLine : m_apPatrolLines)
  {
    delete rpLine;
    rpLine = TNULL;
  }
}

void AHoneyCollectingGame::CreateTexts()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oRoyalText.Create(pFont, 1.0f);
  m_oRoyalText.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(TEXT_ROYAL_JELLY));
  m_oRoyalText.SetTransform(0.0f, 20.0f, 0.0f);
  m_oJarFullText.Create(pFont, 1.0f);
  m_oJarFullText.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(TEXT_JAR_FULL));
  m_oJarFullText.SetAttachment(T2GUIATTACHMENT(1), T2GUIATTACHMENT(1));
  m_oJarFullText.SetTransform(0.0f, 80.0f, 0.0f);
  GetHudLayer().AddChildTail(m_oRoyalText);
  GetHudLayer().AddChildTail(m_oJarFullText);
  // Both boxes stay in the layer from now on and are switched by hiding and showing, so they have
  // to start hidden.
  m_oRoyalText.Hide();
  m_oJarFullText.Hide();
}

// Input

TBOOL AHoneyCollectingGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Input during the start countdown is reported as not handled rather than swallowed. Afterwards
  // the call names AGameState directly and so bypasses any override in AMiniGameState.
  if (!IsStartFinished()) return TFALSE;
  return AGameState::ProcessInput(a_pEvent);
}

// Takes a snapshot of everything the routing rules look at, so RouteCommand needs no access to the
// game. A rule that depends on a new flag needs that flag filled in here too.
hcrules::CommandState AHoneyCollectingGame::GetCommandState(TBOOL a_bPress) const
{
  hcrules::CommandState oState = {};
  oState.bCountdownOver = IsStartFinished();
  oState.bLost = m_bLost;
  oState.bPress = a_bPress;
  oState.iStinging = m_iStinging;
  oState.iContext = m_iContext;
  oState.bStingingSet = IsAnimationSet("stinging");
  oState.bDefaultSet = IsAnimationSet("default");
  oState.bCollecting = m_bCollecting;
  oState.bHidden = m_bHidden;
  oState.bHideLoopPlaying = IsPlaying("hide_loop");
  // Busy covers the scooping loop, its end and the sting reaction, but not a hiding or swatting
  // animation. With no player object all three are false.
  oState.bBusy = IsPlaying("honey_lp") || IsPlaying("honey_end") || IsPlaying("stung");
  oState.bExitShown = m_bExitPromptShown;
  // The walks to and from a hive look the same to the rules.
  oState.bWalking = m_bWalkingToHive || m_bWalkingAway;
  oState.iSteerState = GetSteerState();
  return oState;
}

TBOOL AHoneyCollectingGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Event type 0 counts as a press. A command without an event is never a press, so the null check
  // also decides the routing.
  const TBOOL bPress = a_pEvent && a_pEvent->GetEventType() == 0;
  const hcrules::ACTION eAction = hcrules::RouteCommand(TINT32(a_eCommand), GetCommandState(bPress));
  switch (eAction)
  {
    case hcrules::ACTION_NOT_HANDLED: return TFALSE;
    case hcrules::ACTION_FRAMEWORK: return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    case hcrules::ACTION_CONSUMED: return TTRUE;
    case hcrules::ACTION_SWAT: Swat(); return TTRUE;
    case hcrules::ACTION_MOUSE:
      // Only the mouse's first button; every "Shoot" is taken while scooping.
      if (a_pEvent && a_pEvent->GetDoodad() == kHoneyMouseButton && a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)) &&
          (a_pEvent->GetEventType() == 0 || a_pEvent->GetEventType() == 1))
      {
        // The mouse turns the scoop, not the camera, while its button is held.
        const TBOOL bHeld = a_pEvent->GetEventType() == 0;
        // Type 0 begins the hold and type 1 ends it. Cursor, picking and camera turning have to
        // switch together, or the camera would turn while the player scoops or stay locked
        // afterwards.
        if (bHeld)
          PlaceCursor();
        else
          ResetCursor();
        m_oCollectHud.SetPicking(bHeld);
        SetCameraUserTurn(!bHeld);
      }
      return TTRUE;
    case hcrules::ACTION_PAD:
      // Each command writes one axis and leaves the other alone: Left followed by Forward, with no
      // reset between them, gives (-1, -1).
      if (a_eCommand == AInputCommand_Left || a_eCommand == AInputCommand_Right)
        m_vPad.x = a_eCommand == AInputCommand_Left ? -1.0f : 1.0f;
      else
        m_vPad.y = a_eCommand == AInputCommand_Forward ? -1.0f : 1.0f;
      if (a_pEvent) a_pEvent->StartRepeat();
      return TTRUE;
    case hcrules::ACTION_STICK:
      // The two smoothing members carry the filter's state from one event to the next. Without an
      // event the stick keeps its last value.
      if (a_pEvent) hcrules::SmoothStick(m_fMoveSmoothX, m_fMoveSmoothY, a_pEvent->GetMagnitudeFloat(0), a_pEvent->GetMagnitudeFloat(1), m_vStick.x, m_vStick.y);
      return TTRUE;
    case hcrules::ACTION_LIMIT_CAMERA:
    {
      const Hive* pHive = m_iCurrentHive >= 0 && m_iCurrentHive < m_iNumHives ? &m_aHives[m_iCurrentHive] : TNULL;
      const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
      // The limit is measured against the current hive's front, so without a hive or a camera the
      // turn goes to the base class unlimited.
      if (!pHive || !pCamera) return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
      TVector4 vToCamera = pCamera->GetTranslation() - GetPlayerPosition();
      // Only the horizontal direction counts; a camera high above the player would otherwise
      // shorten the part compared with the hive's front.
      vToCamera.y = 0.0f;
      // A camera straight above the player leaves a zero vector, which must not be normalised.
      if (vToCamera.MagnitudeSq() > 0.0f) vToCamera.Normalise();
      // A refused turn is reported as handled, which keeps it from the camera. A missing event
      // counts as a turn of 0.
      if (!hcrules::CameraTurnPasses(pHive->m_vFront, vToCamera, a_pEvent ? a_pEvent->GetMagnitudeFloat(0) : 0.0f)) return TTRUE;
      return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
    }
    // These commands count as handled even when the action ends early, as Hide does with no hiding
    // place near.
    default: Interact(eAction); return TTRUE;
  }
}

// Each press feeds the meter first, whatever the animation set; the swatting animations follow
// only in the "stinging" set.
void AHoneyCollectingGame::Swat()
{
  hcrules::SwatPress(m_fSwatMeter);
  if (m_pSwatMeter) m_pSwatMeter->SetPower(m_fSwatMeter, TTRUE);
  if (!IsAnimationSet("stinging")) return;
  // A speed of exactly 0.05 still counts as standing. A loop that is already playing is not queued
  // again, so quick presses do not pile up copies of it.
  if (GetSteerSpeed() <= STAND_SPEED && !IsPlaying("swat_lp"))
    Queue("swat_lp");
  else if (GetSteerSpeed() > STAND_SPEED && !IsPlaying("swat_run_lp"))
    Queue("swat_run_lp");
}

void AHoneyCollectingGame::Interact(hcrules::ACTION a_eAction)
{
  switch (a_eAction)
  {
    case hcrules::ACTION_LEAVE: LeaveGame(); break;
    case hcrules::ACTION_STOP_COLLECTING: StopCollecting(TFALSE); break;
    case hcrules::ACTION_LEAVE_HIDE: LeaveHide(); break;
    case hcrules::ACTION_WALK_TO_HIVE: WalkToHive(); break;
    case hcrules::ACTION_HIDE: Hide(); break;
    default: break;
  }
}

// The replay is saved before the request to leave the scene, while the game's data is still in
// place.
void AHoneyCollectingGame::LeaveGame()
{
  AHudService::Get().ClearInteractionPrompt(TFALSE);
  SaveHoneyReplay();
  TUtil::Log(TUtil::LogType_Info, "[minigame] honey: left through the exit\n");
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TTRUE));
}

// Starts the walk to the scooping spot. It sets the target, the direction and m_bWalkingToHive,
// which GetCommandState reports as walking from then on.
void AHoneyCollectingGame::WalkToHive()
{
  // The index is -1 while no hive is current, and it is used as an array index just below.
  if (m_iCurrentHive < 0 || m_iCurrentHive >= m_iNumHives) return;
  const Hive& rHive = m_aHives[m_iCurrentHive];
  ReselectLauncher();
  m_bWalkingToHive = TTRUE;
  SetSteerState(2);
  // The facing negated, turned a quarter about the vertical.
  m_vWalkDirection = TVector4(rHive.m_vFacing.z, 0.0f, -rHive.m_vFacing.x, 1.0f);
  // A hive at x 10, z 5 with front (1, 0, 0) gives a target at x 11.3, z 5.
  m_vWalkTarget = rHive.m_vPosition + rHive.m_vFront * SCOOP_DISTANCE;
  // The target has the hive's own height up to here; the walk needs the height of the ground at
  // that spot.
  m_vWalkTarget.y = GetGroundHeight(m_vWalkTarget);
  m_vWalkTarget.w = 1.0f;
  m_bCameraMoving = TTRUE;
  ShowRightHandObject(TFALSE);
}

// Puts the player into the nearest hiding place: he turns towards it, his loops stop, the hiding
// animation is queued and control is taken from him.
void AHoneyCollectingGame::Hide()
{
  if (m_iNearestHidingPlace < 0 || m_iNearestHidingPlace >= m_iNumHidingPlaces) return;
  HidingPlace& rPlace = m_aHidingPlaces[m_iNearestHidingPlace];
  m_bHidden = TTRUE;
  ReselectLauncher();
  TVector4 vToPlace = rPlace.m_vPosition - GetPlayerPosition();
  // A player standing exactly on the place has no direction to turn to and keeps his facing.
  // Otherwise an offset of 3 in x and 4 in z becomes (0.6, 0, 0.8), and only his direction
  // changes.
  if (vToPlace.MagnitudeSq() > 0.0f)
  {
    vToPlace.Normalise();
    PlacePlayer(GetPlayerPosition(), vToPlace);
  }
  // The standing and swatting loops are stopped by name, so they do not run on beside the hiding
  // animation.
  StopAnimation("idle_lp");
  StopAnimation("swat_lp");
  StopAnimation("swat_run_lp");
  SetAnimationControl(TTRUE);
  // The set is switched before "hide_start" is queued, so the animation is requested with the
  // "default" set already chosen.
  SetAnimationSet("default");
  Queue("hide_start");
  SetPlayerEnabled(TFALSE);
  ShowRightHandObject(TFALSE);
}

// Begins the way out and records where the player should end up and face; he is not moved here.
// The exit comes from the model's bone if there is one, else from the place's facing, else from
// the player himself.
void AHoneyCollectingGame::LeaveHide()
{
  m_bHidden = TFALSE;
  m_bLeavingHide = TTRUE;
  Queue("hide_end");
  const HidingPlace* pPlace = m_iNearestHidingPlace >= 0 ? &m_aHidingPlaces[m_iNearestHidingPlace] : TNULL;
  // With no nearest place recorded, the first one serves, as the player also starts the game in
  // it.
  if (!pPlace && m_iNumHidingPlaces > 0) pPlace = &m_aHidingPlaces[0];
  // One unit along the facing: a place at x 4, z 7 facing (0, 0, -1) gives an exit at x 4, z 6.
  m_vHideExitPosition = pPlace ? pPlace->m_vPosition + pPlace->m_vFacing : GetPlayerPosition();
  m_vHideExitDirection = pPlace ? pPlace->m_vFacing : GetPlayerFacing();
  // The hiding model marks the way out with its "player_loc" bone.
  const TINT32 iBone = pPlace && pPlace->m_pModel ? pPlace->m_pModel->FindBoneID(TPString8("player_loc")) : -1;
  // The index is -1 without a model or without the bone, and the exit computed above then stands.
  if (iBone >= 0)
  {
    TMatrix44 oBone;
    pPlace->m_pModel->GetBoneWorldMatrix(iBone, oBone);
    m_vHideExitPosition = oBone.GetTranslation();
    // The way out is the negated Y axis, the same convention as HidingPlace::m_vFacing.
    const TVector4& rY = oBone.AsBasisVector4(1);
    m_vHideExitDirection = TVector4(-rY.x, -rY.y, -rY.z, 0.0f);
  }
  // This runs after all three choices, since neither a bone nor a place needs to lie on the
  // ground.
  m_vHideExitPosition.y = GetGroundHeight(m_vHideExitPosition);
  m_vHideExitPosition.w = 1.0f;
  m_vHideExitDirection.w = 1.0f;
  // The camera gets the player's position at this moment, not the exit he is about to take.
  SetCameraLookAt(GetPlayerPosition());
}

// Results

AMiniGameState::S1* AHoneyCollectingGame::GetResults()
{
  S1& rResults = GetResultTable();
  // The winner already in the table is an input to the rule, so it has to be read before the next
  // line overwrites it.
  const hcrules::Result oResult = hcrules::GetResult(rResults.m_iWinner, m_bWon, m_bLost, m_iHoneyCollected);
  rResults.m_iWinner = oResult.iOutcome;
  rResults.m_bWon = oResult.bWon;
  // The trophy flag is only ever raised here; a result without a trophy leaves it as it was.
  if (oResult.bTrophy) rResults.m_bShowTrophyScreen = TTRUE;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  S1::Player& rRow = GetPlayerResult(0);
  // The row is reset first, so repeated calls do not mix in values from an earlier one.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  rRow.m_iScore = oResult.iCount;
  // This must come before the high score, which reads the row's total.
  FinishPlayerResult(rRow);
  if (IsHighScorePending())
  {
    // Cleared before the level check, so asking for the results again adds no second score, and a
    // score pending at a level index other than 0 is dropped. Without a manager the level counts
    // as 0.
    ClearHighScorePending();
    if (!pMiniGames || pMiniGames->GetLevelIndex() == 0)
      AHighScoreManager::AddScore(hcrules::HIGH_SCORE_TABLE, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AHoneyCollectingGame::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.Add("honey", m_iHoneyCollected);
  a_rFacts.Add("lives", m_iLives);
  a_rFacts.Add("hidden", m_bHidden ? 1 : 0);
  // The sectors of the hive taken in the scoop under way.
  a_rFacts.Add("scooped", m_oCollectHud.GetCollectedCount());
}

// The jar and the prompt

void AHoneyCollectingGame::AddHoneyToJar(TFLOAT a_fHoney)
{
  // Only the jar display receives the honey; m_iHoneyCollected is not changed here.
  m_oCountHud.AddHoney(a_fHoney);
}

void AHoneyCollectingGame::UpdatePrompt()
{
  // The exit prompt holds the interaction line.
  if (m_bExitPromptShown)
  {
    m_oPromptText.Hide();
    return;
  }
  const hcrules::Prompt oPrompt = hcrules::ChoosePrompt(m_bCollecting, m_bHidden, m_iStinging, m_iAttacking, m_iAngry, m_iContext);
  if (oPrompt.iId == 0)
  {
    m_oPromptText.Hide();
    // Forgetting the id makes the next prompt count as changed, even if it is the same one, so its
    // text is set and shown again.
    m_iPromptId = 0;
    return;
  }
  // The text is formatted only when the id changes. Going from 0 to 5 sets and shows it; while 5
  // stays, Show is repeated only for prompts marked bEveryFrame.
  const TBOOL bChanged = m_iPromptId != oPrompt.iId;
  if (bChanged) SetPrompt(oPrompt.iText, oPrompt.iId);
  if (bChanged || oPrompt.bEveryFrame) m_oPromptText.Show();
}

void AHoneyCollectingGame::SetPrompt(TINT32 a_iText, TINT32 a_iId)
{
  TWCHAR awszText[256];
  ALocale::FormatInputTags(awszText, 256, ALocaleManager::FindStringOrEmpty(a_iText));
  // The text sits in a local buffer that ends with this call, so the box needs its own copy.
  m_oPromptText.SetTextCopy(awszText);
  m_iPromptId = a_iId;
}

// The player's body

AAnimatableObject* AHoneyCollectingGame::GetPlayerObject() const
{
  return m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL;
}

TBOOL AHoneyCollectingGame::IsPlaying(const char* a_szAnimation) const
{
  AAnimatableObject* pObject = GetPlayerObject();
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

// Also true between queueing an animation and its start, when IsPlaying is still false.
TBOOL AHoneyCollectingGame::IsQueuedOrPlaying(const char* a_szAnimation) const
{
  AAnimatableObject* pObject = GetPlayerObject();
  return pObject && (pObject->IsAnimationQueued(TPString8(a_szAnimation)) || pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f));
}

void AHoneyCollectingGame::Queue(const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetPlayerObject()) pObject->QueueAnimation(TPString8(a_szAnimation));
}

void AHoneyCollectingGame::StopAnimation(const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetPlayerObject()) pObject->GetAnimationInterface().StopAnimation(TPString8(a_szAnimation));
}

void AHoneyCollectingGame::KillAnimations()
{
  if (AAnimatableObject* pObject = GetPlayerObject()) pObject->KillAllAnimations();
}

// Compares with the set last requested through SetAnimationSet; the player's object is not asked.
TBOOL AHoneyCollectingGame::IsAnimationSet(const char* a_szSet) const
{
  return m_strAnimationSet == TPString8(a_szSet);
}

void AHoneyCollectingGame::SetAnimationSet(const char* a_szSet)
{
  // The name is kept even without a player object, so the command rules and Swat still see the
  // requested set.
  m_strAnimationSet = TPString8(a_szSet);
  if (AAnimatableObject* pObject = GetPlayerObject()) pObject->SwitchToNamedAnimationSet(m_strAnimationSet);
}

TVector4 AHoneyCollectingGame::GetPlayerPosition() const
{
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  // The fallback is the origin with w 1, a point, where GetPlayerFacing falls back to +Z with w 0,
  // a direction.
  return pSteer ? pSteer->GetPositionRef() : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

TVector4 AHoneyCollectingGame::GetPlayerFacing() const
{
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  return pSteer ? pSteer->GetFacingRef() : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
}

void AHoneyCollectingGame::PlacePlayer(const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  if (!m_pPlayer) return;
  m_pPlayer->SetPosition(a_rPosition);
  // The walk and hide exit directions are stored with w 1, so the direction is rebuilt with w 0. A
  // zero direction moves the player without turning him.
  TVector4 vFacing(a_rFacing.x, a_rFacing.y, a_rFacing.z, 0.0f);
  if (vFacing.MagnitudeSq() > 0.0f) m_pPlayer->SetDirection(vFacing);
}

APlayerSteer* AHoneyCollectingGame::GetPlayerSteer() const
{
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  // The type check is what makes the static cast valid; a player with another kind of steer gives
  // null.
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) ? static_cast<APlayerSteer*>(pSteer) : TNULL;
}

TINT32 AHoneyCollectingGame::GetSteerState() const
{
  APlayerSteer* pSteer = GetPlayerSteer();
  // The steer's own state wins, since it may have moved on from the last request; m_iSteerState
  // only stands in when there is no player steer.
  return pSteer ? pSteer->GetState() : m_iSteerState;
}

TFLOAT AHoneyCollectingGame::GetSteerSpeed() const
{
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  // The sign is dropped, so moving backwards at -2 counts as a speed of 2 and not as standing.
  return pSteer ? fabsf(pSteer->GetSpeed()) : 0.0f;
}

void AHoneyCollectingGame::SetSteerState(TINT32 a_iState)
{
  m_iSteerState = a_iState;
  if (APlayerSteer* pSteer = GetPlayerSteer()) pSteer->SetMoveState(a_iState);
}

void AHoneyCollectingGame::SetAnimationControl(TBOOL a_bOn)
{
  if (APlayerSteer* pSteer = GetPlayerSteer()) pSteer->SetAnimationControl(a_bOn);
}

// Switches the unit and its control flags together; SetPlayerInput below touches only the manual
// control component.
void AHoneyCollectingGame::SetPlayerEnabled(TBOOL a_bEnabled)
{
  if (!m_pPlayer) return;
  m_pPlayer->SetEnabled(a_bEnabled);
  m_pPlayer->SetControlFlags(a_bEnabled);
}

void AHoneyCollectingGame::SetPlayerInput(TBOOL a_bEnabled)
{
  AManualPlayerControlComponent* pControl = m_pPlayer ? m_pPlayer->GetComponent<AManualPlayerControlComponent>() : TNULL;
  if (pControl) pControl->SetInputEnabled(a_bEnabled);
}

void AHoneyCollectingGame::ShowRightHandObject(TBOOL a_bShown)
{
  if (AAnimatableObject* pObject = GetPlayerObject()) pObject->SetAttachedVisibleByBoneName(TPString8("cb_rlocator"), a_bShown, TTRUE);
}

void AHoneyCollectingGame::ReselectLauncher()
{
  if (m_pPlayer) m_pPlayer->SelectDefaultLauncher(TFALSE);
}

// Gives -1 for an empty slot. The index is not checked, so callers must stay below NUM_SWARMS.
TINT32 AHoneyCollectingGame::SwarmState(TINT32 a_iSwarm) const
{
  ABeeSwarm* pSwarm = m_apSwarms[a_iSwarm];
  return pSwarm ? TINT32(pSwarm->GetState()) : -1;
}

void AHoneyCollectingGame::SetSwarmState(TINT32 a_iSwarm, TINT32 a_iState)
{
  if (ABeeSwarm* pSwarm = m_apSwarms[a_iSwarm]) pSwarm->SetState(ABeeSwarm::STATE(a_iState));
}
