// A state stack for tests of states that reach the stack only through its
// face: one current state given by the test, and the names pushed, the
// start-menu requests, the states pushed and the updates of the play world
// beneath (a play state the test may give) recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GameInterface/Stack/AGameState.h"
#include "Services/AStateStackService.h"

namespace testsupport {

class TRecordingStateStack : public AStateStackService
{
public:
  explicit TRecordingStateStack(AGameState* a_pCurrent = nullptr) : m_pCurrent(a_pCurrent), m_pOld(&AStateStackService::Get()) { Set(this); }
  ~TRecordingStateStack() override
  {
    Set(m_pOld);
    for (AGameState* pState : m_aPushed) delete pState;
  }
  TRecordingStateStack(const TRecordingStateStack&) = delete;
  TRecordingStateStack& operator=(const TRecordingStateStack&) = delete;

  Vorlen::TUINT16 GetFlags() const override { return 0; }
  Vorlen::TINT32 GetNumStates() const override { return m_pCurrent ? 1 : 0; }
  Vorlen::TBOOL IsCurrentState(const char*) const override { return TFALSE; }
  Vorlen::TBOOL IsCurrentStateExactly(const char*) const override { return TFALSE; }
  Vorlen::TBOOL IsStateOnStack(const char*) const override { return TFALSE; }
  AGameState* GetCurrentState() const override { return m_pCurrent; }
  AGameState* FindStateOnStack(const char* a_szClass) const override
  {
    return m_pPlay && std::string(a_szClass) == "ASimState" ? m_pPlay : nullptr;
  }
  void UpdatePlayWorld(AGameState* a_pPlay, Vorlen::TFLOAT a_fDeltaTime) override { m_aWorldUpdates.emplace_back(a_pPlay, a_fDeltaTime); }
  void PushState(AGameState* a_pState) override { m_aPushed.push_back(a_pState); }
  void PushStateByName(const char* a_szClass) override { m_aPushedNames.push_back(a_szClass); }
  void PopCurrentGameState() override {}
  void AddChildStateByName(const char*) override {}
  void RemoveChildState(const char*) override {}
  void ShowOverlay(Vorlen::TBOOL, Vorlen::TBOOL, Vorlen::TFLOAT, Vorlen::TBOOL) override {}
  void StartMenuIfPossible() override { m_iStartMenus++; }

  AGameState* m_pCurrent;
  std::vector<AGameState*> m_aPushed;
  std::vector<std::string> m_aPushedNames;
  int m_iStartMenus = 0;
  AGameState* m_pPlay = nullptr;
  std::vector<std::pair<AGameState*, Vorlen::TFLOAT>> m_aWorldUpdates;

private:
  AStateStackService* m_pOld;
};

}  // namespace testsupport
