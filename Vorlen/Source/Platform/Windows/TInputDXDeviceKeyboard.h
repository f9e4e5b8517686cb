// The DirectInput keyboard: buffered key changes become down and up events
// (a key-down carries the character the key types), a full comparison
// reports what changed while the keyboard was not acquired, and the previous
// buffer holds each key's state before its last change.
#pragma once

#include "Input/TInputDeviceKeyboard.h"
#include "DInput8/DInput8.h"

namespace Vorlen {

class TInputDXDeviceKeyboard : public TInputDeviceKeyboard
{
  TDECLARE_CLASS(TInputDXDeviceKeyboard, TInputDeviceKeyboard)

public:
  TInputDXDeviceKeyboard();
  ~TInputDXDeviceKeyboard() override;

  TBOOL Acquire() override;
  TBOOL Unacquire() override;
  void Release() override;
  void Update(TFLOAT a_fDeltaTime) override;
  TBOOL Flush() override;
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override;
  TINT32 GetButtonCount() const override { return 0; }
  TBOOL IsDown(TINT32 a_iDoodad) const override;
  TBOOL IsEnabled() const override { return TTRUE; }
  TBOOL IsShiftDown() const override;
  TBOOL IsControlDown() const override;
  TBOOL IsAltDown() const override;
  TBOOL WasDown(TINT32 a_iDoodad) const override;
  const TWCHAR* GetKeyText(TINT32 a_iDoodad) const override;

  // Both key buffers cleared.
  virtual TBOOL ResetState();
  // Release; the destructor uses it.
  virtual TBOOL Deinitialise();
  // Newly acquired: the immediate state, compared on the next processing.
  virtual void RefreshState();

  TBOOL Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice);
  // One key change; false when ignored (Tab while Alt is down, or a scan
  // code without a doodad).
  TBOOL HandleKey(t_Emitter& a_rEmitter, TINT32 a_iScanCode, TUINT8 a_uiState);

  IDirectInputDevice8A* GetDirectInputDevice() const { return m_poDXInputDevice; }
  const DIDEVICEINSTANCEA& GetDeviceInstance() const { return m_oDeviceInstance; }

  // DirectInput scan code to doodad (0 when none), and back (0 when none).
  static TINT32 GetDoodadFromScanCode(TINT32 a_iScanCode);
  static TINT32 GetScanCodeFromDoodad(TINT32 a_iDoodad);

private:
  TUINT8 m_aKeyBuffers[2][256];
  TUINT8* m_pCurrentKeys;
  TUINT8* m_pPreviousKeys;
  TBOOL m_bUpdated;
  DIDEVICEINSTANCEA m_oDeviceInstance;
  DIDEVCAPS m_oCaps;
  IDirectInputDevice8A* m_poDXInputDevice;
  TBOOL m_bComparePending;
};

}  // namespace Vorlen
