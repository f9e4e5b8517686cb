/*
 * Keeps a slideshow's settings, picture names and follow-up state, and passes the stack to that
 * state at the first update that finds a controller.
 */
#include "GameInterface/ASlideshowState.h"

#include "GameInterface/AGameStateController.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASlideshowState, AGameState, 0, 1)

ASlideshowState::ASlideshowState(const AGUISlideshow::Settings& a_rSettings, AGameState* a_pNextState, TINT32 a_iFlag)
    : m_oSettings(a_rSettings), m_pNextState(a_pNextState), m_iFlag(a_iFlag), m_iNumImages(0)
{
}

ASlideshowState::~ASlideshowState()
{
  // Still set only when OnUpdate never handed it over.
  delete m_pNextState;
}

void ASlideshowState::AddImage(const TPString8& a_rName)
{
  if (!TVERIFY(m_iNumImages < MAX_NUM_IMAGES)) return;
  m_aImages[m_iNumImages++] = a_rName;
}

TBOOL ASlideshowState::OnUpdate(TFLOAT)
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (!pController) return TTRUE;
  AGameState* pNext = m_pNextState;
  // Cleared before the hand-over, so the destructor can't delete a state the controller now holds.
  m_pNextState = TNULL;
  if (pNext)
    pController->ReplaceState(pNext);
  else
    Remove();
  return TTRUE;
}
