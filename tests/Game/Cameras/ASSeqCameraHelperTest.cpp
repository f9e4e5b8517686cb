// The scripted sequence's camera actor: a test camera model with a "camera"
// bone 2 along x and a "target" bone, its field-of-view commands and ramps,
// its animation command (refusing others while it plays) and its release.
#include "Cameras/ASSeqCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Assets/AModelInstance.h"
#include "Cameras/ACamera.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TLogRecord.h"
#include "support/TSSeqCommand.h"

using namespace unitmodels;

namespace {

// The camera is declared before the helper that points at it, so the helper is destroyed first.
// SetUp gives the camera a field of view of 1.0, and the tests use that number to recognise a
// value that was restored or left alone.
class SSeqCamera : public UnitModelTest
{
protected:
  typedef testsupport::TSSeqCommand Command;

  // The bind test expects these two bones at indices 3 and 4, after the bones of the base
  // skeleton, so a bone added there shifts both numbers.
  void WriteModelFiles() override
  {
    assettest::WriteModel("data/models/sscamera.kvz", animtest::TestModelWith({{"fly", false}}, {"camera", "target"}));
  }
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // An animation starts by the scheduler's frame time: none here, whatever
    // frame a test before ran.
    if (TScheduler* pScheduler = g_oSystemManager.GetScheduler()) pScheduler->Update(0.0f);
    m_oCamera.SetFOV(1.0f);
    m_oHelper.SetCamera(&m_oCamera);
  }
  void TearDown() override
  {
    // The detach drops the camera model and the static terrain name, and it has to run while the
    // base fixture is still up.
    m_oHelper.OnDetach();
    UnitModelTest::TearDown();
  }
  // The path has backslashes and no extension, while the file was written as
  // data/models/sscamera.kvz, so the load has to resolve both.
  void Load() { m_oHelper.LoadCameraModel(TPString8("data\\models\\sscamera"), nullptr, TVector4(0.0f, 0.0f, 0.0f, 1.0f)); }
  // Numbers travel as text too and are parsed by the helper. An argument left out is passed on as
  // a null string.
  static Command Named(const char* a_szName, const char* a_szFirst, const char* a_szSecond = nullptr, const char* a_szThird = nullptr)
  {
    return Command(SSEQCMD_NAMED, {Command::Text(a_szName), Command::Text(a_szFirst), Command::Text(a_szSecond), Command::Text(a_szThird)});
  }
  // A failed ASSERT_TRUE leaves only this function, so the calling test goes on. True means the
  // command was taken, which also holds for one whose values are refused.
  void Run(const Command& a_rCommand) { ASSERT_TRUE(m_oHelper.StartCommand(SSEQCMD_NAMED, a_rCommand.Get())); }

  ACamera m_oCamera;
  ASSeqCameraHelper m_oHelper;
};

TEST_F(SSeqCamera, EveryInputIsTakenAndNothingActivatesWithoutAModel)
{
  EXPECT_TRUE(m_oHelper.ProcessInput(nullptr));
  EXPECT_TRUE(m_oHelper.ProcessCommand(AInputCommand_Interact, nullptr));
  EXPECT_TRUE(m_oHelper.ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
  EXPECT_FALSE(m_oHelper.SetActive(TTRUE, nullptr));
  Load();
  ASSERT_NE(m_oHelper.GetCameraModel(), nullptr);
  // Starting the sequence through the actor attaches and activates it, so the direct activation
  // that follows has nothing to change and returns false.
  EXPECT_TRUE(m_oHelper.GetActor().SetSequence(TTRUE, nullptr, 2));
  EXPECT_FALSE(m_oHelper.SetActive(TTRUE, nullptr)) << "already active";
  EXPECT_TRUE(m_oHelper.GetActor().IsAttached());
  // A field of view changed during the scene must not survive it: 0.3 goes back to the 1.0 of
  // SetUp.
  m_oCamera.SetFOV(0.3f);
  EXPECT_TRUE(m_oHelper.SetActive(TFALSE, nullptr));
  EXPECT_FLOAT_EQ(m_oCamera.GetFOV(), 1.0f) << "the field of view before the scene";
  EXPECT_FALSE(m_oHelper.SetActive(TFALSE, nullptr));
}

TEST_F(SSeqCamera, FieldOfViewRampsLandOnTheirEnd)
{
  Load();
  ASSERT_TRUE(m_oHelper.SetActive(TTRUE, nullptr));
  Run(Named("Set_FOV", "90"));
  EXPECT_FLOAT_EQ(m_oCamera.GetFOV(), 1.5707963f);
  struct Ramp
  {
    const char *szStart, *szEnd;
  };
  // One ramp rises and one falls, because the test for having reached the end must work in both
  // directions.
  for (const Ramp& rRamp : {Ramp{"40", "60"}, Ramp{"60", "45"}})
  {
    Run(Named("anim_FOV", rRamp.szStart, rRamp.szEnd, "1"));
    EXPECT_FLOAT_EQ(m_oCamera.GetFOV(), float(atof(rRamp.szStart)) * 0.01745329f);
    // Seven steps of 0.15 s make 1.05 s, just past the ramp's 1 s. At 20 degrees a second the
    // first ramp would reach 61 degrees, so the last step has to be cut to 60.
    for (int i = 0; i < 7; i++) m_oHelper.Update(0.15f);
    EXPECT_EQ(m_oHelper.GetTargetFOV(), ASSeqCameraHelper::NO_RAMP) << rRamp.szEnd;
    // The comparison is exact: the end value itself is set, not a sum of steps with its rounding.
    EXPECT_EQ(m_oCamera.GetFOV(), float(atof(rRamp.szEnd)) * 0.01745329f) << rRamp.szEnd;
  }
  // A ramp of no time sets its end at once.
  Run(Named("anim_FOV", "30", "50", "0"));
  EXPECT_EQ(m_oCamera.GetFOV(), 50.0f * 0.01745329f);
  EXPECT_EQ(m_oHelper.GetTargetFOV(), ASSeqCameraHelper::NO_RAMP);
  // Equal ends hold the value at every update.
  Run(Named("anim_FOV", "20", "20", "1"));
  // The value is disturbed on purpose. With equal ends the rate is 0, and the update must write 20
  // degrees back even 5 s into a ramp of 1 s.
  m_oCamera.SetFOV(2.0f);
  m_oHelper.Update(5.0f);
  EXPECT_EQ(m_oCamera.GetFOV(), 20.0f * 0.01745329f);

  {
    // The name is kept after its command goes.
    const Command oTerrain = Named("SetTerrain", "yard");
    Run(oTerrain);
  }
  // The name is static and so shared by all helpers; without the clearing in OnDetach it would
  // outlive this one.
  EXPECT_STREQ(ASSeqCameraHelper::GetTerrainSectionName(), "yard");
  m_oHelper.OnDetach();
  EXPECT_EQ(ASSeqCameraHelper::GetTerrainSectionName(), nullptr);
  EXPECT_EQ(m_oHelper.GetCameraModel(), nullptr);
  EXPECT_EQ(m_oHelper.GetTargetFOV(), ASSeqCameraHelper::NO_RAMP);
}

TEST_F(SSeqCamera, ValuesThatAreNotFiniteAreRefusedWithAWarning)
{
  Load();
  ASSERT_TRUE(m_oHelper.SetActive(TTRUE, nullptr));
  testsupport::TLogRecord oLog;
  struct Case
  {
    const char *szName, *szFirst, *szSecond, *szThird;
  };
  // Some of these pass a plain check of the parsed number: 1e300 is finite as a double but
  // infinite as a float, and 1e-44 is a valid time, yet 20 degrees (0.349 radians) divided by it
  // gives about 3.5e43, above the float maximum of 3.4e38.
  const Case aCases[] = {
      {"Set_FOV", "nan", nullptr, nullptr},  {"Set_FOV", "inf", nullptr, nullptr}, {"Set_FOV", "1e300", nullptr, nullptr},
      {"anim_FOV", "40", "60", "nan"},       {"anim_FOV", "nan", "60", "1"},       {"anim_FOV", "40", "-inf", "1"},
      {"anim_FOV", "40", "60", "inf"},       {"anim_FOV", "40", "60", "1e-44"},  // a rate past the float range
  };
  for (const Case& rCase : aCases)
  {
    Run(Named(rCase.szName, rCase.szFirst, rCase.szSecond, rCase.szThird));
    // The update shows that no ramp was left running by the refused command.
    m_oHelper.Update(0.1f);
    EXPECT_EQ(m_oCamera.GetFOV(), 1.0f) << rCase.szName << " " << rCase.szFirst << " " << (rCase.szThird ? rCase.szThird : "");
    EXPECT_EQ(m_oHelper.GetTargetFOV(), ASSeqCameraHelper::NO_RAMP);
  }
  EXPECT_EQ(oLog.Count("refused"), int(std::size(aCases)));

  // An animation whose length factor is infinite would never end.
  const float fInfinite = INFINITY;
  // The command carries its length factor as the bits of a float in an integer slot. The bits are
  // copied because converting infinity to an integer by value is undefined.
  TUINT32 uiBits;
  memcpy(&uiBits, &fInfinite, sizeof(uiBits));
  const Command oForever(SSEQCMD_ANIMATION, {Command::Int(0), Command::Text("fly"), Command::Int(1), Command::Int(TINT32(uiBits))});
  EXPECT_TRUE(m_oHelper.StartCommand(SSEQCMD_ANIMATION, oForever.Get()));
  EXPECT_TRUE(m_oHelper.IsIdle());
  EXPECT_EQ(m_oHelper.GetAnimation(), nullptr);
  EXPECT_EQ(oLog.Count("refused"), int(std::size(aCases)) + 1);
}

TEST_F(SSeqCamera, AnAnimationPlacesTheCameraOnItsBoneAndRefusesEventsUntilItEnds)
{
  Load();
  ASSERT_TRUE(m_oHelper.SetActive(TTRUE, nullptr));
  // The case differs from the bones "camera" and "target", so the names have to match without
  // regard to it.
  Run(Named("bindCamera", "CAMERA", "Target"));
  EXPECT_EQ(m_oHelper.GetCameraBone(), 3);
  EXPECT_EQ(m_oHelper.GetTargetBone(), 4);
  const Command oFly = Command::Animation("fly", 1);
  ASSERT_TRUE(m_oHelper.StartCommand(SSEQCMD_ANIMATION, oFly.Get()));
  EXPECT_FALSE(m_oHelper.IsIdle());
  ASSERT_NE(m_oHelper.GetAnimation(), nullptr);
  TMatrix44 oBone;
  m_oHelper.GetCameraModel()->GetBoneWorldMatrix(3, oBone);
  // No update has run yet: starting the animation already places the camera on the bone.
  EXPECT_NEAR(m_oCamera.GetPosition().x, oBone.GetTranslation().x, 1e-4f);
  EXPECT_NEAR(m_oCamera.GetPosition().y, oBone.GetTranslation().y, 1e-4f);
  EXPECT_NEAR(m_oCamera.GetPosition().z, oBone.GetTranslation().z, 1e-4f);

  const Command oFov = Named("Set_FOV", "10");
  EXPECT_FALSE(m_oHelper.StartCommand(SSEQCMD_NAMED, oFov.Get())) << "the animation plays";
  EXPECT_FALSE(m_oHelper.UpdateActor(oFly.Get(), 0.5f));
  // The next frame of the renderer's animation update.
  g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
  m_oHelper.GetCameraSkeleton()->UpdateTime(0.95f);
  EXPECT_TRUE(m_oHelper.UpdateActor(oFly.Get(), 0.5f)) << "within 0.1 s of its end";
  EXPECT_TRUE(m_oHelper.IsIdle());
  EXPECT_EQ(m_oHelper.GetAnimation(), nullptr);
  // The same command that was refused during the animation is now taken.
  EXPECT_TRUE(m_oHelper.StartCommand(SSEQCMD_NAMED, oFov.Get()));

  // Stopped while it plays, the actor is idle again.
  ASSERT_TRUE(m_oHelper.StartCommand(SSEQCMD_ANIMATION, oFly.Get()));
  m_oHelper.GetActor().StopCommand();
  EXPECT_TRUE(m_oHelper.IsIdle());
  // A bone name of no bone leaves the camera where the animation left it.
  Run(Named("bindCamera", "nowhere", nullptr));
  EXPECT_EQ(m_oHelper.GetCameraBone(), -1);
}

}  // namespace
