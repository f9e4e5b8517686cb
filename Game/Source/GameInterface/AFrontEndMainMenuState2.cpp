#include "GameInterface/AFrontEndMainMenuState2.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndMainMenuState2, APstlMenuState, 0, 1)

TBOOL AFrontEndMainMenuState2::ms_bIsInserted = TFALSE;

void AFrontEndMainMenuState2::OnInsertion()
{
  ms_bIsInserted = TTRUE;
  APstlMenuState::OnInsertion();
}

void AFrontEndMainMenuState2::OnRemoval()
{
  ms_bIsInserted = TFALSE;
  APstlMenuState::OnRemoval();
}
