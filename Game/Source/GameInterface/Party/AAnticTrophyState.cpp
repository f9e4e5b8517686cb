/*
 * Shows the outcome of a mini-game and turns one menu choice into leaving or replaying. The trophy
 * type fixed at construction picks the picture, title and buttons that OnInsertion builds. The
 * menu's callback hands the chosen id to Choose, which starts a fade and links the listener;
 * OnFadeOutFinished later acts on the stored choice. That link doubles as the input lock, since
 * IsChoiceMade reads it. OnUpdate lowers the volume alongside the fade, and the two are timed
 * separately.
 */
#include "GameInterface/Party/AAnticTrophyState.h"

#include <cmath>

#include "GUI/AFadeManager.h"
#include "GUI/AGUI2FontUse.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "GameInterface/Party/APartyScreen.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "MiniGame/AMiniGameResult.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnticTrophyState, AGameState, 0, 1)

namespace {

struct TrophyLook
{
  TINT32 m_iTitleText;
  const char* m_szPicture;
};
// Indexed directly by the trophy type, so the rows must keep the order of the TROPHY enum.
const TrophyLook kTrophyLooks[4] = {{326, "Winner_Cow"}, {326, "Winner_Cow"}, {276, "Looser_Cow"}, {587, "Looser_Cow"}};

// Null when there is no profile manager, so callers check before use.
APlayerSimProfile* TrophyMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

}  // namespace

// A type outside the enum becomes TROPHY_LOST, for example 7 turns into 2, which keeps the later
// index into kTrophyLooks within its four rows.
AAnticTrophyState::AAnticTrophyState(TINT32 a_eTrophyType)
    : m_eTrophyType(a_eTrophyType >= TROPHY_WON && a_eTrophyType <= TROPHY_SPECIAL_DEFEAT ? a_eTrophyType : TROPHY_LOST), m_bLeaveChosen(TFALSE),
      m_bRetryChosen(TFALSE), m_wszPickups(), m_bFadingVolume(TFALSE), m_fVolume(1.0f), m_fTime(0.0f)
{
}

// The fade may outlast this state, and its event must not reach a destroyed object.
AAnticTrophyState::~AAnticTrophyState()
{
  m_oFadeListener.Disconnect();
}

TINT32 AAnticTrophyState::GetTrophyType(const AMiniGameResult& a_rResults)
{
  const APlayerSimProfile* pProfile = TrophyMainProfile();
  const TBOOL bWon = a_rResults.IsWon();
  // Tested before the plain win and loss cases: the result's own flag decides even for a won game,
  // while act 3, tier 16 counts only when the game was lost.
  if (a_rResults.m_bSpecialDefeat || (pProfile && pProfile->GetSavedAct() == 3 && pProfile->GetSavedTier() == 16 && !bWon)) return TROPHY_SPECIAL_DEFEAT;
  if (!bWon) return TROPHY_LOST;
  return pProfile && pProfile->GetMiniGamePickups() > 0 ? TROPHY_WON_PICKUPS : TROPHY_WON;
}

void AAnticTrophyState::BuildPickups()
{
  const APlayerSimProfile* pProfile = TrophyMainProfile();
  // 33 is the capacity of m_wszPickups; seven pickups give "x 7", and a missing profile gives "x
  // 0".
  T2String16::Format(m_wszPickups, 33, u"x %d", pProfile ? pProfile->GetMiniGamePickups() : 0);
  APartyScreen::SetFittedText(m_oPickupTextBox, "Rekord26", m_wszPickups);
  m_oPickupTextBox.SetColour(0xFFFFFFFF);
  m_oPickupTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_BOTTOMLEFT);
  m_oPickupTextBox.SetTranslation(0.0f, -10.0f);
  APartyScreen::SetPicture(m_oMoneyPicture, "PastRel_Buck");
  m_oMoneyPicture.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLERIGHT);
  // As a child of the count text the picture is placed relative to it, so it is not added to the
  // root itself.
  m_oPickupTextBox.AddChildTail(m_oMoneyPicture);
  APartyScreen::SetFittedText(m_oPickupLabelTextBox, "Rekord26", APartyMenuButton::Text(274));
  m_oPickupLabelTextBox.SetColour(0xFFFFC800);
  m_oPickupLabelTextBox.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oPickupLabelTextBox.SetTranslation(0.0f, 15.0f);
  APartyScreen::AddToRoot(m_oPickupTextBox);
  APartyScreen::AddToRoot(m_oPickupLabelTextBox);
}

// The id serves as both the slot in m_aButtons and the item id that Choose compares later.
void AAnticTrophyState::BuildButton(BUTTON a_eId, TINT32 a_iTextId)
{
  AGUI2Button& rButton = m_aButtons[a_eId];
  APartyMenuButton::Create(rButton, AGUI2FontUse("Rekord26"), a_iTextId, 0.0f, a_eId, 0xFFB56F22);
  rButton.GetTextBox().SetShadowOffset(5.0f, 5.0f);
  m_oMenu.AddMenuItem(rButton);
}

void AAnticTrophyState::OnInsertion()
{
  APartyScreen::SetDialogInputMap(*this);
  const TrophyLook& rLook = kTrophyLooks[m_eTrophyType];
  APartyScreen::SetPicture(m_oCowPicture, rLook.m_szPicture);
  APartyScreen::AddToRoot(m_oCowPicture);
  APartyScreen::SetFittedText(m_oTrophyTitleTextBox, "Rekord26", APartyMenuButton::Text(rLook.m_iTitleText));
  m_oTrophyTitleTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oTrophyTitleTextBox.SetTranslation(0.0f, 0.1f * APartyScreen::RootHeight());
  m_oTrophyTitleTextBox.GetTransform().SetScale(1.25f, 1.25f);
  APartyScreen::AddToRoot(m_oTrophyTitleTextBox);

  // Every type except TROPHY_WON_PICKUPS zeroes the profile's count, so a loss discards what was
  // collected.
  if (m_eTrophyType != TROPHY_WON_PICKUPS)
  {
    if (APlayerSimProfile* pProfile = TrophyMainProfile()) pProfile->SetMiniGamePickups(0);
  }
  else
    BuildPickups();

  const TBOOL bStory = AGameLoader::IsStoryMode();
  // In story mode a win offers only the leave button, and both kinds of defeat add a retry.
  // Outside story mode both buttons are always built.
  if (!bStory || m_eTrophyType > TROPHY_WON_PICKUPS) BuildButton(BUTTON_RETRY, 338);
  BuildButton(BUTTON_LEAVE, bStory && m_eTrophyType <= TROPHY_LOST ? 337 : 275);

  m_oMenu.SetBackSound(-1);
  m_oMenu.SetNegativeSound(-1);
  m_oMenu.LayoutItems();
  m_oMenu.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oMenu.SetTranslation(0.0f, -30.0f);
  m_oMenu.GetTransform().SetScale(0.75f, 0.75f);
  m_oMenu.SetFocus(TTRUE);
  m_oMenu.SetItemActivatedCallback(OnMenuItemActivated);
  m_oMenu.SetCallbackUserData(this);
  APartyScreen::AddToRoot(m_oMenu);
  AGameState::OnInsertion();
}

void AAnticTrophyState::OnRemoval()
{
  // These elements are members of the state, so they have to be out of the GUI tree before it is
  // destroyed.
  for (T2GUIElement* pElement : std::initializer_list<T2GUIElement*>{&m_oTrophyTitleTextBox, &m_oPickupTextBox, &m_oMoneyPicture, &m_oPickupLabelTextBox,
                                                                    &m_aButtons[0], &m_aButtons[1], &m_oMenu, &m_oCowPicture})
    pElement->Unlink();
  AGameState::OnRemoval();
}

TBOOL AAnticTrophyState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // While the fade listener is linked the menu gets no input, so the choice cannot change midway.
  if (IsChoiceMade()) return TFALSE;
  return m_oMenu.ProcessMouseInput(a_pEvent);
}

TBOOL AAnticTrophyState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  if (IsChoiceMade()) return TFALSE;
  return m_oMenu.ProcessCommand(a_eCommand, a_pEvent);
}

void AAnticTrophyState::OnMenuItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  if (a_pUserData && a_pItem) static_cast<AAnticTrophyState*>(a_pUserData)->Choose(a_pItem->GetId());
}

// The two flags exclude each other. Repeating the same choice returns early and does not restart
// the fade; an unknown id changes nothing.
void AAnticTrophyState::Choose(TINT32 a_iId)
{
  if (a_iId == BUTTON_LEAVE)
  {
    if (m_bLeaveChosen) return;
    m_bLeaveChosen = TTRUE;
    m_bRetryChosen = TFALSE;
  }
  else if (a_iId == BUTTON_RETRY)
  {
    if (m_bRetryChosen) return;
    m_bRetryChosen = TTRUE;
    m_bLeaveChosen = TFALSE;
  }
  else
    return;
  AFadeManager* pFades = AFadeManager::GetSingleton();
  AFade* pFade = pFades ? pFades->StartFade(0x00000000, 0xFF000000, 0.5f) : TNULL;
  // Any earlier link is dropped first, so only the newest fade can complete the choice.
  m_oFadeListener.Disconnect();
  if (pFade) m_oFadeListener.Connect(pFade->GetFadeOverEmitter(), this, OnFadeOutFinished, 0);
  m_bFadingVolume = TTRUE;
  m_fVolume = 1.0f;
}

// a_pCaller is the state given to Connect, and a_pOwner is treated as the fade that ended.
TBOOL AAnticTrophyState::OnFadeOutFinished(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  if (a_pData && *static_cast<TBOOL*>(a_pData)) return TFALSE;
  AAnticTrophyState* pState = static_cast<AAnticTrophyState*>(a_pCaller);
  if (pState->m_bLeaveChosen)
  {
    AGameLoader::LeaveMiniGame(TTRUE);
    return TTRUE;
  }
  if (!pState->m_bRetryChosen) return TFALSE;
  pState->m_oFadeListener.Disconnect();
  // Removal comes before the stack is asked for its current state, so the mini-game lookup does
  // not start from this screen.
  pState->Remove();
  AStateStackService* pStates = AStateStackService::GetStack();
  AGameState* pCurrent = pStates ? pStates->GetCurrentState() : TNULL;
  AMiniGameCallbacks* pMiniGame = AMiniGameCallbacks::Find(pCurrent);
  // Games that ask for it get the black overlay cleared at once.
  if (pMiniGame && pMiniGame->ClearsFadeOnPlayAgain() && a_pOwner) static_cast<AFade*>(a_pOwner)->GetRectangle().SetAlpha(0.0f);
  // The game's frame runs through the stack: the result screens it closes
  // (this one among them) are freed only once that frame has returned.
  if (pMiniGame)
  {
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    pStates->UpdateCurrentState(pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f);
  }
  return TTRUE;
}

TBOOL AAnticTrophyState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bFadingVolume)
  {
    // Two units per second takes the volume from 1 to 0 in half a second, matching the fade's 0.5.
    // A step of 0.1 s gives 0.8. Falling below zero clamps the value and ends the ramp.
    m_fVolume -= 2.0f * a_fDeltaTime;
    if (m_fVolume < 0.0f)
    {
      m_fVolume = 0.0f;
      m_bFadingVolume = TFALSE;
    }
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetGlobalVolume(m_fVolume);
  }
  if (AGUI2MenuItem* pFocused = m_oMenu.GetFocusedItem())
  {
    // One cycle per second between 0.95 and 1.05; at 0.25 s the sine is 1 and the scale 1.05.
    const TFLOAT fPulse = 1.0f + 0.05f * std::sin(2.0f * 3.1415927f * m_fTime);
    pFocused->GetTransform().SetScale(fPulse, fPulse);
  }
  m_fTime += a_fDeltaTime;
  // A visible, focused menu takes the update and the base class's OnUpdate is skipped.
  if (m_oMenu.IsVisible() && m_oMenu.IsFocused())
  {
    m_oMenu.Update(a_fDeltaTime);
    return TTRUE;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}
