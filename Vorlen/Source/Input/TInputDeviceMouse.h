// The mouse: buttons 1 to 8 (0x30001 to 0x30008), the wheel as two buttons
// (notches forward and backward) and the cursor and wheel motion axes. It
// also keeps the developer's injected buttons.
#pragma once

#include "Input/TInputDevice.h"

namespace Vorlen {

class TInputDeviceMouse : public TInputDevice
{
  TDECLARE_CLASS(TInputDeviceMouse, TInputDevice)

public:
  static constexpr TINT32 INPUT_DEVICE_MOUSE_BUTTONS = 3;
  static constexpr TINT32 INPUT_DEVICE_MOUSE_WHEEL = 4;

  enum DOODAD : TINT32
  {
    BUTTON_1 = 0x30001,
    BUTTON_2 = 0x30002,
    BUTTON_3 = 0x30003,
    BUTTON_4 = 0x30004,
    BUTTON_5 = 0x30005,
    BUTTON_6 = 0x30006,
    BUTTON_7 = 0x30007,
    BUTTON_8 = 0x30008,
    BUTTON_WHEEL_FORWARD = 0x30009,
    BUTTON_WHEEL_BACKWARD = 0x3000A,
    AXIS_CURSOR = 0x3000B,
    AXIS_WHEEL = 0x3000C,
  };

  TInputDeviceMouse() = default;
  ~TInputDeviceMouse() override = default;

  TBOOL GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const override;
  const char* GetButtonFromDoodad(TINT32 a_iDoodad) const override;

  // Injected buttons 0x30001 to 0x30008; other doodads are ignored.
  static void Dev_SetButtonDown(TINT32 a_iDoodad, TBOOL a_bDown);
  static TBOOL Dev_IsButtonDown(TINT32 a_iDoodad);
  static TBOOL Dev_HasButtonsDown() { return ms_uiDevButtons != 0; }
  TINT32 Dev_ProcessRepeats(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) { return ProcessRepeats(a_rEmitter, a_fDeltaTime); }

protected:
  // Bit n: doodad 0x30001 + n held.
  static TUINT32 ms_uiDevButtons;
};

}  // namespace Vorlen
