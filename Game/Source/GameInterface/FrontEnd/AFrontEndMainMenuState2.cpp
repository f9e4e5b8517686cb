/*
 * Runs the front end's main menu as one state on the state stack. Insertion builds the buttons,
 * the logo and the windmill helper, activation clears the last choice and starts the menu fading
 * in, and removal takes all of it down again. A choice waits in m_iSelectedButton while the menu
 * closes, and OnMenuClose turns it into the state to push, or opens the menu again when there is
 * none. The idle timer is the other way out: its fade ends in a movie that replaces this state.
 * Input and commands are refused while a fade runs.
 */
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"

#include "AApplication.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "File/TFile.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISlideshow.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndBonusState.h"
#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"
#include "GameInterface/Developer/AFrontEndDebugState.h"
#include "GameInterface/FrontEnd/AFrontEndLoadState.h"
#include "GameInterface/FrontEnd/AFrontEndNewGameSelectState.h"
#include "GameInterface/FrontEnd/AFrontEndPlayersState.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "T2Locale/T2Locale.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AWindmillHelper.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NOINIT(AFrontEndMainMenuState2)
TDEFINE_CLASS_RECORD(AFrontEndMainMenuState2, APstlMenuState, 0, 1)

TObject* AFrontEndMainMenuState2::CreateTObject()
{
  // A failed allocation returns null and skips the constructor. The menu is made without a
  // windmill helper, so OnInsertion will create one.
  void* pMem = TClassAllocate<AFrontEndMainMenuState2>();
  return pMem ? new (pMem) AFrontEndMainMenuState2(TNULL, TFALSE) : TNULL;
}

TObject* AFrontEndMainMenuState2::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) AFrontEndMainMenuState2(TNULL, TFALSE);
}

TBOOL AFrontEndMainMenuState2::ms_bIsInserted = TFALSE;
TClass* AFrontEndMainMenuState2::ms_pReplacementClass = TNULL;
const TFLOAT AFrontEndMainMenuState2::ms_fPlayIntroAFKTime = 30.0f;
// The position in this table is also the button's id: entry 5 (text 333) is QUIT_BUTTON and case 5
// of CreateItemState. A new order here needs the same order in the tilts and in those cases.
const TINT32 AFrontEndMainMenuState2::FRONTENDBUTTON_TEXTS[NUM_BUTTONS] = {292, 293, 294, 296, 298, 333};
const TFLOAT AFrontEndMainMenuState2::ms_afButtonTilts[NUM_BUTTONS] = {2.0f, -3.0f, 2.0f, -2.0f, 2.0f, -1.0f};

namespace {

// Without a fade manager nothing counts as fading, so the menu still takes input.
TBOOL MainMenuIsFading()
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  return pFades && pFades->HasActiveFades(TTRUE);
}

// The logo rectangle at the section's size times the factor.
void MainMenuLogoSection(T2GUIRectangle& a_rRectangle, T2GUITextureSection* a_pSection, TFLOAT a_fFactor)
{
  // A null section is still set, but the rectangle then keeps its former size. A section 400 wide
  // with factor 1.1 gives 440.
  a_rRectangle.SetTextureSection(a_pSection);
  if (a_pSection) a_rRectangle.SetDimensions(a_pSection->GetWidth() * a_fFactor, a_pSection->GetHeight() * a_fFactor);
}

}  // namespace

// A helper passed in is taken over: OnInsertion uses it instead of making one, and OnRemoval
// deletes it, so the caller must not delete it as well.
AFrontEndMainMenuState2::AFrontEndMainMenuState2(AWindmillHelper* a_pWindmillHelper, TBOOL a_bFlag)
    : m_iSelectedButton(-1), m_pWindmillHelper(a_pWindmillHelper), m_bFlag(a_bFlag), m_fIdleTime(0.0f)
{
  m_pButtonRotations = new TFLOAT[NUM_BUTTONS];
  // The tilt table is in degrees and the inherited array in radians: 2 degrees become about 0.035,
  // -3 about -0.052.
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) m_pButtonRotations[i] = ms_afButtonTilts[i] / 180.0f * 3.1415927f;
}

AFrontEndMainMenuState2::~AFrontEndMainMenuState2() = default;

TBOOL AFrontEndMainMenuState2::IsCurrent()
{
  AStateStackService* pController = AStateStackService::GetStack();
  if (!pController) return TFALSE;
  // The look-up goes by the class name as text, so renaming the class means changing this string
  // too.
  return pController->FindNamedState("AFrontEndMainMenuState2", AStateStackService::NAME_CURRENT) ||
         (ms_pReplacementClass && pController->FindNamedState(ms_pReplacementClass->GetName(), AStateStackService::NAME_CURRENT));
}

void AFrontEndMainMenuState2::SetupCamera()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_BONEATTACH) : TNULL;
  // A second call while the helper is already current returns here, so the flight is not
  // restarted. The class check is what makes the cast further down valid.
  if (!pHelper || pCameras->GetCurrentCameraHelper() == pHelper || !pHelper->IsA(&TGetClass(ABoneAttachCameraHelper))) return;
  // Without the camera's model (a game without its data) the view stays.
  if (TFile* pFile = TFile::Create("data\\models\\envfrontend_cam.kvz", TFILEMODE_READ))
    pFile->Destroy();
  else
  {
    TUtil::Log(TUtil::LogType_Warning, "AFrontEndMainMenuState2: the front-end camera's model is missing\n");
    return;
  }
  ABoneAttachCameraHelper* pBoneHelper = static_cast<ABoneAttachCameraHelper*>(pHelper);
  // The helper is set up before it becomes the current one, and its loop starts after that. The
  // name goes without the .kvz that the file test above spells out.
  pBoneHelper->Setup(TPString8("data\\models\\envfrontend_cam"), "camera");
  pCameras->SetCameraHelper(pHelper);
  pBoneHelper->PlayAnimation("camera_loop");
}

// The helper returned belongs to the caller, who must take it out of the helper manager before
// deleting it, as OnRemoval does.
AWindmillHelper* AFrontEndMainMenuState2::CreateWindmillHelper()
{
  AWindmillHelper* pHelper = new AWindmillHelper;
  if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->AddModelHelper(pHelper);
  // The sign only where the data has its type, as the camera and portraits.
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (pObjects && pObjects->FindAnimatableObjectType(TPString8("barnsign"))) pHelper->CreateBarnSign();
  return pHelper;
}

void AFrontEndMainMenuState2::BuildTitleLogo(T2GUIRectangle& a_rLogo, T2GUIRectangle& a_rShadow)
{
  a_rLogo.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  a_rLogo.SetTranslation(0.0f, 10.0f);
  a_rLogo.Hide();
  a_rShadow.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  a_rShadow.SetTranslation(5.0f, 10.0f);
  // The top byte is the alpha: 0x64 is 100 of 255, so the shadow is black at about 39 percent.
  a_rShadow.SetColour(0x64000000);
  a_rShadow.Hide();
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Without a GUI both rectangles are set up but hang under nothing.
  if (!pGUI || !pGUI->GetRootElement()) return;
  // The shadow goes in ahead of the logo, so it comes first among the root's children.
  pGUI->GetRootElement()->AddChildTail(a_rShadow);
  pGUI->GetRootElement()->AddChildTail(a_rLogo);
}

void AFrontEndMainMenuState2::ShowTitleLogo(AWindmillHelper* a_pWindmillHelper, T2GUIRectangle& a_rLogo, T2GUIRectangle& a_rShadow)
{
  const TBOOL bEnglish = AWindmillHelper::IsBarnSignLanguage();
  // The sign is animated just when it carries the title; in other languages it is told to stop and
  // the logo takes over. A null helper is accepted.
  if (a_pWindmillHelper) a_pWindmillHelper->SetBarnSignAnimated(bEnglish);
  if (bEnglish)
  {
    a_rLogo.Hide();
    a_rShadow.Hide();
    return;
  }
  a_rLogo.Show();
  a_rShadow.Show();
  TPString8 oName;
  AGUISlideshow::LocaliseName(oName, TPString8("PZ_TITLE"));
  T2GUITextureSection* pSection = T2GUITextureSectionManager::GetTextureSection(oName.GetString());
  T2Locale* pLocale = T2Locale::GetSingleton();
  // Without a locale the language counts as 1, which gives the plain factor of 1.0.
  const TINT32 iLanguage = pLocale ? pLocale->GetLanguage() : 1;
  const TFLOAT fFactor = (iLanguage == 3 || iLanguage == 6) ? 1.1f : 1.0f;
  // Both rectangles get the same section and factor, so the shadow keeps the logo's outline.
  MainMenuLogoSection(a_rShadow, pSection, fFactor);
  MainMenuLogoSection(a_rLogo, pSection, fFactor);
}

void AFrontEndMainMenuState2::OnInsertion()
{
  ms_bIsInserted = TTRUE;
  if (!m_pWindmillHelper) m_pWindmillHelper = CreateWindmillHelper();
  if (HasGUI())
  {
    // The loop index becomes the button's id, which OnMenuItemActivated later reads back with
    // GetId.
    for (TINT32 i = 0; i < NUM_BUTTONS; i++) AddMenuButton(m_aButtons[i], FRONTENDBUTTON_TEXTS[i], i, ms_afButtonTilts[i]);
    for (AGUI2Button& rButton : m_aButtons) rButton.SetScaleOnFocus(TFALSE);
    m_oMenu.SetFocusAt(m_aButtons[0]);
    m_oRectangle1.Hide();
    BuildTitleLogo(m_oTitleLogo, m_oTitleLogoShadow);
  }
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->PlayBackgroundMusic(FRONTEND_MUSIC);
  // The cues, positions and the pulse flag are set after the base's insertion so that they stand
  // over whatever it sets.
  APstlMenuState::OnInsertion();
  m_oMenu.SetFocusSound(SOUND_FOCUS);
  m_oMenu.SetActivateSound(SOUND_ACTIVATE);
  m_oMenu.SetBackSound(SOUND_BACK);
  m_oMenu.SetNegativeSound(SOUND_REFUSED);
  // The buttons carry their own panels.
  m_oDialog.SetTranslation(0.0f, 50.0f);
  m_oMenu.SetTranslation(0.0f, 50.0f);
  m_oDialog.Hide();
  m_bPulseFocusedItem = TFALSE;
}

void AFrontEndMainMenuState2::OnRemoval()
{
  ms_bIsInserted = TFALSE;
  // Both listeners are let go first, so that a fade or popup that outlasts this state can't call
  // back into it.
  m_oFadeListener.Disconnect();
  m_oQuitPopupListener.Disconnect();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->StopBackgroundMusic();
  if (m_pWindmillHelper)
  {
    // The manager must drop the helper before it is deleted, or it would keep a dangling pointer.
    // Clearing the member lets a later insertion make a new one.
    if (ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton()) pHelpers->RemoveModelHelper(m_pWindmillHelper);
    m_pWindmillHelper->OnDestroy();
    delete m_pWindmillHelper;
    m_pWindmillHelper = TNULL;
  }
  // The buttons and logo rectangles are members, so they are unlinked and not deleted.
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  m_oMenu.RemoveAllItems();
  m_oTitleLogo.RemoveSelf();
  m_oTitleLogoShadow.RemoveSelf();
  APstlMenuState::OnRemoval();
}

// Also called by OnMenuClose when there is nothing to open, so it must be able to run again
// without a deactivation in between.
void AFrontEndMainMenuState2::OnActivate()
{
  m_fIdleTime = 0.0f;
  m_iSelectedButton = -1;
  m_oTitleLogo.Show();
  m_oTitleLogoShadow.Show();
  AInputHandler* pInput = AInputHandler::GetSingleton();
  if (pInput && pInput->IsRecordingLostControllers()) pInput->SetRecordLostControllers(TFALSE);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL) pSet->Reset();
  APstlMenuState::OnActivate();
  // With the dialog hidden the menu simply fades in.
  m_eMenuState = MENUSTATE_MENU_APPEAR;
  m_oRectangle1.Hide();
  // This settles whether the logo is seen: for the barn sign's language it hides again what was
  // shown above.
  ShowTitleLogo(m_pWindmillHelper, m_oTitleLogo, m_oTitleLogoShadow);
}

void AFrontEndMainMenuState2::OnDeactivate()
{
  // The logo hangs under the GUI's root and not under the menu, so it has to be hidden by hand.
  m_oTitleLogo.Hide();
  m_oTitleLogoShadow.Hide();
  APstlMenuState::OnDeactivate();
}

TBOOL AFrontEndMainMenuState2::OnUpdate(TFLOAT a_fDeltaTime)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  // Input clears the timer before this frame's time is added, so a frame of 0.02 s with input
  // leaves 0.02 and not 0.
  if (pInput && pInput->HadInputLastFrame()) m_fIdleTime = 0.0f;
  m_fIdleTime += a_fDeltaTime;
  // The linked listener marks a fade already started; without that test each later frame past the
  // limit would try to start another.
  if (m_fIdleTime >= ms_fPlayIntroAFKTime && !m_oFadeListener.IsLinked() && !MainMenuIsFading())
  {
    AFadeManager* pFades = AFadeManager::GetSingleton();
    // When no fade can be made the movie starts at once, and the update ends without touching the
    // menu further.
    if (AFade* pFade = pFades ? pFades->StartFade(AFade::Colour(0, 0, 0, 0), AFade::Colour(255, 0, 0, 0), 0.5f) : TNULL)
      m_oFadeListener.Connect(pFade->GetFadeOverEmitter(), this, &AFrontEndMainMenuState2::OnAttractFadeOver, 0);
    else
      return StartIntroVideo();
  }
  UpdateMenuButtons(a_fDeltaTime);
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_bInputLocked) UpdateFocusedButton(a_fDeltaTime);
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && !m_bInputLocked && !MainMenuIsFading()) ShowUnreadableSavesNotice();
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AFrontEndMainMenuState2::ShowUnreadableSavesNotice()
{
  AStateStackService* pController = AStateStackService::GetStack();
  // The stack is tested first, since taking the notice uses it up and it would be lost with
  // nowhere to show it.
  if (!pController || !SaveLoadSKU::TakeUnreadableNotice()) return;
  m_fIdleTime = 0.0f;
  pController->PushState(new AMessagePopupState(TNULL, MenuString(SaveLoadSKU::MESSAGE_SAVES_UNREADABLE), TPString8(), TTRUE, AInputCommand_OK,
                                                AInputCommand(0), AInputCommand(0), AInputCommand(0), 0));
}

TBOOL AFrontEndMainMenuState2::OnAttractFadeOver(void* a_pCaller, void*, void*)
{
  return static_cast<AFrontEndMainMenuState2*>(a_pCaller)->StartIntroVideo();
}

TBOOL AFrontEndMainMenuState2::StartIntroVideo()
{
  // The movie is given a new menu, because this one leaves the stack and its OnRemoval deletes the
  // windmill helper.
  AMovieState* pMovie = new AMovieState("Attract", 1, new AFrontEndMainMenuState2(TNULL, TFALSE), 0);
  m_oFadeListener.Disconnect();
  // The reverse of the fade in OnUpdate, from black back to clear, over 1.0 instead of 0.5.
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StartFade(AFade::Colour(255, 0, 0, 0), AFade::Colour(0, 0, 0, 0), 1.0f);
  if (AStateStackService* pController = AStateStackService::GetStack())
    pController->ReplaceState(pMovie);
  else
    delete pMovie;
  return TTRUE;
}

TBOOL AFrontEndMainMenuState2::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (MainMenuIsFading() || m_oFadeListener.IsLinked()) return TFALSE;
  return APstlMenuState::ProcessInput(a_pEvent);
}

TBOOL AFrontEndMainMenuState2::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (MainMenuIsFading() || m_oFadeListener.IsLinked() || m_eMenuState != MENUSTATE_MENU_VISIBLE) return TFALSE;
  TInputDevice* pSource = a_pEvent ? a_pEvent->GetSource() : TNULL;
  // Escape is recognised by its key and not by the command it arrives as; other keys that send
  // Cancel go to the base.
  const TBOOL bEscape = pSource && pSource->IsA(&TGetClass(TInputDeviceKeyboard)) && a_pEvent->GetDoodad() == TInputDeviceKeyboard::KEY_ESCAPE;
  const TBOOL bPadCancel = pSource && pSource->IsA(&TGetClass(TInputDeviceController)) && a_eCommand == AInputCommand_Cancel;
  if (bEscape || bPadCancel)
  {
    // Leaving this way is the same as choosing the quit button: the menu closes and OnMenuClose
    // opens the question.
    m_iSelectedButton = QUIT_BUTTON;
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    return TTRUE;
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndMainMenuState2::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  // The id must be kept now, as OnMenuClose has no item to ask once the menu has closed.
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
  // The menu stays while the press animation plays.
  m_eMenuState = MENUSTATE_MENU_VISIBLE;
}

AGameState* AFrontEndMainMenuState2::CreatePartyState()
{
  if (AGameLoader::ms_iDevFrontEndAntics == 1) return new AFrontEndDebugState;
  if (AGameLoader::ms_iDevFrontEndAntics == 2) return new AFrontEndPlayersState;
  return new AFrontEndCharacterSelectState(TTRUE, TFALSE, TFALSE);
}

AGameState* AFrontEndMainMenuState2::CreateItemState(TINT32 a_iItem)
{
  switch (a_iItem)
  {
    case 0:
    case 1:
    {
      APlayerProgress* pProgress = APlayerProgress::GetSingleton();
      // The next state is not pushed itself but handed to the SaveLoadSKU state, which is what
      // goes on the stack for both items.
      AGameState* pNext = a_iItem == 0 ? static_cast<AGameState*>(new AFrontEndNewGameSelectState) : new AFrontEndLoadState;
      SaveLoadSKU* pCheck = new SaveLoadSKU(pProgress, TFALSE, pNext);
      if (a_iItem == 0)
        pCheck->StartMode3();
      else
        pCheck->StartMode2();
      return pCheck;
    }
    case 2: return new AOptionsState;
    case 3: return new AFrontEndBonusState(0);
    case 4: return CreatePartyState();
    case 5:
    {
      AMessagePopupState* pPopup = new AMessagePopupState(MenuString(333), MenuString(1065), TPString8(), 11, TFALSE, AInputCommand_Yes,
                                                          AInputCommand_No, AInputCommand(0), AInputCommand(0), 0);
      // Connected before OnMenuClose pushes the popup, so the answer finds a listener.
      m_oQuitPopupListener.Connect(pPopup->GetEmitter(), this, &AFrontEndMainMenuState2::OnQuitPopupResponse, 0);
      return pPopup;
    }
    default: return TNULL;
  }
}

void AFrontEndMainMenuState2::OnMenuClose()
{
  AGameState* pNext = m_iSelectedButton >= 0 ? CreateItemState(m_iSelectedButton) : TNULL;
  AStateStackService* pController = AStateStackService::GetStack();
  if (pNext && pController)
  {
    pController->PushState(pNext);
    return;
  }
  // Nothing chosen, or nothing to open: the menu opens again at once.
  m_oQuitPopupListener.Disconnect();
  // A state is left over here when there was no stack to take it. The listener is disconnected
  // before this because the popup being deleted holds its emitter.
  delete pNext;
  OnActivate();
}

TBOOL AFrontEndMainMenuState2::OnQuitPopupResponse(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  AFrontEndMainMenuState2* pThis = static_cast<AFrontEndMainMenuState2*>(a_pCaller);
  const AInputCommand* pAnswer = static_cast<const AInputCommand*>(a_pData);
  pThis->m_oQuitPopupListener.Disconnect();
  // An answer without data counts as a refusal: the popup is removed and the game goes on.
  if (pAnswer && *pAnswer == AInputCommand_Yes)
  {
    AGameLoader::UnloadForExit();
    g_oTheApp.Destroy();
  }
  else
    static_cast<AMessagePopupState*>(a_pOwner)->Remove();
  return TFALSE;
}

void AFrontEndMainMenuState2::UpdateTexts()
{
  for (TINT32 i = 0; i < NUM_BUTTONS; i++)
  {
    m_aButtons[i].SetText(MenuString(FRONTENDBUTTON_TEXTS[i]), TTRUE);
    m_aButtons[i].ResizeBackground(1.25f, 1.5f);
  }
  // The captions and backgrounds come first, since the layout and the measured size depend on
  // them. The frame is then made from that size, raised to the minimum where it is smaller, plus
  // the allowance.
  m_oMenu.LayoutItems();
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  m_oMenu.GetDimensions(fWidth, fHeight);
  if (fWidth < MIN_MENU_WIDTH) fWidth = MIN_MENU_WIDTH;
  if (fHeight < MIN_MENU_HEIGHT) fHeight = MIN_MENU_HEIGHT;
  m_oDialog.LayoutFrame(fWidth + FRAME_ALLOWANCE, fHeight + FRAME_ALLOWANCE);
}
