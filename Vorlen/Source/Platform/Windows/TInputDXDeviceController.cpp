/*
 * Turns one DirectInput joystick into button and stick events. Initialise takes over the device
 * and Acquire makes it readable; each frame Update then has to run before ProcessEvents, which
 * throws the buttons that differ between the last two states. Both states hold the buttons in the
 * common order, so the event loop and the down queries index them alike. The sticks take two ways
 * out: events carry values normalised in Update, while the axis getters work on the raw state with
 * their own centre and dead zone.
 */
#include "Platform/Windows/TInputDXDeviceController.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputDXDeviceController, TInputDeviceController, 0, 1)

namespace {

constexpr TUINT16 kSonyVendor = 0x054C;
const TUINT16 s_aSonyProducts[] = {0x05C4, 0x09CC, 0x0BA0, 0x0CE6, 0x0DF2};

// Where each of a Sony pad's first 14 buttons goes; -1: dropped.
const TINT32 s_aSonyButtonMap[14] = {3, 2, 1, 0, 6, 7, 4, 5, 8, 11, 9, 10, -1, -1};

// 1 / 24500, where 24500 is the travel from the dead zone's edge at 7500 to the clamp at 32000.
constexpr TFLOAT kNormaliseFactor = 4.0816325e-5f;

}  // namespace

TInputDXDeviceController::TInputDXDeviceController()
    : m_poDXInputDevice(TNULL), m_fLeftX(0.0f), m_fLeftY(0.0f), m_fRightX(0.0f), m_fRightY(0.0f), m_bDataValid(TFALSE)
{
  memset(&m_oDeviceInstance, 0, sizeof(m_oDeviceInstance));
  memset(&m_oCaps, 0, sizeof(m_oCaps));
  m_oCaps.dwSize = sizeof(m_oCaps);
  memset(&m_oJoyState, 0, sizeof(m_oJoyState));
  memset(&m_oPrevJoyState, 0, sizeof(m_oPrevJoyState));
}

TInputDXDeviceController::~TInputDXDeviceController()
{
  Release();
}

TBOOL TInputDXDeviceController::Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice)
{
  CreateEffects();
  if (!a_poDeviceInstance || !a_poDXInputDevice) return TFALSE;
  m_oDeviceInstance = *a_poDeviceInstance;
  // Kept without an AddRef, while Release() gives up one reference: the caller's reference passes
  // over here, even if the data format is refused below.
  m_poDXInputDevice = a_poDXInputDevice;
  m_oCaps.dwSize = sizeof(m_oCaps);
  m_poDXInputDevice->GetCapabilities(&m_oCaps);
  // DirectInput wants the format before Acquire(), and it fixes the DIJOYSTATE layout that Update
  // reads.
  if (FAILED(m_poDXInputDevice->SetDataFormat(&c_dfDIJoystick))) return TFALSE;
  m_bDataValid = TFALSE;
  return TTRUE;
}

void TInputDXDeviceController::Release()
{
  if (!m_poDXInputDevice) return;
  m_poDXInputDevice->Release();
  m_poDXInputDevice = TNULL;
}

void TInputDXDeviceController::ThrowStatus(TInputInterface::DEVICE_STATUS a_eStatus)
{
  if (!m_pInputInterface) return;
  TInputInterface::DeviceStatusEvent oEvent = {this, a_eStatus};
  m_pInputInterface->GetDeviceStatusEmitter().Throw(&oEvent);
}

TBOOL TInputDXDeviceController::Acquire()
{
  m_bDataValid = TFALSE;
  const HRESULT hResult = m_poDXInputDevice ? m_poDXInputDevice->Acquire() : DIERR_NOTINITIALIZED;
  if (FAILED(hResult))
  {
    // The flag still holds the old state here, so repeated failures report one disconnection.
    if (IsAcquired()) ThrowStatus(TInputInterface::DEVICE_STATUS_DISCONNECTED);
    SetAcquired(TFALSE);
    return TFALSE;
  }
  if (!IsAcquired()) ThrowStatus(TInputInterface::DEVICE_STATUS_CONNECTED);
  SetAcquired(TTRUE);
  return TTRUE;
}

TBOOL TInputDXDeviceController::Unacquire()
{
  SetAcquired(TFALSE);
  m_bDataValid = TFALSE;
  if (m_poDXInputDevice) m_poDXInputDevice->Unacquire();
  return TTRUE;
}

void TInputDXDeviceController::Update(TFLOAT a_fDeltaTime)
{
  if (!m_poDXInputDevice || FAILED(m_poDXInputDevice->Poll())) return;
  // Taken after the previous remap and before the new read, so both states use the same button
  // order.
  m_oPrevJoyState = m_oJoyState;
  if (FAILED(m_poDXInputDevice->GetDeviceState(sizeof(m_oJoyState), &m_oJoyState))) return;
  if (IsSonyController()) RemapSonyButtons(m_oJoyState);
  m_fLeftX = NormaliseAxis(m_oJoyState.lX);
  m_fLeftY = NormaliseAxis(m_oJoyState.lY);
  m_fRightX = NormaliseAxis(m_oJoyState.lZ);
  m_fRightY = NormaliseAxis(m_oJoyState.lRz);
  UpdateVirtualButtons();
  m_bDataValid = TTRUE;
}

TINT32 TInputDXDeviceController::ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  if (!m_bDataValid) return 0;
  TINT32 iCount = ProcessRepeats(a_rEmitter, a_fDeltaTime) + ProcessVirtualButtons(a_rEmitter, a_fDeltaTime);
  for (TINT32 i = 0; i < 16; i++)
  {
    const TBOOL bDown = (m_oJoyState.rgbButtons[i] & 0x80) != 0;
    const TBOOL bWasDown = (m_oPrevJoyState.rgbButtons[i] & 0x80) != 0;
    if (bDown == bWasDown) continue;
    TInputInterface::InputEvent oEvent(this, ms_aButtonDoodads[i], bDown ? TInputInterface::EVENT_TYPE_DOWN : TInputInterface::EVENT_TYPE_UP);
    a_rEmitter.Throw(&oEvent);
    iCount++;
  }
  TInputInterface::InputEvent oLeft(this, STICK_LEFT, TInputInterface::EVENT_TYPE_POSITION, m_fLeftX, m_fLeftY);
  a_rEmitter.Throw(&oLeft);
  TInputInterface::InputEvent oRight(this, STICK_RIGHT, TInputInterface::EVENT_TYPE_POSITION, m_fRightX, m_fRightY);
  a_rEmitter.Throw(&oRight);
  // The two stick positions are thrown every time, moved or not, and count as events.
  return iCount + 2;
}

TBOOL TInputDXDeviceController::IsDown(TINT32 a_iDoodad) const
{
  const TINT32 iIndex = GetButtonIndex(a_iDoodad);
  if (iIndex < 0) return TInputDeviceController::IsDown(a_iDoodad);
  return (m_oJoyState.rgbButtons[iIndex] & 0x80) != 0;
}

TBOOL TInputDXDeviceController::WasDown(TINT32 a_iDoodad) const
{
  const TINT32 iIndex = GetButtonIndex(a_iDoodad);
  if (iIndex < 0) return TInputDeviceController::WasDown(a_iDoodad);
  return (m_oPrevJoyState.rgbButtons[iIndex] & 0x80) != 0;
}

TINT32 TInputDXDeviceController::GetRawAxis(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  if (a_iDoodad == STICK_LEFT && a_iAxis == 0) return m_oJoyState.lX;
  if (a_iDoodad == STICK_LEFT && a_iAxis == 1) return m_oJoyState.lY;
  if (a_iDoodad == STICK_RIGHT && a_iAxis == 0) return m_oJoyState.lZ;
  if (a_iDoodad == STICK_RIGHT && a_iAxis == 1) return m_oJoyState.lRz;
  return -1;
}

TINT32 TInputDXDeviceController::GetAxisInt2(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  const TINT32 iRaw = GetRawAxis(a_iDoodad, a_iAxis);
  return iRaw < 0 ? 0 : iRaw - AXIS_CENTRE;
}

TINT32 TInputDXDeviceController::GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  const TINT32 iValue = GetAxisInt2(a_iDoodad, a_iAxis);
  // Raw 40000 gives 8000 and passes; 39500 gives exactly 7500 and becomes 0. The edge is not
  // subtracted, so GetAxisFloat starts at about 0.234 just past it, unlike NormaliseAxis.
  return iValue > DEAD_ZONE || iValue < -DEAD_ZONE ? iValue : 0;
}

TFLOAT TInputDXDeviceController::GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  return TFLOAT(GetAxisInt(a_iDoodad, a_iAxis)) * AXIS_SCALE;
}

TFLOAT TInputDXDeviceController::GetAxisFloat2(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  return TFLOAT(GetAxisInt2(a_iDoodad, a_iAxis)) * AXIS_SCALE;
}

TBOOL TInputDXDeviceController::IsSonyController() const
{
  // The low word is the vendor and the high word the product, so 0x05C4054C matches the first
  // table entry.
  const TUINT32 uiIds = m_oDeviceInstance.guidProduct.Data1;
  if ((uiIds & 0xFFFF) != kSonyVendor) return TFALSE;
  for (TUINT16 uiProduct : s_aSonyProducts)
    if ((uiIds >> 16) == uiProduct) return TTRUE;
  return TFALSE;
}

void TInputDXDeviceController::RemapSonyButtons(DIJOYSTATE& a_rState)
{
  // A separate array is needed because the map swaps slots: button 0 goes to 3 and 3 to 0.
  // Remapping a state twice would scramble it.
  TUINT8 aButtons[16] = {};
  for (TINT32 i = 0; i < 14; i++)
    if (s_aSonyButtonMap[i] != -1) aButtons[s_aSonyButtonMap[i]] = a_rState.rgbButtons[i];
  const DWORD uiHat = a_rState.rgdwPOV[0];
  // The hat is an angle in hundredths of a degree, clockwise from up, and a low word of 0xFFFF
  // means centred. The ranges share their ends, so a diagonal sets two buttons: 4500 gives 12 and
  // 13.
  if ((uiHat & 0xFFFF) != 0xFFFF)
  {
    if (uiHat >= 31500 || uiHat <= 4500) aButtons[12] = 0x80;
    if (uiHat >= 4500 && uiHat <= 13500) aButtons[13] = 0x80;
    if (uiHat >= 13500 && uiHat <= 22500) aButtons[14] = 0x80;
    if (uiHat >= 22500 && uiHat <= 31500) aButtons[15] = 0x80;
  }
  memcpy(a_rState.rgbButtons, aButtons, 16);
  memset(a_rState.rgbButtons + 16, 0, 16);
}

// Raw 0 is clamped to -32000 and gives -1; 50000 gives 17232, less 7500 is 9732, about 0.397.
// Values inside the dead zone are pushed to its edge, so the result grows from 0 without a jump.
TFLOAT TInputDXDeviceController::NormaliseAxis(TINT32 a_iRaw)
{
  TINT32 iValue = a_iRaw - 32768;
  if (iValue < 0)
  {
    if (iValue < -32000) iValue = -32000;
    if (iValue > -7500) iValue = -7500;
    return TFLOAT(iValue + 7500) * kNormaliseFactor;
  }
  if (iValue < 7500) iValue = 7500;
  if (iValue > 32000) iValue = 32000;
  return TFLOAT(iValue - 7500) * kNormaliseFactor;
}

}  // namespace Vorlen
