// A game controller: buttons 0x10001 to 0x10010, eight virtual buttons that
// the two sticks press when pushed far enough (with a lower release
// threshold), the two analogue sticks, and a virtual stick made of the
// D-pad. The back ends answer for the physical buttons and the sticks.
#pragma once

#include "Input/TInputDevice.h"

namespace Vorlen {

class TInputDeviceController : public TInputDevice
{
  TDECLARE_CLASS(TInputDeviceController, TInputDevice)

public:
  static constexpr TINT32 NUM_VIRTUAL_BUTTONS = 8;

  enum DOODAD : TINT32
  {
    DOODAD_FIRST = 0x10000,
    BUTTON_DPAD_UP = 0x10001,
    BUTTON_DPAD_RIGHT = 0x10002,
    BUTTON_DPAD_DOWN = 0x10003,
    BUTTON_DPAD_LEFT = 0x10004,
    BUTTON_SELECT = 0x10005,
    BUTTON_START = 0x10006,
    BUTTON_STICK_LEFT = 0x10007,
    BUTTON_STICK_RIGHT = 0x10008,
    BUTTON_CONTEXT_1 = 0x10009,
    BUTTON_CONTEXT_2 = 0x1000A,
    BUTTON_CONTEXT_3 = 0x1000B,
    BUTTON_CONTEXT_4 = 0x1000C,
    BUTTON_SHOULDER_LEFT_1 = 0x1000D,
    BUTTON_SHOULDER_LEFT_2 = 0x1000E,
    BUTTON_SHOULDER_RIGHT_1 = 0x1000F,
    BUTTON_SHOULDER_RIGHT_2 = 0x10010,
    VIRTBTN_STICK_LEFT_UP = 0x10011,
    VIRTBTN_STICK_LEFT_RIGHT = 0x10012,
    VIRTBTN_STICK_LEFT_DOWN = 0x10013,
    VIRTBTN_STICK_LEFT_LEFT = 0x10014,
    VIRTBTN_STICK_RIGHT_UP = 0x10015,
    VIRTBTN_STICK_RIGHT_RIGHT = 0x10016,
    VIRTBTN_STICK_RIGHT_DOWN = 0x10017,
    VIRTBTN_STICK_RIGHT_LEFT = 0x10018,
    STICK_LEFT = 0x10019,
    STICK_RIGHT = 0x1001A,
    VIRTSTK_DPAD = 0x1001B,
  };

  // The 16 physical buttons in the order the back ends read them.
  static const TINT32 ms_aButtonDoodads[16];
  // The index of a button in that order, or -1.
  static TINT32 GetButtonIndex(TINT32 a_iDoodad);

  TInputDeviceController();
  ~TInputDeviceController() override;

  TBOOL GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const override;
  const char* GetButtonFromDoodad(TINT32 a_iDoodad) const override;
  // The virtual buttons, from this and the last update.
  TBOOL IsDown(TINT32 a_iDoodad) const override;

  // Motor 0 or 1 at a speed from 0 to 1; nothing in the base.
  virtual void SetVibration(TINT32 a_iMotor, TFLOAT a_fSpeed, TBOOL a_bFlag) {}
  virtual TBOOL WasDown(TINT32 a_iDoodad) const;
  virtual TINT32 GetControllerIndex() const = 0;
  virtual TBOOL IsConnected() const { return TTRUE; }
  // The virtual buttons that changed, then the D-pad stick's position.
  virtual TINT32 ProcessVirtualButtons(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime);

  // After the back end read the hardware: the virtual buttons from the
  // sticks and the D-pad stick from the D-pad buttons.
  void UpdateVirtualButtons();
  TFLOAT GetDPadStickX() const { return m_fDPadStickX; }
  TFLOAT GetDPadStickY() const { return m_fDPadStickY; }

protected:
  // One byte per virtual button, 1 = down; swapped each update.
  TUINT8* m_pVirtualButtons;
  TUINT8* m_pPrevVirtualButtons;
  TFLOAT m_fDPadStickX;
  TFLOAT m_fDPadStickY;
  TFLOAT m_fPrevDPadStickX;
  TFLOAT m_fPrevDPadStickY;
};

}  // namespace Vorlen
