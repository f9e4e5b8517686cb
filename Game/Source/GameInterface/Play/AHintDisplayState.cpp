/*
 * Pauses the root task and shows one page at a time, with m_iHintIndex as the single source for
 * what is drawn. OnInsertion settles the mode and the first page, OnUpdate turns the commands
 * gathered in m_oInput into a new index, and Refresh redraws everything from it. The pause lasts
 * from insertion to removal, also while the state is inactive.
 */
#include "GameInterface/Play/AHintDisplayState.h"

#include "GUI/AGUI2FontUse.h"
#include "GameInterface/Stack/AKnownInputMap.h"
#include "Helpers/AHintManager.h"
#include "Locale/ALocaleManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AHintDisplayState, AGameState, 0, 1)

namespace {

void HintDisplayPause(TBOOL a_bPaused)
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(a_bPaused);
}

}  // namespace

AHintDisplayState::AHintDisplayState() : AHintDisplayState(TTRUE) {}

AHintDisplayState::AHintDisplayState(TBOOL a_bNewHint) : m_iHintIndex(-1), m_bNewHint(a_bNewHint)
{
  SetKnownInputMap(*this, "DialogInputMap");
}

void AHintDisplayState::OnInsertion()
{
  HintDisplayPause(TTRUE);
  AHintManager* pHints = AHintManager::GetSingleton();
  if (m_bNewHint)
  {
    m_iHintIndex = pHints ? pHints->CollectHint() : -1;
    // If nothing could be collected, the state falls back to browsing and opens on the first hint,
    // or on the summary when there is none.
    if (m_iHintIndex < 0 || !pHints || m_iHintIndex >= pHints->GetNumCollectedHints()) m_bNewHint = TFALSE;
  }
  if (!m_bNewHint) m_iHintIndex = pHints && pHints->GetNumCollectedHints() > 0 ? 0 : -1;

  m_oBook.Build(TITLE_TEXT, LABEL_TEXT);
  T2GUIRectangle& rPage = m_oBook.GetPage();
  m_oHintArea.SetDimensions(0.8f * rPage.GetWidth(), rPage.GetHeight() - m_oBook.GetBar().GetHeight());
  m_oHintArea.SetColour(0x00000000);
  m_oHintArea.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHintArea.SetTranslation(0.0f, 6.0f);
  m_oHintText.Create(AGUI2FontUse("Rekord26"), 0.75f * rPage.GetWidth());
  m_oHintText.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHintText.SetTranslation(0.0f, 10.0f);
  m_oHintArea.AddChildTail(m_oHintText);
  m_oBook.GetBar().AddChildTail(m_oHintArea);
  if (m_bNewHint) m_oBook.GetHelp().Hide();
  Refresh();
  AGameState::OnInsertion();
}

void AHintDisplayState::Refresh()
{
  AHintManager* pHints = AHintManager::GetSingleton();
  const TINT32 iCollected = pHints ? pHints->GetNumCollectedHints() : 0;
  const TINT32 iMax = pHints ? pHints->GetMaxHints() : 0;
  // The index counts from 0 and the counter from 1, so the summary's -1 shows as 0.
  m_oBook.SetCounter(m_iHintIndex + 1, iMax);
  m_oBook.SetArrowsVisible(!m_bNewHint && iCollected > 0);
  if (m_iHintIndex >= 0)
  {
    m_oBook.HideSummary();
    m_oHintArea.Show();
    // Index 3 reads text 1791 + 3 = 1794, so the hint texts must stay consecutive and in hint
    // order.
    const TWCHAR* wszText = ALocaleManager::FindString(FIRST_HINT_TEXT + m_iHintIndex);
    if (!wszText) wszText = u"";
    const TFLOAT fWidth = 0.75f * m_oBook.GetPage().GetWidth();
    AGUI2FontUse oLarge("Rekord26");
    AGUI2FontUse oSmall("Rekord18");
    // The large font is used only if the whole text fits on one line at scale 1. The small one
    // also stands in when the large one is not available.
    m_oHintText.SetFont(oLarge && oLarge->GetTextWidth(wszText, 1.0f) <= fWidth ? oLarge.Get() : oSmall.Get());
    m_oHintText.SetWidth(fWidth);
    m_oHintText.SetText(wszText);
    return;
  }
  // Whole percent, rounded down: 7 of 30 gives 23. The test keeps an empty hint table from
  // dividing by zero.
  m_oBook.ShowSummary(iMax > 0 ? iCollected * 100 / iMax : 0);
  m_oHintArea.Hide();
}

TBOOL AHintDisplayState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  return m_oInput.ProcessCommand(a_eCommand, a_pEvent);
}

TBOOL AHintDisplayState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_oInput.Update(a_fDeltaTime);
  AHintManager* pHints = AHintManager::GetSingleton();
  const TINT32 iCollected = pHints ? pHints->GetNumCollectedHints() : 0;
  if (m_oInput.Has(APageInput::PREVIOUS))
  {
    if (!m_bNewHint)
    {
      // With five hints, the summary leads back to index 4 and index 0 leads to -1, the summary.
      // With none, it stays at -1.
      m_iHintIndex = (m_iHintIndex < 0 ? iCollected : m_iHintIndex) - 1;
      Refresh();
    }
  }
  else if (m_oInput.Has(APageInput::NEXT))
  {
    if (!m_bNewHint)
    {
      // Past the last hint comes the summary, and from the summary's -1 the next page is index 0.
      m_iHintIndex = m_iHintIndex + 1 < iCollected ? m_iHintIndex + 1 : -1;
      Refresh();
    }
  }
  else if (m_oInput.Has(APageInput::ACCEPT | APageInput::BACK))
  {
    m_oInput.Clear();
    Remove();
    return TTRUE;
  }
  // Cleared on each update so that one press turns one page.
  m_oInput.Clear();
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AHintDisplayState::OnActivate()
{
  m_oBook.GetPanel().Show();
  SetKnownInputMap(*this, "DialogInputMap");
  AGameState::OnActivate();
}

void AHintDisplayState::OnDeactivate()
{
  m_oBook.GetPanel().Hide();
  AGameState::OnDeactivate();
}

void AHintDisplayState::OnRemoval()
{
  // The widgets are members of this state, so they leave the GUI tree before it is destroyed.
  m_oHintText.RemoveSelf();
  m_oHintArea.RemoveSelf();
  m_oBook.Unlink();
  HintDisplayPause(TFALSE);
  AGameState::OnRemoval();
}
