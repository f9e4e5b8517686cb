/*
 * Wraps an AGUISlideshow as a game state: activation starts it, updates and input are passed to
 * it, and deactivation stops and resets it. Once it reports its end, or at insertion when it has
 * no images, Finish hands over to the next state. The next state belongs to this one until Finish
 * takes it, so pictures must be added before insertion.
 */
#include "GameInterface/FrontEnd/ASlideshowState.h"

#include "Input/AInputMapManager.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASlideshowState, AGameState, 0, 1)

ASlideshowState::ASlideshowState(const AGUISlideshow::Settings& a_rSettings, AGameState* a_pNextState, TINT32 a_iFlag)
    : m_oSettings(a_rSettings), m_pNextState(a_pNextState), m_iFlag(a_iFlag), m_bFinished(TFALSE)
{
  m_oSlideshow.Setup(this, a_rSettings, a_iFlag != 0);
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(SlideshowStateMapName())) SetInputMap(SlideshowStateMapName());
}

const TPString8& ASlideshowState::SlideshowStateMapName()
{
  static const TPString8 s_oName("ASlideshowState");
  return s_oName;
}

ASlideshowState::~ASlideshowState()
{
  delete m_pNextState;
}

void ASlideshowState::Finish()
{
  if (m_bFinished) return;
  m_bFinished = TTRUE;
  AGameState* pNext = m_pNextState;
  // Cleared first, so that the destructor does not delete a state that was handed on or deleted
  // here.
  m_pNextState = TNULL;
  AStateStackService* pController = AStateStackService::GetStack();
  if (pNext && pController)
    pController->ReplaceState(pNext);
  else
  {
    // Reached with a next state only when there is no controller to take it; without one the
    // pointer is null and the delete does nothing.
    delete pNext;
    Remove();
  }
}

void ASlideshowState::OnInsertion()
{
  if (m_oSlideshow.GetNumImages() == 0) Finish();
  if (AInputMapManager* pMaps = AInputMapManager::GetSingleton()) pMaps->SetMap(SlideshowStateMapName());
  AGameState::OnInsertion();
}

void ASlideshowState::OnActivate()
{
  // A state that has already finished at insertion must not start its slideshow if it is still
  // activated.
  if (!m_bFinished && m_oSlideshow.GetNumImages() > 0) m_oSlideshow.Start();
  AGameState::OnActivate();
}

void ASlideshowState::OnDeactivate()
{
  if (m_oSlideshow.IsActive())
  {
    m_oSlideshow.Stop();
    m_oSlideshow.Reset();
  }
  AGameState::OnDeactivate();
}

TBOOL ASlideshowState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_oSlideshow.Update(a_fDeltaTime);
  if (!m_oSlideshow.IsFinished()) return AGameState::OnUpdate(a_fDeltaTime);
  Finish();
  return TTRUE;
}

TBOOL ASlideshowState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (m_oSlideshow.ProcessInput(a_pEvent)) return TTRUE;
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL ASlideshowState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  return m_oSlideshow.ProcessCommand(a_eCommand);
}
