// The input interface on DirectInput 8 and XInput: creates the DirectInput
// object, finds the game window and makes one device per attached keyboard,
// mouse and game controller; XInput pads (served by
// TInputXInputDeviceController) come first and are skipped by the
// DirectInput enumeration.
#pragma once

#include "Input/TInputInterface.h"
#include "DInput8/DInput8.h"

namespace Vorlen {

class TInputDXInterface : public TInputInterface
{
  TDECLARE_CLASS(TInputDXInterface, TInputInterface)

public:
  // Buffered entries each keyboard and mouse keeps.
  static constexpr DWORD DEVICE_BUFFER_SIZE = 32;

  TInputDXInterface();
  // Releases every device and the DirectInput object.
  ~TInputDXInterface() override;

  // False when DirectInput cannot be created or the devices cannot be
  // enumerated (then nothing is kept).
  TBOOL Initialise() override;
  // The devices, DirectInput and the XInput library go.
  TBOOL Deinitialise() override;
  // Applies the mouse's cooperative level again, then keeps the flag.
  void SetExclusiveMode(TBOOL a_bExclusive) override;
  virtual void LostDevice() {}

  IDirectInput8A* GetDirectInput() const { return m_poDirectInput8; }
  HWND GetMainWindow() const { return m_hMainWindow; }
  void SetMainWindow(HWND a_hWnd) { m_hMainWindow = a_hWnd; }

  // Whether a product (vendor id in the low word, product id in the high
  // word of the first 32 bits) is an XInput pad: its raw-input device name
  // carries "IG_". False on any raw-input failure.
  static TBOOL IsXInputDevice(const GUID& a_rProductGuid);
  // Sets a device's buffer to a_uiSize entries.
  static TBOOL SetBufferSize(IDirectInputDevice8A* a_pDevice, DWORD a_uiSize);

private:
  static BOOL CALLBACK EnumerateDeviceCallback(LPCDIDEVICEINSTANCEA a_poDeviceInstance, LPVOID a_pRef);
  BOOL AddEnumeratedDevice(LPCDIDEVICEINSTANCEA a_poDeviceInstance);

  IDirectInput8A* m_poDirectInput8;
  HWND m_hMainWindow;
  TBOOL m_bMouseExclusive;
};

}  // namespace Vorlen
