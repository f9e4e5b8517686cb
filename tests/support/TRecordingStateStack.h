// A state stack for tests of states that reach the stack only through its
// face: one current state given by the test, and the names pushed, the
// start-menu requests and the states pushed recorded.
#pragma once

#include <string>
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
  AGameState* FindStateOnStack(const char*) const override { return nullptr; }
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

private:
  AStateStackService* m_pOld;
};

}  // namespace testsupport
