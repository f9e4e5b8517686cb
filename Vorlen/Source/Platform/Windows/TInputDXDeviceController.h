// A game controller served by DirectInput: its standard joystick state is
// read every frame, Sony pads have their buttons put in the common order
// and their hat turned into the D-pad buttons, and the sticks are
// normalised with a dead zone.
#pragma once

#include "Input/TInputDeviceController.h"
#include "DInput8/DInput8.h"

namespace Vorlen {

class TInputDXDeviceController : public TInputDeviceController
{
  TDECLARE_CLASS(TInputDXDeviceController, TInputDeviceController)

public:
  static constexpr TINT32 AXIS_CENTRE = 32000;
  static constexpr TINT32 DEAD_ZONE = 7500;
  static constexpr TFLOAT AXIS_SCALE = 3.125e-5f;

  TInputDXDeviceController();
  ~TInputDXDeviceController() override;

  TBOOL Acquire() override;
  TBOOL Unacquire() override;
  void Release() override;
  void Update(TFLOAT a_fDeltaTime) override;
  TBOOL Flush() override { return TTRUE; }
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override;
  TINT32 GetButtonCount() const override { return 12; }
  TINT32 GetAxisCount() const override { return 2; }
  TBOOL IsDown(TINT32 a_iDoodad) const override;
  TINT32 GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TINT32 GetAxisInt2(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TFLOAT GetAxisFloat2(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TBOOL IsEnabled() const override { return TTRUE; }
  TBOOL WasDown(TINT32 a_iDoodad) const override;
  TINT32 GetControllerIndex() const override { return -1; }

  // Force-feedback effects: none are made.
  virtual TBOOL CreateEffects() { return TTRUE; }
  virtual TBOOL DestroyEffects() { return TTRUE; }

  TBOOL Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice);

  TBOOL IsSonyController() const;
  // The 14 buttons of a Sony pad in the common order, its hat as the D-pad.
  static void RemapSonyButtons(DIJOYSTATE& a_rState);
  // 0 to 65535 to [-1, 1], 0 within 7500 of the centre 32768.
  static TFLOAT NormaliseAxis(TINT32 a_iRaw);

  const DIJOYSTATE& GetJoyState() const { return m_oJoyState; }
  TBOOL IsDataValid() const { return m_bDataValid; }
  IDirectInputDevice8A* GetDirectInputDevice() const { return m_poDXInputDevice; }
  const DIDEVICEINSTANCEA& GetDeviceInstance() const { return m_oDeviceInstance; }

private:
  // The raw value of a stick's axis, or -1 for other doodads and axes.
  TINT32 GetRawAxis(TINT32 a_iDoodad, TINT32 a_iAxis) const;
  void ThrowStatus(TInputInterface::DEVICE_STATUS a_eStatus);

  DIDEVICEINSTANCEA m_oDeviceInstance;
  DIDEVCAPS m_oCaps;
  IDirectInputDevice8A* m_poDXInputDevice;
  DIJOYSTATE m_oJoyState;
  DIJOYSTATE m_oPrevJoyState;
  TFLOAT m_fLeftX;
  TFLOAT m_fLeftY;
  TFLOAT m_fRightX;
  TFLOAT m_fRightY;
  TBOOL m_bDataValid;
};

}  // namespace Vorlen
