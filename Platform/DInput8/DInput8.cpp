// The DirectInput object, device objects, the device registry and the
// raw-input list.
#include "DInput8/DInput8Private.h"
#include "Win32/Win32Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// These objects serve as identities: SetDataFormat compares the address, not the contents, so a
// caller must pass one of these three and not a copy. The second value is the size GetDeviceState
// demands for its buffer.
const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 256};
const DIDATAFORMAT c_dfDIMouse = {sizeof(DIDATAFORMAT), sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIJoystick = {sizeof(DIDATAFORMAT), sizeof(DIJOYSTATE)};

const GUID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const GUID GUID_SysKeyboard = {0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The property ids are full GUID objects, compared by value with IsEqualGUID in GetProperty and
// SetProperty.
const GUID DIPROP_BUFFERSIZE = {0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const GUID DIPROP_AXISMODE = {0x00000002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const GUID DIPROP_GRANULARITY = {0x00000003, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace dinput8 {

namespace {

// When set, devices and input come from the DInput8Layer functions: SDL is not started, joysticks
// are not refreshed from it, and window handles are not checked.
bool s_bScripted = false;
// Matters only to device objects with a foreground cooperative level; HasFocus ignores it for
// background ones.
bool s_bFocus = true;
// One counter for the buffers of all device objects, so events from different devices can be put
// in order by their sequence numbers.
DWORD s_uiSequence = 0;
// Counts DirectInput and DeviceObject instances together; s_iNumDirectInputs counts the former
// alone and decides when SDL starts and stops.
int s_iNumLiveObjects = 0;
int s_iNumDirectInputs = 0;

// A prepared error: the result to return and the number of calls that will still receive it.
struct Failure
{
  HRESULT hResult;
  UINT uiCount;
};
// Keyed by method name. Being a local static, the map is created at first use and does not depend
// on the order in which static objects are set up.
std::map<std::string, Failure>& Failures()
{
  static std::map<std::string, Failure> s_oFailures;
  return s_oFailures;
}

// Packs the device type into the low byte and the subtype into the next one, with the HID flag
// added for pads. DirectInput::Matches relies on the type being in the low byte.
DWORD DeviceType(const Device* a_pDevice)
{
  switch (a_pDevice->oDesc.eKind)
  {
    case DInput8Layer::DeviceKind::Keyboard: return DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
    case DInput8Layer::DeviceKind::Mouse: return DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8);
    case DInput8Layer::DeviceKind::Joystick:
      return DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8) | (a_pDevice->oDesc.bHID ? DIDEVTYPE_HID : 0);
    case DInput8Layer::DeviceKind::Gamepad:
      return DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8) | (a_pDevice->oDesc.bHID ? DIDEVTYPE_HID : 0);
  }
  return 0;
}

bool IsPad(const Device* a_pDevice)
{
  return a_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Joystick || a_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Gamepad;
}

// Clears the structure first, so fields not set below read as zero. It writes the full current
// size without looking at dwSize; GetDeviceInfo checks that before calling.
void FillInstance(const Device* a_pDevice, DIDEVICEINSTANCEA* a_pInstance)
{
  memset(a_pInstance, 0, sizeof(*a_pInstance));
  a_pInstance->dwSize = sizeof(*a_pInstance);
  a_pInstance->guidInstance = a_pDevice->oInstance;
  a_pInstance->guidProduct = a_pDevice->oProduct;
  a_pInstance->dwDevType = DeviceType(a_pDevice);
  // A device without an instance name reports its product name for both. Names too long for their
  // field are cut, and snprintf still terminates them.
  const std::string& rInstanceName = a_pDevice->oDesc.oInstanceName.empty() ? a_pDevice->oDesc.oProductName : a_pDevice->oDesc.oInstanceName;
  snprintf(a_pInstance->tszInstanceName, sizeof(a_pInstance->tszInstanceName), "%s", rInstanceName.c_str());
  snprintf(a_pInstance->tszProductName, sizeof(a_pInstance->tszProductName), "%s", a_pDevice->oDesc.oProductName.c_str());
  // The HID usage is given only for HID pads: usage 5 for a gamepad and 4 for a joystick, on page
  // 1. GetRawInputDeviceInfoA reports the same pair.
  if (a_pDevice->oDesc.bHID && IsPad(a_pDevice))
  {
    a_pInstance->wUsagePage = 1;
    a_pInstance->wUsage = a_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Gamepad ? 5 : 4;
  }
}

// The rest position is not all zeros: axes sit at 32767, the middle of 0 to 65535, and a POV hat
// reports 0xFFFFFFFF when it is not pressed, as 0 would mean up.
void CentreJoystick(DIJOYSTATE* a_pState)
{
  memset(a_pState, 0, sizeof(*a_pState));
  a_pState->lX = a_pState->lY = a_pState->lZ = 32767;
  a_pState->lRx = a_pState->lRy = a_pState->lRz = 32767;
  for (DWORD& rPOV : a_pState->rgdwPOV) rPOV = 0xFFFFFFFFu;
}

// Uses the name from the description or builds one in the style of Windows device paths. A pad
// with vendor 0x1234, product 0x00AB and id 3 gets \\?\HID#VID_1234&PID_00AB#3&0000. The id keeps
// two identical devices apart.
std::string RawInputName(const Device* a_pDevice)
{
  if (!a_pDevice->oDesc.oRawInputName.empty()) return a_pDevice->oDesc.oRawInputName;
  char szName[128];
  switch (a_pDevice->oDesc.eKind)
  {
    case DInput8Layer::DeviceKind::Keyboard: snprintf(szName, sizeof(szName), "\\\\?\\HID#VID_%04X&PID_%04X&MI_00#%d&kbd", a_pDevice->oDesc.uiVendorId, a_pDevice->oDesc.uiProductId, a_pDevice->iId); break;
    case DInput8Layer::DeviceKind::Mouse: snprintf(szName, sizeof(szName), "\\\\?\\HID#VID_%04X&PID_%04X&MI_01#%d&mouse", a_pDevice->oDesc.uiVendorId, a_pDevice->oDesc.uiProductId, a_pDevice->iId); break;
    default: snprintf(szName, sizeof(szName), "\\\\?\\HID#VID_%04X&PID_%04X#%d&0000", a_pDevice->oDesc.uiVendorId, a_pDevice->oDesc.uiProductId, a_pDevice->iId); break;
  }
  return szName;
}

}  // namespace

// Guards the registry, the device objects and the static state above. It has to be recursive:
// EnumDevices holds it while its callback may call CreateDevice, and CreateDevice in turn reaches
// the owner's AddRef.
std::recursive_mutex& Mutex()
{
  static std::recursive_mutex s_oMutex;
  return s_oMutex;
}

// The registry owns these pointers and ClearDevices deletes them. The order is that of addition,
// which FindSystemDevice and the enumeration follow. Hold the mutex while using it.
std::vector<Device*>& Devices()
{
  static std::vector<Device*> s_apDevices;
  return s_apDevices;
}

// Finds unplugged devices as well, so callers that need a present one must test bAttached
// themselves.
Device* FindDevice(int a_iId)
{
  for (Device* pDevice : Devices())
    if (pDevice->iId == a_iId) return pDevice;
  return nullptr;
}

// Takes the first attached device of the kind. If the first of two keyboards is unplugged, the
// second one answers for the system keyboard from then on.
Device* FindSystemDevice(DInput8Layer::DeviceKind a_eKind)
{
  for (Device* pDevice : Devices())
    if (pDevice->oDesc.eKind == a_eKind && pDevice->bAttached) return pDevice;
  return nullptr;
}

// For callers that already hold the mutex; DInput8Layer::IsScripted takes it itself.
bool IsScriptedLocked()
{
  return s_bScripted;
}

// Uses up one prepared failure for the method, or returns S_OK if none is left. With a count of 2,
// two calls get the result and the third proceeds normally. Callers test for nonzero, so a success
// code other than S_OK also ends the call.
HRESULT TakeFailure(const char* a_szMethod)
{
  auto it = Failures().find(a_szMethod);
  if (it == Failures().end() || it->second.uiCount == 0) return S_OK;
  it->second.uiCount--;
  return it->second.hResult;
}

// A device object: one IDirectInputDevice8A made by CreateDevice.
class DeviceObject : public IDirectInputDevice8A
{
public:
  // Holds a reference on the DirectInput object, so that one outlives its devices. Entering itself
  // in apObjects is what makes the Feed functions reach it. CreateDevice calls this with the mutex
  // held.
  DeviceObject(IDirectInput8A* a_pOwner, Device* a_pDevice) : m_pOwner(a_pOwner), m_pDevice(a_pDevice)
  {
    m_pOwner->AddRef();
    m_pDevice->apObjects.push_back(this);
    s_iNumLiveObjects++;
  }

  ULONG AddRef() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    return ++m_uiRefs;
  }

  // The last release removes the object from the device's list before deleting it, so that no
  // later input is sent to freed memory.
  ULONG Release() override
  {
    IDirectInput8A* pOwner = nullptr;
    {
      std::lock_guard<std::recursive_mutex> oLock(Mutex());
      if (--m_uiRefs > 0) return m_uiRefs;
      // Copied to a local because the member is gone after the delete, while the owner's reference
      // must still be given back.
      pOwner = m_pOwner;
      std::vector<DeviceObject*>& rObjects = m_pDevice->apObjects;
      for (size_t i = 0; i < rObjects.size(); i++)
        if (rObjects[i] == this)
        {
          rObjects.erase(rObjects.begin() + long(i));
          break;
        }
      s_iNumLiveObjects--;
      delete this;
    }
    pOwner->Release();
    return 0;
  }

  HRESULT GetCapabilities(DIDEVCAPS* a_pCaps) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (!a_pCaps || a_pCaps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    // Clears everything after dwSize, which the caller has filled in and which was just checked.
    memset(reinterpret_cast<BYTE*>(a_pCaps) + sizeof(DWORD), 0, sizeof(DIDEVCAPS) - sizeof(DWORD));
    a_pCaps->dwFlags = (m_pDevice->bAttached ? DIDC_ATTACHED : 0) | (IsPad(m_pDevice) ? DIDC_POLLEDDEVICE : 0);
    a_pCaps->dwDevType = DeviceType(m_pDevice);
    DWORD uiAxes = m_pDevice->oDesc.uiAxes;
    DWORD uiButtons = m_pDevice->oDesc.uiButtons;
    // A count of 0 in the description means unspecified and is replaced by a usual value for the
    // kind: 128 keys, 3 axes and 3 buttons for a mouse, 4 axes and 16 buttons for pads. A POV
    // count of 0 is reported as it is.
    switch (m_pDevice->oDesc.eKind)
    {
      case DInput8Layer::DeviceKind::Keyboard:
        if (!uiButtons) uiButtons = 128;
        break;
      case DInput8Layer::DeviceKind::Mouse:
        if (!uiAxes) uiAxes = 3;
        if (!uiButtons) uiButtons = 3;
        break;
      default:
        if (!uiAxes) uiAxes = 4;
        if (!uiButtons) uiButtons = 16;
        break;
    }
    a_pCaps->dwAxes = uiAxes;
    a_pCaps->dwButtons = uiButtons;
    a_pCaps->dwPOVs = m_pDevice->oDesc.uiPOVs;
    return DI_OK;
  }

  HRESULT GetProperty(REFGUID a_rProperty, DIPROPHEADER* a_pHeader) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("GetProperty")) return hFail;
    // The sizes are checked before the cast below, which treats the header as the start of a
    // DIPROPDWORD.
    if (!a_pHeader || a_pHeader->dwHeaderSize != sizeof(DIPROPHEADER) || a_pHeader->dwSize != sizeof(DIPROPDWORD))
      return DIERR_INVALIDPARAM;
    DIPROPDWORD* pValue = reinterpret_cast<DIPROPDWORD*>(a_pHeader);
    if (IsEqualGUID(a_rProperty, DIPROP_BUFFERSIZE))
    {
      if (a_pHeader->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
      pValue->dwData = m_uiBufferSize;
      return DI_OK;
    }
    if (IsEqualGUID(a_rProperty, DIPROP_AXISMODE))
    {
      if (a_pHeader->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
      pValue->dwData = m_uiAxisMode;
      return DI_OK;
    }
    if (IsEqualGUID(a_rProperty, DIPROP_GRANULARITY))
    {
      // Granularity is asked per axis, by its offset in the mouse state, and exists only for mice.
      if (m_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Mouse || a_pHeader->dwHow != DIPH_BYOFFSET) return DIERR_UNSUPPORTED;
      if (a_pHeader->dwObj == DIMOFS_X || a_pHeader->dwObj == DIMOFS_Y)
      {
        pValue->dwData = 1;
        return DI_OK;
      }
      // X and Y move in steps of 1, but the wheel's step comes from the description. A value of 0
      // there means it is not known, and the caller gets DIERR_NOTFOUND.
      if (a_pHeader->dwObj != DIMOFS_Z || m_pDevice->oDesc.uiWheelGranularity == 0) return DIERR_NOTFOUND;
      pValue->dwData = m_pDevice->oDesc.uiWheelGranularity;
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }

  HRESULT SetProperty(REFGUID a_rProperty, const DIPROPHEADER* a_pHeader) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("SetProperty")) return hFail;
    if (!a_pHeader || a_pHeader->dwHeaderSize != sizeof(DIPROPHEADER) || a_pHeader->dwSize != sizeof(DIPROPDWORD))
      return DIERR_INVALIDPARAM;
    const DIPROPDWORD* pValue = reinterpret_cast<const DIPROPDWORD*>(a_pHeader);
    if (IsEqualGUID(a_rProperty, DIPROP_BUFFERSIZE))
    {
      if (a_pHeader->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
      // Buffer size and axis mode are fixed while the device is acquired; a caller must call
      // Unacquire first.
      if (m_bAcquired) return DIERR_ACQUIRED;
      m_uiBufferSize = pValue->dwData;
      while (m_oBuffer.size() > m_uiBufferSize) m_oBuffer.pop_front();
      return DI_OK;
    }
    if (IsEqualGUID(a_rProperty, DIPROP_AXISMODE))
    {
      // The absolute and relative modes are 0 and 1, so one comparison refuses any other value.
      if (a_pHeader->dwHow != DIPH_DEVICE || pValue->dwData > DIPROPAXISMODE_REL) return DIERR_INVALIDPARAM;
      if (m_bAcquired) return DIERR_ACQUIRED;
      m_uiAxisMode = pValue->dwData;
      return DI_OK;
    }
    return DIERR_UNSUPPORTED;
  }

  HRESULT Acquire() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("Acquire")) return hFail;
    // Must come before the m_bAcquired test. An object that has lost its input still has the flag
    // set, and would otherwise get DI_NOEFFECT and not be acquired again.
    CheckLoss();
    if (!m_pFormat) return DIERR_INVALIDPARAM;
    if (m_bAcquired) return DI_NOEFFECT;
    if (!m_pDevice->bAttached) return DIERR_UNPLUGGED;
    if (!HasFocus()) return DIERR_OTHERAPPHASPRIO;
    m_bAcquired = true;
    m_bLose = false;
    // Each acquisition starts fresh: events, the overflow mark and relative motion from before are
    // dropped. The absolute position in m_aAbsolute carries on.
    m_oBuffer.clear();
    m_bOverflow = false;
    m_aMotion[0] = m_aMotion[1] = m_aMotion[2] = 0;
    return DI_OK;
  }

  HRESULT Unacquire() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (!m_bAcquired) return DI_NOEFFECT;
    m_bAcquired = false;
    m_oBuffer.clear();
    return DI_OK;
  }

  HRESULT GetDeviceState(DWORD a_uiSize, LPVOID a_pData) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("GetDeviceState")) return hFail;
    // The size has to match the chosen format exactly, so a call before SetDataFormat fails here
    // whatever size it passes.
    if (!a_pData || !m_pFormat || a_uiSize != m_pFormat->dwDataSize) return DIERR_INVALIDPARAM;
    // A loss is reported once: CheckLoss unacquires the object, so the next call gets
    // DIERR_NOTACQUIRED until Acquire succeeds.
    if (CheckLoss()) return DIERR_INPUTLOST;
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    switch (m_pDevice->oDesc.eKind)
    {
      case DInput8Layer::DeviceKind::Keyboard: memcpy(a_pData, m_pDevice->aKeys, 256); break;
      case DInput8Layer::DeviceKind::Mouse:
      {
        DIMOUSESTATE oState = {};
        // Relative mode returns the motion since the last read and then resets it. After moves of
        // 3 and 5 one read gives 8 and the next gives 0. The sums are kept per object, so two
        // readers of one mouse do not take motion from each other.
        if (m_uiAxisMode == DIPROPAXISMODE_REL)
        {
          oState.lX = m_aMotion[0];
          oState.lY = m_aMotion[1];
          oState.lZ = m_aMotion[2];
          m_aMotion[0] = m_aMotion[1] = m_aMotion[2] = 0;
        }
        else
        {
          oState.lX = m_aAbsolute[0];
          oState.lY = m_aAbsolute[1];
          oState.lZ = m_aAbsolute[2];
        }
        // The device tracks eight buttons, but DIMOUSESTATE has room for four.
        for (int i = 0; i < 4; i++) oState.rgbButtons[i] = m_pDevice->aMouseButtons[i];
        memcpy(a_pData, &oState, sizeof(oState));
        break;
      }
      default:
        // Live pads are refreshed at the moment of reading. In scripted mode oJoy holds what the
        // SetJoystick functions stored and must not be overwritten.
        if (!s_bScripted) RefreshJoystick(m_pDevice);
        memcpy(a_pData, &m_pDevice->oJoy, sizeof(DIJOYSTATE));
        break;
    }
    return DI_OK;
  }

  // Hands out queued events from the oldest on and writes the number back through a_pInOut. With
  // DIGDD_PEEK the events and the overflow mark stay for the next call.
  HRESULT GetDeviceData(DWORD a_uiObjectSize, DIDEVICEOBJECTDATA* a_pData, DWORD* a_pInOut, DWORD a_uiFlags) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("GetDeviceData")) return hFail;
    if (!a_pInOut || a_uiObjectSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
    if (CheckLoss()) return DIERR_INPUTLOST;
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    if (m_uiBufferSize == 0) return DIERR_NOTBUFFERED;
    // Taken before the mark is cleared on the next line, so an overflow is reported to one
    // non-peeking call along with the events that did fit.
    const HRESULT hResult = m_bOverflow ? DI_BUFFEROVERFLOW : DI_OK;
    if (!(a_uiFlags & DIGDD_PEEK)) m_bOverflow = false;
    // Without a target array the call counts events, or discards them if it is not a peek. With 5
    // queued, a count of INFINITE without peek empties the buffer and returns 5.
    if (!a_pData)
    {
      DWORD uiCount = *a_pInOut == INFINITE ? DWORD(m_oBuffer.size()) : std::min<DWORD>(*a_pInOut, DWORD(m_oBuffer.size()));
      if (!(a_uiFlags & DIGDD_PEEK))
        for (DWORD i = 0; i < uiCount; i++) m_oBuffer.pop_front();
      *a_pInOut = uiCount;
      return hResult;
    }
    DWORD uiCount = std::min<DWORD>(*a_pInOut, DWORD(m_oBuffer.size()));
    for (DWORD i = 0; i < uiCount; i++) a_pData[i] = m_oBuffer[i];
    if (!(a_uiFlags & DIGDD_PEEK))
      for (DWORD i = 0; i < uiCount; i++) m_oBuffer.pop_front();
    *a_pInOut = uiCount;
    return hResult;
  }

  HRESULT SetDataFormat(const DIDATAFORMAT* a_pFormat) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("SetDataFormat")) return hFail;
    if (m_bAcquired) return DIERR_ACQUIRED;
    // Each kind takes exactly one format, with pads sharing the joystick one. The state copied in
    // GetDeviceState has a fixed layout, so any other format could not be served.
    const DIDATAFORMAT* pExpected = &c_dfDIJoystick;
    if (m_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Keyboard) pExpected = &c_dfDIKeyboard;
    if (m_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Mouse) pExpected = &c_dfDIMouse;
    if (a_pFormat != pExpected) return DIERR_INVALIDPARAM;
    m_pFormat = a_pFormat;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND a_hWnd, DWORD a_uiFlags) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (HRESULT hFail = TakeFailure("SetCooperativeLevel")) return hFail;
    const DWORD uiExclusive = a_uiFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD uiGround = a_uiFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    // Exactly one flag of each pair must be given: neither and both are refused alike.
    if (uiExclusive == 0 || uiExclusive == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
    if (uiGround == 0 || uiGround == (DISCL_FOREGROUND | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
    if ((a_uiFlags & DISCL_NOWINKEY) && m_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Keyboard) return DIERR_INVALIDPARAM;
    if (m_pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Keyboard && (a_uiFlags & DISCL_EXCLUSIVE) && (a_uiFlags & DISCL_BACKGROUND))
      return DIERR_UNSUPPORTED;
    // No window: our choice, the focus of the application alone decides.
    if (a_hWnd && !s_bScripted && !IsWindow(a_hWnd)) return E_HANDLE;
    // Tested after the arguments, so bad flags are reported as such even on an acquired device.
    // Level and window stay as they were on every error.
    if (m_bAcquired) return DIERR_ACQUIRED;
    m_hWnd = a_hWnd;
    m_uiCooperativeLevel = a_uiFlags;
    return DI_OK;
  }

  HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* a_pInstance) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (!a_pInstance || a_pInstance->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
    FillInstance(m_pDevice, a_pInstance);
    return DI_OK;
  }

  HRESULT Poll() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    // Polling is needed only for pads; keyboards and mice get their state from the Feed functions
    // and answer DI_NOEFFECT.
    if (HRESULT hFail = TakeFailure("Poll")) return hFail;
    if (CheckLoss()) return DIERR_INPUTLOST;
    if (!m_bAcquired) return DIERR_NOTACQUIRED;
    if (!IsPad(m_pDevice)) return DI_NOEFFECT;
    if (!s_bScripted) RefreshJoystick(m_pDevice);
    return DI_OK;
  }

  // Feeding, with the lock held.
  void AddData(DWORD a_uiOffset, DWORD a_uiData)
  {
    // Input that arrives while the object is not acquired, or has no buffer, is not queued. The
    // current state is still kept in the device.
    if (!m_bAcquired || m_uiBufferSize == 0) return;
    // A full buffer keeps its older events and drops the new one. GetDeviceData reports this
    // through m_bOverflow.
    if (m_oBuffer.size() >= m_uiBufferSize)
    {
      m_bOverflow = true;
      return;
    }
    DIDEVICEOBJECTDATA oData = {};
    oData.dwOfs = a_uiOffset;
    oData.dwData = a_uiData;
    oData.dwTimeStamp = GetTickCount();
    oData.dwSequence = ++s_uiSequence;
    m_oBuffer.push_back(oData);
  }

  // The absolute position follows each move, even while unacquired, but relative motion and events
  // gather only during acquisition.
  void AddMotion(int a_iAxis, LONG a_iDelta)
  {
    m_aAbsolute[a_iAxis] += a_iDelta;
    if (!m_bAcquired) return;
    m_aMotion[a_iAxis] += a_iDelta;
    // The axes lie 4 bytes apart in the mouse state, so axis 2 gives the offset of the wheel,
    // DIMOFS_Z. A negative step is stored as its bit pattern: -3 becomes 0xFFFFFFFD.
    AddData(DWORD(DIMOFS_X + 4 * a_iAxis), DWORD(a_iDelta));
  }

  // Only marks the loss; the next call that runs CheckLoss carries it out. An object that is not
  // acquired has nothing to lose and stays unmarked.
  void Lose() { m_bLose = m_bAcquired; }

private:
  // Private, so an object can be destroyed only through Release, which also takes it out of the
  // device's list.
  ~DeviceObject() override = default;

  // Background objects have focus at any time. Foreground ones need s_bFocus and, outside scripted
  // mode, their own window in front if they were given one.
  bool HasFocus() const
  {
    if (!(m_uiCooperativeLevel & DISCL_FOREGROUND)) return true;
    if (!s_bFocus) return false;
    return !m_hWnd || s_bScripted || GetForegroundWindow() == m_hWnd;
  }

  // An acquired object whose device went, whose focus went or whose loss
  // was scripted is unacquired; true then.
  bool CheckLoss()
  {
    // An unacquired object cannot lose input, which is why a loss is seen by a single call.
    if (!m_bAcquired) return false;
    if (m_pDevice->bAttached && HasFocus() && !m_bLose) return false;
    m_bAcquired = false;
    m_bLose = false;
    m_oBuffer.clear();
    return true;
  }

  // The creator holds the first reference, so CreateDevice returns the object without another
  // AddRef.
  ULONG m_uiRefs = 1;
  IDirectInput8A* m_pOwner;
  // Not owned. ClearDevices keeps a device for as long as an object is listed in it, so this
  // pointer stays valid for the object's life.
  Device* m_pDevice;
  const DIDATAFORMAT* m_pFormat = nullptr;
  HWND m_hWnd = nullptr;
  // The level an object has if SetCooperativeLevel is not called; it needs neither focus nor a
  // window.
  DWORD m_uiCooperativeLevel = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool m_bAcquired = false;
  bool m_bLose = false;
  // Counted in events. At 0, the initial value, nothing is queued and GetDeviceData answers
  // DIERR_NOTBUFFERED.
  DWORD m_uiBufferSize = 0;
  std::deque<DIDEVICEOBJECTDATA> m_oBuffer;
  bool m_bOverflow = false;
  DWORD m_uiAxisMode = DIPROPAXISMODE_REL;
  LONG m_aMotion[3] = {0, 0, 0};
  LONG m_aAbsolute[3] = {0, 0, 0};
};

// Expects the mutex to be held, like the other Feed functions, and ignores a null, unplugged or
// wrong kind of device, so callers can pass the result of FindDevice directly.
void FeedKey(Device* a_pDevice, BYTE a_uiScanCode, bool a_bDown)
{
  if (!a_pDevice || a_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Keyboard || !a_pDevice->bAttached) return;
  const BYTE uiState = a_bDown ? 0x80 : 0;
  // Only changes count: a key reported down twice, as by keyboard repeat, makes one event.
  if (a_pDevice->aKeys[a_uiScanCode] == uiState) return;
  a_pDevice->aKeys[a_uiScanCode] = uiState;
  for (DeviceObject* pObject : a_pDevice->apObjects) pObject->AddData(a_uiScanCode, uiState);
}

void FeedMouseMotion(Device* a_pDevice, LONG a_iDX, LONG a_iDY)
{
  if (!a_pDevice || a_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Mouse || !a_pDevice->bAttached) return;
  for (DeviceObject* pObject : a_pDevice->apObjects)
  {
    // Each axis that moved makes an event of its own, and a step of 0 makes none.
    if (a_iDX) pObject->AddMotion(0, a_iDX);
    if (a_iDY) pObject->AddMotion(1, a_iDY);
  }
}

void FeedMouseWheel(Device* a_pDevice, LONG a_iDZ)
{
  if (!a_pDevice || a_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Mouse || !a_pDevice->bAttached || !a_iDZ) return;
  for (DeviceObject* pObject : a_pDevice->apObjects) pObject->AddMotion(2, a_iDZ);
}

void FeedMouseButton(Device* a_pDevice, int a_iButton, bool a_bDown)
{
  if (!a_pDevice || a_pDevice->oDesc.eKind != DInput8Layer::DeviceKind::Mouse || !a_pDevice->bAttached) return;
  // Guards the array of eight button states against numbers outside 0 to 7.
  if (a_iButton < 0 || a_iButton >= 8) return;
  const BYTE uiState = a_bDown ? 0x80 : 0;
  if (a_pDevice->aMouseButtons[a_iButton] == uiState) return;
  a_pDevice->aMouseButtons[a_iButton] = uiState;
  // The mouse data format has four buttons.
  if (a_iButton >= 4) return;
  for (DeviceObject* pObject : a_pDevice->apObjects) pObject->AddData(DWORD(DIMOFS_BUTTON0 + a_iButton), uiState);
}

// Creates a device, gives it its identities and adds it to the registry, which then owns it. The
// ids start at 1 and are not used again, even after ClearDevices.
Device* AddDeviceLocked(const DInput8Layer::DeviceDesc& a_rDesc)
{
  static int s_iNextId = 1;
  Device* pDevice = new Device;
  pDevice->iId = s_iNextId++;
  pDevice->oDesc = a_rDesc;
  // Must be asked before the new device joins the registry, or it could find itself.
  const bool bFirstOfKind = FindSystemDevice(a_rDesc.eKind) == nullptr;
  if (a_rDesc.eKind == DInput8Layer::DeviceKind::Keyboard && bFirstOfKind)
    pDevice->oInstance = GUID_SysKeyboard;
  else if (a_rDesc.eKind == DInput8Layer::DeviceKind::Mouse && bFirstOfKind)
    pDevice->oInstance = GUID_SysMouse;
  else
    pDevice->oInstance = {0x7A3D0000u + DWORD(pDevice->iId), 0x1D2B, 0x11D0, {0x80, 0x01, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  // The product GUID carries vendor and product in its first field, vendor in the low word: vendor
  // 0x1234 with product 0x00AB gives 0x00AB1234. Devices of the same model share it, while
  // oInstance tells them apart.
  pDevice->oProduct = {DWORD(a_rDesc.uiVendorId) | (DWORD(a_rDesc.uiProductId) << 16), 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
  CentreJoystick(&pDevice->oJoy);
  Devices().push_back(pDevice);
  return pDevice;
}

// Does nothing for a null device or an unchanged state. Unplugging queues no release events;
// acquired objects learn of it through CheckLoss at their next call, and have to acquire again
// after the device is plugged back in.
void SetAttachedLocked(Device* a_pDevice, bool a_bAttached)
{
  if (!a_pDevice || a_pDevice->bAttached == a_bAttached) return;
  a_pDevice->bAttached = a_bAttached;
  if (a_bAttached) return;
  // An unplugged device reports nothing held.
  memset(a_pDevice->aKeys, 0, sizeof(a_pDevice->aKeys));
  memset(a_pDevice->aMouseButtons, 0, sizeof(a_pDevice->aMouseButtons));
  CentreJoystick(&a_pDevice->oJoy);
}

namespace {

void ClearDevices()
{
  std::vector<Device*> apKept;
  for (Device* pDevice : Devices())
  {
    // Device objects still alive keep pointing at it: keep it, unplugged.
    if (!pDevice->apObjects.empty())
    {
      // Marking it unplugged makes the objects lose their input, and keeps CreateDevice from
      // opening the device again.
      SetAttachedLocked(pDevice, false);
      apKept.push_back(pDevice);
      continue;
    }
    delete pDevice;
  }
  // A kept device stays in the registry even after its last object is released; the next
  // ClearDevices then deletes it.
  Devices() = apKept;
}

class DirectInput : public IDirectInput8A
{
public:
  DirectInput()
  {
    s_iNumLiveObjects++;
    // The first DirectInput object starts SDL unless input is scripted. DirectInput8Create holds
    // the mutex here, so the count and the start belong together.
    if (s_iNumDirectInputs++ == 0 && !s_bScripted) StartSDL();
  }

  ULONG AddRef() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    return ++m_uiRefs;
  }

  ULONG Release() override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (--m_uiRefs > 0) return m_uiRefs;
    // The last object stops SDL. Device objects hold a reference on their DirectInput, so this
    // cannot happen while one of them still lives.
    if (--s_iNumDirectInputs == 0 && !s_bScripted) StopSDL();
    s_iNumLiveObjects--;
    // Deleting under the lock is fine because the mutex is a static object and not a member.
    delete this;
    return 0;
  }

  HRESULT CreateDevice(REFGUID a_rGuid, LPDIRECTINPUTDEVICE8A* a_ppDevice, LPUNKNOWN a_pOuter) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (!a_ppDevice) return DIERR_INVALIDPARAM;
    *a_ppDevice = nullptr;
    if (a_pOuter) return DIERR_NOINTERFACE;
    if (HRESULT hFail = TakeFailure("CreateDevice")) return hFail;
    Device* pFound = nullptr;
    // The two system GUIDs are resolved by kind, not compared with oInstance, so they reach
    // whichever keyboard or mouse is attached first in the registry.
    if (IsEqualGUID(a_rGuid, GUID_SysKeyboard))
      pFound = FindSystemDevice(DInput8Layer::DeviceKind::Keyboard);
    else if (IsEqualGUID(a_rGuid, GUID_SysMouse))
      pFound = FindSystemDevice(DInput8Layer::DeviceKind::Mouse);
    else
      for (Device* pDevice : Devices())
        if (IsEqualGUID(pDevice->oInstance, a_rGuid) && pDevice->bAttached) pFound = pDevice;
    // An unplugged device counts as not found, even if its GUID is known.
    if (!pFound) return DIERR_DEVICENOTREG;
    *a_ppDevice = new DeviceObject(this, pFound);
    return DI_OK;
  }

  // Runs the callback with the mutex held, so the callback's thread can call back into this code
  // while other threads wait until the enumeration ends.
  HRESULT EnumDevices(DWORD a_uiType, LPDIENUMDEVICESCALLBACKA a_pfnCallback, LPVOID a_pRef, DWORD a_uiFlags) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    if (!a_pfnCallback) return DIERR_INVALIDPARAM;
    if (HRESULT hFail = TakeFailure("EnumDevices")) return hFail;
    // The callback may create devices: walk a copy.
    const std::vector<Device*> apDevices = Devices();
    for (Device* pDevice : apDevices)
    {
      // Without DIEDFL_ATTACHEDONLY unplugged devices are listed as well, though CreateDevice
      // refuses them.
      if ((a_uiFlags & DIEDFL_ATTACHEDONLY) && !pDevice->bAttached) continue;
      if (!Matches(pDevice, a_uiType)) continue;
      // Lives on the stack for one callback; a callback that wants to keep it has to copy it.
      DIDEVICEINSTANCEA oInstance;
      FillInstance(pDevice, &oInstance);
      if (a_pfnCallback(&oInstance, a_pRef) == DIENUM_STOP) break;
    }
    return DI_OK;
  }

  HRESULT GetDeviceStatus(REFGUID a_rGuid) override
  {
    std::lock_guard<std::recursive_mutex> oLock(Mutex());
    // Tells three cases apart: attached gives DI_OK, known but unplugged gives DI_NOEFFECT, and an
    // unknown GUID gives DIERR_DEVICENOTREG.
    for (Device* pDevice : Devices())
      if (IsEqualGUID(pDevice->oInstance, a_rGuid)) return pDevice->bAttached ? DI_OK : DI_NOEFFECT;
    return DIERR_DEVICENOTREG;
  }

private:
  ~DirectInput() override = default;

  static bool Matches(const Device* a_pDevice, DWORD a_uiType)
  {
    const DInput8Layer::DeviceKind eKind = a_pDevice->oDesc.eKind;
    switch (a_uiType)
    {
      case DI8DEVCLASS_ALL: return true;
      case DI8DEVCLASS_DEVICE: return false;
      case DI8DEVCLASS_POINTER: return eKind == DInput8Layer::DeviceKind::Mouse;
      case DI8DEVCLASS_KEYBOARD: return eKind == DInput8Layer::DeviceKind::Keyboard;
      case DI8DEVCLASS_GAMECTRL: return IsPad(a_pDevice);
      // Any other value is taken as a device type. Only the low byte is compared, so the subtype
      // and the HID flag play no part.
      default: return (DeviceType(a_pDevice) & 0xFF) == (a_uiType & 0xFF);
    }
  }

  ULONG m_uiRefs = 1;
};

}  // namespace

}  // namespace dinput8

using namespace dinput8;

HRESULT DirectInput8Create(HINSTANCE, DWORD a_uiVersion, REFIID a_rInterface, LPVOID* a_ppOut, LPUNKNOWN a_pOuter)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (!a_ppOut) return DIERR_INVALIDPARAM;
  *a_ppOut = nullptr;
  if (HRESULT hFail = TakeFailure("DirectInput8Create")) return hFail;
  // Only the exact version is accepted, with separate errors for a caller built for an older or a
  // newer one.
  if (a_uiVersion < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (a_uiVersion > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (!IsEqualGUID(a_rInterface, IID_IDirectInput8A) || a_pOuter) return DIERR_NOINTERFACE;
  *a_ppOut = static_cast<IDirectInput8A*>(new DirectInput);
  return DI_OK;
}

namespace {

Device* FindByRawHandle(HANDLE a_hDevice)
{
  // Handles are the device id plus 1, as GetRawInputDeviceList makes them, so handle 4 stands for
  // id 3. A null handle gives -1, which no device has.
  const intptr_t iId = reinterpret_cast<intptr_t>(a_hDevice) - 1;
  Device* pDevice = FindDevice(int(iId));
  return pDevice && pDevice->bAttached ? pDevice : nullptr;
}

}  // namespace

// Follows the usual two calls: with no list it stores the number of attached devices and returns
// 0, then with a list it fills the entries and returns how many it wrote.
UINT GetRawInputDeviceList(RAWINPUTDEVICELIST* a_pList, UINT* a_puiNumDevices, UINT a_uiSize)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (!a_puiNumDevices || a_uiSize != sizeof(RAWINPUTDEVICELIST))
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return UINT(-1);
  }
  if (HRESULT hFail = TakeFailure("GetRawInputDeviceList"))
  {
    // Keeps the low 16 bits, where an HRESULT made from a Win32 error holds that error: 0x80070005
    // sets 5.
    SetLastError(DWORD(hFail) & 0xFFFF);
    return UINT(-1);
  }
  UINT uiCount = 0;
  for (Device* pDevice : Devices())
    if (pDevice->bAttached) uiCount++;
  if (!a_pList)
  {
    *a_puiNumDevices = uiCount;
    return 0;
  }
  // A list that is too short is not partly filled. The needed count is stored instead, so the
  // caller can enlarge the list and try again.
  if (*a_puiNumDevices < uiCount)
  {
    *a_puiNumDevices = uiCount;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return UINT(-1);
  }
  UINT i = 0;
  // Skips the same devices as the count above. The mutex is held across both loops, so the entries
  // written cannot exceed the number checked.
  for (Device* pDevice : Devices())
  {
    if (!pDevice->bAttached) continue;
    a_pList[i].hDevice = reinterpret_cast<HANDLE>(intptr_t(pDevice->iId) + 1);
    switch (pDevice->oDesc.eKind)
    {
      case DInput8Layer::DeviceKind::Keyboard: a_pList[i].dwType = RIM_TYPEKEYBOARD; break;
      case DInput8Layer::DeviceKind::Mouse: a_pList[i].dwType = RIM_TYPEMOUSE; break;
      default: a_pList[i].dwType = RIM_TYPEHID; break;
    }
    i++;
  }
  return uiCount;
}

UINT GetRawInputDeviceInfoA(HANDLE a_hDevice, UINT a_uiCommand, LPVOID a_pData, UINT* a_pcbSize)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (!a_pcbSize)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return UINT(-1);
  }
  if (HRESULT hFail = TakeFailure("GetRawInputDeviceInfoA"))
  {
    SetLastError(DWORD(hFail) & 0xFFFF);
    return UINT(-1);
  }
  Device* pDevice = FindByRawHandle(a_hDevice);
  if (!pDevice)
  {
    SetLastError(ERROR_INVALID_HANDLE);
    return UINT(-1);
  }
  if (a_uiCommand == RIDI_DEVICENAME)
  {
    const std::string oName = RawInputName(pDevice);
    // Includes the terminating zero, which the copy below writes too.
    const UINT uiNeeded = UINT(oName.size() + 1);
    if (!a_pData)
    {
      *a_pcbSize = uiNeeded;
      return 0;
    }
    if (*a_pcbSize < uiNeeded)
    {
      *a_pcbSize = uiNeeded;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return UINT(-1);
    }
    memcpy(a_pData, oName.c_str(), uiNeeded);
    return uiNeeded;
  }
  if (a_uiCommand == RIDI_DEVICEINFO)
  {
    const UINT uiNeeded = sizeof(RID_DEVICE_INFO);
    if (!a_pData)
    {
      *a_pcbSize = uiNeeded;
      return 0;
    }
    RID_DEVICE_INFO* pInfo = static_cast<RID_DEVICE_INFO*>(a_pData);
    // The caller has to set cbSize in the structure as well as pass a large enough size; either
    // one being wrong gives the same error.
    if (*a_pcbSize < uiNeeded || pInfo->cbSize != uiNeeded)
    {
      *a_pcbSize = uiNeeded;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return UINT(-1);
    }
    memset(pInfo, 0, sizeof(*pInfo));
    // Set again because the line above has cleared the caller's value.
    pInfo->cbSize = uiNeeded;
    switch (pDevice->oDesc.eKind)
    {
      case DInput8Layer::DeviceKind::Keyboard:
        pInfo->dwType = RIM_TYPEKEYBOARD;
        // These keyboard and mouse figures are the same for each device and do not depend on the
        // description; the ids and usage of a pad do.
        pInfo->keyboard.dwType = 4;
        pInfo->keyboard.dwNumberOfFunctionKeys = 12;
        pInfo->keyboard.dwNumberOfKeysTotal = 101;
        break;
      case DInput8Layer::DeviceKind::Mouse:
        pInfo->dwType = RIM_TYPEMOUSE;
        pInfo->mouse.dwNumberOfButtons = 5;
        pInfo->mouse.dwSampleRate = 60;
        break;
      default:
        pInfo->dwType = RIM_TYPEHID;
        pInfo->hid.dwVendorId = pDevice->oDesc.uiVendorId;
        pInfo->hid.dwProductId = pDevice->oDesc.uiProductId;
        pInfo->hid.usUsagePage = 1;
        pInfo->hid.usUsage = pDevice->oDesc.eKind == DInput8Layer::DeviceKind::Gamepad ? 5 : 4;
        break;
    }
    return uiNeeded;
  }
  // Commands other than the two handled above end here.
  SetLastError(ERROR_INVALID_PARAMETER);
  return UINT(-1);
}

namespace DInput8Layer {

// Switches between live and scripted input and starts from a clean registry. Existing DirectInput
// and device objects survive, but the devices of the latter are left unplugged.
void SetScripted(bool a_bScripted)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // SDL is stopped under the old mode, before the devices are cleared, and started again at the
  // end under the new one. Going from live to live therefore restarts it.
  if (s_iNumDirectInputs > 0 && !s_bScripted) StopSDL();
  s_bScripted = a_bScripted;
  ClearDevices();
  Failures().clear();
  s_bFocus = true;
  if (s_iNumDirectInputs > 0 && !s_bScripted) StartSDL();
}

bool IsScripted()
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  return s_bScripted;
}

void Reset()
{
  // Setting the current mode again clears the devices, the prepared failures and the focus state
  // without changing the mode.
  SetScripted(IsScripted());
}

int AddDevice(const DeviceDesc& a_rDesc)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // The returned id is what the other functions here take. In live mode a device can be added in
  // the same way.
  return AddDeviceLocked(a_rDesc)->iId;
}

void SetAttached(int a_iDevice, bool a_bAttached)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  SetAttachedLocked(FindDevice(a_iDevice), a_bAttached);
}

bool IsAttached(int a_iDevice)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iDevice);
  return pDevice && pDevice->bAttached;
}

GUID GetInstanceGUID(int a_iDevice)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iDevice);
  // An unknown id gives an all-zero GUID.
  return pDevice ? pDevice->oInstance : GUID{};
}

// Takes effect when a foreground object is next used. If focus goes and comes back between two
// calls, the object does not notice and stays acquired.
void SetFocus(bool a_bFocus)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  s_bFocus = a_bFocus;
}

void LoseInput(int a_iDevice)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // Marks each acquired object of the device, so each one reports the loss on its own next call.
  // The device itself stays attached.
  if (Device* pDevice = FindDevice(a_iDevice))
    for (DeviceObject* pObject : pDevice->apObjects) pObject->Lose();
}

void Key(int a_iKeyboard, BYTE a_uiScanCode, bool a_bDown)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  FeedKey(FindDevice(a_iKeyboard), a_uiScanCode, a_bDown);
}

void MouseMotion(int a_iMouse, LONG a_iDX, LONG a_iDY)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  FeedMouseMotion(FindDevice(a_iMouse), a_iDX, a_iDY);
}

void MouseWheel(int a_iMouse, LONG a_iDZ)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  FeedMouseWheel(FindDevice(a_iMouse), a_iDZ);
}

void MouseButton(int a_iMouse, int a_iButton, bool a_bDown)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  FeedMouseButton(FindDevice(a_iMouse), a_iButton, a_bDown);
}

// Replaces the whole state at once. Nothing is queued for buffered reading; the state shows up in
// the next GetDeviceState.
void SetJoystickState(int a_iJoystick, const DIJOYSTATE& a_rState)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (Device* pDevice = FindDevice(a_iJoystick)) pDevice->oJoy = a_rState;
}

DIJOYSTATE GetJoystickState(int a_iJoystick)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iJoystick);
  return pDevice ? pDevice->oJoy : DIJOYSTATE{};
}

void SetJoystickAxis(int a_iJoystick, int a_iAxis, LONG a_iValue)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iJoystick);
  if (!pDevice || a_iAxis < 0 || a_iAxis > 5) return;
  // Maps axis numbers 0 to 5 to X, Y, Z, Rx, Ry and Rz; the range check above protects this table.
  // The value is stored as given, without clamping.
  LONG* apAxes[] = {&pDevice->oJoy.lX, &pDevice->oJoy.lY, &pDevice->oJoy.lZ, &pDevice->oJoy.lRx, &pDevice->oJoy.lRy, &pDevice->oJoy.lRz};
  *apAxes[a_iAxis] = a_iValue;
}

void SetJoystickButton(int a_iJoystick, int a_iButton, bool a_bDown)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iJoystick);
  // DIJOYSTATE has 32 buttons, so numbers outside 0 to 31 are ignored.
  if (!pDevice || a_iButton < 0 || a_iButton >= 32) return;
  pDevice->oJoy.rgbButtons[a_iButton] = a_bDown ? 0x80 : 0;
}

void SetJoystickPOV(int a_iJoystick, int a_iPOV, DWORD a_uiValue)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  Device* pDevice = FindDevice(a_iJoystick);
  if (!pDevice || a_iPOV < 0 || a_iPOV >= 4) return;
  // Stored unchanged. DirectInput gives hat angles in hundredths of a degree, so 9000 means right,
  // and 0xFFFFFFFF means centred.
  pDevice->oJoy.rgdwPOV[a_iPOV] = a_uiValue;
}

void FailNext(const char* a_szMethod, HRESULT a_hResult, UINT a_uiCount)
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  if (!a_szMethod) return;
  // Replaces an earlier entry for the same method and does not add to it; a count of 0 cancels it.
  // The name must be spelled exactly as in the TakeFailure calls, or the entry has no effect.
  Failures()[a_szMethod] = Failure{a_hResult, a_uiCount};
}

int GetNumLiveObjects()
{
  std::lock_guard<std::recursive_mutex> oLock(Mutex());
  // Returns to 0 when each DirectInput and device object has been fully released, which makes a
  // missing Release visible.
  return s_iNumLiveObjects;
}

}  // namespace DInput8Layer
