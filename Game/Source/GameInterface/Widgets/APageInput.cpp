/*
 * Turns input commands into request bits that gather in m_uiFlags until the owner reads them with
 * Has and drops them with Clear. Update must run each frame, since it advances the timer that
 * holds back the stick.
 */
#include "GameInterface/Widgets/APageInput.h"

using namespace Vorlen;

TBOOL APageInput::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  // The timer starts at 0, so the stick is also ignored for the first second.
  if (a_eCommand == AInputCommand_Move && a_pEvent && m_fStickTimer > STICK_DELAY)
  {
    const TUINT32 uiBefore = m_uiFlags;
    const TFLOAT fX = a_pEvent->GetMagnitudeFloat(0);
    const TFLOAT fY = a_pEvent->GetMagnitudeFloat(1);
    // The axes are tested separately: a push of (0.8, -0.7) sets both NEXT and UP.
    if (fX < -0.5f) m_uiFlags |= PREVIOUS;
    if (fX > 0.5f) m_uiFlags |= NEXT;
    if (fY < -0.5f) m_uiFlags |= UP;
    if (fY > 0.5f) m_uiFlags |= DOWN;
    // A push whose bit is still pending also counts as taken and restarts the delay.
    if (m_uiFlags != uiBefore || (fX < -0.5f || fX > 0.5f || fY < -0.5f || fY > 0.5f))
    {
      m_fStickTimer = 0.0f;
      return TTRUE;
    }
  }
  // A command without an event counts as a press.
  const TInputInterface::EVENT_TYPE eType = a_pEvent ? a_pEvent->GetEventType() : TInputInterface::EVENT_TYPE_DOWN;
  if (eType != TInputInterface::EVENT_TYPE_DOWN && eType != TInputInterface::EVENT_TYPE_REPEAT) return TFALSE;
  TUINT32 uiFlag = 0;
  TBOOL bRepeats = TTRUE;
  switch (a_eCommand)
  {
    case AInputCommand_OK:
    case AInputCommand_Shoot:
      uiFlag = ACCEPT;
      bRepeats = TFALSE;
      break;
    case AInputCommand_Cancel:
      uiFlag = BACK;
      bRepeats = TFALSE;
      break;
    case AInputCommand_Up:
    case AInputCommand_Forward: uiFlag = UP; break;
    case AInputCommand_Down:
    case AInputCommand_Backward: uiFlag = DOWN; break;
    case AInputCommand_Left: uiFlag = PREVIOUS; break;
    case AInputCommand_Right: uiFlag = NEXT; break;
    default: return TFALSE;
  }
  m_uiFlags |= uiFlag;
  if (bRepeats && a_pEvent) a_pEvent->StartRepeat(0.5f, 0.1f);
  return TTRUE;
}
