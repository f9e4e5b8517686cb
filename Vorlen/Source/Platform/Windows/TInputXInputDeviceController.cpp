/*
 * Polls an XInput pad and turns its state into the engine's doodad buttons, stick axes and events.
 * The data needs the calls in the order Acquire, Update, ProcessEvents: Acquire reads the pad into
 * m_oFreshState, Update moves the current state to the previous one and the fresh state to the
 * current one, and ProcessEvents reports the differences between those two. The button and axis
 * queries read the stored states and do not poll. The function pointers found by LoadXInput are
 * static, and while they are null a poll fails and no vibration is sent.
 */
#include "Platform/Windows/TInputXInputDeviceController.h"

#include "Platform/Windows/TInputDXDeviceController.h"
#include "Vorlen/TUtil.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputXInputDeviceController, TInputDeviceController, 0, 1)

const char* const TInputXInputDeviceController::ms_aszLibraryNames[NUM_LIBRARY_NAMES] = {"xinput1_4.dll", "xinput1_3.dll",
                                                                                          "xinput9_1_0.dll"};
HMODULE TInputXInputDeviceController::ms_hXInputLibrary = TNULL;
PFN_XInputGetState TInputXInputDeviceController::ms_pfnXInputGetState = TNULL;
PFN_XInputSetState TInputXInputDeviceController::ms_pfnXInputSetState = TNULL;

namespace {

struct ButtonSource
{
  TINT32 iDoodad;
  WORD uiBit;  // 0: a trigger
  // Read only when uiBit is 0; false then means the right trigger.
  TBOOL bLeftTrigger;
};

// A doodad that has no row here is unknown to IsDownIn, and IsDown and WasDown then pass it to the
// base class.
const ButtonSource s_aButtons[] = {
    {TInputDeviceController::BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP, TFALSE},
    {TInputDeviceController::BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT, TFALSE},
    {TInputDeviceController::BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN, TFALSE},
    {TInputDeviceController::BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT, TFALSE},
    {TInputDeviceController::BUTTON_SELECT, XINPUT_GAMEPAD_BACK, TFALSE},
    {TInputDeviceController::BUTTON_START, XINPUT_GAMEPAD_START, TFALSE},
    {TInputDeviceController::BUTTON_STICK_LEFT, XINPUT_GAMEPAD_LEFT_THUMB, TFALSE},
    {TInputDeviceController::BUTTON_STICK_RIGHT, XINPUT_GAMEPAD_RIGHT_THUMB, TFALSE},
    {TInputDeviceController::BUTTON_CONTEXT_1, XINPUT_GAMEPAD_Y, TFALSE},
    {TInputDeviceController::BUTTON_CONTEXT_2, XINPUT_GAMEPAD_B, TFALSE},
    {TInputDeviceController::BUTTON_CONTEXT_3, XINPUT_GAMEPAD_A, TFALSE},
    {TInputDeviceController::BUTTON_CONTEXT_4, XINPUT_GAMEPAD_X, TFALSE},
    {TInputDeviceController::BUTTON_SHOULDER_LEFT_1, XINPUT_GAMEPAD_LEFT_SHOULDER, TFALSE},
    {TInputDeviceController::BUTTON_SHOULDER_LEFT_2, 0, TTRUE},
    {TInputDeviceController::BUTTON_SHOULDER_RIGHT_1, XINPUT_GAMEPAD_RIGHT_SHOULDER, TFALSE},
    {TInputDeviceController::BUTTON_SHOULDER_RIGHT_2, 0, TFALSE},
};

template <typename T>
T LoadProc(HMODULE a_hModule, const char* a_szName)
{
  // A missing export gives null, which stays null through the casts and is what LoadXInput tests
  // for.
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(a_hModule, a_szName)));
}

}  // namespace

TBOOL TInputXInputDeviceController::LoadXInput()
{
  // Once a library is held, further calls succeed without raising its load count, so a single
  // UnloadXInput undoes them all.
  if (ms_hXInputLibrary) return TTRUE;
  for (const char* szName : ms_aszLibraryNames)
  {
    HMODULE hModule = LoadLibraryA(szName);
    if (!hModule) continue;
    ms_pfnXInputGetState = LoadProc<PFN_XInputGetState>(hModule, "XInputGetState");
    ms_pfnXInputSetState = LoadProc<PFN_XInputSetState>(hModule, "XInputSetState");
    if (ms_pfnXInputGetState && ms_pfnXInputSetState)
    {
      ms_hXInputLibrary = hModule;
      TUtil::Log(TUtil::LogType_Info, "TInputXInputDeviceController: loaded %s\n", szName);
      return TTRUE;
    }
    // One of the two may have been found; it would point into the library freed below, and the
    // other methods take a non-null pointer as callable.
    ms_pfnXInputGetState = TNULL;
    ms_pfnXInputSetState = TNULL;
    FreeLibrary(hModule);
  }
  TUtil::Log(TUtil::LogType_Warning, "TInputXInputDeviceController: XInput is not available\n");
  return TFALSE;
}

// Pads with running motors have to be released before this: with the pointers null, Release clears
// the speeds but can no longer send the stop.
void TInputXInputDeviceController::UnloadXInput()
{
  if (!ms_hXInputLibrary) return;
  FreeLibrary(ms_hXInputLibrary);
  ms_hXInputLibrary = TNULL;
  ms_pfnXInputGetState = TNULL;
  ms_pfnXInputSetState = TNULL;
}

TBOOL TInputXInputDeviceController::IsPadConnected(TUINT32 a_uiUserIndex)
{
  XINPUT_STATE oState;
  return ms_pfnXInputGetState && ms_pfnXInputGetState(a_uiUserIndex, &oState) == ERROR_SUCCESS;
}

TInputXInputDeviceController::TInputXInputDeviceController()
    : m_uiUserIndex(0), m_fLeftX(0.0f), m_fLeftY(0.0f), m_fRightX(0.0f), m_fRightY(0.0f), m_uiLastFailedPoll(0), m_bDataValid(TFALSE)
{
  memset(&m_oCurrentState, 0, sizeof(m_oCurrentState));
  memset(&m_oPreviousState, 0, sizeof(m_oPreviousState));
  memset(&m_oFreshState, 0, sizeof(m_oFreshState));
  m_afMotorSpeeds[0] = m_afMotorSpeeds[1] = 0.0f;
}

TInputXInputDeviceController::~TInputXInputDeviceController()
{
  Release();
}

void TInputXInputDeviceController::SetUserIndex(TUINT32 a_uiUserIndex)
{
  m_uiUserIndex = a_uiUserIndex;
  // The stored states still come from the former index, so ProcessEvents stays silent until the
  // next Update.
  m_bDataValid = TFALSE;
}

void TInputXInputDeviceController::ThrowStatus(TInputInterface::DEVICE_STATUS a_eStatus)
{
  if (!m_pInputInterface) return;
  TInputInterface::DeviceStatusEvent oEvent = {this, a_eStatus};
  m_pInputInterface->GetDeviceStatusEmitter().Throw(&oEvent);
}

// Connection changes are reported only on a transition: a pad that stays present, or stays absent,
// throws no status event.
TBOOL TInputXInputDeviceController::Acquire()
{
  // Cleared before anything can fail, so that a lost pad's old state produces no events.
  m_bDataValid = TFALSE;
  const DWORD uiNow = GetTickCount();
  // Only a pad that is not acquired waits, and 0 means that no poll has failed yet. After a
  // failure at tick 5000, a call at 5600 returns at once and one at 6000 polls again. The unsigned
  // difference stays right when the tick count wraps.
  if (!IsAcquired() && m_uiLastFailedPoll != 0 && uiNow - m_uiLastFailedPoll < RETRY_DELAY) return TFALSE;

  if (ms_pfnXInputGetState && ms_pfnXInputGetState(m_uiUserIndex, &m_oFreshState) == ERROR_SUCCESS)
  {
    if (!IsAcquired())
    {
      // Thrown before SetAcquired, so a handler still sees the pad as not acquired.
      ThrowStatus(TInputInterface::DEVICE_STATUS_CONNECTED);
      // Buttons held while the pad came back report no change.
      m_oCurrentState = m_oFreshState;
    }
    SetAcquired(TTRUE);
    return TTRUE;
  }
  m_uiLastFailedPoll = uiNow;
  if (IsAcquired()) ThrowStatus(TInputInterface::DEVICE_STATUS_DISCONNECTED);
  SetAcquired(TFALSE);
  return TFALSE;
}

// Throws no status event, but the next successful Acquire will report the pad as connected again.
TBOOL TInputXInputDeviceController::Unacquire()
{
  SetAcquired(TFALSE);
  m_bDataValid = TFALSE;
  return TTRUE;
}

void TInputXInputDeviceController::Release()
{
  // A pad whose motors are already at rest is sent nothing.
  if (ms_pfnXInputSetState && (m_afMotorSpeeds[0] != 0.0f || m_afMotorSpeeds[1] != 0.0f))
  {
    XINPUT_VIBRATION oStop = {0, 0};
    ms_pfnXInputSetState(m_uiUserIndex, &oStop);
  }
  m_afMotorSpeeds[0] = m_afMotorSpeeds[1] = 0.0f;
}

void TInputXInputDeviceController::Update(TFLOAT a_fDeltaTime)
{
  // The order matters: the current state must be saved before it is overwritten, and GetRawAxis
  // below reads the new current state.
  m_oPreviousState = m_oCurrentState;
  m_oCurrentState = m_oFreshState;
  m_fLeftX = TInputDXDeviceController::NormaliseAxis(GetRawAxis(STICK_LEFT, 0));
  m_fLeftY = TInputDXDeviceController::NormaliseAxis(GetRawAxis(STICK_LEFT, 1));
  m_fRightX = TInputDXDeviceController::NormaliseAxis(GetRawAxis(STICK_RIGHT, 0));
  m_fRightY = TInputDXDeviceController::NormaliseAxis(GetRawAxis(STICK_RIGHT, 1));
  UpdateVirtualButtons();
  m_bDataValid = TTRUE;
}

// Button events come only from changes, while both stick positions are thrown on every call with
// valid data, moved or not. The two position events are the 2 added to the result, so one newly
// pressed button with no repeats or virtual buttons returns 3.
TINT32 TInputXInputDeviceController::ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  if (!m_bDataValid) return 0;
  TINT32 iCount = ProcessRepeats(a_rEmitter, a_fDeltaTime) + ProcessVirtualButtons(a_rEmitter, a_fDeltaTime);
  for (TINT32 iDoodad : ms_aButtonDoodads)
  {
    const TBOOL bDown = IsDownIn(m_oCurrentState, iDoodad, TNULL);
    const TBOOL bWasDown = IsDownIn(m_oPreviousState, iDoodad, TNULL);
    if (bDown == bWasDown) continue;
    TInputInterface::InputEvent oEvent(this, iDoodad, bDown ? TInputInterface::EVENT_TYPE_DOWN : TInputInterface::EVENT_TYPE_UP);
    a_rEmitter.Throw(&oEvent);
    iCount++;
  }
  TInputInterface::InputEvent oLeft(this, STICK_LEFT, TInputInterface::EVENT_TYPE_POSITION, m_fLeftX, m_fLeftY);
  a_rEmitter.Throw(&oLeft);
  TInputInterface::InputEvent oRight(this, STICK_RIGHT, TInputInterface::EVENT_TYPE_POSITION, m_fRightX, m_fRightY);
  a_rEmitter.Throw(&oRight);
  return iCount + 2;
}

// a_pKnown may be null; otherwise it tells a button that is up from a doodad that is not in the
// table, as both return false.
TBOOL TInputXInputDeviceController::IsDownIn(const XINPUT_STATE& a_rState, TINT32 a_iDoodad, TBOOL* a_pKnown)
{
  for (const ButtonSource& rButton : s_aButtons)
  {
    if (rButton.iDoodad != a_iDoodad) continue;
    if (a_pKnown) *a_pKnown = TTRUE;
    if (rButton.uiBit) return (a_rState.Gamepad.wButtons & rButton.uiBit) != 0;
    const BYTE uiTrigger = rButton.bLeftTrigger ? a_rState.Gamepad.bLeftTrigger : a_rState.Gamepad.bRightTrigger;
    // The threshold itself still counts as up: 30 is released, 31 is pressed.
    return uiTrigger > TRIGGER_THRESHOLD;
  }
  if (a_pKnown) *a_pKnown = TFALSE;
  return TFALSE;
}

TBOOL TInputXInputDeviceController::IsDown(TINT32 a_iDoodad) const
{
  TBOOL bKnown = TFALSE;
  const TBOOL bDown = IsDownIn(m_oCurrentState, a_iDoodad, &bKnown);
  return bKnown ? bDown : TInputDeviceController::IsDown(a_iDoodad);
}

TBOOL TInputXInputDeviceController::WasDown(TINT32 a_iDoodad) const
{
  TBOOL bKnown = TFALSE;
  const TBOOL bDown = IsDownIn(m_oPreviousState, a_iDoodad, &bKnown);
  return bKnown ? bDown : TInputDeviceController::WasDown(a_iDoodad);
}

// X is shifted, so -32768, 0 and 32767 become 0, 32768 and 65535. Y is also turned over: 32767
// (up) becomes 0 and -32768 becomes 65535. A resting Y gives 0x7FFF, one below the centre.
TINT32 TInputXInputDeviceController::GetRawAxis(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  const XINPUT_GAMEPAD& rPad = m_oCurrentState.Gamepad;
  if (a_iDoodad == STICK_LEFT && a_iAxis == 0) return TINT32(rPad.sThumbLX) + 0x8000;
  if (a_iDoodad == STICK_LEFT && a_iAxis == 1) return 0x7FFF - TINT32(rPad.sThumbLY);
  if (a_iDoodad == STICK_RIGHT && a_iAxis == 0) return TINT32(rPad.sThumbRX) + 0x8000;
  if (a_iDoodad == STICK_RIGHT && a_iAxis == 1) return 0x7FFF - TINT32(rPad.sThumbRY);
  return 0x8000;
}

// The signed offset from the centre without a dead zone, so a resting Y axis reads -1 here.
// Unknown sticks or axes give 0.
TINT32 TInputXInputDeviceController::GetAxisInt2(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  if ((a_iDoodad != STICK_LEFT && a_iDoodad != STICK_RIGHT) || (a_iAxis != 0 && a_iAxis != 1)) return 0;
  TINT32 iValue = GetRawAxis(a_iDoodad, a_iAxis) - 0x8000;
  if (iValue < -AXIS_LIMIT) iValue = -AXIS_LIMIT;
  if (iValue > AXIS_LIMIT) iValue = AXIS_LIMIT;
  return iValue;
}

TINT32 TInputXInputDeviceController::GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  const TINT32 iValue = GetAxisInt2(a_iDoodad, a_iAxis);
  // The range is not stretched after the dead zone: 7500 gives 0, but 7501 gives 7501, so the
  // value jumps at the edge.
  return iValue > DEAD_ZONE || iValue < -DEAD_ZONE ? iValue : 0;
}

TFLOAT TInputXInputDeviceController::GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  // AXIS_SCALE is 1 / AXIS_LIMIT: 16000 becomes 0.5, and the clamp in GetAxisInt2 keeps the result
  // within -1 to 1.
  return TFLOAT(GetAxisInt(a_iDoodad, a_iAxis)) * AXIS_SCALE;
}

TFLOAT TInputXInputDeviceController::GetAxisFloat2(TINT32 a_iDoodad, TINT32 a_iAxis) const
{
  return TFLOAT(GetAxisInt2(a_iDoodad, a_iAxis)) * AXIS_SCALE;
}

void TInputXInputDeviceController::SetVibration(TINT32 a_iMotor, TFLOAT a_fSpeed, TBOOL a_bFlag)
{
  if (!ms_pfnXInputSetState || (a_iMotor != 0 && a_iMotor != 1)) return;
  if (a_fSpeed < 0.0f) a_fSpeed = 0.0f;
  if (a_fSpeed > 1.0f) a_fSpeed = 1.0f;
  // Compared after the clamp, so asking for 1.5 when the motor already runs at 1.0 sends nothing.
  if (a_fSpeed == m_afMotorSpeeds[a_iMotor]) return;
  m_afMotorSpeeds[a_iMotor] = a_fSpeed;
  XINPUT_VIBRATION oVibration;
  // One call sets both motors, so the stored speed of the other one is sent along. XInput's left
  // motor is the low-frequency one, hence the crossed indices. A speed of 0.5 becomes 32767, the
  // fraction being cut off.
  oVibration.wLeftMotorSpeed = WORD(TUINT32(m_afMotorSpeeds[1] * 65535.0f));
  oVibration.wRightMotorSpeed = WORD(TUINT32(m_afMotorSpeeds[0] * 65535.0f));
  ms_pfnXInputSetState(m_uiUserIndex, &oVibration);
}

}  // namespace Vorlen
