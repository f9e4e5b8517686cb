// A mini-game state that counts the calls the party and instruction screens
// make of it, and answers whether its instructions may go.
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

  int m_iPreStarts = 0;
  int m_iPauses = 0;
  int m_iWinSequences = 0;
  int m_iLoseSequences = 0;
  int m_iResultsShown = 0;
  int m_iInstructionsShown = 0;
  int m_iStarts = 0;
  Vorlen::TBOOL m_bCanDismiss = TTRUE;
};

}  // namespace testsupport
