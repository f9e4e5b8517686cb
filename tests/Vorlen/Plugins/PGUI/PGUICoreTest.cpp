// The plug-in's class table, its widget sounds and the property-value
// arrays.
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIPropertyValueFactory.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

namespace pguitest {

// Checks three separate pieces of the plug-in's core: the ordered class table, the sound helper
// that turns a class and a name into a request, and the factory for counted property-value arrays.
// The table is compared by position, so adding or moving a class means changing the names here
// too. The sound test looks at the requests made as well as the sounds played.
TEST(PGUICore, TheClassTableHoldsTheTwentyThreeClassesInOrder)
{
  const char* const aNames[] = {"PGUIPanel",          "PGUIButton",        "PGUIPushButton",    "PGUIToggleButton",   "PGUILabel",
                                "PGUIDialog",         "PGUILayoutManager", "PGUIStackLayout",   "PGUIGridLayout",     "PGUIOverlayLayout",
                                "PGUIDiscLayout",     "PGUISliderBar",     "PGUITextBox",       "PGUIMenuBar",        "PGUIMenuDialog",
                                "PGUIDiscMenuDialog", "PGUIMenuTree",      "PGUIListBox",       "PGUIListItem",       "PGUITableBox",
                                "PGUIHorizontalSplit", "PGUIVerticalSplit", "PGUIOwnerDraw"};
  TINT32 iCount = 0;
  TClass* const* ppClasses = PGUICore::GetClasses(&iCount);
  // Stops the test on a mismatch, because the loop indexes the name list with this count.
  ASSERT_EQ(iCount, 23);
  for (TINT32 i = 0; i < iCount; i++) EXPECT_STREQ(ppClasses[i]->GetName(), aNames[i]) << i;
  testsupport::TAssertCounter oAsserts;
  PGUICore::Initialise();
  EXPECT_EQ(oAsserts.Count(), 0);
}

TEST_F(PGUITest, WidgetSoundsAreAskedByClassAndNameAndUnknownOnesAreSilent)
{
  m_oSounds.Add("navigate", 166);
  testsupport::TFakeAudioContext oAudio;
  TGUIScreen oScreen;
  oScreen.SetAudioContext(&oAudio);
  PGUIPlayWidgetSound(&oScreen, "PGUIMenuTree", "navigate");
  PGUIPlayWidgetSound(&oScreen, "PGUIButton", "up");
  // Without a screen no request is made at all, so the last one recorded is still "PGUIButton/up".
  PGUIPlayWidgetSound(TNULL, "PGUIButton", "down");
  EXPECT_EQ(oAudio.Played(), std::vector<TUINT16>({166}));
  ASSERT_GE(m_oSounds.Requests().size(), 2u);
  EXPECT_EQ(m_oSounds.Requests()[m_oSounds.Requests().size() - 2], "PGUIMenuTree/navigate");
  EXPECT_EQ(m_oSounds.Requests().back(), "PGUIButton/up");
}

TEST(PGUIPropertyValueFactory, ArraysKnowTheirLengthsAndStartNull)
{
  PGUIPropertyValueFactory* pFactory = PGUIPropertyValueFactory::GetInstance();
  ASSERT_EQ(pFactory, PGUIPropertyValueFactory::GetInstance());
  PPropertyValue* pEmpty = pFactory->CreateValues(0);
  // An empty array is still a real allocation that knows its count of 0, distinct from null, and
  // both can be destroyed.
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(PGUIPropertyValueFactory::GetCount(pEmpty), 0u);
  pFactory->DestroyValues(pEmpty);
  pFactory->DestroyValues(nullptr);

  // The empty row in the middle checks that the rows after it keep their own lengths.
  const TUINT32 aCounts[] = {3, 0, 5};
  PPropertyValue** ppArrays = nullptr;
  TUINT32* pFlags = nullptr;
  pFactory->CreateTable(aCounts, 3, ppArrays, pFlags);
  ASSERT_NE(ppArrays, nullptr);
  ASSERT_NE(pFlags, nullptr);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(PGUIPropertyValueFactory::GetCount(ppArrays[i]), aCounts[i]);
    for (TUINT32 j = 0; j < aCounts[i]; j++) EXPECT_EQ(ppArrays[i][j].GetType(), nullptr);
  }
  // Writes to the last element of the last row, the place where an allocation that is too short
  // would show.
  ppArrays[2][4].SetTPString8(TPString8("kept"));
  pFlags[0] = 7;
  pFactory->DestroyTable(3, ppArrays, pFlags);
}

}  // namespace pguitest
