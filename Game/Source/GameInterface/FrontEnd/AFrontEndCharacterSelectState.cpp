/*
 * Wraps the character panel in a game state and polls it. OnActivate opens the panel, input and
 * commands are passed to it, and once OnUpdate finds it closed, the page it closed on decides
 * between cancelling and going on.
 */
#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"

#include "GameInterface/Developer/AFrontEndDebugSSeqState.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndCharacterSelectState, AGameState, 0, 1)

AFrontEndCharacterSelectState::AFrontEndCharacterSelectState(TBOOL a_bAntics, TBOOL a_bToMainGame, TBOOL a_bToSequence)
    : m_oUI(a_bAntics, TTRUE), m_bToMainGame(a_bToMainGame), m_bAntics(a_bAntics), m_bToSequence(a_bToSequence)
{
}

TBOOL AFrontEndCharacterSelectState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return m_oUI.ProcessInput(a_pEvent);
}

// The panel takes commands only while open; after that they get the default handling.
TBOOL AFrontEndCharacterSelectState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_oUI.IsOpen()) return m_oUI.ProcessCommand(a_eCommand, a_pEvent);
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndCharacterSelectState::OnInsertion()
{
  AGameState::OnInsertion();
  GetHUDParams().SetFlags(HUD_MASK);
}

void AFrontEndCharacterSelectState::OnActivate()
{
  // The panel opens on every activation, so coming back to this state starts the choice anew.
  m_oUI.Open("");
  AGameState::OnActivate();
}

TBOOL AFrontEndCharacterSelectState::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_oUI.IsOpen())
  {
    m_oUI.Update(a_fDeltaTime);
    return AGameState::OnUpdate(a_fDeltaTime);
  }
  // Page 0 on a closed panel means the player backed out; any other page counts as a finished
  // choice.
  if (m_oUI.GetPage() == 0)
  {
    Remove();
    return TTRUE;
  }
  // The main game takes precedence if both developer flags are set.
  if (m_bToMainGame)
    AGameLoader::SetTransitionToMainGame(TTRUE);
  else if (AStateStackService* pStates = AStateStackService::GetStack())
  {
    if (m_bToSequence)
      pStates->PushState(new AFrontEndDebugSSeqState);
    else
      pStates->PushState(new AFrontEndMiniGameState2(m_bAntics));
  }
  return TTRUE;
}
