// The conversations: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AConversationManager : public Vorlen::TTask, public Vorlen::TSingleton<AConversationManager>
{
  TDECLARE_CLASS(AConversationManager, Vorlen::TTask)

public:
  AConversationManager() = default;
  ~AConversationManager() override = default;

  // The dialog of the sequence with that id moves on to its next line; no
  // dialog plays yet: the last id asked for is kept.
  void SetAdvanceDialog(Vorlen::TINT32 a_iSequenceId)
  {
    m_iAdvanceDialog = a_iSequenceId;
    m_iNumAdvances++;
  }
  Vorlen::TINT32 GetAdvanceDialog() const { return m_iAdvanceDialog; }
  Vorlen::TINT32 GetNumAdvances() const { return m_iNumAdvances; }
  // The player skipped the line of the sequence with that id; nothing to do.
  void OnSpeechSkipped(Vorlen::TINT32) {}

private:
  Vorlen::TINT32 m_iAdvanceDialog = -1;
  Vorlen::TINT32 m_iNumAdvances = 0;
};
