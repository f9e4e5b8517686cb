/*
 * Shows the last recorded score in the chart and waits for OK, then swaps itself for the trophy
 * screen through its owner. Input and a missing record both only set m_bContinue; the change
 * happens in OnUpdate, so the state is not replaced in the middle of its insertion or command
 * handling.
 */
#include "GameInterface/Party/AAnticHighScoreState.h"

#include "GameInterface/Party/AAnticTrophyState.h"
#include "GameInterface/Party/APartyScreen.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnticHighScoreState, AGameState, 0, 1)

AAnticHighScoreState::AAnticHighScoreState(AMiniGameResult* a_pResults) : m_bContinue(TFALSE), m_pResults(a_pResults), m_wszPrompt() {}

void AAnticHighScoreState::OnInsertion()
{
  APartyScreen::SetDialogInputMap(*this);
  APartyScreen::BuildPrompt(m_oPromptTextBox, m_wszPrompt, TTRUE);
  AHighScoreManager* pScores = AHighScoreManager::GetSingleton();
  if (pScores) pScores->SetChartEnabled(TFALSE);
  TINT32 iRank = -1;
  // With no manager or no record to show, the first update moves straight on.
  if (!pScores || !pScores->ShowLastRecord(iRank, TFALSE))
    m_bContinue = TTRUE;
  else
    TUtil::Log(TUtil::LogType_Info, "AAnticHighScoreState: the high-score chart shows the last score at rank %d\n", iRank);
  AGameState::OnInsertion();
}

void AAnticHighScoreState::OnRemoval()
{
  m_oPromptTextBox.Unlink();
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->HideChart();
  AGameState::OnRemoval();
}

TBOOL AAnticHighScoreState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  if (a_eCommand != AInputCommand_OK || !m_oPromptTextBox.IsVisible()) return TFALSE;
  m_bContinue = TTRUE;
  return TTRUE;
}

TBOOL AAnticHighScoreState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_bContinue) return AGameState::OnUpdate(a_fDeltaTime);
  static const AMiniGameResult s_oNoResults;
  // The swap is made by the owner; without one the state simply removes itself.
  if (AGameState* pOwner = GetOwnerState())
    pOwner->ReplaceChildState(this, new AAnticTrophyState(AAnticTrophyState::GetTrophyType(m_pResults ? *m_pResults : s_oNoResults)));
  else
    Remove();
  return TTRUE;
}
