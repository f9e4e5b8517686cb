// The cooking scene's life: per frame (the cook, the removal fade, the
// board, the phases), commands, mouse clicks and the two pop-ups' answers.
#include "MiniGame/Cooking/ACookingMiniGame.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Play/ARecipeDisplayState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/Cooking/ACookingBoard.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACookingMiniGame, AGameState, 0, 1)

TBOOL ACookingMiniGame::ms_bCocktailMode = TFALSE;
// Set when the recipe display opens and when the leave pop-up is declined. ProcessShoot then
// swallows one Shoot and clears it, so that press does not also add the selected ingredient.
TBOOL ACookingMiniGame::ms_bIgnoreNextShoot = TFALSE;
TFLOAT ACookingMiniGame::ms_fSavedPromptScale = 0.75f;

namespace {

// Compared with the event's doodad in ProcessInput; a press of any other button goes to the base
// class.
constexpr TINT32 kCookingMouseButton = 0x30001;

// Attaches with no offset, no rotation and scale 1, so the bone alone decides where the child
// sits. Does nothing when either object is null, which lets Serve pass its models unchecked.
void CookingAttach(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const char* a_szBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !a_pChild || !a_pParent) return;
  pObjects->AttachObjectToBone(a_pChild, a_pParent, TPString8(), TPString8(a_szBone), TVector4(0.0f, 0.0f, 0.0f, 1.0f), TQuaternion::IDENTITY, 1.0f);
}

// Gives 0 when there is no generator, so Serve then always picks the lowest band: cue 507 for a
// cocktail, 509 for a dish.
TFLOAT CookingRandom()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
}

}  // namespace

ACookingMiniGame::ACookingMiniGame()
{
  SetInputMapIfKnown("ACookingMiniGame");
}

// The listener holds a pointer to this scene and goes first. The board keeps raw ingredient
// pointers, so it is deleted before the pool that owns the ingredients.
ACookingMiniGame::~ACookingMiniGame()
{
  m_oLeaveListener.Disconnect();
  delete m_pBoard;
  m_pBoard = TNULL;
  for (TINT32 i = 0; i < m_iPoolSize; i++) delete m_apPool[i];
  m_iPoolSize = 0;
}

void ACookingMiniGame::OnLoaded()
{
  GatherHeldIngredients();
  if (m_pBoard) m_pBoard->OnLoaded();
}

// Also undoes what the scene hid before pushing another state: the whole GUI for the recipe
// display, the prompts for the quit menu.
void ACookingMiniGame::OnActivate()
{
  AGameState::OnActivate();
  GetGUIElement().Show();
  SetPromptsHidden(TFALSE);
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
}

void ACookingMiniGame::OnDeactivate()
{
  AGameState::OnDeactivate();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
}

TINT32 ACookingMiniGame::PlayCue(TINT32 a_iCue)
{
  return ASoundService::Get().PlayCue(a_iCue);
}

void ACookingMiniGame::ShowPrompts(TINT32 a_iFirst, TINT32 a_iSecond, TBOOL a_bModePrompt)
{
  ACookingBoard::SetPrompts(a_iFirst, a_iSecond, a_bModePrompt);
  SetPromptsHidden(TFALSE);
}

void ACookingMiniGame::SetPromptsHidden(TBOOL a_bHidden)
{
  ACookingBoard::SetPromptsHidden(a_bHidden);
}

// The cook

void ACookingMiniGame::PlayAnimation(TINT32 a_iIndex)
{
  // Stored even when there is no cook or the name is empty. HasStopped then answers TTRUE, so the
  // chains in UpdatePigAnimation still move on.
  m_iAnimation = a_iIndex;
  if (m_pCook && !m_astrAnimations[a_iIndex].IsEmpty()) m_pCook->QueueAnimation(m_astrAnimations[a_iIndex]);
}

// A missing cook or animation counts as stopped; otherwise PHASE_WAITING would wait for animation
// 7 for ever.
TBOOL ACookingMiniGame::HasStopped(TINT32 a_iIndex) const
{
  return !m_pCook || m_astrAnimations[a_iIndex].IsEmpty() || m_pCook->IsAnimationStopped(m_astrAnimations[a_iIndex]);
}

void ACookingMiniGame::UpdatePigAnimation(TFLOAT a_fDeltaTime)
{
  // Outside choosing, animation 4 is followed by 3 and 5 by 6; the rest play on until a phase
  // change replaces them.
  if (m_iPhase != PHASE_CHOOSING)
  {
    if (m_iAnimation == 4 && HasStopped(4)) PlayAnimation(3);
    else if (m_iAnimation == 5 && HasStopped(5)) PlayAnimation(6);
    return;
  }
  m_fIdleTimer += a_fDeltaTime;
  // Every five seconds of choosing there is an even chance of a new idle animation, but only while
  // 0 is playing. The timer restarts even when nothing is picked.
  if (m_fIdleTimer > 5.0f)
  {
    m_fIdleTimer = 0.0f;
    ARandom* pRandom = ARandom::GetSingleton();
    if (m_iAnimation == 0 && pRandom && pRandom->m_oRandom.GetFloat() > 0.5f) PlayAnimation(TINT32(pRandom->m_oRandom.GetInt(3u)));
  }
  // Whatever ends while choosing falls back to animation 0.
  if (HasStopped(m_iAnimation)) PlayAnimation(0);
}

// The timer starts at 0.1, so ten times its value fades from 1 to 0: with 0.05 seconds left the
// opacity is 0.5. Opacity is set before the subtraction, so it never goes negative.
void ACookingMiniGame::UpdateIngredientRemoval(TFLOAT a_fDeltaTime)
{
  if (m_iPhase != PHASE_REMOVING) return;
  // This is -1 for an empty mix, and the model lookup then gives null.
  const TINT32 iLast = m_oMix.GetNumIngredients() - 1;
  if (AAnimatableObject* pModel = iLast >= 0 && m_oMix.GetIngredient(iLast) ? m_oMix.GetIngredient(iLast)->GetModel() : TNULL)
    pModel->SetOpacity(10.0f * m_fRemovalTimer, TTRUE);
  m_fRemovalTimer -= a_fDeltaTime;
  if (m_fRemovalTimer >= 0.0f) return;
  RemoveLastIngredient();
  m_iPhase = PHASE_CHOOSING;
}

// Per frame

TBOOL ACookingMiniGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bLeaving)
  {
    // Once: the frames of the fade out must not save and leave again.
    if (m_bHasLeft || (m_iLeaveCue != -1 && ASoundService::Get().IsCueUsed(m_iLeaveCue))) return TTRUE;
    m_bHasLeft = TTRUE;
    // Only the cooking mode saves here; leaving the cocktail mode writes nothing.
    if (!IsCocktailMode())
      if (AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton())
      {
        pSave->SaveDayState();
        pSave->SaveProfileState();
      }
    m_iLeaveCue = -1;
    // The sound goes down with the fade out.
    AStateStackService::Get().SetFadeSound(TTRUE);
    AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE));
    return TTRUE;
  }
  // None of this runs once m_bLeaving is set, as the branch above returns first. The phase step
  // comes last, so a phase that it starts gets its first board update in the next frame.
  UpdatePigAnimation(a_fDeltaTime);
  UpdateIngredientRemoval(a_fDeltaTime);
  if (m_pBoard) m_pBoard->Update(a_fDeltaTime);
  UpdatePhase(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Runs when the cooking cue has ended and holds the scene for seven seconds before Serve.
void ACookingMiniGame::StartJingle()
{
  m_fPhaseTimer = 7.0f;
  m_iPhase = PHASE_JINGLE;
  // Plain covers every cocktail and every failed dish: cue 703, no smoke, and the mix hidden at
  // once. A failed dish therefore shows neither smoke nor a shaking lid, while a good dish plays
  // 700 and smokes.
  const TBOOL bPlain = IsCocktailMode() || m_bFailure;
  m_iJingleCue = PlayCue(bPlain ? 703 : 700);
  if (bPlain && m_pBoard)
  {
    if (IsCocktailMode()) m_pBoard->SetLidShaking(TTRUE);
    m_pBoard->SetMixOpacity(0.0f);
    if (IsCocktailMode()) m_pBoard->GetRectangle(ACookingBoard::RECT_LID).Show();
  }
  else if (m_pBoard)
    m_pBoard->StartSmoke();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton())
  {
    // Stays forced until Serve clears it.
    pMusic->SetForcedSound(17);
    pMusic->ForceUpdate();
  }
}

// The phases run cooking, jingle, result, putting away, waiting and back to choosing. Result has
// no case here because it ends on the player's Shoot, in ProcessShoot.
void ACookingMiniGame::UpdatePhase(TFLOAT a_fDeltaTime)
{
  switch (m_iPhase)
  {
    case PHASE_COOKING:
      // The length of the sound sets the length of this phase; there is no timer.
      if (!ASoundService::Get().IsCueUsed(m_iCookingCue)) StartJingle();
      break;
    case PHASE_JINGLE:
      m_fPhaseTimer -= a_fDeltaTime;
      if (m_fPhaseTimer < 0.0f) Serve();
      break;
    case PHASE_PUTTING_AWAY:
      m_fPhaseTimer -= a_fDeltaTime;
      // The timer has already been lowered and can be below zero in the last frame, hence the
      // clamp. After a first frame of 0.02 seconds it is 0.08 and the opacity 0.8.
      if (m_pBoard) m_pBoard->SetResultOpacity(m_fPhaseTimer * 10.0f > 0.0f ? m_fPhaseTimer * 10.0f : 0.0f);
      if (m_fPhaseTimer < 0.0f) PutAway();
      break;
    case PHASE_WAITING:
      if (HasStopped(7) && m_iResultIndex >= 0) FinishPutAway();
      // Covers a result without a model: there is nothing to detach, so the scene does not wait
      // for animation 7.
      if (m_iResultIndex < 0) m_iPhase = PHASE_CHOOSING;
      break;
    default:
      break;
  }
}

void ACookingMiniGame::Serve()
{
  ASoundService& rSound = ASoundService::Get();
  rSound.FadeOutCue(m_iJingleCue, 1.0f, TTRUE, 0.0f);
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->ClearForcedSound(TFALSE);
  // Both cues are over, so their handles are dropped.
  m_iCookingCue = m_iJingleCue = -1;
  AAnimatableObject* pResult = m_iResultIndex >= 0 ? m_apResultModels[m_iResultIndex] : TNULL;
  if (m_pBoard && m_pResult) m_pBoard->ShowResult(m_pResult->GetModel());
  // A failure has its only voice here. On success m_iVoiceCue is replaced further down, so a later
  // fade or stop acts on the spoken line.
  m_iVoiceCue = PlayCue(m_bFailure ? (IsCocktailMode() ? 505 : 511) : 165);
  // Animations are queued, so the old ones are cleared for number 4 to start at once.
  if (m_pCook) m_pCook->KillAllAnimations();
  PlayAnimation(4);
  if (IsCocktailMode())
  {
    // A drink hangs directly on the cook, while a dish sits on the tray and the tray on the cook.
    // FinishPutAway has to undo the same links.
    CookingAttach(pResult, m_pCook, "cb_rlocator");
    if (pResult) pResult->SetVisible(TTRUE, TTRUE);
    if (m_pBoard) m_pBoard->SetLidShaking(TFALSE);
    if (m_pBoard) m_pBoard->GetRectangle(ACookingBoard::RECT_BLENDER_TOP).Hide(), m_pBoard->GetRectangle(ACookingBoard::RECT_LID).Hide();
  }
  else
  {
    CookingAttach(m_pTray, m_pCook, "cb_rlocator");
    if (m_pTray) m_pTray->SetVisible(TTRUE, TTRUE);
    CookingAttach(pResult, m_pTray, "food_loc");
    if (pResult) pResult->SetVisible(TTRUE, TTRUE);
    if (m_pBoard) m_pBoard->SetApplianceOpen(TTRUE);
  }
  m_iPhase = PHASE_RESULT;
  // With the quest done, ProcessShoot ignores Shoot, so the result stays up and the player can
  // only leave; the prompts differ to match.
  if (m_bQuestDone)
    ShowPrompts(858, IsCocktailMode() ? 860 : 859, TFALSE);
  else
    ShowPrompts(IsCocktailMode() ? 854 : 857, 858, TTRUE);
  if (m_pBoard && m_pResult) m_pBoard->ShowResultTexts(ALocaleManager::FindStringOrEmpty(m_pResult->GetNameId()), m_pResult->GetValue());
  if (m_bFailure) return;
  // One draw picks the line. For a cocktail, above 0.6 plays 508, above 0.3 plays 506 and the rest
  // 507. For a dish, above 0.8 picks from a group starting at 501, above 0.6 plays 512, above 0.4
  // plays 513 and the rest 509; a draw of 0.5 gives 513.
  const TFLOAT fVoice = CookingRandom();
  if (IsCocktailMode())
    m_iVoiceCue = PlayCue(fVoice > 0.6f ? 508 : (fVoice <= 0.3f ? 507 : 506));
  else if (fVoice > 0.8f)
  {
    ARandom* pRandom = ARandom::GetSingleton();
    m_iVoiceCue = PlayCue(501 + (pRandom ? TINT32(pRandom->m_oRandom.GetInt(4u)) : 0));
  }
  else
    m_iVoiceCue = PlayCue(fVoice > 0.6f ? 512 : (fVoice <= 0.4f ? 509 : 513));
}

void ACookingMiniGame::PutAway()
{
  if (m_pBoard)
  {
    // The board drops its mix pointers before the ingredients go back to the pool.
    m_pBoard->ClearMix();
    if (m_pResult) m_pBoard->HideResult(m_pResult->GetModel());
    m_pBoard->SetApplianceOpen(TFALSE);
  }
  ReturnMixToPool();
  ShowPrompts(855, 858, TTRUE);
  if (IsCocktailMode() && m_pBoard)
  {
    m_pBoard->GetRectangle(ACookingBoard::RECT_BLENDER_TOP).Show();
    m_pBoard->GetRectangle(ACookingBoard::RECT_LID).Hide();
  }
  // The result model is still attached to the cook or the tray here; it comes off when animation 7
  // has stopped.
  m_iPhase = PHASE_WAITING;
}

// Needs m_iResultIndex to be 0 or more, as it is used unchecked as an array index; UpdatePhase
// tests it first.
void ACookingMiniGame::FinishPutAway()
{
  AAnimatableObject* pResult = m_apResultModels[m_iResultIndex];
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (pObjects && IsCocktailMode() && pResult && m_pCook) pObjects->DetachObject(pResult, m_pCook);
  if (pObjects && !IsCocktailMode())
  {
    if (m_pTray && m_pCook) pObjects->DetachObject(m_pTray, m_pCook);
    if (pResult && m_pTray) pObjects->DetachObject(pResult, m_pTray);
    if (m_pTray) m_pTray->SetVisible(TFALSE, TTRUE);
  }
  if (pResult) pResult->SetVisible(TFALSE, TTRUE);
  // Marks that no result is out, which Serve and UpdatePhase both test for.
  m_iResultIndex = -1;
  m_iPhase = PHASE_CHOOSING;
}

// Commands

void ACookingMiniGame::PushLeavePopup()
{
  // A declined pop-up shows the prompts again; after a Yes they stay hidden, because the scene is
  // leaving.
  SetPromptsHidden(TTRUE);
  AMessagePopupState* pPopup =
      new AMessagePopupState(ALocaleManager::FindStringOrEmpty(1064), ALocaleManager::FindStringOrEmpty(IsCocktailMode() ? 878 : 861), TPString8(), TFALSE,
                             AInputCommand_Yes, AInputCommand_No, AInputCommand(0), AInputCommand(0), 0);
  // The answer handler disconnects this again, and so does the destructor if the scene dies first.
  m_oLeaveListener.Connect(pPopup->GetEmitter(), this, &ACookingMiniGame::OnLeavePopupResponse, 0);
  AStateStackService::Get().PushState(pPopup);
}

void ACookingMiniGame::PushQuitMenu()
{
  SetPromptsHidden(TTRUE);
  AStartMenuState* pMenu = new AStartMenuState();
  pMenu->SetHasRectangle2(TTRUE);
  AStartMenuState::SetQuitButtonText(IsCocktailMode() ? 331 : 330);
  pMenu->SetQuitHandler(&ACookingMiniGame::OnQuitMenuResponse, this);
  AStateStackService::Get().PushState(pMenu);
}

void ACookingMiniGame::PushRecipeDisplay()
{
  GetGUIElement().Hide();
  // Set before the push, so it is already in force when the player returns from the recipes.
  ms_bIgnoreNextShoot = TTRUE;
  AStateStackService::Get().PushState(new ARecipeDisplayState(IsCocktailMode() ? 1 : 0));
}

// TTRUE means the Shoot is used up; TFALSE lets ProcessCommand hand it to the base class. The
// quest test comes first, so a finished quest leaves the ignore flag untouched.
TBOOL ACookingMiniGame::ProcessShoot(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_bQuestDone) return TTRUE;
  if (ms_bIgnoreNextShoot)
  {
    ms_bIgnoreNextShoot = TFALSE;
    return TTRUE;
  }
  if (m_iPhase == PHASE_RESULT)
  {
    ASoundService::Get().FadeOutCue(m_iVoiceCue, 1.0f, TTRUE, 0.0f);
    m_iPhase = PHASE_PUTTING_AWAY;
    // Goes with the factor of 10 in UpdatePhase: the two together make the fade start at full
    // opacity.
    m_fPhaseTimer = 0.1f;
    if (m_pBoard) m_pBoard->FadeOutResultTexts();
    if (m_pCook) m_pCook->KillAllAnimations();
    PlayAnimation(7);
    return TTRUE;
  }
  // Only a press adds an ingredient; a release, or a command without an event, does not.
  const TBOOL bDown = a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  ACookingIngredient* pSelected = m_pBoard ? m_pBoard->GetSelectedIngredient() : TNULL;
  if (m_iPhase != PHASE_CHOOSING || !bDown || !pSelected) return TFALSE;
  PlayCue(168);
  AddIngredientToMix(pSelected);
  return TTRUE;
}

TBOOL ACookingMiniGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_bLeaving) return TFALSE;
  // In every other phase the commands go straight to the base class, so nothing can change the mix
  // while it cooks or fades.
  if (m_iPhase != PHASE_CHOOSING && m_iPhase != PHASE_RESULT) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  if (m_iPhase == PHASE_CHOOSING && m_pBoard && m_pBoard->ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  const TBOOL bDown = a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  switch (a_eCommand)
  {
    case AInputCommand_Cancel:
      if (!bDown) break;
      // Cancel takes back one ingredient at a time, and only an empty mix brings up the leave
      // pop-up. In the result phase it goes to the pop-up directly.
      if (m_iPhase == PHASE_CHOOSING && m_oMix.GetNumIngredients() > 0)
      {
        PlayCue(167);
        // Leaving PHASE_CHOOSING also keeps a second Cancel from restarting the fade before this
        // ingredient is gone.
        m_iPhase = PHASE_REMOVING;
        m_fRemovalTimer = 0.1f;
        return TTRUE;
      }
      PushLeavePopup();
      return TTRUE;
    case AInputCommand_Quit:
      PushQuitMenu();
      return TTRUE;
    case AInputCommand_Use:
      PushRecipeDisplay();
      return TTRUE;
    case AInputCommand_Shoot:
      if (ProcessShoot(a_pEvent)) return TTRUE;
      break;
    default:
      break;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL ACookingMiniGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // While a result is shown, raw input is not turned into clicks, so the arrows and the ingredient
  // cannot be used.
  if (m_iPhase == PHASE_RESULT) return TFALSE;
  if (!a_pEvent) return AGameState::ProcessInput(a_pEvent);
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION && m_pBoard) m_pBoard->RequestPointerTest();
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == kCookingMouseButton && m_pBoard)
  {
    // Receives the stop flag that ProcessCommand asks for; its value is not used here.
    TBOOL bStop = TFALSE;
    if (m_pBoard->IsOverIngredient()) return ProcessCommand(AInputCommand_Shoot, a_pEvent, bStop);
    if (m_pBoard->IsOverLeftArrow()) return ProcessCommand(AInputCommand_Left, a_pEvent, bStop);
    if (m_pBoard->IsOverRightArrow()) return ProcessCommand(AInputCommand_Right, a_pEvent, bStop);
  }
  return AGameState::ProcessInput(a_pEvent);
}

// Leaving

void ACookingMiniGame::StartLeaving()
{
  // Done before m_bLeaving is set, so the results are written back before OnUpdate saves.
  WriteBackResults();
  ASoundService& rSound = ASoundService::Get();
  rSound.StopCue(m_iVoiceCue);
  // OnUpdate holds the screen change until this cue has ended; a value of -1 would let it go at
  // once.
  m_iLeaveCue = rSound.PlayCue(LEAVE_CUE);
  m_bLeaving = TTRUE;
}

// Static because the emitter hands the scene back as a plain pointer. A missing command counts as
// a No.
TBOOL ACookingMiniGame::OnLeavePopupResponse(void* a_pScene, void* a_pPopup, void* a_pData)
{
  ACookingMiniGame* pScene = static_cast<ACookingMiniGame*>(a_pScene);
  pScene->m_oLeaveListener.Disconnect();
  if (a_pPopup) static_cast<AMessagePopupState*>(a_pPopup)->Remove();
  const AInputCommand* pCommand = static_cast<const AInputCommand*>(a_pData);
  if (pCommand && *pCommand == AInputCommand_Yes)
  {
    pScene->StartLeaving();
    return TFALSE;
  }
  pScene->SetPromptsHidden(TFALSE);
  ms_bIgnoreNextShoot = TTRUE;
  return TFALSE;
}

TBOOL ACookingMiniGame::OnQuitMenuResponse(AStartMenuState* a_pMenu, void* a_pScene, AMessagePopupState* a_pPopup, AInputCommand* a_pCommand)
{
  if (a_pPopup) a_pPopup->Remove();
  // Any answer but Yes closes just the pop-up and leaves the quit menu open.
  if (!a_pCommand || *a_pCommand != AInputCommand_Yes) return TTRUE;
  if (a_pMenu) a_pMenu->Remove();
  // The mix is emptied before StartLeaving writes the results back. The loop ends only because
  // each RemoveLastIngredient call shortens the mix, so that must stay true.
  ACookingMiniGame* pScene = static_cast<ACookingMiniGame*>(a_pScene);
  while (pScene->m_oMix.GetNumIngredients() > 0) pScene->RemoveLastIngredient();
  pScene->StartLeaving();
  return TTRUE;
}
