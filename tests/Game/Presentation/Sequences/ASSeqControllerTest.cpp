// The scripted-sequence controller (loading once, starting, stopping by
// name, one sequence leaving per frame, the actor table, the title card's
// scale), the fade, the flag set and the entry panel's costume arrows.
#include <cmath>

#include "Game/Presentation/Sequences/SSeqTestSupport.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Presentation/Sequences/ASSeqFlag.h"
#include "Presentation/Sequences/ASSeqUI.h"

using namespace Vorlen;
using fixtures::SSeqWriter;

namespace sseqtest {

namespace {

// A scene named a_szName whose master track waits a_fSeconds.
SSeqWriter WaitingScene(const char* a_szName, float a_fSeconds)
{
  SSeqWriter oWriter(a_szName);
  // AddTrack is called first and its result tells Wait which track to write to. The wait starts at
  // 0, so its length is the scene's length.
  oWriter.Wait(oWriter.AddTrack(ASSeq::KIND_MASTER), 0, a_fSeconds);
  return oWriter;
}

}  // namespace

TEST_F(SSeqTest, OneFileLoadedTwiceIsOneSequenceAndTheFirstOfANameStarts)
{
  // Both files hold a scene of the same name and differ in length, so only the file name can tell
  // them apart.
  WriteSequence("a.qmx", WaitingScene("Scene", 1.0f).Write());
  WriteSequence("b.qmx", WaitingScene("Scene", 2.0f).Write());
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(m_pController->LoadSequence("a.qmx", vOrigin));
  // Differs from the first call in case alone: it succeeds, but the count stays at 1.
  EXPECT_TRUE(m_pController->LoadSequence("A.QMX", vOrigin));
  EXPECT_EQ(m_pController->GetNumLoadedSequences(), 1);
  EXPECT_FALSE(m_pController->LoadSequence("missing.qmx", vOrigin));
  EXPECT_EQ(m_pController->GetNumLoadedSequences(), 1);
  ASSERT_TRUE(m_pController->LoadSequence("b.qmx", vOrigin));

  EXPECT_FALSE(m_pController->StartSequence("Nothing", nullptr, 0.0f, 0.0f));
  // With no file name the first loaded scene of that name is taken, whatever its case. Naming
  // b.qmx below picks the second.
  ASSERT_TRUE(m_pController->StartSequence("scene", nullptr, 0.0f, 0.0f));
  EXPECT_STREQ(m_pController->GetPlayingSequence(0)->GetFileName(), "a.qmx");
  EXPECT_STREQ(m_pController->GetPlayingSequenceName(), "Scene");
  ASSERT_TRUE(m_pController->StartSequence("Scene", "b.qmx", 0.0f, 0.0f));
  EXPECT_EQ(m_pController->GetNumPlayingSequences(), 2);
  EXPECT_EQ(m_pController->FindSequence("SCENE", "b.qmx"), m_pController->GetPlayingSequence(1));

  // Both end in the same frame: the first leaves then, the second next.
  Frames(2, 2.5f);
  EXPECT_EQ(m_pController->GetNumPlayingSequences(), 2);
  // A frame of no length adds no playing time, so a sequence that leaves here had already ended
  // and was waiting its turn.
  Frames(1, 0.0f);
  EXPECT_EQ(m_pController->GetNumPlayingSequences(), 1);
  Frames(1, 0.0f);
  EXPECT_FALSE(m_pController->IsSeqPlaying());
  // Leaving the playing list does not unload a sequence; both can be started again.
  EXPECT_EQ(m_pController->GetNumLoadedSequences(), 2);
}

TEST_F(SSeqTest, StopSequenceStopsEveryPlayingSequenceOfTheName)
{
  ASSERT_NE(Play(WaitingScene("Twin", 9.0f), "one"), nullptr);
  WriteSequence("two.qmx", WaitingScene("Twin", 9.0f).Write());
  ASSERT_TRUE(m_pController->LoadSequence("two.qmx", TVector4()));
  ASSERT_TRUE(m_pController->StartSequence("Twin", nullptr, 0.0f, 0.0f));
  ASSERT_NE(Play(WaitingScene("Other", 9.0f), "other"), nullptr);
  EXPECT_EQ(m_pController->GetNumPlayingSequences(), 3);
  // Without a file name both twins stop, and at once: no frame runs before the count.
  m_pController->StopSequence("twin", nullptr);
  EXPECT_EQ(m_pController->GetNumPlayingSequences(), 1);
  EXPECT_STREQ(m_pController->GetPlayingSequenceName(), "Other");
  m_pController->StopAll();
  EXPECT_FALSE(m_pController->IsSeqPlaying());
  // Stopping with nothing playing is allowed and changes nothing.
  m_pController->StopAll();
  EXPECT_EQ(m_pController->GetNumLoadedSequences(), 3);
}

TEST_F(SSeqTest, ActorKindsOutsideTheTableAreUnboundAndFlagBitsWrap)
{
  // One number below the table and one above it; both give null instead of reading outside it.
  EXPECT_EQ(m_pController->GetActor(-1), nullptr);
  EXPECT_EQ(m_pController->GetActor(265), nullptr);
  m_pController->SetActorFlagBit(16, 33);
  m_pController->SetActorFlagBit(16, -1);
  // The bit number is taken modulo 32: 33 becomes bit 1 (0x2) and -1 becomes bit 31 (0x80000000).
  EXPECT_EQ(m_pController->GetActorFlags(16), 0x80000002u);
  m_pController->ClearActorFlags();
  EXPECT_EQ(m_pController->GetActorFlags(16), 0u);
  m_pController->DestroyActorSlots();
  EXPECT_EQ(m_pController->GetActor(16), nullptr);
}

TEST(SSeqTitleCard, AWideTitleIsScaledToTheTopElement)
{
  // 0.8 equals 1 less the overshoot of 200 in 1000; the plain ratio 1000 / 1200 would give about
  // 0.833. A narrower title is not enlarged, and a top width of 0 leaves the scale at 1.
  EXPECT_FLOAT_EQ(ASSeqController::GetTitleScale(1200.0f, 1000.0f), 0.8f);
  EXPECT_FLOAT_EQ(ASSeqController::GetTitleScale(900.0f, 1000.0f), 1.0f);
  EXPECT_FLOAT_EQ(ASSeqController::GetTitleScale(1200.0f, 0.0f), 1.0f);
}

TEST_F(SSeqTest, AFadeWritesItsLevelEachFrameAndAFadeInEndsClear)
{
  ASSeqFade oFade;
  EXPECT_TRUE(oFade.IsDone());
  oFade.SetBlack(TFALSE);
  oFade.FadeOut(0.5f);
  std::vector<int> aLevels;
  for (int i = 0; i < 3; i++)
  {
    oFade.Update(0.2f);
    aLevels.push_back(oFade.GetLevel());
  }
  // The level is the elapsed share of the fade times 255: 0.2 / 0.5 gives 102, 0.4 / 0.5 gives
  // 204, and 0.6 s is past the end and held at 255.
  EXPECT_EQ(aLevels, (std::vector<int>{102, 204, 255}));
  EXPECT_TRUE(oFade.IsDone());

  oFade.FadeOut(2.0f);
  oFade.Update(1.0f);
  oFade.FadeOut(2.0f);
  EXPECT_FALSE(oFade.IsDone()) << "a running fade out is not restarted";
  oFade.Update(0.5f);
  // 1.5 s of 2 s is 0.75, and 0.75 * 255 = 191.25 is cut to 191. Had the second FadeOut restarted
  // the fade, 0.5 s would give 63.
  EXPECT_EQ(oFade.GetLevel(), 191);
  // Starts from full black and not from the level reached. Three quarters of 255 is 191 again;
  // starting from 191 would give 143.
  oFade.FadeIn(1.0f);
  oFade.Update(0.25f);
  EXPECT_EQ(oFade.GetLevel(), 191) << "from black: 1 - 0.25";
  oFade.Update(1.0f);
  EXPECT_TRUE(oFade.IsDone());
  oFade.FadeIn(0.0f);
  EXPECT_TRUE(oFade.IsDone()) << "a fade of 0 s is done at once";
  // NaN, a negative and an infinite length each behave like 0 s. An infinite fade taken at its
  // word would never finish.
  for (float fBad : {std::nanf(""), -1.0f, INFINITY})
  {
    oFade.FadeOut(fBad);
    EXPECT_TRUE(oFade.IsDone()) << "a time from a file that is no finite length is none: " << fBad;
    oFade.Update(0.1f);
  }
}

TEST_F(SSeqTest, FlagsAreBitsOfTheirWordAndNumbersOutsideAreRefused)
{
  ASSeqFlag oFlags(256);
  oFlags.Set(0);
  oFlags.Set(33);
  oFlags.Set(255);
  EXPECT_TRUE(oFlags.IsSet(33));
  // 32 is the neighbour of 33, so setting one flag must not touch the next.
  EXPECT_FALSE(oFlags.IsSet(32));
  EXPECT_TRUE(oFlags.IsSet(255));
  oFlags.Set(256);
  // One report is expected in total from the three calls with numbers outside 0 to 255: this Set
  // and the two IsSet below, which answer false.
  m_iExpectedAsserts = 1;
  EXPECT_FALSE(oFlags.IsSet(256));
  EXPECT_FALSE(oFlags.IsSet(-1));
  oFlags.Clear();
  EXPECT_FALSE(oFlags.IsSet(0));
}

TEST_F(SSeqTest, TheCostumeArrowsSkipCostumesThreeAndFour)
{
  ASSeqUI oPanel(TFALSE, TTRUE);
  oPanel.SetCostume(2);
  oPanel.CycleCostume(1);
  // One step on from 2 would be 3; 3 and 4 are passed over, so it lands on 5. Going back from 5
  // lands on 2 in the same way.
  EXPECT_EQ(oPanel.GetCostume(), 5);
  oPanel.SetCostume(0);
  oPanel.CycleCostume(-1);
  // Costumes run from 0 to 6 and wrap at both ends: back from 0 gives 6, and on from 6 gives 0.
  EXPECT_EQ(oPanel.GetCostume(), 6);
  oPanel.SetCostume(5);
  oPanel.CycleCostume(-1);
  EXPECT_EQ(oPanel.GetCostume(), 2);
  oPanel.SetCostume(6);
  oPanel.CycleCostume(1);
  EXPECT_EQ(oPanel.GetCostume(), 0);
}

}  // namespace sseqtest
