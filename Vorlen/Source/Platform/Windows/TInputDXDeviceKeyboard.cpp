#include "Platform/Windows/TInputDXDeviceKeyboard.h"

#include <cstring>

namespace Vorlen {

TDEFINE_CLASS(TInputDXDeviceKeyboard, TInputDeviceKeyboard, 0, 1)

namespace {

// By doodad - 0x20000: the scan code of each key (0: none).
const TUINT8 s_aScanCodes[TInputDeviceKeyboard::KEYBOARD_NUM_DOODADS] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03,
    0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
    0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13,
    0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
    0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,
    0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B,
    0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33,
    0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
    0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43,
    0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B,
    0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53,
    0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x79, 0x7B,
    0x7D, 0x8D, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95,
    0x96, 0x97, 0x9C, 0x9D, 0xB3, 0xB5, 0xB7, 0xB8,
    0xC7, 0xC5, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0,
    0xD1, 0xD2, 0xD3, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
};

// By scan code: the doodad (0: none).
const TINT32 s_aDoodads[256] = {
    0, 0x20005, 0x20006, 0x20007, 0x20008, 0x20009, 0x2000A, 0x2000B,
    0x2000C, 0x2000D, 0x2000E, 0x2000F, 0x20010, 0x20011, 0x20012, 0x20013,
    0x20014, 0x20015, 0x20016, 0x20017, 0x20018, 0x20019, 0x2001A, 0x2001B,
    0x2001C, 0x2001D, 0x2001E, 0x2001F, 0x20020, 0x20021, 0x20022, 0x20023,
    0x20024, 0x20025, 0x20026, 0x20027, 0x20028, 0x20029, 0x2002A, 0x2002B,
    0x2002C, 0x2002D, 0x2002E, 0x2002F, 0x20030, 0x20031, 0x20032, 0x20033,
    0x20034, 0x20035, 0x20036, 0x20037, 0x20038, 0x20039, 0x2003A, 0x2003B,
    0x2003C, 0x2003D, 0x2003E, 0x2003F, 0x20040, 0x20041, 0x20042, 0x20043,
    0x20044, 0x20045, 0x20046, 0x20047, 0x20048, 0x20049, 0x2004A, 0x2004B,
    0x2004C, 0x2004D, 0x2004E, 0x2004F, 0x20050, 0x20051, 0x20052, 0x20053,
    0x20054, 0x20055, 0x20056, 0x20057, 0, 0, 0, 0x20058,
    0x20059, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0x2005A, 0x2005B, 0x2005C, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0x2005D, 0, 0, 0, 0, 0, 0, 0,
    0, 0x2005E, 0, 0x2005F, 0, 0x20060, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0x20061, 0, 0,
    0x20062, 0x20063, 0x20064, 0x20065, 0x20066, 0x20067, 0x20068, 0x20069,
    0, 0, 0, 0, 0x2006A, 0x2006B, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0x2006C, 0, 0x2006D, 0, 0x2006E,
    0x2006F, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0x20071, 0, 0x20070,
    0x20072, 0x20073, 0, 0x20074, 0, 0x20075, 0, 0x20076,
    0x20077, 0x20078, 0x20079, 0x2007A, 0, 0, 0, 0,
    0, 0, 0, 0x2007B, 0x2007C, 0x2007D, 0x2007E, 0x2007F,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

constexpr TINT32 KEYBOARD_NUM_DOODADS = TInputDeviceKeyboard::KEYBOARD_NUM_DOODADS;

// The character each key types, by doodad - 0x20000; 0: none.
const TWCHAR s_aPlainText[KEYBOARD_NUM_DOODADS] = {
    0, 0, 0, 0, 0, 0, u'1', u'2',
    u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'0',
    u'-', u'=', 0, 0, u'q', u'w', u'e', u'r',
    u't', u'y', u'u', u'i', u'o', u'p', u'[', u']',
    0, 0, u'a', u's', u'd', u'f', u'g', u'h',
    u'j', u'k', u'l', u';', u'\'', u'`', 0, u'\\',
    u'z', u'x', u'c', u'v', u'b', u'n', u'm', u',',
    u'.', u'/', 0, u'*', 0, u' ', 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

const TWCHAR s_aShiftedText[KEYBOARD_NUM_DOODADS] = {
    0, 0, 0, 0, 0, 0, u'!', u'@',
    u'#', u'$', u'%', u'^', u'&', u'*', u'(', u')',
    u'_', u'+', 0, 0, u'Q', u'W', u'E', u'R',
    u'T', u'Y', u'U', u'I', u'O', u'P', u'{', u'}',
    0, 0, u'A', u'S', u'D', u'F', u'G', u'H',
    u'J', u'K', u'L', u';', 0, u'~', 0, u'|',
    u'Z', u'X', u'C', u'V', u'B', u'N', u'M', u'<',
    u'>', u'?', 0, u'*', 0, u' ', 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

constexpr DWORD kInputDXDeviceKeyboardBufferSize = 32;
constexpr TINT32 kScanLeftShift = 0x2A;
constexpr TINT32 kScanRightShift = 0x36;
constexpr TINT32 kScanLeftControl = 0x1D;
constexpr TINT32 kScanRightControl = 0x9D;
constexpr TINT32 kScanLeftAlt = 0x38;
constexpr TINT32 kScanRightAlt = 0xB8;

}  // namespace

TINT32 TInputDXDeviceKeyboard::GetDoodadFromScanCode(TINT32 a_iScanCode)
{
  if (a_iScanCode < 0 || a_iScanCode > 255) return 0;
  return s_aDoodads[a_iScanCode];
}

TINT32 TInputDXDeviceKeyboard::GetScanCodeFromDoodad(TINT32 a_iDoodad)
{
  if (a_iDoodad < DOODAD_FIRST || a_iDoodad > DOODAD_LAST) return 0;
  return s_aScanCodes[a_iDoodad - DOODAD_FIRST];
}

TInputDXDeviceKeyboard::TInputDXDeviceKeyboard()
    : m_pCurrentKeys(m_aKeyBuffers[0]), m_pPreviousKeys(m_aKeyBuffers[1]), m_bUpdated(TFALSE), m_poDXInputDevice(TNULL), m_bComparePending(TFALSE)
{
  memset(m_aKeyBuffers, 0, sizeof(m_aKeyBuffers));
  memset(&m_oDeviceInstance, 0, sizeof(m_oDeviceInstance));
  memset(&m_oCaps, 0, sizeof(m_oCaps));
  m_oCaps.dwSize = sizeof(m_oCaps);
}

TInputDXDeviceKeyboard::~TInputDXDeviceKeyboard()
{
  Deinitialise();
}

TBOOL TInputDXDeviceKeyboard::Initialise(HWND a_hWnd, const DIDEVICEINSTANCEA* a_poDeviceInstance, IDirectInputDevice8A* a_poDXInputDevice)
{
  TASSERT(a_poDeviceInstance != NULL);
  TASSERT(a_poDXInputDevice != NULL);
  if (!a_poDeviceInstance || !a_poDXInputDevice) return TFALSE;
  ResetState();
  Release();
  m_oDeviceInstance = *a_poDeviceInstance;
  m_poDXInputDevice = a_poDXInputDevice;
  m_oCaps.dwSize = sizeof(m_oCaps);
  m_poDXInputDevice->GetCapabilities(&m_oCaps);
  if (FAILED(m_poDXInputDevice->SetDataFormat(&c_dfDIKeyboard))) return TFALSE;
  if (a_hWnd && FAILED(m_poDXInputDevice->SetCooperativeLevel(a_hWnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) return TFALSE;
  m_bUpdated = TFALSE;
  return TTRUE;
}

TBOOL TInputDXDeviceKeyboard::ResetState()
{
  memset(m_aKeyBuffers, 0, sizeof(m_aKeyBuffers));
  m_pCurrentKeys = m_aKeyBuffers[0];
  m_pPreviousKeys = m_aKeyBuffers[1];
  return TTRUE;
}

TBOOL TInputDXDeviceKeyboard::Deinitialise()
{
  Release();
  return TTRUE;
}

void TInputDXDeviceKeyboard::Release()
{
  if (!m_poDXInputDevice) return;
  m_poDXInputDevice->Release();
  m_poDXInputDevice = TNULL;
}

TBOOL TInputDXDeviceKeyboard::Acquire()
{
  m_bUpdated = TFALSE;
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

TBOOL TInputDXDeviceKeyboard::Unacquire()
{
  m_bUpdated = TFALSE;
  SetAcquired(TFALSE);
  if (m_poDXInputDevice) m_poDXInputDevice->Unacquire();
  return TTRUE;
}

void TInputDXDeviceKeyboard::Update(TFLOAT a_fDeltaTime)
{
  if (IsAcquired()) m_bUpdated = TTRUE;
}

TBOOL TInputDXDeviceKeyboard::Flush()
{
  if (!IsAcquired() || !m_poDXInputDevice) return TFALSE;
  DWORD uiCount = INFINITE;
  if (FAILED(m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), TNULL, &uiCount, 0)))
  {
    m_bUpdated = TFALSE;
    return TFALSE;
  }
  RefreshState();
  return TTRUE;
}

void TInputDXDeviceKeyboard::RefreshState()
{
  if (!IsAcquired() || !m_poDXInputDevice) return;
  TUINT8* pSwap = m_pCurrentKeys;
  m_pCurrentKeys = m_pPreviousKeys;
  m_pPreviousKeys = pSwap;
  if (FAILED(m_poDXInputDevice->Poll()) || FAILED(m_poDXInputDevice->GetDeviceState(256, m_pCurrentKeys)))
  {
    m_bUpdated = TFALSE;
    return;
  }
  DWORD uiCount = kInputDXDeviceKeyboardBufferSize;
  if (FAILED(m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), TNULL, &uiCount, 0)))
  {
    m_bUpdated = TFALSE;
    return;
  }
  m_bComparePending = TTRUE;
  m_bUpdated = TTRUE;
}

TBOOL TInputDXDeviceKeyboard::HandleKey(t_Emitter& a_rEmitter, TINT32 a_iScanCode, TUINT8 a_uiState)
{
  if (a_iScanCode < 0 || a_iScanCode > 255) return TFALSE;
  const TINT32 iDoodad = GetDoodadFromScanCode(a_iScanCode);
  if (iDoodad == KEY_TAB && IsAltDown()) return TFALSE;
  const TBOOL bDown = (a_uiState & 0x80) != 0;
  m_pCurrentKeys[a_iScanCode] = bDown ? 0x80 : 0;
  m_pPreviousKeys[a_iScanCode] = bDown ? 0 : 0x80;
  // A key without a doodad changes its state and reports nothing.
  if (iDoodad == 0) return TFALSE;
  if (bDown)
  {
    TInputInterface::InputEvent oEvent(this, iDoodad, TInputInterface::EVENT_TYPE_DOWN, GetKeyText(iDoodad));
    a_rEmitter.Throw(&oEvent);
  }
  else
  {
    TInputInterface::InputEvent oEvent(this, iDoodad, TInputInterface::EVENT_TYPE_UP);
    a_rEmitter.Throw(&oEvent);
  }
  return TTRUE;
}

TINT32 TInputDXDeviceKeyboard::ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime)
{
  if (Dev_HasInjectedKeys())
  {
    TINT32 iCount = 0;
    if (!m_bUpdated) iCount += ProcessRepeats(a_rEmitter, a_fDeltaTime) + ProcessVirtualButtons(a_rEmitter, a_fDeltaTime);
    // Keys queued by listeners while these are played wait for the next frame.
    const TINT32 iNumKeys = ms_iNumDevKeys;
    DevKey aKeys[DEV_MAX_QUEUED_KEYS];
    for (TINT32 i = 0; i < iNumKeys; i++) aKeys[i] = ms_aDevKeys[i];
    ms_iNumDevKeys = 0;
    for (TINT32 i = 0; i < iNumKeys; i++)
    {
      HandleKey(a_rEmitter, GetScanCodeFromDoodad(aKeys[i].m_iDoodad), aKeys[i].m_bDown ? 0x80 : 0);
      iCount++;
    }
    if (!m_bUpdated)
    {
      UpdateVirtualButtons();
      return iCount;
    }
  }

  if (!m_bUpdated) return 0;

  if (m_bComparePending)
  {
    m_bComparePending = TFALSE;
    for (TINT32 iScanCode = 0; iScanCode < 256; iScanCode++)
      if (m_pCurrentKeys[iScanCode] != m_pPreviousKeys[iScanCode]) HandleKey(a_rEmitter, iScanCode, m_pCurrentKeys[iScanCode]);
  }

  DIDEVICEOBJECTDATA aData[kInputDXDeviceKeyboardBufferSize];
  DWORD uiCount = kInputDXDeviceKeyboardBufferSize;
  if (!m_poDXInputDevice || FAILED(m_poDXInputDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), aData, &uiCount, 0)))
  {
    m_bUpdated = TFALSE;
    Unacquire();
    Acquire();
    return 0;
  }
  TINT32 iCount = ProcessRepeats(a_rEmitter, a_fDeltaTime) + ProcessVirtualButtons(a_rEmitter, a_fDeltaTime);
  for (DWORD i = 0; i < uiCount; i++)
    if (HandleKey(a_rEmitter, TINT32(aData[i].dwOfs), TUINT8(aData[i].dwData & 0xFF))) iCount++;
  UpdateVirtualButtons();
  return iCount;
}

TBOOL TInputDXDeviceKeyboard::IsDown(TINT32 a_iDoodad) const
{
  if (!m_bUpdated && !Dev_HasInjectedKeys()) return TFALSE;
  switch (a_iDoodad)
  {
    case VIRTKEY_SHIFT: return IsShiftDown();
    case VIRTKEY_CONTROL: return IsControlDown();
    case VIRTKEY_ALT: return IsAltDown();
    default: break;
  }
  const TINT32 iScanCode = GetScanCodeFromDoodad(a_iDoodad);
  return iScanCode != 0 && (m_pCurrentKeys[iScanCode] & 0x80) != 0;
}

TBOOL TInputDXDeviceKeyboard::WasDown(TINT32 a_iDoodad) const
{
  if (!m_bUpdated) return TFALSE;
  switch (a_iDoodad)
  {
    case VIRTKEY_SHIFT: return ((m_pPreviousKeys[kScanLeftShift] | m_pPreviousKeys[kScanRightShift]) & 0x80) != 0;
    case VIRTKEY_CONTROL: return ((m_pPreviousKeys[kScanLeftControl] | m_pPreviousKeys[kScanRightControl]) & 0x80) != 0;
    case VIRTKEY_ALT: return ((m_pPreviousKeys[kScanLeftAlt] | m_pPreviousKeys[kScanRightAlt]) & 0x80) != 0;
    default: break;
  }
  const TINT32 iScanCode = GetScanCodeFromDoodad(a_iDoodad);
  return iScanCode != 0 && (m_pPreviousKeys[iScanCode] & 0x80) != 0;
}

TBOOL TInputDXDeviceKeyboard::IsShiftDown() const
{
  return ((m_pCurrentKeys[kScanLeftShift] | m_pCurrentKeys[kScanRightShift]) & 0x80) != 0;
}

TBOOL TInputDXDeviceKeyboard::IsControlDown() const
{
  return ((m_pCurrentKeys[kScanLeftControl] | m_pCurrentKeys[kScanRightControl]) & 0x80) != 0;
}

TBOOL TInputDXDeviceKeyboard::IsAltDown() const
{
  return ((m_pCurrentKeys[kScanLeftAlt] | m_pCurrentKeys[kScanRightAlt]) & 0x80) != 0;
}

const TWCHAR* TInputDXDeviceKeyboard::GetKeyText(TINT32 a_iDoodad) const
{
  static TWCHAR s_wszText[2];
  s_wszText[0] = 0;
  s_wszText[1] = 0;
  if (a_iDoodad >= DOODAD_FIRST && a_iDoodad <= DOODAD_LAST)
    s_wszText[0] = (IsShiftDown() ? s_aShiftedText : s_aPlainText)[a_iDoodad - DOODAD_FIRST];
  return s_wszText;
}

}  // namespace Vorlen
