/*
 * Holds the player's options and moves them between the registry, a saved-settings buffer and the
 * systems that use them. The constructor sets defaults and loads the registry on top;
 * LoadSavedSettings can later replace the whole m_oSaved block. The setters here store the value
 * and, apart from SetDisplay, mark a bit in m_uiChangedBits; ApplySettings acts on the language
 * and control bits, then clears them all.
 */
#include "AOptions.h"

#include <cstdlib>
#include <cstring>

#include "Locale/ALocaleManager.h"
#include "T2Locale/T2Locale.h"
#include "Win32/Win32.h"
#include "Win32/Win32Registry.h"
#include "Vorlen/T2String8.h"
#include "Win32/Win32.h"
#include "Win32/Win32Registry.h"

using namespace Vorlen;

TDEFINE_CLASS(AOptions, TObject, 0, 1)

TBOOL AOptions::ms_bBorderless = TFALSE;

namespace {

const char* const kRegistryKey = "Software\\Qorvant\\Pastrel";
constexpr DWORD kMaxTextSize = 512;
// Only so many characters of the gamma text have their commas read as points.
constexpr size_t kGammaCommaRange = 16;

TFLOAT s_fRenderDistanceScale = 0.0f;

// Writes the output only on success, so a missing value or one of another type leaves the caller's
// default standing.
TBOOL ReadNumber(HKEY a_hKey, const char* a_szName, DWORD* a_pNumber)
{
  DWORD uiType = REG_NONE;
  DWORD uiNumber = 0;
  DWORD uiSize = sizeof(uiNumber);
  if (RegQueryValueExA(a_hKey, a_szName, TNULL, &uiType, reinterpret_cast<LPBYTE>(&uiNumber), &uiSize) != ERROR_SUCCESS)
    return TFALSE;
  if (uiType != REG_DWORD || uiSize != sizeof(uiNumber)) return TFALSE;
  *a_pNumber = uiNumber;
  return TTRUE;
}

// A text of at most kMaxTextSize bytes, terminator included.
TBOOL ReadText(HKEY a_hKey, const char* a_szName, char (&a_rText)[kMaxTextSize + 1])
{
  DWORD uiType = REG_NONE;
  DWORD uiSize = kMaxTextSize;
  if (RegQueryValueExA(a_hKey, a_szName, TNULL, &uiType, reinterpret_cast<LPBYTE>(a_rText), &uiSize) != ERROR_SUCCESS)
    return TFALSE;
  if (uiType != REG_SZ) return TFALSE;
  // Registry strings may be stored without a terminator. At the full 512 bytes this writes index
  // 512, the extra byte in the array.
  a_rText[uiSize] = '\0';
  return TTRUE;
}

// Into 0 to 1; a text that reads as no number at all (NaN) gives 0.
TFLOAT ClampUnit(TFLOAT a_fValue)
{
  if (!(a_fValue >= 0.0f)) return 0.0f;
  return a_fValue > 1.0f ? 1.0f : a_fValue;
}

}  // namespace

AOptions::AOptions()
{
  m_oSaved = SavedSettings{};
  m_oSaved.m_iLeadingWord = 1;
  m_oSaved.m_iSfxVolume = 204;
  m_oSaved.m_iMusicVolume = 128;
  m_oSaved.m_iVOVolume = 128;
  m_oSaved.m_iLanguage = -1;
  m_oSaved.m_uiControlBits = CONTROL_RUMBLE;
  m_uiChangedBits = 0;
  ReloadSettings();
}

AOptions::~AOptions() = default;

TBOOL AOptions::ApplySettings()
{
  // The volumes go to the sound manager once it exists.
  if (m_uiChangedBits & CHANGED_LANGUAGE)
  {
    // The fallback goes into m_oSaved, so a later SaveSettings stores 1 too and not the
    // unsupported value.
    if (!ALocaleManager::IsLanguageSupported(m_oSaved.m_iLanguage)) m_oSaved.m_iLanguage = 1;
    if (T2Locale* pLocale = T2Locale::GetSingleton()) pLocale->SetLanguage(m_oSaved.m_iLanguage);
  }
  if (m_uiChangedBits & CHANGED_CONTROLS)
    if (ms_fnRumbleListener) ms_fnRumbleListener(IsRumbleEnabled());
  m_uiChangedBits = 0;
  return TTRUE;
}

void AOptions::LoadSettings()
{
  // Defaults come first: with no registry key the function returns with these, and a value that
  // cannot be read below leaves its default in place.
  m_oSaved.m_fGamma = 0.420849f;
  m_oSaved.m_iWidth = 800;
  m_oSaved.m_iHeight = 600;
  m_oSaved.m_fSensitivity = 0.5f;
  m_bHighDetailGrass = TTRUE;
  m_bControllerEnabled = TTRUE;
  m_oSaved.m_uiForcedWindowed = 0;

  HKEY hKey = TNULL;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRegistryKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;

  DWORD uiNumber = 0;
  if (ReadNumber(hKey, "RealForcedWindowed", &uiNumber)) m_oSaved.m_uiForcedWindowed = uiNumber != 0;
  // This flag gets no default above, so a reload that does not find the value keeps the current
  // setting.
  if (ReadNumber(hKey, "Borderless", &uiNumber)) ms_bBorderless = uiNumber != 0;
  if (ReadNumber(hKey, "HighDetailGrass", &uiNumber)) m_bHighDetailGrass = uiNumber != 0;

  char szText[kMaxTextSize + 1];
  if (ReadText(hKey, "Gamma", szText))
  {
    size_t uiLength = strlen(szText);
    if (uiLength > kGammaCommaRange) uiLength = kGammaCommaRange;
    // A decimal comma is accepted: "0,42" becomes "0.42" before it is parsed.
    for (size_t i = 0; i < uiLength; i++)
      if (szText[i] == ',') szText[i] = '.';
    m_oSaved.m_fGamma = ClampUnit(T2String8::StringToFloat(szText));
  }

  // A size that cannot be read stays 0, and the two are taken only as a pair that passes the
  // check; otherwise 800 by 600 stands.
  DWORD uiWidth = 0;
  DWORD uiHeight = 0;
  ReadNumber(hKey, "Width", &uiWidth);
  ReadNumber(hKey, "Height", &uiHeight);
  if (IsResolutionCompatible(TINT32(uiWidth), TINT32(uiHeight)))
  {
    m_oSaved.m_iWidth = TINT32(uiWidth);
    m_oSaved.m_iHeight = TINT32(uiHeight);
  }

  if (ReadText(hKey, "Sensitivity", szText)) m_oSaved.m_fSensitivity = ClampUnit(T2String8::StringToFloat(szText));
  if (ReadNumber(hKey, "ControllerEnabled", &uiNumber)) m_bControllerEnabled = uiNumber != 0;

  RegCloseKey(hKey);
}

void AOptions::ReloadSettings()
{
  LoadSettings();
  m_uiChangedBits = CHANGED_ALL;
}

TBOOL AOptions::SaveSettings(void* a_pBuffer, TUINT32 a_uiSize) const
{
  if (!TVERIFY(a_pBuffer != TNULL && a_uiSize >= SAVED_SETTINGS_SIZE)) return TFALSE;
  // The method is const, so the padding is zeroed in a copy, which keeps its leftover bytes out of
  // the saved data.
  SavedSettings oSaved = m_oSaved;
  memset(oSaved.m_aPadding, 0, sizeof(oSaved.m_aPadding));
  memcpy(a_pBuffer, &oSaved, SAVED_SETTINGS_SIZE);
  return TTRUE;
}

TBOOL AOptions::LoadSavedSettings(const void* a_pBuffer, TUINT32 a_uiSize)
{
  if (!TVERIFY(a_pBuffer != TNULL && a_uiSize >= SAVED_SETTINGS_SIZE)) return TFALSE;
  // Replaces the display size, gamma and sensitivity read from the registry as well; the
  // borderless, grass and controller flags lie outside this block and stay.
  memcpy(&m_oSaved, a_pBuffer, SAVED_SETTINGS_SIZE);
  memset(m_oSaved.m_aPadding, 0, sizeof(m_oSaved.m_aPadding));
  m_uiChangedBits = CHANGED_ALL;
  return TTRUE;
}

void AOptions::SetSfxVolume(TINT32 a_iVolume)
{
  m_oSaved.m_iSfxVolume = a_iVolume;
  m_uiChangedBits |= CHANGED_VOLUMES;
}

void AOptions::SetMusicVolume(TINT32 a_iVolume)
{
  m_oSaved.m_iMusicVolume = a_iVolume;
  m_uiChangedBits |= CHANGED_VOLUMES;
}

void AOptions::SetVOVolume(TINT32 a_iVolume)
{
  m_oSaved.m_iVOVolume = a_iVolume;
  m_uiChangedBits |= CHANGED_VOLUMES;
}

void AOptions::SetLanguage(TINT32 a_iLanguage)
{
  m_oSaved.m_iLanguage = a_iLanguage;
  m_uiChangedBits |= CHANGED_LANGUAGE;
}

void AOptions::SetSensitivity(TFLOAT a_fSensitivity)
{
  m_oSaved.m_fSensitivity = a_fSensitivity;
  m_uiChangedBits |= CHANGED_CONTROLS;
}

void AOptions::SetMouseInverted(TBOOL a_bInverted)
{
  if (a_bInverted)
    m_oSaved.m_uiControlBits |= CONTROL_INVERT_MOUSE;
  else
    m_oSaved.m_uiControlBits &= ~TUINT32(CONTROL_INVERT_MOUSE);
  m_uiChangedBits |= CHANGED_CONTROLS;
}

// Marks no changed bit, so the values are only stored here and a following ApplySettings does
// nothing for the display.
void AOptions::SetDisplay(TINT32 a_iWidth, TINT32 a_iHeight, TBOOL a_bWindowed, TBOOL a_bBorderless)
{
  m_oSaved.m_iWidth = a_iWidth;
  m_oSaved.m_iHeight = a_iHeight;
  m_oSaved.m_uiForcedWindowed = a_bWindowed ? 1 : 0;
  ms_bBorderless = a_bBorderless;
}

// A command-line switch or an attached debugger wins over the stored setting, which can therefore
// ask for windowed mode but not rule it out.
TBOOL AOptions::IsWindowed() const
{
  const char* szCommandLine = GetCommandLineA();
  if (szCommandLine && (strstr(szCommandLine, "-windowed") || strstr(szCommandLine, "-background"))) return TTRUE;
  if (IsDebuggerPresent()) return TTRUE;
  return m_oSaved.m_uiForcedWindowed != 0;
}

TFLOAT AOptions::GetRenderDistanceScale()
{
  // Zero means not worked out yet. The result lies between 0.25 and 1, so it is never zero and the
  // command line is parsed only once.
  if (s_fRenderDistanceScale == 0.0f)
  {
    s_fRenderDistanceScale = 1.0f;
    const char* szCommandLine = GetCommandLineA();
    const char* szParameter = szCommandLine ? strstr(szCommandLine, "-renderdistance ") : TNULL;
    if (szParameter)
    {
      TINT32 iDistance = atoi(szParameter + strlen("-renderdistance "));
      // 50 gives 0.5; 24, 150 or text without a number (atoi gives 0) leave the scale at 1.
      if (iDistance > 24 && iDistance <= 100) s_fRenderDistanceScale = TFLOAT(iDistance) / 100.0f;
    }
  }
  return s_fRenderDistanceScale;
}
