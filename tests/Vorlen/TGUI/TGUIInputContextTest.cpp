// The action map's default mapping and value table, and the input
// context's command mappings and context commands.
#include <utility>
#include <vector>

#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUIScreen.h"
#include "support/TTestGUIWidgets.h"
#include "TGUI/TGUIWidgetClassInfo.h"
#include "TGUITestSupport.h"

using namespace Vorlen;
using namespace tguitest;

namespace guiinputtest {

// Stores the doodad and action of every context command it is handed, so that a test can check
// what was reported, or that nothing was.
class TRecordingInputContext : public TGUIInputContext
{
public:
  void OnContextCommand(ContextCommandInfo* a_pCommand, TINT32 a_iParameter, TINT32 a_iAction) override
  {
    aCalls.push_back({a_pCommand->GetDoodad(), a_iAction});
  }
  std::vector<std::pair<int, int>> aCalls;
};

TInputInterface::InputEvent Press(TINT32 a_iDoodad)
{
  return TInputInterface::InputEvent(nullptr, a_iDoodad, TInputInterface::EVENT_TYPE_DOWN);
}

}  // namespace guiinputtest

using namespace guiinputtest;

// The table is written in ascending doodad order, so a row's index has to be the entry's index in
// the map as well.
TEST_F(TGUITest, EveryDefaultEntryIsInDoodadOrderAndNoActionHasAValue)
{
  TGUIActionMap& rMap = Manager().GetActionMap();
  const std::pair<int, unsigned> aEntries[] = {
      {0x10001, 0x200}, {0x10002, 0x440}, {0x10003, 0x800}, {0x10004, 0x1020},  {0x10009, 0x2},   {0x1000B, 0x20001}, {0x10011, 0x200},
      {0x10012, 0x400}, {0x10013, 0x800}, {0x10014, 0x1000}, {0x20005, 0x2},    {0x20012, 0x2},   {0x20015, 0x200},   {0x20020, 0x1},
      {0x20022, 0x1020}, {0x20023, 0x800}, {0x20024, 0x440}, {0x2003D, 0x1},    {0x2006A, 0x1},   {0x20072, 0x200},   {0x20074, 0x1020},
      {0x20075, 0x440}, {0x20077, 0x800}, {0x30001, 0x14000}, {0x30002, 0x18000}, {0x30003, 0x10000}, {0x3000B, 0x2000}};
  ASSERT_EQ(rMap.GetNumEntries(), int(std::size(aEntries)));
  for (int i = 0; i < int(std::size(aEntries)); i++)
  {
    EXPECT_EQ(rMap.GetActions(aEntries[i].first), aEntries[i].second) << std::hex << aEntries[i].first;
    EXPECT_EQ(rMap.FindEntry(aEntries[i].first), i);
  }
  // 0x20021 would sit between two existing entries, which makes it a good test of a search that
  // must miss: no actions and index -1.
  EXPECT_EQ(rMap.GetActions(0x20021), 0u);
  EXPECT_EQ(rMap.FindEntry(0x20021), -1);

  // Added bits are merged with those present: 0x440 already contains 0x40, so nothing changes.
  rMap.AddActions(0x10002, 0x40);
  EXPECT_EQ(rMap.GetActions(0x10002), 0x440u);
  for (unsigned uiBits : {0u, 1u, 0x14000u, 0x80000000u}) EXPECT_EQ(rMap.GetActionValue(uiBits), 0);
}

TEST_F(TGUITest, CommandMappingsOfOneDoodadComeBackInTheOrderAdded)
{
  TRecordingInputContext oContext;
  // The command comes first here and the doodad second, while HasCommandMapping takes them the
  // other way round. The mappings are kept sorted by doodad, so the commands end up as 1, 7, 3, 9
  // and the first match for 0x20020 is at index 1.
  oContext.AddCommandMapping(9, 0x20075);
  oContext.AddCommandMapping(7, 0x20020);
  oContext.AddCommandMapping(1, 0x10001);
  oContext.AddCommandMapping(3, 0x20020);
  TINT32 iIndex = oContext.FindCommandMapping(Press(0x20020));
  EXPECT_EQ(iIndex, 1);
  std::vector<int> aCommands;
  // Each call returns the command at the index and moves the index on. The third call finds no
  // more pairs for this doodad and returns -1.
  for (int i = 0; i < 3; i++) aCommands.push_back(oContext.GetNextCommandMapping(Press(0x20020), iIndex));
  EXPECT_EQ(aCommands, (std::vector<int>{7, 3, -1}));
  EXPECT_TRUE(oContext.HasCommandMapping(0x20020, 3));
  EXPECT_FALSE(oContext.HasCommandMapping(0x20020, 5));
  EXPECT_EQ(oContext.FindCommandMapping(Press(0x30001)), -1);
  // Past the last pair the index is -1.
  iIndex = oContext.FindCommandMapping(Press(0x20075));
  EXPECT_EQ(oContext.GetNextCommandMapping(Press(0x20075), iIndex), 9);
  EXPECT_EQ(iIndex, -1);
  // An index of -1 can be passed back in and gives -1 again, so a loop may run one call too far.
  EXPECT_EQ(oContext.GetNextCommandMapping(Press(0x20075), iIndex), -1);
}

TEST_F(TGUITest, FocusChangesReportTheContextCommandsTheFocusedClassTakes)
{
  TRecordingInputContext oContext;
  oContext.AddContextCommand(0x20020);
  oContext.AddContextCommand(0x20005);
  oContext.AddContextCommand(0x20020);
  // No screen is set yet, so there is no focused widget to ask and nothing is reported.
  oContext.OnFocusChanged();
  EXPECT_TRUE(oContext.aCalls.empty());

  // No class sets a context action mask, so a focused widget reports none.
  testsupport::TTestGUIScreen oScreen;
  testsupport::TTestGUIButton* pWidget = new testsupport::TTestGUIButton("b");
  oScreen.AppendChild(pWidget);
  oScreen.SetFocus(pWidget, TTRUE);
  ASSERT_EQ(oScreen.GetFocus(), pWidget);
  oContext.SetScreen(&oScreen);
  oContext.OnFocusChanged();
  EXPECT_TRUE(oContext.aCalls.empty());

  // Adding 0x20020 twice made two entries. Removal takes only the first, which leaves 0x20005 at
  // the front and the second 0x20020 behind it.
  oContext.RemoveContextCommand(0x20020);
  ASSERT_EQ(oContext.GetContextCommands().Count(), 2);
  EXPECT_EQ(oContext.GetContextCommands().Begin()->GetDoodad(), 0x20005);
  EXPECT_EQ(TGetClass(TGUIInputContext).CreateObject(), nullptr);
  // Asking the base class for an object returns null and also raises one assert, which is expected
  // here and cleared.
  EXPECT_EQ(m_oAsserts.Count(), 1);
  m_oAsserts.Clear();
  // oScreen is declared after oContext and so destroyed before it; the context must let go of the
  // screen first.
  oContext.SetScreen(nullptr);
}
