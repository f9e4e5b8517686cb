/*
 * Combines physical keys into three virtual keys and a direction stick, and holds a small queue of
 * injected key changes. UpdateVirtualButtons computes the stick from the mapped keys and
 * ProcessVirtualButtons throws its position, so the update has to come first for the position to
 * be current. The virtual keys need no such step: ProcessVirtualButtons asks IsDown for them
 * itself and compares the answer with what it last reported. The queue is static, so it belongs to
 * no single keyboard object; here it is only filled and reset.
 */
#include "Input/TInputDeviceKeyboard.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TInputDeviceKeyboard, TInputDevice, 0, 1)

TInputDeviceKeyboard::DevKey TInputDeviceKeyboard::ms_aDevKeys[DEV_MAX_QUEUED_KEYS];
TINT32 TInputDeviceKeyboard::ms_iNumDevKeys = 0;
// Kept apart from the count, so injected mode does not depend on keys still waiting in the queue.
TBOOL TInputDeviceKeyboard::ms_bDevKeys = TFALSE;

namespace {

// By doodad - 0x20000; DirectInput's names of the keys.
const char* const s_aszKeyNames[TInputDeviceKeyboard::KEYBOARD_NUM_DOODADS] = {
    "UNKNOWN", "UNKNOWN", "VIRTKEY_SHIFT", "VIRTKEY_CONTROL",
    "VIRTKEY_ALT", "KEY_ESCAPE", "KEY_1", "KEY_2",
    "KEY_3", "KEY_4", "KEY_5", "KEY_6",
    "KEY_7", "KEY_8", "KEY_9", "KEY_0",
    "KEY_MINUS", "KEY_EQUALS", "KEY_BACK", "KEY_TAB",
    "KEY_Q", "KEY_W", "KEY_E", "KEY_R",
    "KEY_T", "KEY_Y", "KEY_U", "KEY_I",
    "KEY_O", "KEY_P", "KEY_LBRACKET", "KEY_RBRACKET",
    "KEY_RETURN", "KEY_LCONTROL", "KEY_A", "KEY_S",
    "KEY_D", "KEY_F", "KEY_G", "KEY_H",
    "KEY_J", "KEY_K", "KEY_L", "KEY_SEMICOLON",
    "KEY_APOSTROPHE", "KEY_GRAVE", "KEY_LSHIFT", "KEY_BACKSLASH",
    "KEY_Z", "KEY_X", "KEY_C", "KEY_V",
    "KEY_B", "KEY_N", "KEY_M", "KEY_COMMA",
    "KEY_PERIOD", "KEY_SLASH", "KEY_RSHIFT", "KEY_MULTIPLY",
    "KEY_LMENU", "KEY_SPACE", "KEY_CAPITAL", "KEY_F1",
    "KEY_F2", "KEY_F3", "KEY_F4", "KEY_F5",
    "KEY_F6", "KEY_F7", "KEY_F8", "KEY_F9",
    "KEY_F10", "KEY_NUMLOCK", "KEY_SCROLL", "KEY_NUMPAD7",
    "KEY_NUMPAD8", "KEY_NUMPAD9", "KEY_SUBTRACT", "KEY_NUMPAD4",
    "KEY_NUMPAD5", "KEY_NUMPAD6", "KEY_ADD", "KEY_NUMPAD1",
    "KEY_NUMPAD2", "KEY_NUMPAD3", "KEY_NUMPAD0", "KEY_DECIMAL",
    "KEY_F11", "KEY_F12", "KEY_F13", "KEY_F14",
    "KEY_F15", "KEY_KANA", "KEY_CONVERT", "KEY_NOCONVERT",
    "KEY_YEN", "KEY_NUMPADEQUALS", "KEY_CIRCUMFLEX", "KEY_AT",
    "KEY_COLON", "KEY_UNDERLINE", "KEY_KANJI", "KEY_STOP",
    "KEY_AX", "KEY_UNLABELED", "KEY_NUMPADENTER", "KEY_RCONTROL",
    "KEY_NUMPADCOMMA", "KEY_DIVIDE", "KEY_SYSRQ", "KEY_RMENU",
    "KEY_HOME", "UNKNOWN", "KEY_UP", "KEY_PRIOR",
    "KEY_LEFT", "KEY_RIGHT", "KEY_END", "KEY_DOWN",
    "KEY_NEXT", "KEY_INSERT", "KEY_DELETE", "KEY_LWIN",
    "KEY_RWIN", "KEY_APPS", "UNKNOWN", "UNKNOWN",
};

struct VirtualKey
{
  TINT32 iDoodad;
  TINT32 iLeft;
  TINT32 iRight;
};

// The order matters: an entry's position is also its index in m_abVirtualKeyDown.
const VirtualKey s_aVirtualKeys[TInputDeviceKeyboard::NUM_VIRTUAL_KEYS] = {
    {TInputDeviceKeyboard::VIRTKEY_SHIFT, TInputDeviceKeyboard::KEY_LSHIFT, TInputDeviceKeyboard::KEY_RSHIFT},
    {TInputDeviceKeyboard::VIRTKEY_CONTROL, TInputDeviceKeyboard::KEY_LCONTROL, TInputDeviceKeyboard::KEY_RCONTROL},
    {TInputDeviceKeyboard::VIRTKEY_ALT, TInputDeviceKeyboard::KEY_LMENU, TInputDeviceKeyboard::KEY_RMENU},
};

}  // namespace

TInputDeviceKeyboard::TInputDeviceKeyboard()
    : m_fVirtStickX(0.0f), m_fVirtStickY(0.0f), m_fPrevVirtStickX(0.0f), m_fPrevVirtStickY(0.0f)
{
  // Zero marks a direction as unmapped, so the stick stays centred until SetVirtStickDoodads
  // assigns keys.
  for (auto& rMap : m_aVirtStickDoodads)
    for (TINT32& rDoodad : rMap) rDoodad = 0;
  for (TBOOL& rDown : m_abVirtualKeyDown) rDown = TFALSE;
}

TInputDeviceKeyboard::~TInputDeviceKeyboard() = default;

TBOOL TInputDeviceKeyboard::GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const
{
  if (a_iDoodad < DOODAD_FIRST || a_iDoodad > DOODAD_LAST) return TFALSE;
  a_rProperties.m_iAxisCount = 0;
  a_rProperties.m_bIsAnalog = TFALSE;
  return TTRUE;
}

const char* TInputDeviceKeyboard::GetButtonFromDoodad(TINT32 a_iDoodad) const
{
  if (a_iDoodad < DOODAD_FIRST || a_iDoodad > DOODAD_LAST) return "UNKNOWN";
  return s_aszKeyNames[a_iDoodad - DOODAD_FIRST];
}

TINT32 TInputDeviceKeyboard::ProcessVirtualButtons(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  TInputInterface::InputEvent oStick(this, VIRTSTK, TInputInterface::EVENT_TYPE_POSITION, m_fVirtStickX, m_fVirtStickY);
  a_rEmitter.Throw(&oStick);
  TINT32 iCount = 1;

  // One down when either key of the pair became down, one up when neither
  // is any more; the state last reported is remembered.
  for (TINT32 i = 0; i < NUM_VIRTUAL_KEYS; i++)
  {
    const VirtualKey& rKey = s_aVirtualKeys[i];
    // Left Shift down gives one down event; adding right Shift gives nothing, nor does letting
    // left go, and the up comes when right is released too. A press and release that both fall
    // between two calls throw nothing, as only the current state is read.
    const TBOOL bDown = IsDown(rKey.iLeft) || IsDown(rKey.iRight);
    if (bDown && !m_abVirtualKeyDown[i])
    {
      // Recorded before the throw, so a listener that calls back into this method does not cause
      // the same down twice.
      m_abVirtualKeyDown[i] = TTRUE;
      TInputInterface::InputEvent oEvent(this, rKey.iDoodad, TInputInterface::EVENT_TYPE_DOWN);
      a_rEmitter.Throw(&oEvent);
      iCount++;
    }
    else if (!bDown && m_abVirtualKeyDown[i])
    {
      m_abVirtualKeyDown[i] = TFALSE;
      TInputInterface::InputEvent oEvent(this, rKey.iDoodad, TInputInterface::EVENT_TYPE_UP);
      a_rEmitter.Throw(&oEvent);
      iCount++;
    }
  }
  return iCount;
}

void TInputDeviceKeyboard::SetVirtStickDoodads(TINT32 a_iMapID, TINT32 a_iYPlus, TINT32 a_iYMinus, TINT32 a_iXMinus, TINT32 a_iXPlus)
{
  if (!TVERIFY(a_iMapID >= 0 && a_iMapID < VIRTSTK_DIRECTIONAL_MAPS)) return;
  m_aVirtStickDoodads[a_iMapID][0] = a_iYPlus;
  m_aVirtStickDoodads[a_iMapID][1] = a_iYMinus;
  m_aVirtStickDoodads[a_iMapID][2] = a_iXMinus;
  m_aVirtStickDoodads[a_iMapID][3] = a_iXPlus;
}

void TInputDeviceKeyboard::GetVirtStickDoodads(TINT32 a_iMapID, TINT32& a_rYPlus, TINT32& a_rYMinus, TINT32& a_rXMinus, TINT32& a_rXPlus) const
{
  // On a rejected id the caller's four variables keep their old values, so they need values of
  // their own beforehand.
  if (!TVERIFY(a_iMapID >= 0 && a_iMapID < VIRTSTK_DIRECTIONAL_MAPS)) return;
  a_rYPlus = m_aVirtStickDoodads[a_iMapID][0];
  a_rYMinus = m_aVirtStickDoodads[a_iMapID][1];
  a_rXMinus = m_aVirtStickDoodads[a_iMapID][2];
  a_rXPlus = m_aVirtStickDoodads[a_iMapID][3];
}

void TInputDeviceKeyboard::UpdateVirtualButtons()
{
  m_fPrevVirtStickX = m_fVirtStickX;
  m_fPrevVirtStickY = m_fVirtStickY;
  m_fVirtStickX = 0.0f;
  m_fVirtStickY = 0.0f;
  for (const auto& rMap : m_aVirtStickDoodads)
  {
    const TINT32 iYPlus = rMap[0];
    const TINT32 iYMinus = rMap[1];
    const TINT32 iXMinus = rMap[2];
    const TINT32 iXPlus = rMap[3];
    // Opposite keys do not cancel: the plus test runs after the minus test, so holding both gives
    // 1. Map 1 is read after map 0 and overrides it: y+ held in map 0 and y- held in map 1 give
    // -1. The tests against 0 skip unmapped directions without asking IsDown.
    if (iYMinus > 0 && IsDown(iYMinus)) m_fVirtStickY = -1.0f;
    if (iYPlus > 0 && IsDown(iYPlus)) m_fVirtStickY = 1.0f;
    if (iXMinus > 0 && IsDown(iXMinus)) m_fVirtStickX = -1.0f;
    if (iXPlus > 0 && IsDown(iXPlus)) m_fVirtStickX = 1.0f;
  }
}

void TInputDeviceKeyboard::Dev_QueueKey(TINT32 a_iDoodad, TBOOL a_bDown)
{
  // Set before the check for a full queue, so even a dropped key leaves injected mode on.
  ms_bDevKeys = TTRUE;
  if (ms_iNumDevKeys >= DEV_MAX_QUEUED_KEYS) return;
  ms_aDevKeys[ms_iNumDevKeys].m_iDoodad = a_iDoodad;
  ms_aDevKeys[ms_iNumDevKeys].m_bDown = a_bDown;
  ms_iNumDevKeys++;
}

void TInputDeviceKeyboard::Dev_Reset()
{
  // Old entries stay in the array, but the zero count puts them out of use and the next key
  // overwrites slot 0.
  ms_iNumDevKeys = 0;
  ms_bDevKeys = TFALSE;
}

}  // namespace Vorlen
