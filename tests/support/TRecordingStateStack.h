// A state stack for tests of states that reach the stack only through its
// face: one current state given by the test, and the screens pushed by
// request (by class name), the start-menu requests, the states pushed and the
// updates of the play world beneath (a play state the test may give)
// recorded.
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

  Vorlen::TINT32 GetNumStates() const override { return m_pCurrent ? 1 : 0; }
  AGameState* GetCurrentState() const override { return m_pCurrent; }
  AGameState* FindState(AGameMode::Mode a_eMode) const override { return a_eMode == AGameMode::MODE_FREE_ROAM ? m_pPlay : nullptr; }
  void PushState(AGameState* a_pState) override { m_aPushed.push_back(a_pState); }
  // The screens pushed by request are recorded by their class names.
  void Request(AScreenRequest& a_rRequest) override
  {
    switch (a_rRequest.eKind)
    {
    case AScreenRequest::KIND_PLAY_WORLD_UPDATE: m_aWorldUpdates.emplace_back(a_rRequest.pState, a_rRequest.fValue); break;
    case AScreenRequest::KIND_START_MENU: m_iStartMenus++; break;
    case AScreenRequest::KIND_START_MENU_PUSH: m_aPushedNames.push_back("AStartMenuState"); break;
    case AScreenRequest::KIND_MAP: m_aPushedNames.push_back("AMapState"); break;
    default: break;
    }
  }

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
