/*
 * Runs a three-page entry panel as a small state machine over m_iPage. Open resets the state and
 * shows page 0; buttons and input commands then move between pages through SetPage, which also
 * starts the voice lines. Gender and costume go to the main profile as soon as they are chosen,
 * while the name stays in m_sName until StoreName writes it at the end. Front-end mode plays no
 * voice lines, and costume-only mode ends on reaching page 2.
 */
#include "FSM/ASSeqUI.h"

#include "GUI/AGUI2.h"
#include "GameInterface/AGameStateController.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ASoundService.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASSeqUI, TObject, 0, 1)

ASSeqUI::ASSeqUI(TBOOL a_bCostumeOnly, TBOOL a_bFrontEnd)
    : m_bOpen(TFALSE),
      m_iPage(-1),
      m_bDefaultCleared(TFALSE),
      m_bDefaultNameSet(TFALSE),
      m_bCostumeOnly(a_bCostumeOnly),
      m_bFrontEnd(a_bFrontEnd),
      m_iCostume(0),
      m_fTime(0.0f),
      m_fVoicePromptDelay(1.0f),
      m_iFocusedGender(0)
{
}

// Closing here hides the cursor again if the owner drops the panel while it is open.
ASSeqUI::~ASSeqUI()
{
  if (m_bOpen) Close();
}

TString16 ASSeqUI::GetDefaultName(TINT32 a_iGender)
{
  // Any nonzero gender counts as 1, so the string is 1079 or 1080.
  const TWCHAR* wszName = ALocaleManager::FindString(STRING_DEFAULT_NAME + (a_iGender != 0));
  return TString16(wszName ? wszName : u"");
}

TBOOL ASSeqUI::IsDefaultName() const
{
  // Both genders are tested because the name may have been filled in for the other one. An empty
  // default never matches, so an empty name is not taken for a default.
  for (TINT32 iGender = 0; iGender < 2; iGender++)
  {
    const TString16 oDefault = GetDefaultName(iGender);
    if (oDefault.Length() > 0 && m_sName.Compare(oDefault.GetString()) == 0) return TTRUE;
  }
  return TFALSE;
}

void ASSeqUI::ClearDefaultName()
{
  // The flag limits this to once per Open: a player who types the default name again afterwards
  // keeps it.
  if (m_bDefaultCleared || !IsDefaultName()) return;
  m_sName = TString16(u"");
  m_bDefaultCleared = TTRUE;
}

void ASSeqUI::PlayVoice(TINT32 a_iSubStream)
{
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->PlaySubStream(a_iSubStream, 0);
}

void ASSeqUI::StopVoice()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  if (pVoice && pVoice->IsPlaying()) pVoice->Stop();
}

void ASSeqUI::Open(const char*)
{
  m_bDefaultNameSet = TFALSE;
  m_bDefaultCleared = TFALSE;
  m_bOpen = TTRUE;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL) pState->SetInputMap(TPString8("DialogInputMap"));
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  m_iCostume = 0;
  m_iPage = -1;
  SetPage(0);
}

void ASSeqUI::Close()
{
  if (!m_bFrontEnd) StopVoice();
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  m_bOpen = TFALSE;
}

void ASSeqUI::SetPage(TINT32 a_iPage)
{
  // Asking for the current page does nothing, so its voice line does not restart.
  if (a_iPage == m_iPage) return;
  m_iPage = a_iPage;
  if (a_iPage == 1 && !m_bFrontEnd) PlayVoice(47);
  if (a_iPage != 2) return;
  // Without a name page, reaching page 2 finishes the panel: the name already in m_sName is stored
  // as it stands.
  if (m_bCostumeOnly)
  {
    StoreName();
    Close();
    return;
  }
  if (!m_bFrontEnd)
  {
    StopVoice();
    PlayVoice(48);
  }
}

// Steps by 1 or -1 and wraps within 0 to 6, repeating while it stands on a costume that is not
// offered. From 2, a step of 1 passes 3 and 4 and stops at 5; from 0, a step of -1 gives 6.
void ASSeqUI::CycleCostume(TINT32 a_iStep)
{
  do
  {
    m_iCostume += a_iStep;
    if (m_iCostume < 0) m_iCostume = NUM_COSTUMES - 1;
    if (m_iCostume > NUM_COSTUMES - 1) m_iCostume = 0;
  } while (m_iCostume == 3 || m_iCostume == 4);
}

void ASSeqUI::SetGender(TINT32 a_iGender)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles && pProfiles->GetMainGender() != a_iGender) pProfiles->SetMainGender(a_iGender);
}

// The item means a gender on page 0 and a costume index on page 1; on other pages it is ignored.
void ASSeqUI::OnButton(TINT32 a_iItem)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (m_iPage == 0)
  {
    SetGender(a_iItem);
    // The default name is filled in once, so a later call does not overwrite the name until Open
    // or going back from page 1 clears the flag.
    if (!m_bDefaultNameSet)
    {
      m_sName = GetDefaultName(a_iItem);
      RefreshName();
      m_bDefaultNameSet = TTRUE;
    }
    SetPage(1);
    return;
  }
  if (m_iPage != 1) return;
  if (pProfiles) pProfiles->GetMainProfile()->SetCostume(a_iItem);
  SetPage(2);
}

void ASSeqUI::StoreName()
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetName(m_sName);
}

void ASSeqUI::OnLetter(TINT32 a_iItem)
{
  if (a_iItem == ITEM_DONE)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    // An empty name is never confirmed as such if the locale has a default for the profile's
    // gender.
    if (m_sName.Length() == 0) m_sName = GetDefaultName(pProfiles ? pProfiles->GetMainGender() : 0);
    // Lower case, then the first letter upper case (ASCII letters).
    for (TINT32 i = 0; i < m_sName.Length(); i++)
    {
      // The order of the two tests matters for the first letter, which is lowered and then raised
      // again: "mIA" becomes "Mia". Characters outside A to Z and a to z stay as they are.
      TWCHAR& rChar = m_sName.GetStringUnsafe()[i];
      if (rChar >= u'A' && rChar <= u'Z') rChar = TWCHAR(rChar - u'A' + u'a');
      if (i == 0 && rChar >= u'a' && rChar <= u'z') rChar = TWCHAR(rChar - u'a' + u'A');
    }
    StoreName();
    Close();
    return;
  }
  // This comes before the edit, so the first letter replaces an untouched default name and the
  // first delete empties it whole.
  ClearDefaultName();
  if (a_iItem == ITEM_DELETE)
  {
    if (m_sName.Length() > 0) m_sName.Truncate(m_sName.Length() - 1);
  }
  else if (m_sName.Length() < MAX_NAME_LENGTH && a_iItem >= 0 && a_iItem < NUM_LETTER_ITEMS)
  {
    // ITEM_DELETE and ITEM_DONE were handled above, so only items 0 to 25 get here, which are
    // strings 205 to 230.
    if (const TWCHAR* wszLetter = ALocaleManager::FindString(STRING_FIRST_LETTER + a_iItem)) m_sName.Concat(wszLetter);
  }
  RefreshName();
}

// Returns true when the panel has used the command, false when the caller may still handle it.
TBOOL ASSeqUI::ProcessCommand(TINT32 a_iCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (!m_bOpen || !a_pEvent) return TFALSE;
  const TINT32 eType = a_pEvent->GetEventType();
  if (eType != TInputInterface::EVENT_TYPE_DOWN && eType != TInputInterface::EVENT_TYPE_REPEAT && eType != TInputInterface::EVENT_TYPE_POSITION)
    return TFALSE;
  if (a_iCommand == COMMAND_BACK)
  {
    ASoundService::Get().PlayCue(m_iPage == 0 && !m_bFrontEnd ? 163 : 167);
    // Only the front end can leave by going back. Elsewhere, back on page 0 plays its cue and is
    // used up, but the panel stays open.
    if (m_iPage == 0 && m_bFrontEnd) m_bOpen = TFALSE;
    else if (m_iPage == 1)
    {
      SetPage(0);
      // Lets the next gender choice fill in its own default name, replacing the current one.
      m_bDefaultNameSet = TFALSE;
    }
    else if (m_iPage == 2)
      SetPage(1);
    return TTRUE;
  }
  if (m_iPage == 0)
  {
    if (a_iCommand != COMMAND_SELECT) return TFALSE;
    OnButton(m_iFocusedGender);
    return TTRUE;
  }
  if (m_iPage == 1)
  {
    if (a_iCommand == COMMAND_SELECT || a_iCommand == COMMAND_CLICK)
    {
      ASoundService::Get().PlayCue(168);
      if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetCostume(m_iCostume);
      SetPage(2);
      return TTRUE;
    }
    if (a_iCommand != COMMAND_LEFT && a_iCommand != COMMAND_RIGHT) return TFALSE;
    ASoundService::Get().PlayCue(166);
    CycleCostume(a_iCommand == COMMAND_LEFT ? -1 : 1);
    a_pEvent->StartRepeat(0.5f, 0.1f);
    return TTRUE;
  }
  // On the name page, select confirms the name just as the grid's done item does.
  if (a_iCommand != COMMAND_SELECT) return TFALSE;
  OnLetter(ITEM_DONE);
  return TTRUE;
}

TBOOL ASSeqUI::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return m_bOpen && a_pEvent != TNULL && m_iPage == 1;
}

void ASSeqUI::Update(TFLOAT a_fDeltaTime)
{
  // The delay runs down only while no voice is playing, so the prompt waits for the page's own
  // line to end. With frames of 0.25 seconds, the fourth silent frame brings 1.0 to 0 and plays
  // the prompt; the delay is then used up, which keeps it from repeating.
  if (m_bOpen && m_iPage == 2 && !m_bFrontEnd && m_fVoicePromptDelay > 0.0f)
  {
    AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
    if (!pVoice || !pVoice->IsPlaying())
    {
      m_fVoicePromptDelay -= a_fDeltaTime;
      if (m_fVoicePromptDelay <= 0.0f) PlayVoice(49);
    }
  }
  m_fTime += a_fDeltaTime;
}
