// Shared inside the DirectInput 8 stand-in; not for other code.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "DInput8/DInput8Layer.h"

namespace dinput8 {

class DeviceObject;

// One attached (or once attached) device, as the hardware reports it.
struct Device
{
  int iId = 0;
  DInput8Layer::DeviceDesc oDesc;
  GUID oInstance = {};
  GUID oProduct = {};
  bool bAttached = true;
  BYTE aKeys[256] = {};
  BYTE aMouseButtons[8] = {};
  DIJOYSTATE oJoy = {};
  std::vector<DeviceObject*> apObjects;  // live device objects made on it

  // Real mode: the SDL game controller behind a pad.
  void* pController = nullptr;
  int iSDLInstance = -1;
  BYTE aSDLGuid[16] = {};
  bool bSonyLayout = false;
};

// Every call into the stand-in takes this lock (SDL may report events on
// other threads).
std::recursive_mutex& Mutex();
std::vector<Device*>& Devices();
Device* FindDevice(int a_iId);
// The first attached device of the kind (the system keyboard or mouse).
Device* FindSystemDevice(DInput8Layer::DeviceKind a_eKind);
Device* AddDeviceLocked(const DInput8Layer::DeviceDesc& a_rDesc);
void SetAttachedLocked(Device* a_pDevice, bool a_bAttached);

bool IsScriptedLocked();

// Feeding, with the lock held.
void FeedKey(Device* a_pDevice, BYTE a_uiScanCode, bool a_bDown);
void FeedMouseMotion(Device* a_pDevice, LONG a_iDX, LONG a_iDY);
void FeedMouseWheel(Device* a_pDevice, LONG a_iDZ);
void FeedMouseButton(Device* a_pDevice, int a_iButton, bool a_bDown);

// A scripted failure of the method is due: its result, else S_OK.
HRESULT TakeFailure(const char* a_szMethod);

// Real mode, with the lock held: the SDL side starts with the first
// DirectInput object and stops with the last.
void StartSDL();
void StopSDL();
// Reads the pad's SDL controller into its immediate state.
void RefreshJoystick(Device* a_pDevice);
// SDL's scan code as a DirectInput scan code; 0 for keys without one.
BYTE ScanCodeFromSDL(int a_iSDLScancode);

}  // namespace dinput8
