/*
 * Records what happens to game states as lines of text that a test can compare. TRecState logs the
 * calls it receives, as a rule before passing them to AGameState, and StateJournal collects these
 * lines together with the controller's events, in the order they occur. The two meet through the
 * static current journal, so a state needs no reference to it, and without a journal its lines are
 * dropped. Hooks and flags on TRecState let a test act inside a callback or decide what the state
 * takes.
 */
#include "Game/GameInterface/GameStateSupport.h"

#include <algorithm>

#include "Input/TInputDeviceKeyboard.h"

namespace gameinput {

using namespace Vorlen;

StateJournal* StateJournal::ms_pCurrent = nullptr;

// Journals nest: a new one becomes current and its destructor brings back the one before. They
// must therefore be destroyed in reverse order of creation.
StateJournal::StateJournal() : m_pPrevious(ms_pCurrent)
{
  ms_pCurrent = this;
  m_oListener.Connect(this, &StateJournal::OnEvent);
}

StateJournal::~StateJournal()
{
  m_oListener.Disconnect();
  ms_pCurrent = m_pPrevious;
}

std::vector<std::string> StateJournal::Take()
{
  std::vector<std::string> aLines;
  // The swap leaves the journal empty, so the next call returns only lines added after this one.
  aLines.swap(m_aLines);
  return aLines;
}

bool StateJournal::Has(const std::string& a_rLine) const
{
  return std::find(m_aLines.begin(), m_aLines.end(), a_rLine) != m_aLines.end();
}

TBOOL StateJournal::OnEvent(void* a_pReceiver, AGameStateControllerEvent* a_pEvent)
{
  // For a state named "menu" and an event of kind 2 the line is "menu event2"; an event without a
  // state gives "null event2".
  static_cast<StateJournal*>(a_pReceiver)->Add(TRecState::NameOf(a_pEvent->GetState()) + " event" + std::to_string(a_pEvent->GetKind()));
  return TTRUE;
}

TRecState::TRecState(const char* a_szName, TUINT32 a_uiHUDMask) : m_oName(a_szName)
{
  GetHUDParams().SetFlags(a_uiHUDMask);
}

TRecState::~TRecState()
{
  Log("deleted");
  // The flag belongs to the test and has to outlive the state.
  if (m_pbDeleted) *m_pbDeleted = true;
}

std::string TRecState::NameOf(const AGameState* a_pState)
{
  if (!a_pState) return "null";
  // Only recording states carry a name of their own; any other state appears under its class name.
  if (const TRecState* pRec = dynamic_cast<const TRecState*>(a_pState)) return pRec->m_oName;
  return a_pState->GetClass()->GetName();
}

void TRecState::Log(const std::string& a_rCall) const
{
  if (StateJournal* pJournal = StateJournal::Get()) pJournal->Add(m_oName + " " + a_rCall);
}

TBOOL TRecState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // Key presses and releases only: the mouse and the keyboard's virtual
  // stick report their positions every frame.
  TInputDevice* pSource = a_pEvent->GetSource();
  const TInputInterface::EVENT_TYPE eType = a_pEvent->GetEventType();
  // An event without a source is logged like one from the keyboard. The filter affects the log
  // alone, not whether the event is taken.
  if ((!pSource || pSource->IsA(&TGetClass(TInputDeviceKeyboard))) && (eType == TInputInterface::EVENT_TYPE_DOWN || eType == TInputInterface::EVENT_TYPE_UP))
    Log(eType == TInputInterface::EVENT_TYPE_DOWN ? "input down" : "input up");
  return m_bTakesInput || AGameState::ProcessInput(a_pEvent);
}

TBOOL TRecState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL& a_rbStop)
{
  // Logged before the check, so commands that the state declines appear in the journal too.
  Log("command " + std::to_string(a_eCommand));
  if (std::find(m_aHandled.begin(), m_aHandled.end(), a_eCommand) == m_aHandled.end()) return TFALSE;
  // Written only for a handled command; otherwise the caller's value stays untouched.
  a_rbStop = m_bStop;
  return TTRUE;
}

TBOOL TRecState::OnUpdate(TFLOAT a_fDeltaTime)
{
  Log("update");
  // This hook runs before the base class update, whereas the insertion hook runs after the base
  // class has done its part.
  if (m_fnOnUpdate) m_fnOnUpdate(this);
  return AGameState::OnUpdate(a_fDeltaTime);
}

void TRecState::OnInsertion()
{
  Log("insertion");
  AGameState::OnInsertion();
  if (m_fnOnInsertion) m_fnOnInsertion(this);
}

void TRecState::OnRemoval()
{
  Log("removal");
  AGameState::OnRemoval();
}

void TRecState::OnSuspend()
{
  Log("suspend");
  AGameState::OnSuspend();
}

void TRecState::OnResume(AGameState* a_pRemoved)
{
  // With no removed state, the line ends in "resume after null".
  Log("resume after " + NameOf(a_pRemoved));
  AGameState::OnResume(a_pRemoved);
}

void TRecState::OnActivate()
{
  Log("activate");
  AGameState::OnActivate();
}

void TRecState::OnDeactivate()
{
  Log("deactivate");
  AGameState::OnDeactivate();
}

}  // namespace gameinput
