// The keyboard: 128 doodads, 0x20005 to 0x2007F one per physical key, the
// virtual Shift, Control and Alt keys (down while either key of the pair is)
// and a virtual stick made of up to two maps of four direction keys. It also
// keeps the developer's injected keys, which the back end plays back as
// real key changes.
#pragma once

#include "Input/TInputDevice.h"

namespace Vorlen {

class TInputDeviceKeyboard : public TInputDevice
{
  TDECLARE_CLASS(TInputDeviceKeyboard, TInputDevice)

public:
  static constexpr TINT32 KEYBOARD_NUM_DOODADS = 128;
  static constexpr TINT32 VIRTSTK_DIRECTIONAL_MAPS = 2;
  static constexpr TINT32 DEV_MAX_QUEUED_KEYS = 32;
  static constexpr TINT32 NUM_VIRTUAL_KEYS = 3;

  enum DOODAD : TINT32
  {
    DOODAD_FIRST = 0x20000,
    VIRTSTK = 0x20001,
    VIRTKEY_SHIFT = 0x20002,
    VIRTKEY_CONTROL = 0x20003,
    VIRTKEY_ALT = 0x20004,
    KEY_ESCAPE = 0x20005,
    KEY_1 = 0x20006,
    KEY_2 = 0x20007,
    KEY_3 = 0x20008,
    KEY_4 = 0x20009,
    KEY_5 = 0x2000A,
    KEY_6 = 0x2000B,
    KEY_7 = 0x2000C,
    KEY_8 = 0x2000D,
    KEY_9 = 0x2000E,
    KEY_0 = 0x2000F,
    KEY_MINUS = 0x20010,
    KEY_EQUALS = 0x20011,
    KEY_BACK = 0x20012,
    KEY_TAB = 0x20013,
    KEY_Q = 0x20014,
    KEY_W = 0x20015,
    KEY_E = 0x20016,
    KEY_R = 0x20017,
    KEY_T = 0x20018,
    KEY_Y = 0x20019,
    KEY_U = 0x2001A,
    KEY_I = 0x2001B,
    KEY_O = 0x2001C,
    KEY_P = 0x2001D,
    KEY_LBRACKET = 0x2001E,
    KEY_RBRACKET = 0x2001F,
    KEY_RETURN = 0x20020,
    KEY_LCONTROL = 0x20021,
    KEY_A = 0x20022,
    KEY_S = 0x20023,
    KEY_D = 0x20024,
    KEY_F = 0x20025,
    KEY_G = 0x20026,
    KEY_H = 0x20027,
    KEY_J = 0x20028,
    KEY_K = 0x20029,
    KEY_L = 0x2002A,
    KEY_SEMICOLON = 0x2002B,
    KEY_APOSTROPHE = 0x2002C,
    KEY_GRAVE = 0x2002D,
    KEY_LSHIFT = 0x2002E,
    KEY_BACKSLASH = 0x2002F,
    KEY_Z = 0x20030,
    KEY_X = 0x20031,
    KEY_C = 0x20032,
    KEY_V = 0x20033,
    KEY_B = 0x20034,
    KEY_N = 0x20035,
    KEY_M = 0x20036,
    KEY_COMMA = 0x20037,
    KEY_PERIOD = 0x20038,
    KEY_SLASH = 0x20039,
    KEY_RSHIFT = 0x2003A,
    KEY_MULTIPLY = 0x2003B,
    KEY_LMENU = 0x2003C,
    KEY_SPACE = 0x2003D,
    KEY_CAPITAL = 0x2003E,
    KEY_F1 = 0x2003F,
    KEY_F2 = 0x20040,
    KEY_F3 = 0x20041,
    KEY_F4 = 0x20042,
    KEY_F5 = 0x20043,
    KEY_F6 = 0x20044,
    KEY_F7 = 0x20045,
    KEY_F8 = 0x20046,
    KEY_F9 = 0x20047,
    KEY_F10 = 0x20048,
    KEY_NUMLOCK = 0x20049,
    KEY_SCROLL = 0x2004A,
    KEY_NUMPAD7 = 0x2004B,
    KEY_NUMPAD8 = 0x2004C,
    KEY_NUMPAD9 = 0x2004D,
    KEY_SUBTRACT = 0x2004E,
    KEY_NUMPAD4 = 0x2004F,
    KEY_NUMPAD5 = 0x20050,
    KEY_NUMPAD6 = 0x20051,
    KEY_ADD = 0x20052,
    KEY_NUMPAD1 = 0x20053,
    KEY_NUMPAD2 = 0x20054,
    KEY_NUMPAD3 = 0x20055,
    KEY_NUMPAD0 = 0x20056,
    KEY_DECIMAL = 0x20057,
    KEY_F11 = 0x20058,
    KEY_F12 = 0x20059,
    KEY_F13 = 0x2005A,
    KEY_F14 = 0x2005B,
    KEY_F15 = 0x2005C,
    KEY_KANA = 0x2005D,
    KEY_CONVERT = 0x2005E,
    KEY_NOCONVERT = 0x2005F,
    KEY_YEN = 0x20060,
    KEY_NUMPADEQUALS = 0x20061,
    KEY_CIRCUMFLEX = 0x20062,
    KEY_AT = 0x20063,
    KEY_COLON = 0x20064,
    KEY_UNDERLINE = 0x20065,
    KEY_KANJI = 0x20066,
    KEY_STOP = 0x20067,
    KEY_AX = 0x20068,
    KEY_UNLABELED = 0x20069,
    KEY_NUMPADENTER = 0x2006A,
    KEY_RCONTROL = 0x2006B,
    KEY_NUMPADCOMMA = 0x2006C,
    KEY_DIVIDE = 0x2006D,
    KEY_SYSRQ = 0x2006E,
    KEY_RMENU = 0x2006F,
    KEY_HOME = 0x20070,
    KEY_PAUSE = 0x20071,
    KEY_UP = 0x20072,
    KEY_PRIOR = 0x20073,
    KEY_LEFT = 0x20074,
    KEY_RIGHT = 0x20075,
    KEY_END = 0x20076,
    KEY_DOWN = 0x20077,
    KEY_NEXT = 0x20078,
    KEY_INSERT = 0x20079,
    KEY_DELETE = 0x2007A,
    KEY_LWIN = 0x2007B,
    KEY_RWIN = 0x2007C,
    KEY_APPS = 0x2007D,
    KEY_POWER = 0x2007E,
    KEY_SLEEP = 0x2007F,
    DOODAD_LAST = 0x2007F,
  };

  struct DevKey
  {
    TINT32 m_iDoodad;
    TBOOL m_bDown;
  };

  TInputDeviceKeyboard();
  ~TInputDeviceKeyboard() override;

  TINT32 GetAxisCount() const override { return 0; }
  TBOOL GetDoodadProperties(TINT32 a_iDoodad, DoodadProperties& a_rProperties) const override;
  const char* GetButtonFromDoodad(TINT32 a_iDoodad) const override;
  TINT32 GetAxisInt(TINT32 a_iDoodad, TINT32 a_iAxis) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const override { return 0.0f; }

  // The left or the right key of the pair is down.
  virtual TBOOL IsShiftDown() const = 0;
  virtual TBOOL IsControlDown() const = 0;
  virtual TBOOL IsAltDown() const = 0;
  virtual TBOOL WasDown(TINT32 a_iDoodad) const = 0;
  // The character the key types, as a one-character string (empty for keys
  // that type none); the buffer is shared and overwritten by the next call.
  virtual const TWCHAR* GetKeyText(TINT32 a_iDoodad) const = 0;
  // The virtual stick's position, then the virtual keys' changes.
  virtual TINT32 ProcessVirtualButtons(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime);

  // Map 0 or 1: the keys for y+, y-, x- and x+ (0: none).
  void SetVirtStickDoodads(TINT32 a_iMapID, TINT32 a_iYPlus, TINT32 a_iYMinus, TINT32 a_iXMinus, TINT32 a_iXPlus);
  void GetVirtStickDoodads(TINT32 a_iMapID, TINT32& a_rYPlus, TINT32& a_rYMinus, TINT32& a_rXMinus, TINT32& a_rXPlus) const;
  // The virtual stick from the mapped keys; later assignments win.
  void UpdateVirtualButtons();
  TFLOAT GetVirtStickX() const { return m_fVirtStickX; }
  TFLOAT GetVirtStickY() const { return m_fVirtStickY; }

  // Injected keys: the first one turns the injected mode on for good; a key
  // beyond the 32 queued is dropped.
  static void Dev_QueueKey(TINT32 a_iDoodad, TBOOL a_bDown);
  static TBOOL Dev_HasInjectedKeys() { return ms_bDevKeys; }
  static TINT32 Dev_GetNumQueuedKeys() { return ms_iNumDevKeys; }
  // Tests: the injected state as at start.
  static void Dev_Reset();

protected:
  TFLOAT m_fVirtStickX;
  TFLOAT m_fVirtStickY;
  TFLOAT m_fPrevVirtStickX;
  TFLOAT m_fPrevVirtStickY;
  TINT32 m_aVirtStickDoodads[VIRTSTK_DIRECTIONAL_MAPS][4];
  // Whether each virtual key was last reported down.
  TBOOL m_abVirtualKeyDown[NUM_VIRTUAL_KEYS];

  static DevKey ms_aDevKeys[DEV_MAX_QUEUED_KEYS];
  static TINT32 ms_iNumDevKeys;
  static TBOOL ms_bDevKeys;
};

}  // namespace Vorlen
