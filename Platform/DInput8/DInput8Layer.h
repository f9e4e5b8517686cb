// Controls of the DirectInput 8 stand-in that DirectInput has no equivalent
// for: the attached devices and what they report.
//
// Without a script the devices are the machine's: the system keyboard and
// mouse, fed from the SDL events of the window layer (watched with
// SDL_AddEventWatch, never taken from SDL's queue), and one device per SDL
// game controller. In scripted mode (tests) nothing of SDL is touched: the
// test adds devices and drives their keys, buttons, axes and hats here.
//
// Devices exist for the whole process, as hardware does: removing one only
// marks it unplugged, so device objects made on it stay valid.
#pragma once

#include <string>

#include "DInput8/DInput8.h"

namespace DInput8Layer {

enum class DeviceKind
{
  Keyboard,
  Mouse,
  Joystick,
  Gamepad,
};

struct DeviceDesc
{
  DeviceKind eKind = DeviceKind::Keyboard;
  std::string oProductName;
  std::string oInstanceName;  // empty: the product name
  WORD uiVendorId = 0;
  WORD uiProductId = 0;
  bool bHID = false;              // HID device (game controllers): usage page 1, usage 4 or 5
  std::string oRawInputName;      // empty: made up from the vendor and product ids
  DWORD uiAxes = 0;               // capabilities; 0: the kind's own (mouse 3, pad 4)
  DWORD uiButtons = 0;            // 0: the kind's own (mouse 3, pad 16)
  DWORD uiPOVs = 0;
  DWORD uiWheelGranularity = 120;  // mouse: DIPROP_GRANULARITY of the wheel; 0: the property is absent
};

// Scripted mode on (tests) or off; switching resets every device. Call it
// while no DirectInput object exists.
void SetScripted(bool a_bScripted);
bool IsScripted();
// Every device unplugged and forgotten, no failures, focus given, in the
// current mode.
void Reset();

// A new attached device; its id. The first keyboard (mouse) added is the
// system keyboard (mouse).
int AddDevice(const DeviceDesc& a_rDesc);
// Unplugs (false) or plugs in again (true).
void SetAttached(int a_iDevice, bool a_bAttached);
bool IsAttached(int a_iDevice);
GUID GetInstanceGUID(int a_iDevice);

// Whether the application has the focus: a foreground cooperative level
// needs it (besides its window being the foreground window, when it named
// one). Losing it loses the input of every foreground device.
void SetFocus(bool a_bFocus);
// The next read of each acquired device object of the device fails with
// DIERR_INPUTLOST and leaves it unacquired.
void LoseInput(int a_iDevice);

// Keyboard: a key (DIK_ scan code) goes down or up. A change to the state it
// already has is no change.
void Key(int a_iKeyboard, BYTE a_uiScanCode, bool a_bDown);
// Mouse: relative motion, wheel (120 a notch, positive away from the user),
// buttons 0 (primary) to 7.
void MouseMotion(int a_iMouse, LONG a_iDX, LONG a_iDY);
void MouseWheel(int a_iMouse, LONG a_iDZ);
void MouseButton(int a_iMouse, int a_iButton, bool a_bDown);
// Game controller: the whole immediate state, or parts of it.
void SetJoystickState(int a_iJoystick, const DIJOYSTATE& a_rState);
DIJOYSTATE GetJoystickState(int a_iJoystick);
// Axis 0 x, 1 y, 2 z, 3 rx, 4 ry, 5 rz (0 to 65535).
void SetJoystickAxis(int a_iJoystick, int a_iAxis, LONG a_iValue);
void SetJoystickButton(int a_iJoystick, int a_iButton, bool a_bDown);
void SetJoystickPOV(int a_iJoystick, int a_iPOV, DWORD a_uiValue);

// The next a_uiCount calls of a method fail with a_hResult. Methods by bare
// name: "DirectInput8Create", "EnumDevices", "CreateDevice",
// "SetDataFormat", "SetCooperativeLevel", "SetProperty", "GetProperty",
// "Acquire", "GetDeviceState", "GetDeviceData", "Poll",
// "GetRawInputDeviceList", "GetRawInputDeviceInfoA".
void FailNext(const char* a_szMethod, HRESULT a_hResult, UINT a_uiCount = 1);

// Live DirectInput objects and device objects (leak checks).
int GetNumLiveObjects();

}  // namespace DInput8Layer
