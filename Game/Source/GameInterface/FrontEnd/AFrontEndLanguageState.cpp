/*
 * Lets the player pick a language by row, previewing each row's texts on focus and applying the
 * choice only in OnMenuClose. m_iSelectedButton follows the focus as well as activation, and -1
 * means that nothing is to be applied. The start-up flag decides whether Cancel works and whether
 * the HUD prompts, the music and the menus below are touched. A next state passed in belongs to
 * this state until the stack takes it.
 */
#include "GameInterface/FrontEnd/AFrontEndLanguageState.h"

#include "ALoadScreen.h"
#include "AOptions.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

TDEFINE_CLASS_NOINIT(AFrontEndLanguageState)
TDEFINE_CLASS_RECORD(AFrontEndLanguageState, APstlMenuState, 0, 1)

TObject* AFrontEndLanguageState::CreateTObject()
{
  void* pMem = TClassAllocate<AFrontEndLanguageState>();
  return pMem ? new (pMem) AFrontEndLanguageState(TNULL, TFALSE) : TNULL;
}

TObject* AFrontEndLanguageState::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) AFrontEndLanguageState(TNULL, TFALSE);
}

// The rows are in display order, not in order of language number, so a row must be mapped through
// m_iLanguage: row 2, Nederlands, is language 7.
const AFrontEndLanguageState::Row AFrontEndLanguageState::ms_aRows[NUM_LANGUAGES] = {
    {1, u"English (UK)", u"Language", u"%c_DialogInputMap[OK] Confirm", u"%c_DialogInputMap[Cancel] Cancel"},
    {0, u"English (US)", u"Language", u"%c_DialogInputMap[OK] Confirm", u"%c_DialogInputMap[Cancel] Cancel"},
    {7, u"Nederlands", u"Taal", u"%c_DialogInputMap[OK] Bevestigen", u"%c_DialogInputMap[Cancel] Annuleren"},
    {3, u"Deutsch", u"Sprache", u"%c_DialogInputMap[OK] Best\u00e4tigen", u"%c_DialogInputMap[Cancel] Abbrechen"},
    {4, u"Italiano", u"Lingua", u"%c_DialogInputMap[OK] Conferma", u"%c_DialogInputMap[Cancel] Annulla"},
    {5, u"Espa\u00f1ol", u"Idioma", u"%c_DialogInputMap[OK] Confirmar", u"%c_DialogInputMap[Cancel] Cancelar"},
    {6, u"Fran\u00e7ais", u"Langue", u"%c_DialogInputMap[OK] Confirmer", u"%c_DialogInputMap[Cancel] Annuler"}};

AFrontEndLanguageState::AFrontEndLanguageState(AGameState* a_pNextState, TBOOL a_bAtStartUp)
    : m_iSelectedButton(-1), m_pNextState(a_pNextState), m_bAtStartUp(a_bAtStartUp)
{
}

AFrontEndLanguageState::~AFrontEndLanguageState()
{
  // A next state never handed on.
  delete m_pNextState;
}

// Row 0 is tested first and also serves as the fallback. Language 7 gives row 2, while 2, which no
// row has, and -1, used when there is no locale, give row 0.
TINT32 AFrontEndLanguageState::GetInitialRow(TINT32 a_iLanguage)
{
  if (a_iLanguage == 1) return 0;
  for (TINT32 i = 1; i < NUM_LANGUAGES; i++)
    if (ms_aRows[i].m_iLanguage == a_iLanguage) return i;
  return 0;
}

void AFrontEndLanguageState::ShowRowTexts(TINT32 a_iRow)
{
  if (a_iRow < 0 || a_iRow >= NUM_LANGUAGES) return;
  const Row& rRow = ms_aRows[a_iRow];
  // At start-up the HUD prompts are left alone and only the title follows the row.
  if (!m_bAtStartUp)
  {
    AHudManager* pHud = AHudManager::GetSingleton();
    if (AMenuNavHudElement* pPrompts = pHud ? pHud->FindMenuNavElement() : TNULL) pPrompts->SetPromptTexts(rRow.m_wszConfirm, rRow.m_wszCancel, TNULL);
  }
  m_oTitleTextBox.SetTextAndFitWidth(rRow.m_wszTitle);
}

void AFrontEndLanguageState::OnInsertion()
{
  if (m_bAtStartUp) SetHasRectangle2(TTRUE);
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iRow = GetInitialRow(pLocale ? pLocale->GetLanguage() : -1);
  if (HasGUI())
  {
    for (TINT32 i = 0; i < NUM_LANGUAGES; i++) AddTextButton(m_aButtons[i], ms_aRows[i].m_wszName, i);
    m_oMenu.SetItemSpacing(5.0f);
  }
  m_oTitleTextBox.SetText(ms_aRows[iRow].m_wszTitle);
  m_iSelectedButton = iRow;
  APstlMenuState::OnInsertion();
  // The title set above is there for the base class's insertion; this call then fits its width and
  // sets the prompts.
  ShowRowTexts(iRow);
  if (HasGUI()) m_oMenu.SetFocusAt(m_aButtons[iRow]);
  m_oRectangle2.SetColour(0xFF000000);
}

void AFrontEndLanguageState::OnRemoval()
{
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  if (!m_bAtStartUp)
    if (AHudManager* pHud = AHudManager::GetSingleton())
      if (AMenuNavHudElement* pPrompts = pHud->FindMenuNavElement())
      {
        // ShowRowTexts put literal strings into the prompts, so they are set back to text numbers
        // here.
        pPrompts->SetPrompt(0, 1047);
        pPrompts->SetPrompt(1, 1048);
      }
  APstlMenuState::OnRemoval();
}

TBOOL AFrontEndLanguageState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && a_eCommand == AInputCommand_Cancel)
  {
    // The first choice cannot be cancelled.
    if (m_bAtStartUp) return TTRUE;
    // Focus alone has already selected a row, so without this reset cancelling would apply the
    // focused language.
    m_iSelectedButton = -1;
    PlayCue(SOUND_BACK);
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndLanguageState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  m_iSelectedButton = a_pItem->GetId();
  ShowRowTexts(m_iSelectedButton);
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndLanguageState::OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem)
{
  m_iSelectedButton = a_rNewItem.GetId();
  ShowRowTexts(m_iSelectedButton);
  APstlMenuState::OnMenuItemFocused(a_rOldItem, a_rNewItem);
}

// The order matters. The change flag is worked out while the locale still holds the old language,
// and the music is stopped before the switch and started again after it. Menu texts are refreshed
// only once the new language is set. A cancelled choice skips the switch but still refreshes the
// texts and closes.
void AFrontEndLanguageState::OnMenuClose()
{
  if (m_iSelectedButton >= 0 && m_iSelectedButton < NUM_LANGUAGES)
  {
    const TINT32 iLanguage = ms_aRows[m_iSelectedButton].m_iLanguage;
    T2Locale* pLocale = T2Locale::GetSingleton();
    if (!pLocale || pLocale->GetLanguage() != iLanguage) AOptionsState::ms_bSettingsChanged = TTRUE;
    AMusicManager* pMusic = AMusicManager::GetSingleton();
    if (!m_bAtStartUp)
    {
      if (pMusic) pMusic->StopBackgroundMusic();
      // An update of zero length lets the sound manager run once between stopping the music and
      // changing the language.
      if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->OnUpdate(0.0f);
    }
    if (AOptions* pOptions = AOptions::GetSingleton()) pOptions->SetLanguage(iLanguage);
    if (pLocale) pLocale->SetLanguage(iLanguage);
    if (!m_bAtStartUp && pMusic) pMusic->PlayBackgroundMusic(1);
  }
  AStateStackService* pController = AStateStackService::GetStack();
  if (!m_bAtStartUp)
  {
    g_oLoadScreen.UpdateLoadingText();
    if (pController)
    {
      // The casts rely on the class names used for the search, so renaming either class means
      // changing its string too.
      if (AGameState* pOptions = pController->FindNamedState("AOptionsState", AStateStackService::NAME_ON_STACK)) static_cast<AOptionsState*>(pOptions)->UpdateTexts();
      if (AGameState* pMenu = pController->FindNamedState("AFrontEndMainMenuState2", AStateStackService::NAME_ON_STACK))
        static_cast<AFrontEndMainMenuState2*>(pMenu)->UpdateTexts();
    }
  }
  AGameState* pNext = m_pNextState;
  // Ownership passes on here. Clearing the member first keeps the destructor from deleting a state
  // that the stack now holds.
  m_pNextState = TNULL;
  if (pNext && pController)
    pController->ReplaceState(pNext);
  else
  {
    // With no next state the delete does nothing; with no stack it frees the state that could not
    // be handed on.
    delete pNext;
    Remove();
  }
}
