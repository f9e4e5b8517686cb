// The input vocabulary and the input maps: command and name tables, the
// controls file and its damage, the map stack, events turned into commands,
// the doodad shown for a command in each device state, and input tags.
#include "Game/Input/GameInputSupport.h"

#include "Fixtures/PropertyTreeWriter.h"
#include "Locale/ALocale.h"
#include <cstdio>

#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "support/TGameServices.h"

using namespace gameinput;
using fixtures::PropertyNode;

namespace {

typedef TInputDeviceKeyboard K;
typedef TInputDeviceController C;

class AInputMapManagerTest : public ::testing::Test
{
protected:
  // The localised names that the tests compare come from this locale, so it is set up before a
  // test makes its manager.
  testsupport::TFakeLocale m_oLocale{LocaleStrings()};
  testsupport::TAssertCounter m_oAsserts;

  // Asks the manager directly for an event's commands, without passing the event to the input
  // handler. So it does not change the active device, but it does let the manager notice a change
  // made by an earlier Throw. The vector keeps order and duplicates, which the tests compare.
  static std::vector<TINT32> Commands(AInputMapManager& a_rManager, TInputDevice* a_pSource, TINT32 a_iDoodad,
                                      TInputInterface::EVENT_TYPE a_eType)
  {
    TInputInterface::InputEvent oEvent(a_pSource, a_iDoodad, a_eType);
    AInputCommandArray oCommands;
    a_rManager.GetEventCommands(oEvent, oCommands);
    std::vector<TINT32> aCommands;
    for (TINT32 i = 0; i < oCommands.GetNumCommands(); i++) aCommands.push_back(oCommands.GetCommand(i));
    return aCommands;
  }
};

std::u16string Text(const TWCHAR* a_wszText)
{
  return a_wszText ? std::u16string(a_wszText) : std::u16string(u"(null)");
}

}  // namespace

TEST_F(AInputMapManagerTest, CommandAndNameTables)
{
  AInputMapManager oManager;
  // These are the names of the keyboard and mouse state; with a controller in use the table
  // shrinks to 27, as a later test shows.
  EXPECT_EQ(oManager.GetKeyNames().GetNumElements(), 163u);
  // 81 records: -1 to 80 without 9, and 78 twice.
  EXPECT_EQ(oManager.GetCommands().GetNumElements(), 82u);
  // The codes -1 to 80 are 82 numbers. Without 9 there are 81, and the second record for 78 makes
  // 82 again, so the table must allow equal keys.
  int iZLocks = 0;
  for (auto it = oManager.GetCommands().Begin(); it != oManager.GetCommands().End(); ++it)
  {
    EXPECT_NE(it->first, 9);
    if (it->first == 78) iZLocks++;
  }
  EXPECT_EQ(iZLocks, 2);

  struct CodeCase
  {
    const char* szName;
    TINT32 iCode;
  };
  // Names are matched with their case, so "ok" is not "OK". An unknown name gives -1, the same
  // code as the command named "Unknown", so the result cannot tell the two apart. The empty name
  // is a command too, with code 0.
  for (const CodeCase& rCase : {CodeCase{"Unknown", -1}, CodeCase{"", 0}, CodeCase{"ZLock", 78}, CodeCase{"OK", 1},
                                CodeCase{"Horn", 80}, CodeCase{"Jump", 57}, CodeCase{"ok", -1}, CodeCase{"Nothing", -1}})
    EXPECT_EQ(oManager.GetCommandCode(TPString8(rCase.szName)), rCase.iCode) << rCase.szName;

  struct KeyCase
  {
    const char* szName;
    TINT32 iDoodad;
  };
  // The upper half of a doodad code tells the device: 0x1 a controller, 0x2 the keyboard, 0x3 the
  // mouse. Case counts here too, so "escape" is not found.
  for (const KeyCase& rCase : {KeyCase{"Escape", 0x20005}, KeyCase{"escape", -1}, KeyCase{"Return", 0x20020}, KeyCase{"Home", 0x20070},
                               KeyCase{"Pause", 0x20071}, KeyCase{"Sleep", 0x2007F}, KeyCase{"Virtual Stick", 0x20001},
                               KeyCase{"Button1", 0x30001}, KeyCase{"Wheel Axis", 0x3000C}, KeyCase{"Start", 0x10006},
                               KeyCase{"Left Stick", 0x10019}, KeyCase{"Virtual DPad Stick", 0x1001B}})
    EXPECT_EQ(oManager.GetDoodadFromKey(TPString8(rCase.szName)), rCase.iDoodad) << rCase.szName;
  EXPECT_FALSE(oManager.HasBindForDoodad(K::VIRTKEY_SHIFT));

  // The pointer starts out non-null, so the null seen after the first call must have been written
  // by that call.
  const TWCHAR* wszName = u"?";
  EXPECT_FALSE(oManager.GetCommandLocalisedName(AInputCommand(9), wszName));
  EXPECT_EQ(wszName, nullptr);
  // True with a null text means that the command has a record but no display name; command 9 above
  // has no record, and the call returns false.
  EXPECT_TRUE(oManager.GetCommandLocalisedName(AInputCommand_CustomCommand, wszName));
  EXPECT_EQ(wszName, nullptr);
  EXPECT_TRUE(oManager.GetCommandLocalisedName(AInputCommand_Quad, wszName));
  EXPECT_EQ(wszName, nullptr);
  ASSERT_TRUE(oManager.GetCommandLocalisedName(AInputCommand_OK, wszName));
  EXPECT_EQ(Text(wszName), u"OK");

  // Display texts are the locale's wide strings; Home and Pause swap ids.
  ASSERT_TRUE(oManager.GetDoodadLocalisedName(K::KEY_RETURN, wszName));
  static_assert(sizeof(*wszName) == 2);
  EXPECT_EQ(Text(wszName), u"Return");
  ASSERT_TRUE(oManager.GetDoodadLocalisedName(K::KEY_HOME, wszName));
  EXPECT_EQ(Text(wszName), u"Home");
  ASSERT_TRUE(oManager.GetDoodadLocalisedName(K::KEY_PAUSE, wszName));
  EXPECT_EQ(Text(wszName), u"Pause");
  ASSERT_TRUE(oManager.GetDoodadLocalisedName(TInputDeviceMouse::BUTTON_1, wszName));
  EXPECT_EQ(Text(wszName), u"Left Mouse");
  // Custom names are the controller glyphs, and none are loaded while the keyboard and mouse are
  // in use, not even for the controller doodads in this list.
  for (TINT32 iDoodad : {0x10001, 0x1000E, 0x20005, 0x30001}) EXPECT_FALSE(oManager.GetDoodadCustomName(iDoodad, wszName));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputMapManagerTest, CommandArraysHoldForty)
{
  AInputCommandArray oArray;
  // One more than the array holds; the 41st command is dropped and the count stays at 40.
  for (int i = 0; i < 41; i++) oArray.Add(AInputCommand_Jump);
  EXPECT_EQ(oArray.GetNumCommands(), 40);
  oArray.Clear();
  EXPECT_EQ(oArray.GetNumCommands(), 0);
  // Clear resets the slots as well as the count, so the old Jump entries cannot be read back.
  for (int i = 0; i < 40; i++) EXPECT_EQ(oArray.GetCommand(i), AInputCommand_None);
}

TEST_F(AInputMapManagerTest, EventsBecomeCommandsInFileOrder)
{
  GameInputWorld oWorld;
  AInputMapManager& rManager = *oWorld.m_pMaps;
  ASSERT_TRUE(ReadControls(rManager, {{"DialogInputMap", {{"OK", {"Return"}}, {"Select", {"Return"}}, {"Jump", {"Space"}}, {"Move", {"Left Stick"}}}},
                                      {"NormalPastrel", {{"Jump", {"Space", "Space"}}, {"Menu", {"Escape"}}}}}));
  ASSERT_EQ(rManager.GetNumMaps(), 2);
  TInputDevice* pKeyboard = oWorld.m_pHandler->GetKeyboardDevice();
  EXPECT_TRUE(Commands(rManager, pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN).empty());  // no current map

  AInputMap* pDialog = rManager.FindMap(TPString8("DialogInputMap"));
  ASSERT_NE(pDialog, nullptr);
  rManager.PushInputMap(pDialog);
  // Return is bound to OK (1) and Select (8), and they come out in the order in which the file
  // lists them.
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN), (std::vector<TINT32>{1, 8}));
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_REPEAT), (std::vector<TINT32>{1, 8}));
  // Which events count depends on the command: Return's two commands ignore the release, while
  // Jump below reacts to press and release.
  EXPECT_TRUE(Commands(rManager, pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_UP).empty());
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_SPACE, TInputInterface::EVENT_TYPE_DOWN), (std::vector<TINT32>{57}));
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_SPACE, TInputInterface::EVENT_TYPE_UP), (std::vector<TINT32>{57}));
  // The source is the keyboard although the doodad is a stick: the commands are found by the
  // doodad alone.
  EXPECT_EQ(Commands(rManager, pKeyboard, C::STICK_LEFT, TInputInterface::EVENT_TYPE_POSITION), (std::vector<TINT32>{15}));
  // Escape is bound in NormalPastrel, which is not current, so maps other than the current one
  // give nothing.
  EXPECT_TRUE(Commands(rManager, pKeyboard, K::KEY_ESCAPE, TInputInterface::EVENT_TYPE_DOWN).empty());

  // A key bound twice gives its command twice.
  AInputMap* pNormal = rManager.FindMap(TPString8("NormalPastrel"));
  rManager.PushInputMap(pNormal);
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_SPACE, TInputInterface::EVENT_TYPE_DOWN), (std::vector<TINT32>{57, 57}));
  // PopInputMap returns the map that is current afterwards, not the one taken off; the last pop
  // therefore returns null.
  EXPECT_EQ(rManager.PopInputMap(), pDialog);
  EXPECT_EQ(rManager.GetCurrentMap(), pDialog);
  EXPECT_EQ(rManager.PopInputMap(), nullptr);
  EXPECT_EQ(rManager.GetCurrentMap(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
  // A pop from an empty stack raises an assert but still returns null and leaves the count at 0,
  // so it never goes negative.
  EXPECT_EQ(rManager.PopInputMap(), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("m_iNumPushedInputMaps > 0"));
  EXPECT_EQ(rManager.GetNumPushedInputMaps(), 0);
  m_oAsserts.Clear();

  EXPECT_FALSE(rManager.SetMap(TPString8("Nowhere")));
  EXPECT_EQ(rManager.GetCurrentMap(), nullptr);
  // SetMap makes a map current without putting it on the stack; the count of refused pushes below
  // depends on that.
  EXPECT_TRUE(rManager.SetMap(TPString8("NormalPastrel")));
  EXPECT_EQ(rManager.GetCurrentMap(), pNormal);

  // A full stack refuses the push, with a log line; the count stays 32.
  LogRecord oLog;
  // With the push after the loop there are 34 pushes for 32 places, so two are refused and logged.
  // The last one names another map, which shows that a refused push does not change the current
  // map either.
  for (int i = 0; i < 33; i++) rManager.PushInputMap(pDialog);
  rManager.PushInputMap(pNormal);
  EXPECT_EQ(rManager.GetNumPushedInputMaps(), 32);
  EXPECT_EQ(rManager.GetCurrentMap(), pDialog);
  EXPECT_TRUE(m_oAsserts.Saw("m_iNumPushedInputMaps < MAX_NUM_INPUT_MAPS"));
  EXPECT_EQ(oLog.Count("the input map stack is full"), 2);
  m_oAsserts.Clear();
}

TEST_F(AInputMapManagerTest, TheDoodadShownForACommandFollowsTheActiveDevice)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bDirectInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputMapManager& rManager = *oWorld.m_pMaps;
  // The order of the keys matters: OK lists the key first, Back lists the button first, and Menu
  // has a key alone.
  ASSERT_TRUE(ReadControls(rManager, {{"A", {{"OK", {"Return", "Context2"}}, {"Back", {"Context2", "Return"}}, {"Menu", {"Return"}}}}}));
  AInputMap* pMap = rManager.FindMap(TPString8("A"));
  ASSERT_NE(pMap, nullptr);
  TInputDeviceController* pXPad = oWorld.m_pHandler->GetController(0);
  TInputDeviceController* pDIPad = oWorld.m_pHandler->GetController(1);
  ASSERT_TRUE(pXPad && pDIPad);
  TInputDevice* pKeyboard = oWorld.m_pHandler->GetKeyboardDevice();

  // With the keyboard in use the first doodad in the list is shown, whatever its device, so Back
  // shows a controller button.
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_OK), 0x20020);
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_Back), 0x1000A);
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_Menu), 0x20020);

  // The first event after the pad is picked up switches the tables first.
  rManager.PushInputMap(pMap);
  AHudManager oHud;
  // The prompts name the buttons of the device in use: each switch shows the
  // first two again.
  AMenuNavHudElement oPrompts;
  ASSERT_TRUE(oHud.AddElement(&oPrompts, false, true, false));
  // Clears the prompts, so that finding them visible later can just be the work of the device
  // switch.
  oPrompts.SetPrompts(-1, -1, -1);
  testsupport::TGameServices oServices;
  // Throw tells the input handler about the new device; the map manager follows with the next
  // event it is asked about, which is the Commands call below.
  oWorld.Throw(TInputInterface::InputEvent(pXPad, C::BUTTON_CONTEXT_2, TInputInterface::EVENT_TYPE_DOWN));
  ASSERT_TRUE(oWorld.m_pHandler->IsControllerUsed());
  EXPECT_EQ(Commands(rManager, pXPad, C::BUTTON_CONTEXT_2, TInputInterface::EVENT_TYPE_DOWN), (std::vector<TINT32>{1, 4}));
  EXPECT_TRUE(rManager.IsControllerState());
  EXPECT_TRUE(oPrompts.GetPrompt(0).IsVisible() && oPrompts.GetPrompt(1).IsVisible());
  // Cleared again, so that the check near the end sees the later switches and not this one.
  oPrompts.SetPrompts(-1, -1, -1);
  EXPECT_EQ(rManager.GetKeyNames().GetNumElements(), 27u);
  // With a controller in use keyboard doodads are passed over: OK skips Return and shows Context2,
  // and Menu, which has nothing but a key, gives -1.
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_OK), 0x1000A);
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_Back), 0x1000A);
  EXPECT_EQ(pMap->GetDoodadForCommand(AInputCommand_Menu), -1);
  // Key and mouse names are gone from the table in this state, so names that were found before now
  // give -1.
  EXPECT_EQ(rManager.GetDoodadFromKey(TPString8("Escape")), -1);
  EXPECT_EQ(rManager.GetDoodadFromKey(TPString8("Button1")), -1);
  EXPECT_EQ(rManager.GetDoodadFromKey(TPString8("Start")), 0x10006);
  const TWCHAR* wszName = nullptr;
  EXPECT_FALSE(rManager.GetDoodadLocalisedName(0x20005, wszName));
  EXPECT_FALSE(rManager.GetDoodadCustomName(C::BUTTON_SHOULDER_LEFT_2, wszName));  // XInput has no L2 glyph
  ASSERT_TRUE(rManager.GetDoodadCustomName(C::BUTTON_CONTEXT_2, wszName));
  EXPECT_EQ(Text(wszName), u"\u0F0C");
  // Keys keep their commands; only their names are gone.
  EXPECT_EQ(Commands(rManager, pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN).size(), 3u);

  // Keyboard and mouse again, then the DirectInput pad: only its glyphs.
  oWorld.Throw(TInputInterface::InputEvent(pKeyboard, K::KEY_Q, TInputInterface::EVENT_TYPE_DOWN));
  // The result is not needed: the call gives the manager an event, and with it the chance to
  // switch its tables. Q is not bound in this map.
  Commands(rManager, pKeyboard, K::KEY_Q, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(rManager.IsControllerState());
  EXPECT_EQ(rManager.GetKeyNames().GetNumElements(), 163u);
  EXPECT_TRUE(rManager.GetGlyphs().GetNumElements() == 0u);
  oWorld.Throw(TInputInterface::InputEvent(pDIPad, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));
  Commands(rManager, pDIPad, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(rManager.IsControllerState());
  // Controller state and XInput state are separate flags, and the glyph tables differ with them:
  // the DirectInput pad has a glyph for the button that had none above.
  EXPECT_FALSE(rManager.IsXInputState());
  ASSERT_TRUE(rManager.GetDoodadCustomName(C::BUTTON_SHOULDER_LEFT_2, wszName));
  EXPECT_EQ(Text(wszName), u"\u0F11");
  EXPECT_EQ(rManager.GetGlyphs().GetNumElements(), 9u);
  EXPECT_TRUE(oPrompts.GetPrompt(0).IsVisible() && oPrompts.GetPrompt(1).IsVisible());
  EXPECT_FALSE(oPrompts.GetPrompt(2).IsVisible());
  // The element is declared after the HUD manager and so is destroyed before it; it leaves the HUD
  // first, so the manager is not left pointing at it.
  oPrompts.RemoveFromHud();
  rManager.PopInputMap();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputMapManagerTest, InputTagsNameTheKeyAndAFailedTagKeepsTheRestOfTheText)
{
  GameInputWorld oWorld;
  ASSERT_TRUE(ReadControls(*oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}}));
  TWCHAR aBuffer[128];
  // A tag is %c_ followed by the map's name and the command in brackets; it becomes the display
  // name of the command's key. The size is given in characters.
  ALocale::FormatInputTags(aBuffer, 128, u"Press %c_DialogInputMap[OK] to go on.");
  EXPECT_EQ(std::u16string(aBuffer), u"Press Return to go on.");
  // The second tag fails because the map does not bind Jump, the third because there is no such
  // map. Both stay in the text as written, and the first is still replaced.
  ALocale::FormatInputTags(aBuffer, 128, u"Press %c_DialogInputMap[OK], then %c_DialogInputMap[Jump] or %c_Nowhere[OK].");
  EXPECT_EQ(std::u16string(aBuffer), u"Press Return, then %c_DialogInputMap[Jump] or %c_Nowhere[OK].");
}

TEST_F(AInputMapManagerTest, DamagedControlsFilesAreLoggedAndSkipped)
{
  AInputMapManager oManager;
  LogRecord oLog;
  // No file at all.
  std::remove("Data/Options/Controls_Win.kvz");
  EXPECT_FALSE(oManager.ReadControlsData());
  EXPECT_TRUE(oLog.Saw("cannot load the controls file"));
  EXPECT_EQ(oManager.GetNumMaps(), 0);

  // A list of pairs keeps the order and allows the same name twice, which the doubled "Good"
  // needs.
  std::vector<std::pair<std::string, PropertyNode>> aMaps;
  // One block holds a fault of each kind beside sound entries, to show that a bad entry does not
  // cost the rest of its map.
  aMaps.emplace_back("Good", PropertyNode::Block({{"OK", PropertyNode::Strings({"Return", "Nokey"})},
                                                 {"NoSuchCommand", PropertyNode::Strings({"Space"})},
                                                 {"Cancel", PropertyNode::String("Escape")},
                                                 {"Back", PropertyNode::Array({PropertyNode::Int(5), PropertyNode::String("Backspace")})}}));
  aMaps.emplace_back("Number", PropertyNode::Int(7));
  aMaps.emplace_back("Good", PropertyNode::Block({{"Jump", PropertyNode::Strings({"Space"})}}));
  for (int i = 0; i < 31; i++) aMaps.emplace_back("Extra" + std::to_string(i), PropertyNode::Block({}));
  fixtures::PropertyTreeWriter::WriteFile("Data/Options/Controls_Win.kvz", PropertyNode::Block(aMaps));
  ASSERT_TRUE(oManager.ReadControlsData());

  EXPECT_EQ(oManager.GetNumMaps(), 32);  // 34 blocks: "Number" skipped, the last refused
  // Of the 34 blocks "Number" is no map, which leaves 33 for 32 places. The second "Good" is
  // logged but still takes a place, so just Extra30 is refused.
  EXPECT_EQ(oLog.Count("is refused"), 1);
  EXPECT_TRUE(oLog.Saw("input map 'Number' is not a block"));
  EXPECT_TRUE(oLog.Saw("input map 'Good' is defined again"));
  EXPECT_TRUE(oLog.Saw("unknown command 'NoSuchCommand'"));
  EXPECT_TRUE(oLog.Saw("unknown key 'Nokey'"));
  EXPECT_TRUE(oLog.Saw("command 'Cancel' has no list of keys"));
  // The message counts keys from 1: key 1 is the number 5, and "Backspace" behind it is key 2.
  EXPECT_TRUE(oLog.Saw("key 1 of command 'Back' is not a name"));

  // Two maps bear this name; the search returns the first, so the bindings checked below are those
  // of the first block.
  AInputMap* pGood = oManager.FindMap(TPString8("Good"));
  ASSERT_EQ(pGood, oManager.GetMap(0));
  // OK on Return and on the unknown key (doodad -1), the unknown command
  // (0xFFFF) on Space, Back on its second element.
  std::vector<std::pair<TINT32, TUINT32>> aBindings;
  for (auto it = pGood->GetBindings().Begin(); it != pGood->GetBindings().End(); ++it) aBindings.emplace_back(it->first, it->second);
  // The bindings are sorted by doodad, so -1 comes first. Each packs the command with the key's
  // place in its list, counted from 1. Cancel is missing because its key was a plain string and
  // not a list.
  EXPECT_EQ(aBindings, (std::vector<std::pair<TINT32, TUINT32>>{
                           {-1, AInputMap::MakeBinding(1, 2)},
                           {0x20012, AInputMap::MakeBinding(4, 2)},
                           {0x20020, AInputMap::MakeBinding(1, 1)},
                           {0x2003D, AInputMap::MakeBinding(-1, 1)},
                       }));
  oManager.PushInputMap(pGood);
  // An event without a source device will do, as the commands are looked up by doodad.
  TInputInterface::InputEvent oSpace(nullptr, K::KEY_SPACE, TInputInterface::EVENT_TYPE_DOWN);
  AInputCommandArray oCommands;
  oManager.GetEventCommands(oSpace, oCommands);
  // Space is bound, but to an unknown command, and such a binding must not reach the game as a
  // command.
  EXPECT_EQ(oCommands.GetNumCommands(), 0);

  // A file without "Main" keeps what was read before, and so does a missing
  // one; maps read again leave no map current and the stack empty.
  fixtures::KVZWriter oWriter;
  // A well-formed file with one section and no symbols, so it loads but the look-up of "Main"
  // fails.
  oWriter.AddSection().Put<uint32_t>(0);
  oWriter.WriteFile("Data/Options/Controls_Win.kvz");
  EXPECT_FALSE(oManager.ReadControlsData());
  EXPECT_EQ(oManager.GetNumMaps(), 32);
  EXPECT_EQ(oManager.GetCurrentMap(), pGood);
  fixtures::PropertyTreeWriter::WriteFile("Data/Options/Controls_Win.kvz", fixtures::MakeControls({{"Only", {{"OK", {"Return"}}}}}));
  EXPECT_TRUE(oManager.ReadControlsData());
  // A successful read replaces the maps instead of adding to them: 32 become 1. pGood belongs to
  // the replaced set, so it must not be used from here on.
  EXPECT_EQ(oManager.GetNumMaps(), 1);
  EXPECT_EQ(oManager.GetCurrentMap(), nullptr);
  EXPECT_EQ(oManager.GetNumPushedInputMaps(), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputMapManagerTest, TruncatedAndDamagedControlsFilesFailOrReadInside)
{
  const std::vector<uint8_t> oFile = fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls(
      {{"DialogInputMap", {{"OK", {"Return", "Context2"}}, {"Jump", {"Space"}}}}, {"NormalPastrel", {{"Menu", {"Escape"}}}}}));
  AInputMapManager oManager;
  // Writes the bytes as they are, so the damage reaches the reader, and reads them with the same
  // manager each time. An empty vector skips fwrite, since its data pointer may be null, and
  // leaves an empty file.
  auto fnRead = [&](const std::vector<uint8_t>& a_rBytes) {
    FILE* pFile = fopen("Data/Options/Controls_Win.kvz", "wb");
    if (!a_rBytes.empty()) fwrite(a_rBytes.data(), 1, a_rBytes.size(), pFile);
    fclose(pFile);
    return oManager.ReadControlsData();
  };
  // The undamaged file must read first; its two maps are the upper bound for the shortened files.
  ASSERT_TRUE(fnRead(oFile));
  ASSERT_EQ(oManager.GetNumMaps(), 2);
  // Every shorter file: refused, or read with maps of its own.
  for (size_t uiSize = 0; uiSize < oFile.size(); uiSize++)
  {
    // The sizes run from 0 to one byte short of the whole. A refused file keeps the maps read
    // before, so the bound of 2 holds whether the read fails or succeeds.
    fnRead(std::vector<uint8_t>(oFile.begin(), oFile.begin() + long(uiSize)));
    EXPECT_LE(oManager.GetNumMaps(), 2) << uiSize;
  }
  // Every byte of the file flipped in turn.
  for (size_t i = 0; i < oFile.size(); i++)
  {
    // A fresh copy each time, so exactly one byte differs from the good file.
    std::vector<uint8_t> oDamaged = oFile;
    // The mask is not zero, so the byte is sure to change, whatever its value.
    oDamaged[i] ^= 0xA5;
    // A damaged file may still be read. Then each map's bindings are searched, so that bad data
    // would be used and not just loaded; no particular result is expected.
    if (fnRead(oDamaged))
      for (TINT32 iMap = 0; iMap < oManager.GetNumMaps(); iMap++) oManager.GetMap(iMap)->GetDoodadForCommand(AInputCommand_OK);
  }
  // Damaged files may raise asserts, so they are cleared and not counted as failures here.
  m_oAsserts.Clear();
}
