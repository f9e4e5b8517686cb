// The DirectInput mouse: buttons 1 to 3 from its buffered data, cursor and
// wheel motion from its immediate state. It keeps a cursor position of its
// own, in screen pixels, clamped to the display in full screen; a wheel
// movement becomes a motion event and a run of wheel-button events, one per
// notch.
#pragma once

#include "Input/TInputDeviceMouse.h"
#include "DInput8/DInput8.h"

namespace Vorlen {

class TInputDXDeviceMouse : public TInputDeviceMouse
{
  TDECLARE_CLASS(TInputDXDeviceMouse, TInputDeviceMouse)

public:
  static constexpr TFLOAT WHEEL_MOTION_SCALE = 0.008333334f;

  TInputDXDeviceMouse();
  ~TInputDXDeviceMouse() override;

  TBOOL Acquire() override;
  TBOOL Unacquire() override;
  void Release() override;
  void Update(TFLOAT a_fDeltaTime) override;
  TBOOL Flush() override;
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override;
  TINT32 GetButtonCount() const override { return TINT32(m_oCaps.dwButtons); }
  TINT32 GetAxisCount() const override { return TINT32(m_oCaps.dwAxes); }
  TBOOL IsDown(TINT32 a_iDoodad) const override;
  TINT32 GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const override;
  TBOOL IsEnabled() const override { return TTRUE; }

  // Button masks cleared, the cursor at the system cursor, the wheel's
  // granularity read again.
  virtual TBOOL ResetState();
  // Release; the destructor uses it.
  virtual TBOOL Deinitialise();
  // Newly acquired: the buttons from the immediate state, without events.
  virtual void RefreshState();
  virtual TBOOL WasDown(TINT32 a_iDoodad) const;

  TBOOL Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice, TBOOL a_bExclusive);
  void SetCooperativeLevel(HWND a_hWnd, TBOOL a_bExclusive);
  // Keeps the cursor inside the display (the window's mouse-move messages).
  void ClampCursorToDisplay();

  TINT32 GetCursorX() const { return m_iCursorX; }
  TINT32 GetCursorY() const { return m_iCursorY; }
  TINT32 GetWheelTotal() const { return m_iWheelTotal; }
  TINT32 GetWheelGranularity() const { return m_iWheelGranularity; }
  TUINT32 GetButtonMask() const { return m_dwButtonCurrent; }
  IDirectInputDevice8A* GetDirectInputDevice() const { return m_poDXInputDevice; }
  const DIDEVICEINSTANCEA& GetDeviceInstance() const { return m_oDeviceInstance; }

private:
  TUINT32 m_dwButtonCurrent;
  TUINT32 m_dwButtonPrevious;
  TINT32 m_iCursorX;
  TINT32 m_iCursorY;
  TINT32 m_iWheelTotal;
  TINT32 m_iDX;
  TINT32 m_iDY;
  TINT32 m_iDZ;
  TINT32 m_iWheelGranularity;
  DIDEVICEINSTANCEA m_oDeviceInstance;
  DIDEVCAPS m_oCaps;
  IDirectInputDevice8A* m_poDXInputDevice;
};

}  // namespace Vorlen
