#include "Platform/Windows/TInputDXInterface.h"

#include "Win32/Win32Window.h"
#include "Platform/Windows/TInputDXDeviceController.h"
#include "Platform/Windows/TInputDXDeviceKeyboard.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "Vorlen/TUtil.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS(TInputDXInterface, TInputInterface, 0, 1)

TInputDXInterface::TInputDXInterface() : m_poDirectInput8(TNULL), m_hMainWindow(TNULL), m_bMouseExclusive(TTRUE) {}

TInputDXInterface::~TInputDXInterface()
{
  ReleaseAllDevices();
  if (m_poDirectInput8)
  {
    m_poDirectInput8->Release();
    m_poDirectInput8 = TNULL;
  }
}

TBOOL TInputDXInterface::Initialise()
{
  TASSERT(TNULL == m_poDirectInput8);
  if (m_poDirectInput8) return TFALSE;
  if (FAILED(DirectInput8Create(GetModuleHandleA(TNULL), DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&m_poDirectInput8),
                                TNULL)))
  {
    m_poDirectInput8 = TNULL;
    return TFALSE;
  }
  if (!m_hMainWindow) m_hMainWindow = FindWindowA("TRenderD3DInterface", TNULL);

  if (TInputXInputDeviceController::LoadXInput())
  {
    for (TUINT32 uiUser = 0; uiUser < XUSER_MAX_COUNT; uiUser++)
    {
      if (!TInputXInputDeviceController::IsPadConnected(uiUser)) continue;
      TInputXInputDeviceController* pPad = new (std::nothrow) TInputXInputDeviceController;
      if (!pPad) continue;
      pPad->SetUserIndex(uiUser);
      AddDevice(pPad);
      pPad->Acquire();
    }
  }

  if (FAILED(m_poDirectInput8->EnumDevices(DI8DEVCLASS_ALL, &EnumerateDeviceCallback, this, DIEDFL_ATTACHEDONLY)))
  {
    Deinitialise();
    return TFALSE;
  }
  return TTRUE;
}

TBOOL TInputDXInterface::Deinitialise()
{
  ReleaseAllDevices();
  if (m_poDirectInput8)
  {
    m_poDirectInput8->Release();
    m_poDirectInput8 = TNULL;
  }
  TInputXInputDeviceController::UnloadXInput();
  return TTRUE;
}

void TInputDXInterface::SetExclusiveMode(TBOOL a_bExclusive)
{
  if (TInputDXDeviceMouse* pMouse = GetDeviceByIndex<TInputDXDeviceMouse>(0))
  {
    pMouse->Unacquire();
    pMouse->SetCooperativeLevel(m_hMainWindow, a_bExclusive);
    pMouse->Acquire();
  }
  TInputInterface::SetExclusiveMode(a_bExclusive);
}

TBOOL TInputDXInterface::SetBufferSize(IDirectInputDevice8A* a_pDevice, DWORD a_uiSize)
{
  DIPROPDWORD oBufferSize = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, a_uiSize};
  return a_pDevice && SUCCEEDED(a_pDevice->SetProperty(DIPROP_BUFFERSIZE, &oBufferSize.diph));
}

TBOOL TInputDXInterface::IsXInputDevice(const GUID& a_rProductGuid)
{
  UINT uiNumDevices = 0;
  if (GetRawInputDeviceList(TNULL, &uiNumDevices, sizeof(RAWINPUTDEVICELIST)) != 0 || uiNumDevices == 0) return TFALSE;
  RAWINPUTDEVICELIST* pList = static_cast<RAWINPUTDEVICELIST*>(TMalloc(TUINT32(uiNumDevices * sizeof(RAWINPUTDEVICELIST))));
  if (!pList) return TFALSE;
  TBOOL bResult = TFALSE;
  if (GetRawInputDeviceList(pList, &uiNumDevices, sizeof(RAWINPUTDEVICELIST)) != UINT(-1))
  {
    for (UINT i = 0; i < uiNumDevices; i++)
    {
      if (pList[i].dwType != RIM_TYPEHID) continue;
      RID_DEVICE_INFO oInfo;
      memset(&oInfo, 0, sizeof(oInfo));
      oInfo.cbSize = sizeof(oInfo);
      UINT uiSize = sizeof(oInfo);
      if (GetRawInputDeviceInfoA(pList[i].hDevice, RIDI_DEVICEINFO, &oInfo, &uiSize) == UINT(-1)) break;
      const DWORD uiIds = (oInfo.hid.dwVendorId & 0xFFFF) | ((oInfo.hid.dwProductId & 0xFFFF) << 16);
      if (uiIds != a_rProductGuid.Data1) continue;
      char szName[256];
      UINT uiChars = sizeof(szName);
      if (GetRawInputDeviceInfoA(pList[i].hDevice, RIDI_DEVICENAME, szName, &uiChars) == UINT(-1)) break;
      szName[sizeof(szName) - 1] = 0;
      if (strstr(szName, "IG_") || strstr(szName, "ig_"))
      {
        bResult = TTRUE;
        break;
      }
    }
  }
  TFree(pList);
  return bResult;
}

BOOL CALLBACK TInputDXInterface::EnumerateDeviceCallback(LPCDIDEVICEINSTANCEA a_poDeviceInstance, LPVOID a_pRef)
{
  TInputDXInterface* poDXInputInterface = static_cast<TInputDXInterface*>(a_pRef);
  TASSERT(poDXInputInterface != NULL);
  TASSERT(a_poDeviceInstance != NULL);
  if (!poDXInputInterface || !a_poDeviceInstance) return DIENUM_CONTINUE;
  return poDXInputInterface->AddEnumeratedDevice(a_poDeviceInstance);
}

BOOL TInputDXInterface::AddEnumeratedDevice(LPCDIDEVICEINSTANCEA a_poDeviceInstance)
{
  DWORD uiType = GET_DIDEVICE_TYPE(a_poDeviceInstance->dwDevType);
  if ((a_poDeviceInstance->dwDevType & DIDEVTYPE_HID) && a_poDeviceInstance->wUsagePage == 1 &&
      (a_poDeviceInstance->wUsage == 4 || a_poDeviceInstance->wUsage == 5))
    uiType = DI8DEVTYPE_GAMEPAD;

  switch (uiType)
  {
    case DI8DEVTYPE_MOUSE:
    {
      IDirectInputDevice8A* pDevice = TNULL;
      if (FAILED(m_poDirectInput8->CreateDevice(GUID_SysMouse, &pDevice, TNULL))) return DIENUM_CONTINUE;
      TInputDXDeviceMouse* pMouse = GetDeviceByIndex<TInputDXDeviceMouse>(0);
      const TBOOL bNew = pMouse == TNULL;
      if (bNew)
      {
        pMouse = new (std::nothrow) TInputDXDeviceMouse;
        if (!pMouse)
        {
          pDevice->Release();
          return DIENUM_CONTINUE;
        }
      }
      else if (pMouse->GetDeviceInstance().dwDevType & DIDEVTYPE_HID)
      {
        pDevice->Release();
        return DIENUM_CONTINUE;
      }
      if (!pMouse->Initialise(m_hMainWindow, a_poDeviceInstance, pDevice, m_bMouseExclusive))
      {
        if (!bNew) RemoveDevice(pMouse);
        delete pMouse;
        return DIENUM_CONTINUE;
      }
      if (!SetBufferSize(pDevice, DEVICE_BUFFER_SIZE))
      {
        if (bNew) delete pMouse;
        return DIENUM_STOP;
      }
      if (bNew)
      {
        pMouse->ResetState();
        pMouse->Acquire();
        AddDevice(pMouse);
      }
      return DIENUM_CONTINUE;
    }
    case DI8DEVTYPE_KEYBOARD:
    {
      IDirectInputDevice8A* pDevice = TNULL;
      if (FAILED(m_poDirectInput8->CreateDevice(a_poDeviceInstance->guidInstance, &pDevice, TNULL))) return DIENUM_CONTINUE;
      TInputDXDeviceKeyboard* pKeyboard = new (std::nothrow) TInputDXDeviceKeyboard;
      if (!pKeyboard)
      {
        pDevice->Release();
        return DIENUM_CONTINUE;
      }
      if (!pKeyboard->Initialise(m_hMainWindow, a_poDeviceInstance, pDevice))
      {
        delete pKeyboard;
        return DIENUM_CONTINUE;
      }
      if (!SetBufferSize(pDevice, DEVICE_BUFFER_SIZE))
      {
        delete pKeyboard;
        return DIENUM_STOP;
      }
      const DWORD uiLevel = (GetExclusiveMode() ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE) | DISCL_FOREGROUND | DISCL_NOWINKEY;
      if (FAILED(pDevice->SetCooperativeLevel(m_hMainWindow, uiLevel)))
      {
        delete pKeyboard;
        return DIENUM_CONTINUE;
      }
      pKeyboard->ResetState();
      pKeyboard->Acquire();
      AddDevice(pKeyboard);
      return DIENUM_CONTINUE;
    }
    case DI8DEVTYPE_JOYSTICK:
    case DI8DEVTYPE_GAMEPAD:
    {
      if (TInputXInputDeviceController::IsXInputLoaded() && IsXInputDevice(a_poDeviceInstance->guidProduct)) return DIENUM_CONTINUE;
      IDirectInputDevice8A* pDevice = TNULL;
      if (FAILED(m_poDirectInput8->CreateDevice(a_poDeviceInstance->guidInstance, &pDevice, TNULL))) return DIENUM_CONTINUE;
      TInputDXDeviceController* pController = new (std::nothrow) TInputDXDeviceController;
      if (!pController)
      {
        pDevice->Release();
        return DIENUM_CONTINUE;
      }
      if (!pController->Initialise(m_hMainWindow, a_poDeviceInstance, pDevice))
      {
        delete pController;
        return DIENUM_CONTINUE;
      }
      TUtil::Log("TInputDXInterface: added controller '%s'\n", a_poDeviceInstance->tszProductName);
      pController->CreateEffects();
      AddDevice(pController);
      pController->Acquire();
      return DIENUM_CONTINUE;
    }
    default: return DIENUM_CONTINUE;
  }
}

}  // namespace Vorlen
