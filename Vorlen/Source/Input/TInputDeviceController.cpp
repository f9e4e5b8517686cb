/*
 * Turns the two analogue sticks into eight on/off buttons and the D-pad into a stick, and answers
 * queries about a controller's doodads. UpdateVirtualButtons needs this frame's hardware state in
 * place, since it reads it through the virtual GetAxisFloat and IsDown. It keeps two byte buffers,
 * this update's and the last one's, and ProcessVirtualButtons throws an event wherever they
 * differ. Each update therefore goes with one processing pass: a second update in between loses
 * changes, and a second pass throws them again.
 */
#include "Input/TInputDeviceController.h"

#include "Core/TMemory.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputDeviceController, TInputDevice, 0, 1)

const TINT32 TInputDeviceController::ms_aButtonDoodads[16] = {
    BUTTON_CONTEXT_1,       BUTTON_CONTEXT_2,        BUTTON_CONTEXT_3,       BUTTON_CONTEXT_4,
    BUTTON_SHOULDER_LEFT_2, BUTTON_SHOULDER_RIGHT_2, BUTTON_SHOULDER_LEFT_1, BUTTON_SHOULDER_RIGHT_1,
    BUTTON_SELECT,          BUTTON_STICK_LEFT,       BUTTON_STICK_RIGHT,     BUTTON_START,
    BUTTON_DPAD_UP,         BUTTON_DPAD_RIGHT,       BUTTON_DPAD_DOWN,       BUTTON_DPAD_LEFT,
};

namespace {

// Indexed by doodad - 0x10001, so the order must follow the DOODAD enum: VIRTSTK_DPAD, 0x1001B,
// reads entry 26, the last.
const char* const s_aszNames[] = {
    "BUTTON_DPAD_UP",          "BUTTON_DPAD_RIGHT",         "BUTTON_DPAD_DOWN",         "BUTTON_DPAD_LEFT",
    "BUTTON_SELECT",           "BUTTON_START",              "BUTTON_STICK_LEFT",        "BUTTON_STICK_RIGHT",
    "BUTTON_CONTEXT_1",        "BUTTON_CONTEXT_2",          "BUTTON_CONTEXT_3",         "BUTTON_CONTEXT_4",
    "BUTTON_SHOULDER_LEFT_1",  "BUTTON_SHOULDER_LEFT_2",    "BUTTON_SHOULDER_RIGHT_1",  "BUTTON_SHOULDER_RIGHT_2",
    "VIRTBTN_STICK_LEFT_UP",   "VIRTBTN_STICK_LEFT_RIGHT",  "VIRTBTN_STICK_LEFT_DOWN",  "VIRTBTN_STICK_LEFT_LEFT",
    "VIRTBTN_STICK_RIGHT_UP",  "VIRTBTN_STICK_RIGHT_RIGHT", "VIRTBTN_STICK_RIGHT_DOWN", "VIRTBTN_STICK_RIGHT_LEFT",
    "STICK_LEFT",              "STICK_RIGHT",               "VIRTSTK_DPAD",
};

// The gap between the two thresholds keeps a stick resting near one limit from toggling its
// button. Pushed to 0.8 it presses, back at 0.6 it is still down, and at 0.4 it releases.
constexpr TFLOAT kPressThreshold = 0.75f;
constexpr TFLOAT kReleaseThreshold = 0.5f;

// A virtual button in the negative direction of an axis, then in the
// positive one: pressed beyond 0.75, released within 0.5.
TUINT8 Negative(TUINT8 a_uiPrevious, TFLOAT a_fValue)
{
  if (a_uiPrevious == 0 && a_fValue < -kPressThreshold) return 1;
  if (a_uiPrevious == 1 && a_fValue > -kReleaseThreshold) return 0;
  return a_uiPrevious;
}

TUINT8 Positive(TUINT8 a_uiPrevious, TFLOAT a_fValue)
{
  if (a_uiPrevious == 0 && a_fValue > kPressThreshold) return 1;
  if (a_uiPrevious == 1 && a_fValue < kReleaseThreshold) return 0;
  return a_uiPrevious;
}

}  // namespace

TINT32 TInputDeviceController::GetButtonIndex(TINT32 a_iDoodad)
{
  for (TINT32 i = 0; i < 16; i++)
    if (ms_aButtonDoodads[i] == a_iDoodad) return i;
  return -1;
}

TInputDeviceController::TInputDeviceController()
    : m_pVirtualButtons(static_cast<TUINT8*>(TMalloc(NUM_VIRTUAL_BUTTONS))),
      m_pPrevVirtualButtons(static_cast<TUINT8*>(TMalloc(NUM_VIRTUAL_BUTTONS))),
      m_fDPadStickX(0.0f),
      m_fDPadStickY(0.0f),
      m_fPrevDPadStickX(0.0f),
      m_fPrevDPadStickY(0.0f)
{
  // A failed allocation leaves a null pointer that the other methods check for: the virtual
  // buttons then read as up and throw no events, while the D-pad stick still works.
  if (m_pVirtualButtons) memset(m_pVirtualButtons, 0, NUM_VIRTUAL_BUTTONS);
  if (m_pPrevVirtualButtons) memset(m_pPrevVirtualButtons, 0, NUM_VIRTUAL_BUTTONS);
}

TInputDeviceController::~TInputDeviceController()
{
  TFree(m_pVirtualButtons);
  TFree(m_pPrevVirtualButtons);
}

TBOOL TInputDeviceController::GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const
{
  if (a_iDoodad >= DOODAD_FIRST && a_iDoodad <= VIRTBTN_STICK_RIGHT_LEFT)
  {
    a_rProperties.m_iAxisCount = 0;
    a_rProperties.m_bIsAnalog = TFALSE;
    return TTRUE;
  }
  if (a_iDoodad >= STICK_LEFT && a_iDoodad <= VIRTSTK_DPAD)
  {
    a_rProperties.m_iAxisCount = 2;
    a_rProperties.m_bIsAnalog = TTRUE;
    return TTRUE;
  }
  return TFALSE;
}

const char* TInputDeviceController::GetButtonFromDoodad(TINT32 a_iDoodad) const
{
  if (a_iDoodad < BUTTON_DPAD_UP || a_iDoodad > VIRTSTK_DPAD) return "UNKNOWN";
  return s_aszNames[a_iDoodad - BUTTON_DPAD_UP];
}

// Knows the virtual buttons only and gives TFALSE for anything else. An override has to answer for
// the physical buttons, or the D-pad stick in UpdateVirtualButtons stays at 0.
TBOOL TInputDeviceController::IsDown(TINT32 a_iDoodad) const
{
  if (a_iDoodad < VIRTBTN_STICK_LEFT_UP || a_iDoodad > VIRTBTN_STICK_RIGHT_LEFT || !m_pVirtualButtons) return TFALSE;
  return m_pVirtualButtons[a_iDoodad - VIRTBTN_STICK_LEFT_UP] == 1;
}

TBOOL TInputDeviceController::WasDown(TINT32 a_iDoodad) const
{
  if (a_iDoodad < VIRTBTN_STICK_LEFT_UP || a_iDoodad > VIRTBTN_STICK_RIGHT_LEFT || !m_pPrevVirtualButtons) return TFALSE;
  return m_pPrevVirtualButtons[a_iDoodad - VIRTBTN_STICK_LEFT_UP] == 1;
}

void TInputDeviceController::UpdateVirtualButtons()
{
  // After the swap the previous pointer holds the last result, and the current one holds bytes
  // from the update before that, all eight of which are overwritten below.
  TUINT8* pSwap = m_pVirtualButtons;
  m_pVirtualButtons = m_pPrevVirtualButtons;
  m_pPrevVirtualButtons = pSwap;

  if (m_pVirtualButtons && m_pPrevVirtualButtons)
  {
    const TINT32 aiSticks[2] = {STICK_LEFT, STICK_RIGHT};
    for (TINT32 iStick = 0; iStick < 2; iStick++)
    {
      const TFLOAT fX = GetAxisFloat(aiSticks[iStick], 0);
      const TFLOAT fY = GetAxisFloat(aiSticks[iStick], 1);
      // The left stick owns bytes 0 to 3 and the right one 4 to 7, in the order of the VIRTBTN
      // doodads, so IsDown can index by subtraction. Between the thresholds a button copies its
      // previous byte.
      const TUINT8* pPrevious = m_pPrevVirtualButtons + 4 * iStick;
      TUINT8* pCurrent = m_pVirtualButtons + 4 * iStick;
      // Up, right, down, left; negative y is up.
      pCurrent[0] = Negative(pPrevious[0], fY);
      pCurrent[1] = Positive(pPrevious[1], fX);
      pCurrent[2] = Positive(pPrevious[2], fY);
      pCurrent[3] = Negative(pPrevious[3], fX);
    }
  }

  m_fPrevDPadStickX = m_fDPadStickX;
  m_fPrevDPadStickY = m_fDPadStickY;
  // Opposite directions do not cancel: left wins over right, and up wins over down.
  m_fDPadStickX = IsDown(BUTTON_DPAD_LEFT) ? -1.0f : (IsDown(BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f);
  m_fDPadStickY = IsDown(BUTTON_DPAD_UP) ? -1.0f : (IsDown(BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
}

TINT32 TInputDeviceController::ProcessVirtualButtons(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  TINT32 iCount = 0;
  if (m_pVirtualButtons && m_pPrevVirtualButtons)
  {
    for (TINT32 i = 0; i < NUM_VIRTUAL_BUTTONS; i++)
    {
      if (m_pVirtualButtons[i] == m_pPrevVirtualButtons[i]) continue;
      TInputInterface::InputEvent oEvent(this, VIRTBTN_STICK_LEFT_UP + i,
                                         m_pVirtualButtons[i] == 1 ? TInputInterface::EVENT_TYPE_DOWN : TInputInterface::EVENT_TYPE_UP);
      a_rEmitter.Throw(&oEvent);
      iCount++;
    }
  }
  // Thrown on every call, even when the stick has not moved, so the result is at least 1. Two
  // changed buttons give 3.
  TInputInterface::InputEvent oStick(this, VIRTSTK_DPAD, TInputInterface::EVENT_TYPE_POSITION, m_fDPadStickX, m_fDPadStickY);
  a_rEmitter.Throw(&oStick);
  return iCount + 1;
}

}  // namespace Vorlen
