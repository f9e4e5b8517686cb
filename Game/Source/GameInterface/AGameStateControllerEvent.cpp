/*
 * Captures a state, its class at that moment (null without one) and the kind.
 */
#include "GameInterface/AGameStateControllerEvent.h"

#include "GameInterface/AGameState.h"

using namespace Vorlen;

AGameStateControllerEvent::AGameStateControllerEvent(AGameState* a_pState, TINT32 a_eKind)
    : m_pState(a_pState), m_pStateClass(a_pState ? a_pState->GetClass() : TNULL), m_eKind(a_eKind)
{
}
