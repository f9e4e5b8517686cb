// A mini-game state that counts the calls the party and instruction screens
// make of it, and answers whether its instructions may go and whether it
// plays again itself after the party's results.
#pragma once

#include "MiniGame/AMiniGameState.h"

namespace testsupport {

class TRecordingMiniGameState : public AMiniGameState
{
public:
  void OnPreStart() override { m_iPreStarts++; }
  void Pause() override { m_iPauses++; }
  void PlayWinSequence() override { m_iWinSequences++; }
  void PlayLoseSequence() override { m_iLoseSequences++; }
  void OnResultsShown() override { m_iResultsShown++; }
  Vorlen::TBOOL CanDismissInstructions() override { return m_bCanDismiss; }
  void OnInstructionsShown() override { m_iInstructionsShown++; }
  void OnStart() override { m_iStarts++; }
  S1* GetResults() override { return &GetResultTable(); }
  Vorlen::TBOOL PlaysAgainAfterResults() const override { return m_bPlaysAgain; }
  void PlayAgain() override
  {
    m_iPlayAgains++;
    AMiniGameState::PlayAgain();
  }
  void OnResultsFaded(const AMiniGameResult& a_rResults) override
  {
    m_iResultsFaded++;
    m_pFadedResults = &a_rResults;
  }

  int m_iPreStarts = 0;
  int m_iPauses = 0;
  int m_iWinSequences = 0;
  int m_iLoseSequences = 0;
  int m_iResultsShown = 0;
  int m_iInstructionsShown = 0;
  int m_iStarts = 0;
  Vorlen::TBOOL m_bCanDismiss = TTRUE;
  Vorlen::TBOOL m_bPlaysAgain = TFALSE;
  int m_iPlayAgains = 0;
  int m_iResultsFaded = 0;
  const AMiniGameResult* m_pFadedResults = nullptr;
};

}  // namespace testsupport
