// The ambient sounds: records heard within 100 units in the phases of their
// mask, faded in and out as the listener moves and the day turns; the file
// read in place and checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Fixtures/AmbientSoundWriter.h"
#include "Helpers/AGameTimeManager.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/ASoundManager.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TGameClock.h"
#include "support/TSoundCues.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class AAmbientSoundManagerTest : public ::testing::Test
{
protected:
  AAmbientSoundManagerTest()
  {
    std::filesystem::create_directories("Data/Sound");
    m_pSound = std::make_unique<testsupport::TSoundCues>();
    m_pAmbient = std::make_unique<AAmbientSoundManager>();
  }

  // The listener (the sound manager's camera) at x, the records at 0.
  void SetListener(float a_fX, float a_fY = 0.0f) { const_cast<ASoundManager::CameraData&>((*m_pSound)->GetCameraData()).vPosition = TVector4(a_fX, a_fY, 0.0f, 1.0f); }
  void SetPhase(int a_iPhase)
  {
    if (m_oTime.GetCurrentDayPhase() != a_iPhase) m_oTime.ChangePhaseOfDay(a_iPhase, TTRUE, TFALSE);
  }
  void Load(const std::vector<fixtures::AmbientSoundDesc>& a_rSounds)
  {
    fixtures::WriteAmbientSoundFile("Data/Sound/ambient.kvz", a_rSounds);
    ASSERT_TRUE(m_pAmbient->Load("Data/Sound/ambient.kvz"));
  }
  int Cue(int a_iRecord) const { return m_pAmbient->GetSounds()[a_iRecord].m_iCue; }
  // Sound-manager seconds, then the ambient update.
  void Run(float a_fSeconds)
  {
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += 0.1f) m_pSound->Update(0.1f);
    m_pAmbient->Update(0.0f);
  }
  float Volume(int a_iCue) const { return (*const_cast<testsupport::TSoundCues*>(m_pSound.get()))->GetCueVolume(a_iCue); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  AGameTimeManager m_oTime;
  std::unique_ptr<testsupport::TSoundCues> m_pSound;
  std::unique_ptr<AAmbientSoundManager> m_pAmbient;
};

TEST_F(AAmbientSoundManagerTest, ANightRecordFadesInOverFiveSecondsAtNightAndOutAtDawn)
{
  fixtures::AmbientSoundDesc oCrickets;
  oCrickets.iSoundId = 40;
  oCrickets.fVolume = 0.8f;
  oCrickets.iFlags = 0x10;
  Load({oCrickets});
  SetListener(60.0f);
  SetPhase(3);
  m_pAmbient->Update(0.0f);
  m_pAmbient->Update(0.0f);
  EXPECT_EQ(Cue(0), -1) << "not in its phase";

  SetPhase(4);
  m_pAmbient->Update(0.0f);
  const int iCue = Cue(0);
  ASSERT_NE(iCue, -1);
  EXPECT_EQ((*m_pSound)->GetCueSoundId(iCue), 40);
  EXPECT_EQ(Volume(iCue), 0.0f);
  Run(2.5f);
  EXPECT_NEAR(Volume(iCue), 0.4f, 0.05f) << "half way through five seconds";
  Run(3.0f);
  EXPECT_NEAR(Volume(iCue), 0.8f, 0.05f);

  // Dawn: out over five seconds (near), then the cue ends.
  SetPhase(0);
  m_pAmbient->Update(0.0f);
  EXPECT_EQ(Cue(0), -1);
  EXPECT_TRUE((*m_pSound)->IsCueFading(iCue));
  Run(2.5f);
  EXPECT_NEAR(Volume(iCue), 0.4f, 0.05f);
  Run(3.0f);
  EXPECT_FALSE((*m_pSound)->IsCueUsed(iCue));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AAmbientSoundManagerTest, FullVolumeFlagStartsAtOnceAndTheRangeIsStrictlyBelowAHundred)
{
  fixtures::AmbientSoundDesc oBirds;
  oBirds.iSoundId = 41;
  oBirds.fVolume = 0.6f;
  oBirds.iFlags = 0x02 | 0x20;
  fixtures::AmbientSoundDesc oFar = oBirds;
  // 100 units away counting the height: out of range; w does not count.
  oFar.afPosition[0] = 60.0f;
  oFar.afPosition[1] = 80.0f;
  oFar.afPosition[3] = 500.0f;
  Load({oBirds, oFar});
  SetListener(0.0f);
  SetPhase(1);
  m_pAmbient->Update(0.0f);
  ASSERT_NE(Cue(0), -1);
  EXPECT_FLOAT_EQ(Volume(Cue(0)), 0.6f);
  EXPECT_FALSE((*m_pSound)->IsCueFading(Cue(0)));
  EXPECT_EQ(Cue(1), -1);
  SetListener(0.0f, 0.01f);
  m_pAmbient->Update(0.0f);
  EXPECT_NE(Cue(1), -1) << "just inside";

  // Walking out in the same phase fades out over two seconds; back in fades
  // in over two.
  const int iCue = Cue(0);
  SetListener(150.0f);
  m_pAmbient->Update(0.0f);
  EXPECT_EQ(Cue(0), -1);
  Run(1.0f);
  EXPECT_NEAR(Volume(iCue), 0.3f, 0.05f);
  SetListener(0.0f);
  m_pAmbient->Update(0.0f);
  ASSERT_NE(Cue(0), -1);
  Run(1.0f);
  EXPECT_NEAR(Volume(Cue(0)), 0.3f, 0.05f);
}

TEST_F(AAmbientSoundManagerTest, PausedNothingChangesAndUnloadStopsEveryCue)
{
  fixtures::AmbientSoundDesc oBirds;
  oBirds.iSoundId = 41;
  oBirds.iFlags = 0x1F;
  oBirds.iCue = 77;  // run-time state in the file: not taken
  Load({oBirds});
  EXPECT_EQ(Cue(0), -1);
  m_pAmbient->Update(0.0f);
  const int iCue = Cue(0);
  ASSERT_NE(iCue, -1);
  m_pAmbient->SetPaused(TTRUE);
  SetListener(500.0f);
  m_pAmbient->Update(0.0f);
  EXPECT_EQ(Cue(0), iCue);
  m_pAmbient->SetPaused(TFALSE);
  m_pAmbient->Update(0.0f);
  EXPECT_EQ(Cue(0), -1);

  SetListener(0.0f);
  m_pAmbient->Update(0.0f);
  const int iAgain = Cue(0);
  ASSERT_NE(iAgain, -1);
  m_pAmbient->Unload();
  EXPECT_FALSE(m_pAmbient->IsLoaded());
  EXPECT_FALSE((*m_pSound)->IsCueUsed(iAgain));
}

TEST_F(AAmbientSoundManagerTest, FilesWhoseRecordsDoNotFitAreRefused)
{
  fixtures::AmbientSoundDesc oBirds;
  // More records declared than the file holds, a negative count, none.
  fixtures::WriteAmbientSoundFile("Data/Sound/long.kvz", {oBirds}, 40);
  EXPECT_FALSE(m_pAmbient->Load("Data/Sound/long.kvz"));
  fixtures::WriteAmbientSoundFile("Data/Sound/negative.kvz", {oBirds}, -1);
  EXPECT_FALSE(m_pAmbient->Load("Data/Sound/negative.kvz"));
  EXPECT_FALSE(m_pAmbient->Load("Data/Sound/missing.kvz"));
  EXPECT_FALSE(m_pAmbient->IsLoaded());
  m_pAmbient->Update(0.0f);

  fixtures::WriteAmbientSoundFile("Data/Sound/good.kvz", {oBirds, oBirds});
  EXPECT_TRUE(m_pAmbient->Load("Data/Sound/good.kvz"));
  EXPECT_EQ(m_pAmbient->GetNumSounds(), 2);
}

}  // namespace
