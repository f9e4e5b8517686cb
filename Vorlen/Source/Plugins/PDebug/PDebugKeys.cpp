/*
 * Keeps two flags for each key, down now and down at the last roll-over, and compares them to
 * report presses and releases. A key's index is its position in the name table, and the same index
 * is used by the state, name and doodad functions. Within a frame the order matters:
 * PDebugKeys_SetDown first, then the queries, then PDebugKeys_EndFrame. The frame counter is
 * separate and is not touched by the key functions.
 */
#include "Plugins/PDebug/PDebugKeys.h"

#include "Win32/Win32Crt.h"

using namespace Vorlen;

namespace PDebugKeysState {

// The table needs exactly PDEBUGKEYS_NUM_KEYS rows: one too many does not compile, and a missing
// one would leave a null name for PDebugKeys_FindByName to compare.
struct Key
{
  const char* m_szName;
  TINT32 m_iDoodad;
};

// Prior and Next are the page keys, Back backspace, Capital caps lock,
// Tilde the key left of 1, Quotation the apostrophe, the braces the square
// brackets; Multiply to Divide and NumpadEquals are on the keypad.
constexpr Key s_aKeys[PDEBUGKEYS_NUM_KEYS] = {
  {"0", 0x2000F},        {"1", 0x20006},          {"2", 0x20007},         {"3", 0x20008},          {"4", 0x20009},
  {"5", 0x2000A},        {"6", 0x2000B},          {"7", 0x2000C},         {"8", 0x2000D},          {"9", 0x2000E},
  {"A", 0x20022},        {"B", 0x20034},          {"C", 0x20032},         {"D", 0x20024},          {"E", 0x20016},
  {"F", 0x20025},        {"G", 0x20026},          {"H", 0x20027},         {"I", 0x2001B},          {"J", 0x20028},
  {"K", 0x20029},        {"L", 0x2002A},          {"M", 0x20036},         {"N", 0x20035},          {"O", 0x2001C},
  {"P", 0x2001D},        {"Q", 0x20014},          {"R", 0x20017},         {"S", 0x20023},          {"T", 0x20018},
  {"U", 0x2001A},        {"V", 0x20033},          {"W", 0x20015},         {"X", 0x20031},          {"Y", 0x20019},
  {"Z", 0x20030},        {"F1", 0x2003F},         {"F2", 0x20040},        {"F3", 0x20041},         {"F4", 0x20042},
  {"F5", 0x20043},       {"F6", 0x20044},         {"F7", 0x20045},        {"F8", 0x20046},         {"F9", 0x20047},
  {"F10", 0x20048},      {"F11", 0x20058},        {"F12", 0x20059},       {"F13", 0x2005A},        {"F14", 0x2005B},
  {"F15", 0x2005C},      {"Numpad0", 0x20056},    {"Numpad1", 0x20053},   {"Numpad2", 0x20054},    {"Numpad3", 0x20055},
  {"Numpad4", 0x2004F},  {"Numpad5", 0x20050},    {"Numpad6", 0x20051},   {"Numpad7", 0x2004B},    {"Numpad8", 0x2004C},
  {"Numpad9", 0x2004D},  {"Escape", 0x20005},     {"Minus", 0x20010},     {"Back", 0x20012},       {"Tab", 0x20013},
  {"Return", 0x20020},   {"LeftControl", 0x20021}, {"LeftShift", 0x2002E}, {"Comma", 0x20037},     {"Slash", 0x20039},
  {"Backslash", 0x2002F}, {"Period", 0x20038},    {"RightShift", 0x2003A}, {"Multiply", 0x2003B},  {"LeftAlt", 0x2003C},
  {"Space", 0x2003D},    {"Capital", 0x2003E},    {"Numlock", 0x20049},   {"Scroll", 0x2004A},     {"Subtract", 0x2004E},
  {"Add", 0x20052},      {"Decimal", 0x20057},    {"Kana", 0x2005D},      {"Convert", 0x2005E},    {"NoConvert", 0x2005F},
  {"NumpadEquals", 0x20061}, {"Kanji", 0x20066},  {"RightControl", 0x2006B}, {"Divide", 0x2006D}, {"RightAlt", 0x2006F},
  {"Home", 0x20070},     {"Pause", 0x20071},      {"Up", 0x20072},        {"Prior", 0x20073},      {"Left", 0x20074},
  {"Right", 0x20075},    {"End", 0x20076},        {"Down", 0x20077},      {"Next", 0x20078},       {"Insert", 0x20079},
  {"Delete", 0x2007A},   {"LeftWindows", 0x2007B}, {"RightWindows", 0x2007C}, {"AppMenu", 0x2007D}, {"Sleep", 0x2007F},
  {"Tilde", 0x2002D},    {"Equal", 0x20011},      {"Semicolon", 0x2002B}, {"Quotation", 0x2002C},  {"LeftBrace", 0x2001E},
  {"RightBrace", 0x2001F},
};

TBOOL s_abDown[PDEBUGKEYS_NUM_KEYS];
TBOOL s_abWasDown[PDEBUGKEYS_NUM_KEYS];
TINT32 s_iFrameCount = 0;

// Guards the array accesses by index; callers test it first, so that an index outside the table
// reads as a key that is up and has no edges.
TBOOL IsKey(TINT32 a_iIndex)
{
  return a_iIndex >= 0 && a_iIndex < PDEBUGKEYS_NUM_KEYS;
}

}  // namespace PDebugKeysState

void PDebugKeys_SetDown(TINT32 a_iIndex, TBOOL a_bDown)
{
  if (PDebugKeysState::IsKey(a_iIndex)) PDebugKeysState::s_abDown[a_iIndex] = a_bDown;
}

TBOOL PDebugKeys_IsDown(TINT32 a_iIndex)
{
  return PDebugKeysState::IsKey(a_iIndex) && PDebugKeysState::s_abDown[a_iIndex];
}

// True until the next PDebugKeys_EndFrame, however often it is asked. A key held for three frames
// gives true, false, false, as the roll-over sets its previous state after the first.
TBOOL PDebugKeys_WasPressed(TINT32 a_iIndex)
{
  return PDebugKeysState::IsKey(a_iIndex) && PDebugKeysState::s_abDown[a_iIndex] && !PDebugKeysState::s_abWasDown[a_iIndex];
}

TBOOL PDebugKeys_WasReleased(TINT32 a_iIndex)
{
  return PDebugKeysState::IsKey(a_iIndex) && !PDebugKeysState::s_abDown[a_iIndex] && PDebugKeysState::s_abWasDown[a_iIndex];
}

// Must come after the frame's last query: once the two arrays are equal, no press or release is
// reported until PDebugKeys_SetDown changes a key.
void PDebugKeys_EndFrame()
{
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeysState::s_abWasDown[i] = PDebugKeysState::s_abDown[i];
}

// Clearing both arrays means that a key held at this moment reports no release; if it is stored as
// down again, it counts as a new press.
void PDebugKeys_Reset()
{
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++)
  {
    PDebugKeysState::s_abDown[i] = TFALSE;
    PDebugKeysState::s_abWasDown[i] = TFALSE;
  }
}

// On failure the output index is left as it was. It may be null when the caller only wants to know
// whether the name exists.
TBOOL PDebugKeys_FindByName(TINT32* a_pIndex, const char* a_szName)
{
  if (!a_szName) return TFALSE;
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++)
  {
    if (_stricmp(PDebugKeysState::s_aKeys[i].m_szName, a_szName) != 0) continue;
    if (a_pIndex) *a_pIndex = i;
    return TTRUE;
  }
  return TFALSE;
}

const char* PDebugKeys_GetName(TINT32 a_iIndex)
{
  return PDebugKeysState::IsKey(a_iIndex) ? PDebugKeysState::s_aKeys[a_iIndex].m_szName : TNULL;
}

TINT32 PDebugKeys_GetDoodad(TINT32 a_iIndex)
{
  return PDebugKeysState::IsKey(a_iIndex) ? PDebugKeysState::s_aKeys[a_iIndex].m_iDoodad : 0;
}

void PDebug_CountFrame()
{
  // The sum is done unsigned because signed overflow is undefined; after 2147483647 the count goes
  // on from the most negative value.
  PDebugKeysState::s_iFrameCount = TINT32(TUINT32(PDebugKeysState::s_iFrameCount) + 1);
}

TINT32 PDebug_GetFrameCount()
{
  return PDebugKeysState::s_iFrameCount;
}
