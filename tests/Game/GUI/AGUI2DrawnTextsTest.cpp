// The drawn texts: what a frame's text elements drew, kept for the marks,
// and a drawn text with a tag nothing filled reported once.
#include "Game/GUI/GameGUISupport.h"

#include <string>

#include "GUI/AGUI2DrawnTexts.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIFontManager.h"
#include "support/TLogRecord.h"

using namespace guigame;

namespace {

class AGUI2DrawnTextsTest : public GameGUITest
{
protected:
  void SetUp() override
  {
    m_pFont = T2GUIFontManager::FindFont("Rekord18");
    AGUI2DrawnTexts::SetKeeping(TTRUE);
  }
  void TearDown() override
  {
    AGUI2DrawnTexts::SetKeeping(TFALSE);
    for (AGUI2TextBox& rBox : m_aBoxes) rBox.RemoveSelf();
    T2GUIFontManager::ReleaseFont(m_pFont);
    GameGUITest::TearDown();
  }
  // The box's text, shown in the colour.
  AGUI2TextBox& Show(int a_iBox, const TWCHAR* a_wszText, TUINT32 a_uiColour = 0xFFFFFFFF)
  {
    AGUI2TextBox& rBox = m_aBoxes[a_iBox];
    rBox.Create(m_pFont, 300.0f);
    rBox.SetText(a_wszText);
    rBox.SetColour(a_uiColour);
    if (!rBox.GetParent()) m_pGUI->GetRootElement()->AddChildTail(rBox);
    return rBox;
  }
  // One frame of the GUI.
  void DrawFrame()
  {
    AGUI2DrawnTexts::BeginFrame();
    Draw();
    AGUI2DrawnTexts::EndFrame();
  }
  std::vector<std::u16string> Texts() const
  {
    std::vector<std::u16string> aTexts;
    for (TINT32 i = 0; i < AGUI2DrawnTexts::GetNumTexts(); i++) aTexts.push_back(AGUI2DrawnTexts::GetText(i));
    return aTexts;
  }

  T2GUIFont* m_pFont = nullptr;
  AGUI2TextBox m_aBoxes[3];
  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST(AGUI2DrawnTextsTags, ATagNothingFilledIsFound)
{
  const struct
  {
    const TWCHAR* wszText;
    bool bUnfilled;
  } aCases[] = {
      {u"Lap %d/%d", true},  {u"%s wins the frame", true}, {u"Round %1", true},     {u"%{1:$} left", true}, {u"%c_ASimState[Jump]  Jump", true},
      {u"Score *ERROR*", true}, {u"Lap 1/3", false},        {u"100%", false},        {u"50% off", false},    {u"", false},
      {nullptr, false},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(bool(AGUI2DrawnTexts::HasUnfilledTag(rCase.wszText)), rCase.bUnfilled)
        << (rCase.wszText ? std::string(rCase.wszText, rCase.wszText + std::char_traits<char16_t>::length(rCase.wszText)) : "(null)");
}

TEST_F(AGUI2DrawnTextsTest, AFrameKeepsTheTextsItDrewEachOnceButNoneUnseen)
{
  ASSERT_NE(m_pFont, nullptr);
  Show(0, u"Lap 1/3");
  Show(1, u"Lap 1/3");
  Show(2, u"Faded", 0x00FFFFFF);
  DrawFrame();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"Lap 1/3"});

  // The next frame's texts replace them.
  Show(0, u"Lap 2/3");
  Show(2, u"Shown", 0x80FFFFFF);
  DrawFrame();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Lap 2/3", u"Lap 1/3", u"Shown"}));
  EXPECT_EQ(AGUI2DrawnTexts::GetText(3), nullptr);

  // Not kept: nothing.
  AGUI2DrawnTexts::SetKeeping(TFALSE);
  DrawFrame();
  EXPECT_EQ(AGUI2DrawnTexts::GetNumTexts(), 0);
}

TEST_F(AGUI2DrawnTextsTest, ADrawnTextWithAnUnfilledTagIsReportedOnce)
{
  ASSERT_NE(m_pFont, nullptr);
  // A text is reported once in the program's run: run again, the test draws
  // texts of its own.
  static int s_iRuns = 0;
  const std::u16string oRun = ++s_iRuns == 1 ? u"" : u" again" + std::u16string(size_t(s_iRuns), u'!');
  const std::u16string oTagged = u"Hole %d of the test" + oRun, oFilled = u"Hole 3 of the test" + oRun;
  Show(0, oTagged.c_str());
  Show(1, oFilled.c_str());
  for (int i = 0; i < 3; i++) DrawFrame();
  const std::vector<std::string> aWarnings = m_oLog.Lines(TUtil::LogType_Warning);
  ASSERT_EQ(aWarnings.size(), 1u);
  EXPECT_NE(aWarnings[0].find("unfilled tag: \"Hole %d of the test" + std::string(oRun.begin(), oRun.end()) + "\""), std::string::npos) << aWarnings[0];

  // Another text with a tag is reported too; a faded one is not seen.
  const std::u16string oOther = u"%s takes the test's frame" + oRun, oFaded = u"%1 fades in the test" + oRun;
  Show(1, oOther.c_str());
  Show(2, oFaded.c_str(), 0x00FFFFFF);
  DrawFrame();
  EXPECT_EQ(m_oLog.Lines(TUtil::LogType_Warning).size(), 2u);
}
