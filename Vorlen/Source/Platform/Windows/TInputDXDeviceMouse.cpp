#include "Platform/Windows/TInputDXDeviceMouse.h"

#include "Win32/Win32Window.h"
#include "Render/TRenderInterface.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS(TInputDXDeviceMouse, TInputDeviceMouse, 0, 1)

namespace {

constexpr DWORD kInputDXDeviceMouseBufferSize = 32;

// The display's size while the render interface has a display.
TBOOL GetDisplaySize(TINT32& a_rWidth, TINT32& a_rHeight, TBOOL* a_pWindowed)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (!pRenderer || !pRenderer->IsDisplayCreated()) return TFALSE;
  TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
  if (!pParams) return TFALSE;
  a_rWidth = TINT32(pParams->uiWidth);
  a_rHeight = TINT32(pParams->uiHeight);
  if (a_pWindowed) *a_pWindowed = pParams->bWindowed;
  return TTRUE;
}

void Clamp(TINT32& a_rValue, TINT32 a_iMax)
{
  if (a_rValue < 0) a_rValue = 0;
  if (a_rValue > a_iMax) a_rValue = a_iMax;
}

}  // namespace

TInputDXDeviceMouse::TInputDXDeviceMouse()
    : m_dwButtonCurrent(0),
      m_dwButtonPrevious(0),
      m_iCursorX(0),
      m_iCursorY(0),
      m_iWheelTotal(0),
      m_iDX(0),
      m_iDY(0),
      m_iDZ(0),
      m_iWheelGranularity(0),
      m_poDXInputDevice(TNULL)
{
  memset(&m_oDeviceInstance, 0, sizeof(m_oDeviceInstance));
  memset(&m_oCaps, 0, sizeof(m_oCaps));
  m_oCaps.dwSize = sizeof(m_oCaps);
}

TInputDXDeviceMouse::~TInputDXDeviceMouse()
{
  Deinitialise();
}

TBOOL TInputDXDeviceMouse::Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice,
                                      TBOOL a_bExclusive)
{
  TASSERT(a_poDeviceInstance != NULL);
  TASSERT(a_poDXInputDevice != NULL);
  if (!a_poDeviceInstance || !a_poDXInputDevice) return TFALSE;
  Release();
  m_oDeviceInstance = *a_poDeviceInstance;
  m_poDXInputDevice = a_poDXInputDevice;
  m_oCaps.dwSize = sizeof(m_oCaps);
  m_poDXInputDevice->GetCapabilities(&m_oCaps);
  if (FAILED(m_poDXInputDevice->SetDataFormat(&c_dfDIMouse))) return TFALSE;
  if (a_hWnd) SetCooperativeLevel(a_hWnd, a_bExclusive);
  DIPROPDWORD oAxisMode = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, DIPROPAXISMODE_REL};
  return SUCCEEDED(m_poDXInputDevice->SetProperty(DIPROP_AXISMODE, &oAxisMode.diph));
}

void TInputDXDeviceMouse::SetCooperativeLevel(HWND a_hWnd, TBOOL a_bExclusive)
{
  if (!m_poDXInputDevice) return;
  m_poDXInputDevice->SetCooperativeLevel(a_hWnd, (a_bExclusive ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE) | DISCL_FOREGROUND);
}

TBOOL TInputDXDeviceMouse::ResetState()
{
  m_dwButtonCurrent = 0;
  m_dwButtonPrevious = 0;
  POINT oCursor = {0, 0};
  GetCursorPos(&oCursor);
  m_iCursorX = oCursor.x;
  m_iCursorY = oCursor.y;
  m_iWheelTotal = 0;
  m_iDX = m_iDY = m_iDZ = 0;
  m_iWheelGranularity = 0;
  DIPROPDWORD oGranularity = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), DIMOFS_Z, DIPH_BYOFFSET}, 0};
  if (m_poDXInputDevice && SUCCEEDED(m_poDXInputDevice->GetProperty(DIPROP_GRANULARITY, &oGranularity.diph)))
    m_iWheelGranularity = TINT32(oGranularity.dwData);
  return TTRUE;
}

TBOOL TInputDXDeviceMouse::Deinitialise()
{
  Release();
  return TTRUE;
}

void TInputDXDeviceMouse::Release()
{
  if (!m_poDXInputDevice) return;
  m_poDXInputDevice->Release();
  m_poDXInputDevice = TNULL;
}

TBOOL TInputDXDeviceMouse::Acquire()
{
  const HRESULT hResult = m_poDXInputDevice ? m_poDXInputDevice->Acquire() : DIERR_NOTINITIALIZED;
  if (FAILED(hResult))
  {
    SetAcquired(TFALSE);
    return TFALSE;
  }
  SetAcquired(TTRUE);
  if (hResult != DI_NOEFFECT) RefreshState();
  return TTRUE;
}

TBOOL TInputDXDeviceMouse::Unacquire()
{
  SetAcquired(TFALSE);
  if (m_poDXInputDevice) m_poDXInputDevice->Unacquire();
  return TTRUE;
}

TBOOL TInputDXDeviceMouse::Flush()
{
  if (!IsAcquired() || !m_poDXInputDevice) return TFALSE;
  DWORD uiCount = INFINITE;
  if (FAILED(m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), TNULL, &uiCount, 0))) return TFALSE;
  RefreshState();
  return TTRUE;
}

void TInputDXDeviceMouse::RefreshState()
{
  if (!IsAcquired() || !m_poDXInputDevice) return;
  m_dwButtonPrevious = m_dwButtonCurrent;
  m_dwButtonCurrent = 0;
  DIMOUSESTATE oState;
  if (FAILED(m_poDXInputDevice->Poll()) || FAILED(m_poDXInputDevice->GetDeviceState(sizeof(oState), &oState))) return;
  for (TINT32 i = 0; i < INPUT_DEVICE_MOUSE_BUTTONS; i++)
    if (oState.rgbButtons[i] & 0x80) m_dwButtonCurrent |= 1u << i;
}

void TInputDXDeviceMouse::Update(TFLOAT a_fDeltaTime)
{
  if (!IsAcquired() || !m_poDXInputDevice) return;
  m_iDX = m_iDY = m_iDZ = 0;
  DIMOUSESTATE oState;
  if (FAILED(m_poDXInputDevice->Poll()) || FAILED(m_poDXInputDevice->GetDeviceState(sizeof(oState), &oState))) return;
  m_iDX += oState.lX;
  m_iCursorX += oState.lX;
  m_iDY += oState.lY;
  m_iCursorY += oState.lY;
  m_iDZ += oState.lZ;
  m_iWheelTotal += oState.lZ;

  TINT32 iWidth, iHeight;
  TBOOL bWindowed = TTRUE;
  if (GetDisplaySize(iWidth, iHeight, &bWindowed) && !bWindowed)
  {
    Clamp(m_iCursorX, iWidth);
    Clamp(m_iCursorY, iHeight);
  }
}

void TInputDXDeviceMouse::ClampCursorToDisplay()
{
  TINT32 iWidth, iHeight;
  if (!GetDisplaySize(iWidth, iHeight, TNULL)) return;
  Clamp(m_iCursorX, iWidth);
  Clamp(m_iCursorY, iHeight);
}

TINT32 TInputDXDeviceMouse::ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  m_dwButtonPrevious = m_dwButtonCurrent;
  TINT32 iCount = ProcessRepeats(a_rEmitter, a_fDeltaTime);

  DIDEVICEOBJECTDATA aData[kInputDXDeviceMouseBufferSize];
  memset(aData, 0, sizeof(aData));
  DWORD uiCount = kInputDXDeviceMouseBufferSize;
  HRESULT hResult = m_poDXInputDevice ? m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData, &uiCount, 0) : DIERR_NOTINITIALIZED;
  if (hResult == DIERR_INPUTLOST)
  {
    Unacquire();
    Acquire();
    uiCount = kInputDXDeviceMouseBufferSize;
    hResult = m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData, &uiCount, 0);
    if (FAILED(hResult)) return 0;
  }
  else if (FAILED(hResult))
  {
    uiCount = 0;
  }

  for (DWORD i = 0; i < uiCount; i++)
  {
    const DIDEVICEOBJECTDATA& rData = aData[i];
    if (rData.dwOfs < DIMOFS_BUTTON0 || rData.dwOfs >= DWORD(DIMOFS_BUTTON0 + INPUT_DEVICE_MOUSE_BUTTONS)) continue;
    const TINT32 iButton = TINT32(rData.dwOfs - DIMOFS_BUTTON0);
    TASSERT(iButton < INPUT_DEVICE_MOUSE_BUTTONS);
    const TUINT32 uiButtonFlag = 1u << iButton;
    if (rData.dwData & 0x80)
    {
      if (!TVERIFY((m_dwButtonCurrent & uiButtonFlag) == 0)) continue;
      m_dwButtonCurrent |= uiButtonFlag;
      TInputInterface::InputEvent oEvent(this, BUTTON_1 + iButton, TInputInterface::EVENT_TYPE_DOWN);
      a_rEmitter.Throw(&oEvent);
      iCount++;
    }
    else if (m_dwButtonCurrent & uiButtonFlag)
    {
      m_dwButtonCurrent &= ~uiButtonFlag;
      TInputInterface::InputEvent oEvent(this, BUTTON_1 + iButton, TInputInterface::EVENT_TYPE_UP);
      a_rEmitter.Throw(&oEvent);
      iCount++;
    }
  }

  if (m_iDX != 0 || m_iDY != 0)
  {
    TInputInterface::InputEvent oEvent(this, AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, m_iDX, m_iDY);
    a_rEmitter.Throw(&oEvent);
    iCount++;
  }

  if (m_iDZ == 0) return iCount;
  {
    TInputInterface::InputEvent oEvent(this, AXIS_WHEEL, TInputInterface::EVENT_TYPE_MOTION, 0.0f, TFLOAT(m_iDZ) * WHEEL_MOTION_SCALE);
    a_rEmitter.Throw(&oEvent);
    iCount++;
  }
  const TINT32 iNotches = m_iWheelGranularity != 0 ? m_iDZ / m_iWheelGranularity : 0;
  if (iNotches == 0) return iCount;
  const TINT32 iDoodad = iNotches < 0 ? BUTTON_WHEEL_BACKWARD : BUTTON_WHEEL_FORWARD;
  const TINT32 iRepeats = (iNotches < 0 ? -iNotches : iNotches) - 1;
  TInputInterface::InputEvent oDown(this, iDoodad, TInputInterface::EVENT_TYPE_DOWN);
  a_rEmitter.Throw(&oDown);
  iCount++;
  for (TINT32 i = 0; i < iRepeats; i++)
  {
    TInputInterface::InputEvent oRepeat(this, iDoodad, TInputInterface::EVENT_TYPE_REPEAT);
    a_rEmitter.Throw(&oRepeat);
    iCount++;
  }
  TInputInterface::InputEvent oUp(this, iDoodad, TInputInterface::EVENT_TYPE_UP);
  a_rEmitter.Throw(&oUp);
  return iCount + 1;
}

TBOOL TInputDXDeviceMouse::IsDown(TINT32 a_iDoodad) const
{
  if (a_iDoodad < BUTTON_1 || a_iDoodad > BUTTON_8) return TFALSE;
  return Dev_IsButtonDown(a_iDoodad) || (m_dwButtonCurrent & (1u << (a_iDoodad - BUTTON_1))) != 0;
}

TBOOL TInputDXDeviceMouse::WasDown(TINT32 a_iDoodad) const
{
  if (a_iDoodad < BUTTON_1 || a_iDoodad > BUTTON_8) return TFALSE;
  return (m_dwButtonPrevious & (1u << (a_iDoodad - BUTTON_1))) != 0;
}

TINT32 TInputDXDeviceMouse::GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  if (a_iDoodad != AXIS_CURSOR) return 0;
  if (a_iAxis == 0) return m_iDX;
  if (a_iAxis == 1) return m_iDY;
  return 0;
}

TFLOAT TInputDXDeviceMouse::GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  if (a_iDoodad == AXIS_CURSOR) return TFLOAT(GetAxisInt(a_iDoodad, a_iAxis));
  if (a_iDoodad == AXIS_WHEEL) return TFLOAT(m_iDZ);
  return 0.0f;
}

}  // namespace Vorlen
