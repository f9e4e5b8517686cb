#include "Debug/ADebugMenuState.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ADebugMenuState, AGameState, 0, 1)

TBOOL ADebugMenuState::HandleInput(AGameState* a_pTop, const TInputInterface::InputEvent* a_pEvent)
{
  return a_pTop && a_pEvent && a_pTop->IsA(&TGetClass(ADebugMenuState));
}
