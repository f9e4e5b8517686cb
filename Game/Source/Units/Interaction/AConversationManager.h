// The conversation going on between units: a game-system task that keeps
// the id of the active conversation. The interaction system hands out the
// ids (the first is 1; 0 means none), tells the manager which conversation
// is active and when one has ended.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AConversationManager : public Vorlen::TTask, public Vorlen::TSingleton<AConversationManager>
{
  TDECLARE_CLASS(AConversationManager, Vorlen::TTask)

public:
  AConversationManager() = default;
  ~AConversationManager() override = default;

  Vorlen::TBOOL Reset() override { return TTRUE; }

  void SetActiveConversation(Vorlen::TINT32 a_iId) { m_iActiveConversation = a_iId; }
  // The conversation has ended; the active id stays as it was.
  void EndConversation(Vorlen::TINT32) {}
  // -1 until one is set.
  Vorlen::TINT32 GetActiveConversation() const { return m_iActiveConversation; }

private:
  Vorlen::TINT32 m_iActiveConversation = -1;
};
