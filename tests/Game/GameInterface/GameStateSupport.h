// Game states for the tests of the state stack: each writes its lifecycle
// calls, and the controller events thrown for it, into one journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"

namespace gameinput {

// Lines "<name> <call>" in call order.
class StateJournal
{
public:
  StateJournal();
  ~StateJournal();

  void Add(const std::string& a_rLine) { m_aLines.push_back(a_rLine); }
  std::vector<std::string> Take();
  const std::vector<std::string>& Lines() const { return m_aLines; }
  bool Has(const std::string& a_rLine) const;

  static StateJournal* Get() { return ms_pCurrent; }

private:
  static Vorlen::TBOOL OnEvent(void* a_pReceiver, AGameStateControllerEvent* a_pEvent);

  std::vector<std::string> m_aLines;
  Vorlen::TGlobalListener<AGameStateControllerEvent> m_oListener;
  StateJournal* m_pPrevious;
  static StateJournal* ms_pCurrent;
};

// A state that journals its calls under its name; what it answers is set by
// the test.
class TRecState : public AGameState
{
public:
  explicit TRecState(const char* a_szName, Vorlen::TUINT32 a_uiHUDMask = 0);
  ~TRecState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TINT32 GetSound() override { return m_iSound; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnSuspend() override;
  void OnResume(AGameState* a_pRemoved) override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The name journalled for a state: a TRecState's own, else its class's.
  static std::string NameOf(const AGameState* a_pState);

  std::string m_oName;
  Vorlen::TBOOL m_bTakesInput = TFALSE;
  // Commands handled, and whether handling one stops the event.
  std::vector<AInputCommand> m_aHandled;
  Vorlen::TBOOL m_bStop = TTRUE;
  Vorlen::TINT32 m_iSound = -1;
  std::function<void(TRecState*)> m_fnOnUpdate;
  // Called at the end of the state's insertion.
  std::function<void(TRecState*)> m_fnOnInsertion;
  bool* m_pbDeleted = nullptr;

private:
  void Log(const std::string& a_rCall) const;
};

}  // namespace gameinput
