/*
 * Holds the tables that tie doodads and commands to names, builds the input maps from the controls
 * file, and turns input events into commands through the current map. The constructor fills the
 * tables for keyboard and mouse play; GetEventCommands first swaps names and glyphs if the player
 * changed device, then looks the event's doodad up in the current map. Key names are resolved
 * while maps load, so the controls have to be read while the keyboard and mouse names are in the
 * tables. Reading leaves no current map, so SetMap or PushInputMap has to follow before events
 * give commands.
 */
#include "Input/AInputMapManager.h"

#include "AMemory.h"
#include "File/TKVZ.h"
#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocaleManager.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInputMapManager, TObject, 0, 1)

namespace {

// One row of the command table. iLocaleString is the id of the display string, -1 for none;
// uiEventTypes is the mask that EventProducesCommand gets along with an event's type.
struct CommandEntry
{
  TINT32 iCode;
  const char* szName;
  TINT32 iLocaleString;
  TUINT32 uiEventTypes;
};

constexpr TUINT32 kNever = AInputMapManager::EVENT_MASK_NEVER;
constexpr TUINT32 kNo = AInputMapManager::EVENT_MASK_NO_RELEASE;
constexpr TUINT32 kRelease = AInputMapManager::EVENT_MASK_ALL;

// In insertion order; 9 has no record and 78 is inserted twice.
const CommandEntry s_aCommands[] = {
    {-1, "Unknown", -1, kNever},         {0, "", -1, kNever},                  {1, "OK", 1209, kNo},
    {2, "Cancel", 1210, kNo},            {3, "Retry", 1211, kNo},              {4, "Back", 1212, kNo},
    {5, "Close", 1213, kNo},             {6, "Quit", 1214, kNo},               {7, "Start", 1215, kNo},
    {8, "Select", 1216, kNo},            {10, "Yes", 1218, kNo},               {11, "No", 1219, kNo},
    {12, "Restart", 1220, kNo},          {13, "Leave", 1221, kNo},             {14, "Save", 1222, kNo},
    {15, "Move", 1225, kNo},             {16, "Up", 1223, kNo},                {17, "Down", 1224, kNo},
    {18, "Left", 1226, kNo},             {19, "Right", 1227, kNo},             {20, "LeftWithUp", 1259, kRelease},
    {21, "RightWithUp", 1258, kRelease}, {22, "Forward", 1228, kNo},           {23, "ForwardWithUp", 1260, kRelease},
    {24, "SuperSpeed_Forward_Debug", 1270, kRelease}, {25, "SuperSpeed", 1271, kRelease}, {26, "Backward", 1229, kNo},
    {27, "BackwardWithUp", 1261, kRelease}, {28, "PanLeft", 1278, kRelease}, {29, "PanRight", 1279, kRelease},
    {30, "ZoomIn", 1235, kNo},           {31, "ZoomOut", 1236, kNo},           {32, "Look", 1237, kNo},
    {33, "LookUp", 1238, kNo},           {34, "LookDown", 1239, kNo},          {35, "LookLeft", 1240, kNo},
    {36, "LookRight", 1241, kNo},        {37, "LookUpWithUp", 1207, kRelease}, {38, "LookDownWithUp", 1208, kRelease},
    {39, "LookLeftWithUp", 1205, kRelease}, {40, "LookRightWithUp", 1206, kRelease}, {41, "Context1", 1242, kNo},
    {42, "Context2", 1243, kNo},         {43, "Context3", 1244, kNo},          {44, "Context4", 1245, kNo},
    {45, "SelectUp", 1246, kNo},         {46, "SelectDown", 1247, kNo},        {47, "SelectLeft", 1248, kNo},
    {48, "SelectRight", 1249, kNo},      {49, "SelectPrevious", 1250, kNo},    {50, "SelectNext", 1251, kNo},
    {51, "Menu", 1252, kNo},             {52, "DebugMenu", 1253, kNo},         {53, "Interact", 1254, kNo},
    {54, "Use", 1266, kNo},              {55, "Shoot", 1255, kRelease},        {56, "ShootAlt", 1256, kRelease},
    {57, "Jump", 1264, kRelease},        {58, "Speed", 1263, kNo},             {59, "Brake", 1262, kNo},
    {60, "Accelerator", 1257, kNo},      {61, "Bell", 1267, kNo},              {62, "Trick1", 1274, kRelease},
    {63, "Trick2", 1275, kRelease},      {64, "Trick3", 1276, kRelease},       {65, "Trick4", 1277, kRelease},
    {66, "SideStep", 1272, kRelease},    {67, "Switch", 1273, kRelease},       {68, "Reload", 1268, kNo},
    {69, "Dodge", 1269, kRelease},       {70, "ElevateCameraCCW", 1231, kNo},  {71, "ElevateCameraCW", 1230, kNo},
    {72, "RotateCameraCW", 1232, kNo},   {73, "RotateCamera", 1233, kNo},      {74, "RotateCameraCCW", 1234, kNo},
    {75, "Inventory", 1265, kNo},        {76, "Icons", 1281, kRelease},        {77, "CUSTOM COMMAND", -1, kNever},
    {78, "ZLock", 1280, kRelease},       {78, "ZLock", 1280, kRelease},        {79, "Quad", -1, kNo},
    {80, "Horn", 1204, kRelease},
};

const char* const s_aszMouseNames[] = {
    "Button1", "Button2", "Button3", "Button4", "Button5", "Button6",
    "Button7", "Button8", "Wheel Fwd", "Wheel Back", "Cursor Axis", "Wheel Axis",
};
// The loops that bind and unbind these names run to a literal 12, so the assert ties the table's
// length to them. The key and controller tables follow the same rule with 123 and 27.
static_assert(sizeof(s_aszMouseNames) / sizeof(s_aszMouseNames[0]) == 12);
constexpr TUINT32 kFirstMouseDisplayName = 1410;

// 0x20005 to 0x2007F in code order.
const char* const s_aszKeyNames[] = {
    "Escape", "1", "2", "3", "4", "5",
    "6", "7", "8", "9", "0", "Minus",
    "Equals", "Backspace", "Tab", "Q", "W", "E",
    "R", "T", "Y", "U", "I", "O",
    "P", "Left Bracket", "Right Bracket", "Return", "Left Control", "A",
    "S", "D", "F", "G", "H", "J",
    "K", "L", "Semicolon", "Apostrophe", "Grave", "Left Shift",
    "Backslash", "Z", "X", "C", "V", "B",
    "N", "M", "Comma", "Period", "Slash", "Right Shift",
    "Multiply", "Left Alt", "Space", "Capslock", "F1", "F2",
    "F3", "F4", "F5", "F6", "F7", "F8",
    "F9", "F10", "NumLock", "ScrollLock", "Numpad 7", "Numpad 8",
    "Numpad 9", "Subtract", "Numpad 4", "Numpad 5", "Numpad 6", "Add",
    "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 0", "Decimal", "F11",
    "F12", "F13", "F14", "F15", "Kana", "Convert",
    "No Convert", "Yen", "Numpad Equals", "Circumflex", "At", "Colon",
    "Underline", "Kanji", "Stop", "Ax", "Unlabeled", "Numpad Enter",
    "Right Control", "Numpad Comma", "Divide", "SysRq", "Right Alt", "Home",
    "Pause", "Up", "Prior", "Left", "Right", "End",
    "Down", "Next", "Insert", "Delete", "Left Windows", "Right Windows",
    "Apps", "Power", "Sleep",
};
static_assert(sizeof(s_aszKeyNames) / sizeof(s_aszKeyNames[0]) == 123);
constexpr TUINT32 kVirtualStickDisplayName = 1286;
// The 123 ids run from 1287 to 1409. One more key at the end would take 1410, which is the first
// mouse id.
constexpr TUINT32 kFirstKeyDisplayName = 1287;
// By table order Home, index 107, would get 1287 + 107 = 1394 and Pause, index 108, would get
// 1395. These two strings are the other way round, so their ids are set by hand.
constexpr TUINT32 kHomeDisplayName = 1395;
constexpr TUINT32 kPauseDisplayName = 1394;

// The index is also the offset from BUTTON_DPAD_UP, so the names have to follow the order of the
// doodad codes. Index 8, "Context1", gets string 1422 + 8 = 1430.
const char* const s_aszControllerNames[] = {
    "DPadUp",         "DPadRight",         "DPadDown",           "DPadLeft",          "Select",
    "Start",          "Left Stick Click",  "Right Stick Click",  "Context1",          "Context2",
    "Context3",       "Context4",          "L1",                 "L2",                "R1",
    "R2",             "Left Stick Up",     "Left Stick Right",   "Left Stick Down",   "Left Stick Left",
    "Right Stick Up", "Right Stick Right", "Right Stick Down",   "Right Stick Left",  "Left Stick",
    "Right Stick",    "Virtual DPad Stick",
};
static_assert(sizeof(s_aszControllerNames) / sizeof(s_aszControllerNames[0]) == 27);
constexpr TUINT32 kFirstControllerDisplayName = 1422;

struct Glyph
{
  TINT32 iDoodad;
  const TWCHAR* wszGlyph;
};

const Glyph s_aXInputGlyphs[] = {
    {TInputDeviceController::BUTTON_CONTEXT_1, u"\u0F0A"},       {TInputDeviceController::BUTTON_CONTEXT_2, u"\u0F0C"},
    {TInputDeviceController::BUTTON_CONTEXT_3, u"\u0F0B"},       {TInputDeviceController::BUTTON_CONTEXT_4, u"\u0F1B"},
    {TInputDeviceController::BUTTON_SHOULDER_LEFT_1, u"\u0F19"}, {TInputDeviceController::BUTTON_SHOULDER_RIGHT_1, u"\u0F20"},
    {TInputDeviceController::BUTTON_SHOULDER_RIGHT_2, u"\u0F1C"}, {TInputDeviceController::VIRTSTK_DPAD, u"\u0F01"},
};

const Glyph s_aDirectInputGlyphs[] = {
    {TInputDeviceController::BUTTON_CONTEXT_1, u"\u0F1A"},        {TInputDeviceController::BUTTON_CONTEXT_2, u"\u0F0D"},
    {TInputDeviceController::BUTTON_CONTEXT_3, u"\u0F0E"},        {TInputDeviceController::BUTTON_CONTEXT_4, u"\u0F0F"},
    {TInputDeviceController::BUTTON_SHOULDER_LEFT_1, u"\u0F08"},  {TInputDeviceController::BUTTON_SHOULDER_LEFT_2, u"\u0F11"},
    {TInputDeviceController::BUTTON_SHOULDER_RIGHT_1, u"\u0F09"}, {TInputDeviceController::BUTTON_SHOULDER_RIGHT_2, u"\u0F10"},
    {TInputDeviceController::VIRTSTK_DPAD, u"\u0F16"},
};

T2Allocator* TablesAllocator()
{
  return AMemory::GetAllocator(AMemory::POOL_Misc);
}

}  // namespace

// The last-device flags start false, which matches the tables filled here: keyboard and mouse
// names bound, no glyphs. If a controller is in use at the first event, that counts as a change
// and the tables are swapped.
AInputMapManager::AInputMapManager()
    : m_pCurrentMap(TNULL),
      m_oKeyNames(TablesAllocator()),
      m_oDisplayNames(TablesAllocator()),
      m_oCommands(TablesAllocator()),
      m_oGlyphs(TablesAllocator()),
      m_iNumPushedInputMaps(0),
      m_bLastControllerUsed(TFALSE),
      m_bLastXInput(TFALSE)
{
  for (AInputMap*& rpMap : m_apPushedInputMaps) rpMap = TNULL;
  InitMouseDoodads();
  InitKeyboardDoodads();
  InitGamepadDoodads();
  InitCommandMap();
}

AInputMapManager::~AInputMapManager()
{
  DestroyMaps();
}

// Tables

void AInputMapManager::BindDoodad(TINT32 a_iDoodad, const TPString8& a_rName, TUINT32 a_uiLocaleId)
{
  // The tables can hold several records with the same key, so inserting over an old entry would
  // leave two. Unbinding first lets the Init methods run again without harm.
  UnbindDoodad(a_iDoodad);
  m_oKeyNames.Insert(a_iDoodad, a_rName);
  m_oDisplayNames.Insert(a_iDoodad, a_uiLocaleId);
}

// Takes out one record per table, which is enough because BindDoodad leaves at most one for a
// doodad. A doodad that is not bound is left alone.
void AInputMapManager::UnbindDoodad(TINT32 a_iDoodad)
{
  t_KeyNames::Iterator itName = m_oKeyNames.Find(a_iDoodad);
  if (itName != m_oKeyNames.End()) m_oKeyNames.Remove(itName);
  t_DisplayNames::Iterator itDisplay = m_oDisplayNames.Find(a_iDoodad);
  if (itDisplay != m_oDisplayNames.End()) m_oDisplayNames.Remove(itDisplay);
}

void AInputMapManager::InitMouseDoodads()
{
  for (TINT32 i = 0; i < 12; i++) BindDoodad(TInputDeviceMouse::BUTTON_1 + i, TPString8(s_aszMouseNames[i]), kFirstMouseDisplayName + TUINT32(i));
}

void AInputMapManager::InitKeyboardDoodads()
{
  BindDoodad(TInputDeviceKeyboard::VIRTSTK, TPString8("Virtual Stick"), kVirtualStickDisplayName);
  for (TINT32 i = 0; i < 123; i++)
  {
    const TINT32 iDoodad = TInputDeviceKeyboard::KEY_ESCAPE + i;
    TUINT32 uiDisplayName = kFirstKeyDisplayName + TUINT32(i);
    if (iDoodad == TInputDeviceKeyboard::KEY_HOME) uiDisplayName = kHomeDisplayName;
    if (iDoodad == TInputDeviceKeyboard::KEY_PAUSE) uiDisplayName = kPauseDisplayName;
    BindDoodad(iDoodad, TPString8(s_aszKeyNames[i]), uiDisplayName);
  }
}

void AInputMapManager::InitGamepadDoodads()
{
  for (TINT32 i = 0; i < 27; i++)
    BindDoodad(TInputDeviceController::BUTTON_DPAD_UP + i, TPString8(s_aszControllerNames[i]), kFirstControllerDisplayName + TUINT32(i));
}

void AInputMapManager::InitCommandMap()
{
  for (const CommandEntry& rEntry : s_aCommands)
    m_oCommands.Insert(rEntry.iCode, CommandRecord{TPString8(rEntry.szName), rEntry.iLocaleString, rEntry.uiEventTypes});
}

void AInputMapManager::DeinitMouseDoodads()
{
  for (TINT32 i = 0; i < 12; i++) UnbindDoodad(TInputDeviceMouse::BUTTON_1 + i);
}

void AInputMapManager::DeinitKeyboardDoodads()
{
  UnbindDoodad(TInputDeviceKeyboard::VIRTSTK);
  for (TINT32 i = 0; i < 123; i++) UnbindDoodad(TInputDeviceKeyboard::KEY_ESCAPE + i);
}

// Only adds, so the caller empties m_oGlyphs first; otherwise glyphs of the other controller kind
// would stay beside the new ones.
void AInputMapManager::InitGlyphs(TBOOL a_bXInput)
{
  if (a_bXInput)
    for (const Glyph& rGlyph : s_aXInputGlyphs) m_oGlyphs.Insert(rGlyph.iDoodad, rGlyph.wszGlyph);
  else
    for (const Glyph& rGlyph : s_aDirectInputGlyphs) m_oGlyphs.Insert(rGlyph.iDoodad, rGlyph.wszGlyph);
}

// Lookups

AInputCommand AInputMapManager::GetCommandCode(const TPString8& a_rName) const
{
  for (t_Commands::Iterator it = m_oCommands.Begin(); it != m_oCommands.End(); ++it)
    if (it->second.m_strName == a_rName) return AInputCommand(it->first);
  return AInputCommand_Unknown;
}

// True means only that the command has a record. The name can still be null, as for 79, "Quad",
// whose string id is -1, so callers have to test the pointer too.
TBOOL AInputMapManager::GetCommandLocalisedName(AInputCommand a_eCommand, const TWCHAR*& a_rwszName) const
{
  a_rwszName = TNULL;
  t_Commands::Iterator it = m_oCommands.Find(a_eCommand);
  if (it == m_oCommands.End()) return TFALSE;
  if (it->second.m_iLocaleString >= 0) a_rwszName = ALocaleManager::FindString(it->second.m_iLocaleString);
  return TTRUE;
}

// Searches the names bound at the moment. Once UpdateDeviceState has switched to a controller,
// "Space" gives -1, and it gives its doodad again after the switch back.
TINT32 AInputMapManager::GetDoodadFromKey(const TPString8& a_rName) const
{
  for (t_KeyNames::Iterator it = m_oKeyNames.Begin(); it != m_oKeyNames.End(); ++it)
    if (it->second == a_rName) return it->first;
  return -1;
}

TBOOL AInputMapManager::HasBindForDoodad(TINT32 a_iDoodad) const
{
  return m_oKeyNames.Find(a_iDoodad) != m_oKeyNames.End();
}

// Unlike GetCommandLocalisedName, this also fails when the string cannot be found, so true
// guarantees a non-null name.
TBOOL AInputMapManager::GetDoodadLocalisedName(TINT32 a_iDoodad, const TWCHAR*& a_rwszName) const
{
  a_rwszName = TNULL;
  t_DisplayNames::Iterator it = m_oDisplayNames.Find(a_iDoodad);
  if (it == m_oDisplayNames.End()) return TFALSE;
  a_rwszName = ALocaleManager::FindString(TINT32(it->second));
  return a_rwszName != TNULL;
}

// Succeeds only for doodads in the glyph set in use. The set is empty during keyboard and mouse
// play, so callers need another name to fall back on.
TBOOL AInputMapManager::GetDoodadCustomName(TINT32 a_iDoodad, const TWCHAR*& a_rwszName) const
{
  a_rwszName = TNULL;
  t_Glyphs::Iterator it = m_oGlyphs.Find(a_iDoodad);
  if (it == m_oGlyphs.End()) return TFALSE;
  a_rwszName = it->second;
  return TTRUE;
}

// Maps

void AInputMapManager::DestroyMaps()
{
  // m_aMaps owns the maps; the stack and m_pCurrentMap only borrow them.
  for (TINT32 i = 0; i < m_aMaps.Size(); i++) delete m_aMaps[i];
  m_aMaps.Clear();
  // Nothing may point at a destroyed map.
  m_pCurrentMap = TNULL;
  m_iNumPushedInputMaps = 0;
  for (AInputMap*& rpMap : m_apPushedInputMaps) rpMap = TNULL;
}

// Builds the maps from the controls file. If loading fails, DestroyMaps is not reached, so the
// maps already held stay in use.
TBOOL AInputMapManager::ReadControlsData()
{
  TString8 oPath;
  oPath.Format(CONTROLS_FILE_FORMAT, CONTROLS_FILE_NAME);
  TKVZ* pFile = new (std::nothrow) TKVZ;
  if (!pFile) return TFALSE;
  if (pFile->Load(oPath, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: cannot load the controls file %s\n", oPath.GetString());
    delete pFile;
    return TFALSE;
  }
  // The block comes out of pFile, so the file object is deleted only after the maps are built.
  const TBOOL bResult = ReadControlsData(PBProperties::GetMainFromKVZ(*pFile));
  delete pFile;
  return bResult;
}

// Builds one map per named block. Entries of the wrong kind are passed over and the result is
// still true; only a null a_pMain fails, and that before the old maps are destroyed.
TBOOL AInputMapManager::ReadControlsData(const PBProperties* a_pMain)
{
  if (!a_pMain)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: the controls file has no input maps\n");
    return TFALSE;
  }
  DestroyMaps();
  for (const PBProperties::PBProperty* pProperty = a_pMain->Begin(); pProperty != a_pMain->End(); pProperty++)
  {
    const char* szName = pProperty->GetName() ? pProperty->GetName()->GetString() : TNULL;
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!szName)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: an input map without a name is skipped\n");
      continue;
    }
    if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: input map '%s' is not a block and is skipped\n", szName);
      continue;
    }
    if (m_aMaps.IsFull())
    {
      TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: input map '%s' is refused, %d maps are held already\n", szName,
                 MAX_NUM_INPUT_MAPS);
      continue;
    }
    const TPString8 oName(szName);
    // A repeated name only warns. The second map is still built and takes a place in m_aMaps, but
    // FindMap searches from the front and stops at the first.
    if (FindMap(oName))
      TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: input map '%s' is defined again; the first one is used\n", szName);
    AInputMap* pMap = new (std::nothrow) AInputMap(oName);
    if (!pMap) continue;
    pMap->LoadBindings(pValue->GetProperties());
    m_aMaps.PushBack(pMap);
  }
  return TTRUE;
}

AInputMap* AInputMapManager::FindMap(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aMaps.Size(); i++)
    if (m_aMaps[i]->GetName() == a_rName) return m_aMaps[i];
  return TNULL;
}

// Changes the current map without touching the stack, so the next pop overrides it. Example: push
// A, SetMap B, push C, pop: the stack holds A alone again and A is current, not B. An unknown name
// leaves the current map as it was.
TBOOL AInputMapManager::SetMap(const TPString8& a_rName)
{
  AInputMap* pMap = FindMap(a_rName);
  if (!pMap) return TFALSE;
  m_pCurrentMap = pMap;
  return TTRUE;
}

// The stack borrows the map, which has to outlive its place there. A refused push leaves the
// current map unchanged, and a pop meant for it would take off the map pushed before.
void AInputMapManager::PushInputMap(AInputMap* a_pMap)
{
  if (!TVERIFY(m_iNumPushedInputMaps < MAX_NUM_INPUT_MAPS))
  {
    TUtil::Log(TUtil::LogType_Warning, "AInputMapManager: the input map stack is full, a push is refused\n");
    return;
  }
  m_apPushedInputMaps[m_iNumPushedInputMaps++] = a_pMap;
  m_pCurrentMap = a_pMap;
}

// Returns the map that is current after the pop, not the one taken off. When the last map goes,
// that is null and events produce no commands until a map is set or pushed.
AInputMap* AInputMapManager::PopInputMap()
{
  TASSERT(m_iNumPushedInputMaps > 0);
  if (m_iNumPushedInputMaps > 0) m_apPushedInputMaps[--m_iNumPushedInputMaps] = TNULL;
  m_pCurrentMap = m_iNumPushedInputMaps > 0 ? m_apPushedInputMaps[m_iNumPushedInputMaps - 1] : TNULL;
  return m_pCurrentMap;
}

// Events

void AInputMapManager::UpdateDeviceState()
{
  const TBOOL bController = AGameMode::IsControllerUsed();
  const TBOOL bXInput = AGameMode::IsControllerXInput();
  // The XInput flag matters only while a controller stays in use: going from an XInput to a
  // DirectInput controller is a change, but a different flag during keyboard play is not.
  const TBOOL bChanged = bController != m_bLastControllerUsed || (bController && m_bLastControllerUsed && bXInput != m_bLastXInput);
  if (!bChanged) return;
  if (bController)
  {
    // When only the kind of controller changed, the mouse and keyboard names are out already and
    // just the glyphs are replaced.
    if (!m_bLastControllerUsed)
    {
      DeinitMouseDoodads();
      DeinitKeyboardDoodads();
    }
    m_oGlyphs.DeleteAll();
    InitGlyphs(bXInput);
  }
  else
  {
    InitMouseDoodads();
    InitKeyboardDoodads();
    m_oGlyphs.DeleteAll();
  }
  // Comes after the tables are swapped, so that names looked up during the refresh are those of
  // the new device.
  AHudService::Get().RefreshNavigationPrompts();
  m_bLastControllerUsed = bController;
  m_bLastXInput = bXInput;
}

void AInputMapManager::GetEventCommands(const TInputInterface::InputEvent& a_rEvent, AInputCommandArray& a_rCommands)
{
  UpdateDeviceState();
  // Cleared before the early return, so the caller does not see an earlier event's commands when
  // no map is current.
  a_rCommands.Clear();
  if (!m_pCurrentMap) return;
  const TINT32 iDoodad = a_rEvent.GetDoodad();
  const AInputMap::t_Bindings& rBindings = m_pCurrentMap->GetBindings();
  for (AInputMap::t_Bindings::Iterator it = rBindings.Begin(); it != rBindings.End(); ++it)
  {
    // The bindings are sorted by doodad: lower ones are skipped and the first higher one ends the
    // walk. With bindings for -1, 0x20005, 0x20005 and 0x20010, an event for 0x20005 skips the
    // first, handles two in the order they were read and stops at the fourth.
    if (it->first < iDoodad) continue;
    if (it->first > iDoodad) break;
    // The 16-bit code is not sign-extended, so an unknown command comes back as 65535, not -1. The
    // table's codes run from -1 to 80, so the lookup fails and the binding is passed over.
    const TINT32 iCommand = TINT32(AInputMap::GetBindingCommand(it->second));
    t_Commands::Iterator itCommand = m_oCommands.Find(iCommand);
    if (itCommand == m_oCommands.End()) continue;
    // A bound command can still yield nothing, because its mask decides which types of event
    // count.
    if (EventProducesCommand(itCommand->second.m_uiEventTypes, a_rEvent.GetEventType())) a_rCommands.Add(AInputCommand(iCommand));
  }
}
