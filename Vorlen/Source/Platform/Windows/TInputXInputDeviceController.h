// A game controller served by XInput. The library is loaded at run time
// (the first of "xinput1_4.dll", "xinput1_3.dll" and "xinput9_1_0.dll" that
// exports XInputGetState and XInputSetState), so that the program starts
// without it. Acquire is the poll: it reports the pad found and lost, and a
// pad that is not there is polled again no sooner than a second later.
#pragma once

#include "Input/TInputDeviceController.h"
#include "XInput/XInput.h"

namespace Vorlen {

class TInputXInputDeviceController : public TInputDeviceController
{
  TDECLARE_CLASS(TInputXInputDeviceController, TInputDeviceController)

public:
  static constexpr TINT32 DEAD_ZONE = 7500;
  static constexpr TINT32 AXIS_LIMIT = 32000;
  static constexpr TFLOAT AXIS_SCALE = 3.125e-5f;
  static constexpr TUINT8 TRIGGER_THRESHOLD = 30;
  static constexpr DWORD RETRY_DELAY = 1000;
  static constexpr TINT32 NUM_LIBRARY_NAMES = 3;
  static const char* const ms_aszLibraryNames[NUM_LIBRARY_NAMES];

  TInputXInputDeviceController();
  ~TInputXInputDeviceController() override;

  TBOOL Acquire() override;
  TBOOL Unacquire() override;
  // Stops the motors.
  void Release() override;
  void Update(TFLOAT a_fDeltaTime) override;
  TBOOL Flush() override { return TTRUE; }
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override;
  TINT32 GetButtonCount() const override { return 12; }
  TINT32 GetAxisCount() const override { return 2; }
  TBOOL IsForceFeedbackDevice() const override { return TTRUE; }
  TBOOL IsDown(TINT32 a_iDoodad) const override;
  TINT32 GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TINT32 GetAxisInt2(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TFLOAT GetAxisFloat2(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TBOOL IsEnabled() const override { return TTRUE; }
  // Motor 0 drives the pad's high-frequency motor, motor 1 its
  // low-frequency one; an unchanged speed sends nothing.
  void SetVibration(TINT32 a_iMotor, TFLOAT a_fSpeed, TBOOL a_bFlag) override;
  TBOOL WasDown(TINT32 a_iDoodad) const override;
  TINT32 GetControllerIndex() const override { return TINT32(m_uiUserIndex); }

  void SetUserIndex(TUINT32 a_uiUserIndex);
  TFLOAT GetMotorSpeed(TINT32 a_iMotor) const { return a_iMotor == 0 || a_iMotor == 1 ? m_afMotorSpeeds[a_iMotor] : 0.0f; }
  TBOOL IsDataValid() const { return m_bDataValid; }

  // The library, shared by every XInput pad.
  static TBOOL LoadXInput();
  static void UnloadXInput();
  static TBOOL IsXInputLoaded() { return ms_hXInputLibrary != TNULL; }
  static TBOOL IsPadConnected(TUINT32 a_uiUserIndex);

private:
  // A stick's axis as 0 to 65535 (up small), or the centre 0x8000.
  TINT32 GetRawAxis(TINT32 a_iDoodad, TINT32 a_iAxis) const;
  static TBOOL IsDownIn(const XINPUT_STATE& a_rState, TINT32 a_iDoodad, TBOOL* a_pKnown);
  void ThrowStatus(TInputInterface::DEVICE_STATUS a_eStatus);

  TUINT32 m_uiUserIndex;
  XINPUT_STATE m_oCurrentState;
  XINPUT_STATE m_oPreviousState;
  XINPUT_STATE m_oFreshState;
  TFLOAT m_fLeftX;
  TFLOAT m_fLeftY;
  TFLOAT m_fRightX;
  TFLOAT m_fRightY;
  TFLOAT m_afMotorSpeeds[2];
  DWORD m_uiLastFailedPoll;
  TBOOL m_bDataValid;

  static HMODULE ms_hXInputLibrary;
  static PFN_XInputGetState ms_pfnXInputGetState;
  static PFN_XInputSetState ms_pfnXInputSetState;
};

}  // namespace Vorlen
