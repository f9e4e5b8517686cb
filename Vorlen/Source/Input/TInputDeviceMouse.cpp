/*
 * Describes and names the mouse's doodads and keeps injected button states in one bit mask shared
 * by every mouse object; reading the real mouse is left to derived classes.
 */
#include "Input/TInputDeviceMouse.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputDeviceMouse, TInputDevice, 0, 1)

TUINT32 TInputDeviceMouse::ms_uiDevButtons = 0;

namespace {

// Entry 0 is doodad 0x30001, so the order must match the enum.
const char* const s_aszButtonNames[] = {
    "BUTTON_1", "BUTTON_2", "BUTTON_3", "BUTTON_4", "BUTTON_5", "BUTTON_6",
    "BUTTON_7", "BUTTON_8", "BUTTON_WHEEL_FORWARD", "BUTTON_WHEEL_BACKWARD", "AXIS_CURSOR", "AXIS_WHEEL",
};

}  // namespace

TBOOL TInputDeviceMouse::GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const
{
  if (a_iDoodad >= 0x30000 && a_iDoodad <= BUTTON_WHEEL_BACKWARD)
    a_rProperties.m_iAxisCount = 0;
  else if (a_iDoodad == AXIS_CURSOR)
    a_rProperties.m_iAxisCount = 2;
  else if (a_iDoodad == AXIS_WHEEL)
    a_rProperties.m_iAxisCount = 1;
  else
    return TFALSE;
  a_rProperties.m_bIsAnalog = TFALSE;
  return TTRUE;
}

const char* TInputDeviceMouse::GetButtonFromDoodad(TINT32 a_iDoodad) const
{
  if (a_iDoodad < BUTTON_1 || a_iDoodad > AXIS_WHEEL) return "UNKNOWN";
  return s_aszButtonNames[a_iDoodad - BUTTON_1];
}

void TInputDeviceMouse::Dev_SetButtonDown(TINT32 a_iDoodad, TBOOL a_bDown)
{
  if (a_iDoodad < BUTTON_1 || a_iDoodad > BUTTON_8) return;
  // The range check above keeps the shift between 0 and 7: BUTTON_3, 0x30003, shifts by 2 and owns
  // mask 4. An injected button stays down until a call with a false a_bDown clears its bit.
  const TUINT32 uiBit = 1u << (a_iDoodad - BUTTON_1);
  if (a_bDown)
    ms_uiDevButtons |= uiBit;
  else
    ms_uiDevButtons &= ~uiBit;
}

TBOOL TInputDeviceMouse::Dev_IsButtonDown(TINT32 a_iDoodad)
{
  if (a_iDoodad < BUTTON_1 || a_iDoodad > BUTTON_8) return TFALSE;
  return (ms_uiDevButtons & (1u << (a_iDoodad - BUTTON_1))) != 0;
}

}  // namespace Vorlen
