// The credits: the lines built from the resource "credits", the gaps
// between them, their end, and the bound on their number.
#include "support/TScreenTest.h"

#include <filesystem>

#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SSeqWriter.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "support/TLogRecord.h"
#include "Units/Core/ASSeqActorData.h"
#include "Win32/Win32File.h"

using namespace Vorlen;
using fixtures::PropertyNode;

namespace {

// Runs the credits above a bottom state and reads them from a file that each test writes for
// itself. The tests take a stack of 2 states to mean that the credits have gone.
class ACreditsStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  // Removes the file so that the next test starts without credits. Removing a file that was not
  // written does no harm, so tests without one need no special case.
  void TearDown() override
  {
    std::filesystem::remove("Data/credits.kvz");
    Win32Layer::FlushPathCache();
    testsupport::TScreenTest::TearDown();
  }
  void WriteCredits(const PropertyNode& a_rMain)
  {
    std::filesystem::create_directories("Data");
    fixtures::PropertyTreeWriter::WriteFile("Data/credits.kvz", a_rMain);
    // The file is written without going through the Win32 layer, so what that layer remembers
    // about paths is dropped before the credits look for it.
    Win32Layer::FlushPathCache();
  }
  // The stack takes over the new state. The pointer returned is for looking at it and must not be
  // used once the credits have left.
  ACreditsState* Push()
  {
    ACreditsState* pCredits = new ACreditsState(TFALSE, TTRUE);
    m_oWorld.m_pStates->PushState(pCredits);
    return pCredits;
  }
};

}  // namespace

TEST_F(ACreditsStateTest, TheGapDependsOnBothLines)
{
  using C = ACreditsState;
  struct Case
  {
    TUINT32 uiCurrent;
    TUINT32 uiNext;
    float fGap;
  };
  // Before a title the long gap is scaled by the line above: 1 after a title, 1.5 after a narrow
  // name and 2.5 after a wide one. Between names the short gap applies, times 1.5 after a wide
  // one. The borrowed-text flag changes nothing.
  for (const Case& rCase : {Case{C::LINE_TITLE, C::LINE_TITLE, C::ms_fLongGap}, Case{C::LINE_WIDE_NAME, C::LINE_TITLE, 2.5f * C::ms_fLongGap},
                            Case{C::LINE_NARROW_NAME, C::LINE_TITLE, 1.5f * C::ms_fLongGap}, Case{C::LINE_NARROW_NAME, C::LINE_WIDE_NAME, C::ms_fShortGap},
                            Case{C::LINE_WIDE_NAME, C::LINE_NARROW_NAME, 1.5f * C::ms_fShortGap},
                            Case{C::LINE_WIDE_NAME | C::LINE_BORROWED_TEXT, C::LINE_WIDE_NAME, 1.5f * C::ms_fShortGap},
                            Case{C::LINE_PICTURE, C::LINE_NARROW_NAME, C::ms_fShortGap}, Case{C::LINE_NARROW_NAME, C::LINE_PICTURE, C::ms_fLongGap},
                            Case{C::LINE_TITLE, C::LINE_NARROW_NAME, C::ms_fLongGap}})
    EXPECT_FLOAT_EQ(C::GetLineGap(rCase.uiCurrent, rCase.uiNext), rCase.fGap) << rCase.uiCurrent << " " << rCase.uiNext;
  // The cases above compare against the constants themselves, so their values are pinned down here
  // as well.
  EXPECT_NEAR(C::ms_fLongGap, 0.5435f, 1e-4f);
  EXPECT_FLOAT_EQ(C::ms_fScrollSpeed, 82.8f);
}

TEST_F(ACreditsStateTest, EmptyOrMissingCreditsEndOnTheFirstUpdate)
{
  // Nothing has been written yet, so this push meets a missing file. One frame is enough for the
  // state to leave.
  Push();
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2) << "no file";
  WriteCredits(PropertyNode::Block({}));
  Push();
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2) << "an empty list";
}

TEST_F(ACreditsStateTest, TheLinesComeInOrderAndScrollAway)
{
  // "Names" gives one line for each of its strings, so the lines are 1 + 1 + 2 + 1 + 1 = 6, with
  // "Other" left out. The title given as a float still makes a line.
  WriteCredits(PropertyNode::Block({{"Title", PropertyNode::String("Farmhands")},
                                    {"Title", PropertyNode::String("Crew")},
                                    {"Names", PropertyNode::Strings({"Ada", std::string(200, 'W')})},
                                    {"Other", PropertyNode::Int(3)},
                                    {"Name", PropertyNode::LocaleString(1066)},
                                    {"Title", PropertyNode::Float(2.0f)}}));
  ACreditsState* pCredits = Push();
  EXPECT_EQ(pCredits->GetNumPendingLines(), 6) << "the unknown property is skipped";
  EXPECT_EQ(std::u16string(pCredits->GetFirstPendingLine()->m_wszText), u"Farmhands");
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), 0u);
  // The first frame moves one line from the pending list to the visible ones and sets the wait for
  // the next, which depends on both titles.
  Frame();
  EXPECT_EQ(pCredits->GetNumVisibleLines(), 1);
  EXPECT_FLOAT_EQ(pCredits->GetNextLineDelay(), ACreditsState::ms_fLongGap) << "two titles are a long gap apart";
  // The wide name before the borrowed one, then the last title.
  int iFrames = FramesUntil([&] { return pCredits->GetNumPendingLines() == 1; });
  EXPECT_GT(iFrames, 0);
  EXPECT_EQ(pCredits->GetFirstPendingLine()->m_uiFlags & ACreditsState::LINE_TITLE, ACreditsState::LINE_TITLE);
  // The limit of 2000 frames leaves time for the last line to scroll off after it has appeared,
  // since the state stays until then.
  EXPECT_GE(FramesUntil([&] { return Current() != pCredits; }, 2000), 0) << "ends when the last line has gone";
}

TEST_F(ACreditsStateTest, CancelLeavesAndTheLinesAreBounded)
{
  // Twenty names too many: the surplus is dropped, and the message is expected once and not for
  // each dropped line.
  std::vector<std::string> aNames(ACreditsState::MAX_LINES + 20, "Name");
  WriteCredits(PropertyNode::Block({{"Names", PropertyNode::Strings(aNames)}}));
  testsupport::TLogRecord oLog;
  ACreditsState* pCredits = Push();
  EXPECT_EQ(pCredits->GetNumPendingLines(), ACreditsState::MAX_LINES);
  EXPECT_EQ(oLog.Count("more than 350 credit lines"), 1);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
}

TEST_F(ACreditsStateTest, ASequenceShowsThemOverBlackAndIsBlackAgainAfter)
{
  WriteCredits(PropertyNode::Block({{"Title", PropertyNode::String("Crew")}}));
  std::filesystem::create_directories("Data/ScriptedSequence");
  fixtures::SSeqWriter oWriter("Ending");
  // The sequence holds just a master track with the entry "ShowCredits", so the credits can come
  // from nowhere else.
  const int iMaster = oWriter.AddTrack(ASSeq::KIND_MASTER);
  oWriter.Named(iMaster, "ShowCredits");
  fixtures::WriteBytes("Data/ScriptedSequence/Ending.qmx", oWriter.Write());
  Win32Layer::FlushPathCache();
  {
    // The inner block ends the controller's life before the sequence folder is deleted and before
    // the fixture is torn down.
    ASSeqController oSequences;
    oSequences.CreateActorSlots(ASSeqActorData::NUM_ACTOR_KINDS);
    ASSERT_TRUE(oSequences.LoadSequence("Ending.qmx", TVector4(0.0f, 0.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(oSequences.StartSequence("Ending", "Ending.qmx", 0.0f, 0.0f));
    // A step of 0 s is enough to reach the entry and push the credits.
    oSequences.OnUpdate(0.0f);
    // The type is asserted first because the static_cast below does not check it.
    ASSERT_TRUE(Current()->IsA(&TGetClass(ACreditsState)));
    EXPECT_TRUE(static_cast<ACreditsState*>(Current())->HasBlackBackground());
    // The black is switched off by hand while the credits run. The full level of 255 read
    // afterwards therefore shows that it was set again when they ended.
    oSequences.GetFade()->SetBlack(TFALSE);
    EXPECT_TRUE(Command(AInputCommand_Cancel));
    Frame();
    EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
    EXPECT_EQ(oSequences.GetFade()->GetLevel(), 255);
  }
  std::filesystem::remove_all("Data/ScriptedSequence");
}
