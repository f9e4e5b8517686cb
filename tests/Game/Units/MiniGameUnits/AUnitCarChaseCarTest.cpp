// The car-chase car: who sits in it, its sirens, its engine's idle hand-over,
// gear cues and pitch, sparks only at hard square contacts, gravel volume,
// skid marks and landings, and what a race reset and the engine start do to
// its sounds.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Units/Core/AUnitManager.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "support/TRecordingEffects.h"

using namespace Vorlen;

namespace {

// PassengerType answers per seat, and a null entry in the table means the seat stays empty. Gender
// 2 is resolved differently by kind: kind 0 gives it the same driver as gender 0, while kind 2
// gives it the same one as gender 1. Kind 1 has nobody in any seat.
TEST(AUnitCarChaseCarRules, SeatsFollowTheKindTheGameVariantAndTheGender)
{
  // For kind 2 the variant decides the company: 4 and 7 fill all three seats, 6 leaves the driver
  // alone, and 2 and 9 put a fixed character in the first seat.
  const struct
  {
    int iKind, iVariant, iGender;
    const char* aszSeats[3];
  } aCases[] = {
      {0, 0, 1, {"car_american_f", nullptr, nullptr}},
      {0, 5, 0, {"car_american_m", nullptr, nullptr}},
      {0, 5, 2, {"car_american_m", nullptr, nullptr}},
      {1, 4, 1, {nullptr, nullptr, nullptr}},
      {2, 4, 1, {"jr_americanfcar", "jr_marekcar", "jr_dunmorecar"}},
      {2, 7, 0, {"jr_americanmcar", "jr_marekcar", "jr_dunmorecar"}},
      {2, 6, 2, {"jr_americanfcar", nullptr, nullptr}},
      {2, 2, 1, {"jr_dunmorecar", nullptr, nullptr}},
      {2, 9, 1, {"car_brodie", nullptr, nullptr}},
  };
  for (const auto& rCase : aCases)
    for (int iSeat = 0; iSeat < 3; iSeat++)
    {
      const char* szSeat = AUnitCarChaseCar::PassengerType(rCase.iKind, rCase.iVariant, rCase.iGender, iSeat);
      SCOPED_TRACE(testing::Message() << "kind " << rCase.iKind << " variant " << rCase.iVariant << " seat " << iSeat);
      if (rCase.aszSeats[iSeat])
        EXPECT_STREQ(szSeat, rCase.aszSeats[iSeat]);
      else
        EXPECT_EQ(szSeat, nullptr);
    }
}

// Throttle and brake swap roles in gear 0: throttle 0.5 leaves idle in gears 1 and 3 but not in 0,
// and brake 0.5 does so in 0 but not in 1. With neither pedal pressed the engine stays in idle.
TEST(AUnitCarChaseCarRules, TheEngineLeavesIdleOnlyOnThrottleForwardOrBrakeInGearZero)
{
  const struct
  {
    float fThrottle, fBrake;
    int iGear;
    bool bLeave;
  } aCases[] = {
      {0.5f, 0.0f, 1, true}, {0.5f, 0.0f, 3, true}, {0.5f, 0.0f, 0, false}, {0.0f, 0.5f, 0, true},
      {0.0f, 0.5f, 1, false}, {0.0f, 0.0f, 1, false}, {0.0f, 0.0f, 0, false},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(AUnitCarChaseCar::ShouldLeaveIdle(rCase.fThrottle, rCase.fBrake, rCase.iGear), rCase.bLeave)
        << rCase.fThrottle << " " << rCase.fBrake << " gear " << rCase.iGear;
}

// A cue of -1 means silence. Moves into gear 1 from either side and the move from 1 to 2 are
// silent, yet 1 to 0 has a cue of its own, so a blanket rule for gear 1 would break it. Kinds 0
// and 1 draw on one set of cues and kind 2 on another.
TEST(AUnitCarChaseCarRules, GearCuesByKindAndDirectionGearOneNeverSounds)
{
  // The 3 to 5 row shows that a skipped gear still gets an upshift cue, and the 3 to 3 row that an
  // unchanged gear gets none.
  const struct
  {
    int iKind, iFrom, iTo, iCue;
  } aCases[] = {
      {2, 0, 1, -1},  {0, 2, 1, -1},  {2, 1, 2, -1},  {0, 1, 2, -1}, {2, 2, 3, 436}, {0, 2, 3, 396}, {2, 3, 4, 437}, {1, 3, 5, 397},
      {2, 1, 0, 435}, {0, 1, 0, 402}, {2, 4, 3, 435}, {0, 3, 2, 402}, {2, 5, 4, 434}, {1, 5, 4, 401}, {2, 6, 5, 432}, {0, 7, 6, 400},
      {2, 3, 3, -1},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(AUnitCarChaseCar::GearChangeCue(rCase.iKind, rCase.iFrom, rCase.iTo), rCase.iCue)
        << "kind " << rCase.iKind << " " << rCase.iFrom << " to " << rCase.iTo;
}

TEST(AUnitCarChaseCarRules, EnginePitchFollowsTheRpmWithinTheKindsBounds)
{
  // Gear 1 is linear and unclipped; the others are clipped per gear.
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(0, 1, 4000.0f, 8000.0f), (2.1f - 0.70000005f) * 0.5f, 1e-6f);
  // Twice the reference rpm doubles the result to 2.8, which shows that gear 1 has no upper limit.
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(2, 1, 16000.0f, 8000.0f), (1.5f - 0.1f) * 2.0f, 1e-6f);
  // At zero rpm the product would be 0, so the lower bound of 0.9 is what comes back.
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(0, 3, 0.0f, 8000.0f), 0.90000004f, 1e-6f);
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(0, 3, 8000.0f, 8000.0f), 2.6f - 0.90000004f, 1e-6f);
  // Unclipped this would be 1.7 * 2 = 3.4; the gear's upper bound brings it down to about 2.3.
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(0, 3, 16000.0f, 8000.0f), 2.3000002f, 1e-6f);
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(0, 0, 16000.0f, 8000.0f), 1.9f, 1e-6f);
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(1, 2, 8000.0f, 8000.0f), 1.7f, 1e-6f);
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(1, 0, 8000.0f, 8000.0f), 1.3f, 1e-6f);
  // Half the rpm gives half of 1.7, so kind 1's lower bound in gear 2 cannot be above 0.85,
  // although kind 0's in gear 3 is 0.9.
  EXPECT_NEAR(AUnitCarChaseCar::EnginePitch(1, 2, 4000.0f, 8000.0f), 0.85f, 1e-6f);
}

// Speed and angle must both pass. The sign of the normal does not matter: the head-on rows have it
// against the motion and the 29 degree row along it, and both give sparks.
TEST(AUnitCarChaseCarRules, SparksNeedMoreThan9Point7222AlongANormalWithin30Degrees)
{
  // The cosine of 30 degrees is about 0.866, so 0.8746 passes and 0.8572 fails. At speed 20 the 31
  // degree case still has about 17.1 along the normal, far over the speed limit, so the angle
  // alone must reject it.
  const float fCos31 = 0.857167f, fSin31 = 0.515038f, fCos29 = 0.874620f, fSin29 = 0.484810f;
  const struct
  {
    const char* szCase;
    TVector4 vVelocity, vNormal;
    bool bSparks;
  } aCases[] = {
      {"head on at 10", TVector4(0, 0, 10, 0), TVector4(0, 0, -1, 0), true},
      {"head on at 9.72", TVector4(0, 0, 9.72f, 0), TVector4(0, 0, -1, 0), false},
      {"29 degrees at 20", TVector4(0, 20 * fSin29, 20 * fCos29, 0), TVector4(0, 0, 1, 0), true},
      {"31 degrees at 20", TVector4(0, 20 * fSin31, 20 * fCos31, 0), TVector4(0, 0, 1, 0), false},
      {"glancing at 30", TVector4(30, 0, 0, 0), TVector4(0, 0, 1, 0), false},
      {"unnormalised normal", TVector4(0, 0, 12, 0), TVector4(0, 0, 5, 0), true},
  };
  for (const auto& rCase : aCases) EXPECT_EQ(AUnitCarChaseCar::MakesSparks(rCase.vVelocity, rCase.vNormal), rCase.bSparks) << rCase.szCase;
}

// The volume is speed / top speed * wheels, limited to 1: 5 / 20 * 2 = 0.5, while 15 / 20 * 3 =
// 2.25 becomes 1.
TEST(AUnitCarChaseCarRules, GravelVolumeIsClippedSpeedShareTimesWheelsOnGravel)
{
  EXPECT_FLOAT_EQ(AUnitCarChaseCar::GravelVolume(5.0f, 20.0f, 2), 0.5f);
  EXPECT_FLOAT_EQ(AUnitCarChaseCar::GravelVolume(15.0f, 20.0f, 3), 1.0f);
  // A top speed of zero must give silence instead of a division by zero.
  EXPECT_FLOAT_EQ(AUnitCarChaseCar::GravelVolume(5.0f, 0.0f, 3), 0.0f);
}

// Surfaces 1 and 6 are marked even by a rolling wheel; 0 and 3 only once it slides. Sliding on 3
// leaves the same half-transparent colour as 1, sliding on 0 an opaque mark with no red.
TEST(AUnitCarChaseCarRules, SkidMarksByTheSurfaceUnderTheWheelAndWhetherItSlides)
{
  const struct
  {
    int iSurface;
    bool bSliding, bMarks;
    float fR, fAlpha;
  } aCases[] = {
      {1, false, true, 0.71f, 0.5f}, {6, false, true, 0.71f, 0.5f}, {3, false, false, 0.0f, 0.0f}, {3, true, true, 0.71f, 0.5f},
      {7, true, true, 0.71f, 0.5f},  {0, false, false, 0.0f, 0.0f}, {0, true, true, 0.0f, 1.0f},   {4, true, true, 0.0f, 1.0f},
  };
  for (const auto& rCase : aCases)
  {
    const AUnitCarChaseCar::SkidStyle oStyle = AUnitCarChaseCar::SkidStyleFor(rCase.iSurface, rCase.bSliding);
    EXPECT_EQ(oStyle.bMarks, rCase.bMarks) << rCase.iSurface << " sliding " << rCase.bSliding;
    // The colour of a style that leaves no marks is not part of the contract, so it is not
    // compared.
    if (!rCase.bMarks) continue;
    EXPECT_FLOAT_EQ(oStyle.fR, rCase.fR) << rCase.iSurface;
    EXPECT_FLOAT_EQ(oStyle.fAlpha, rCase.fAlpha) << rCase.iSurface;
  }
}

// StepSkid keeps its state in the caller's vLast and fU, so the calls below depend on their order.
// A zero vLast stands for no previous contact.
TEST(AUnitCarChaseCarRules, ASkidSegmentStartsBeyondPointSixFromTheLastPointAndCarriesTheTextureOffset)
{
  const AUnitCarChaseCar::SkidStyle oDirt = AUnitCarChaseCar::SkidStyleFor(1, false);
  TVector4 vLast = TVector4::VEC_ZERO;
  float fU = 0.0f;
  // The first contact only becomes the last point.
  EXPECT_FALSE(AUnitCarChaseCar::StepSkid(oDirt, TVector4(10, 0, 10, 1), 5.0f, 0.3f, vLast, fU).bSegment);
  EXPECT_EQ(vLast.x, 10.0f);
  // 0.5 away: nothing, the last point stays.
  EXPECT_FALSE(AUnitCarChaseCar::StepSkid(oDirt, TVector4(10, 0, 10.5f, 1), 5.0f, 0.3f, vLast, fU).bSegment);
  // Keeping the old point lets short moves add up; if it advanced every time, a slow wheel would
  // never get beyond 0.6 and would leave no mark.
  EXPECT_EQ(vLast.z, 10.0f);
  // 0.75 away: a segment back toward the last point, alpha clipped to 0.5.
  const AUnitCarChaseCar::SkidStep oStep = AUnitCarChaseCar::StepSkid(oDirt, TVector4(10, 0, 10.75f, 1), 5.0f, 0.3f, vLast, fU);
  ASSERT_TRUE(oStep.bSegment);
  EXPECT_FLOAT_EQ(oStep.fLength, 0.75f);
  EXPECT_FLOAT_EQ(oStep.vForward.z, -1.0f);
  // Half of 255 is 127.5, which is cut down to 127 and not rounded up.
  EXPECT_EQ(oStep.uiColour >> 24, 127u);
  EXPECT_EQ(oStep.uiColour & 0xFFFFFFu, 0xB5A363u);
  // The segment carries the offset from before the step; the new fraction in fU is where the next
  // segment's texture begins, so the pattern runs on without a jump.
  EXPECT_EQ(oStep.fTexOffset, 0.0f);
  EXPECT_FLOAT_EQ(fU, 0.5f) << "0.75 / 0.3 = 2.5: the fraction is kept";
  EXPECT_FLOAT_EQ(vLast.z, 10.75f);
  // A slow wheel's mark is faint; a wheel that stops marking forgets.
  EXPECT_EQ(AUnitCarChaseCar::StepSkid(oDirt, TVector4(10, 0, 11.5f, 1), 1.0f, 0.3f, vLast, fU).uiColour >> 24, 51u);
  // The wheel has moved 1.5 here, well over the minimum, so only the style can stop the segment.
  EXPECT_FALSE(AUnitCarChaseCar::StepSkid(AUnitCarChaseCar::SkidStyleFor(0, false), TVector4(10, 0, 13, 1), 5.0f, 0.3f, vLast, fU).bSegment);
  // Clearing both values keeps the next mark from being joined to the old one across the gap.
  EXPECT_TRUE(vLast.IsEqual(TVector4::VEC_ZERO));
  EXPECT_EQ(fU, 0.0f);
}

// The arguments are the wheels on the ground before, the wheels on the ground now and the fall
// speed. The limit is strict, so exactly 10 stays silent.
TEST(AUnitCarChaseCarRules, TheLandingCueNeedsABackOnTheWheelsFallFasterThanTen)
{
  EXPECT_TRUE(AUnitCarChaseCar::IsHardLanding(0, 2, 10.5f));
  EXPECT_FALSE(AUnitCarChaseCar::IsHardLanding(0, 2, 10.0f));
  EXPECT_FALSE(AUnitCarChaseCar::IsHardLanding(1, 4, 20.0f)) << "never left the ground";
  EXPECT_FALSE(AUnitCarChaseCar::IsHardLanding(0, 0, 20.0f)) << "still in the air";
}

// Cars are spawned through the unit manager, so the spawn parameters reach them as in a game. The
// sound and effect recorders stand in for the real services, which lets the tests compare the
// requested cues.
class AUnitCarChaseCarTest : public testing::Test
{
protected:
  AUnitCarChaseCar* Car(int a_iKind)
  {
    // The type is made on first use and shared by every later car of the same test.
    if (!m_pType) m_pType = m_oWorld.MakeType(unittest::TypeBlock("carchasecar2", "AStationarySteer", "AUnitCarChaseCar"));
    // The last argument carries the car's kind; -1 stands for a spawn that names none.
    AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f), 0, a_iKind);
    AUnit* pUnit = m_pType ? m_oWorld.Units().SpawnUnitByName(TPString8("carchasecar2"), oParams) : nullptr;
    // The class is checked before the cast, so a wrongly made type ends in null and fails the
    // caller's assertion.
    return pUnit && pUnit->IsA(&TGetClass(AUnitCarChaseCar)) ? static_cast<AUnitCarChaseCar*>(pUnit) : nullptr;
  }

  unittest::UnitWorld m_oWorld;
  testsupport::TRecordingEffects m_oEffects{{"car_headlight", "car_taillight", "car_copsiren", "carsparks"}};
  interactiontest::SoundRequests m_oSound;
  AUnitType* m_pType = nullptr;
};

TEST_F(AUnitCarChaseCarTest, APoliceCarHasSirensAndNoDriverTheOthersNoSirens)
{
  AUnitCarChaseCar* pPolice = Car(1);
  AUnitCarChaseCar* pPlayer = Car(0);
  AUnitCarChaseCar* pDefault = Car(-1);
  ASSERT_TRUE(pPolice && pPlayer && pDefault);
  EXPECT_EQ(pPolice->GetCarKind(), 1);
  EXPECT_EQ(pDefault->GetCarKind(), 2) << "a spawn without a kind keeps the chased car's";
  EXPECT_TRUE(pPolice->HasSirens());
  EXPECT_FALSE(pPlayer->HasSirens());
  pPolice->SetupPassengers(4);
  // Variant 4 fills all three seats for kind 2, so the empty seats here come from the police kind.
  for (int iSeat = 0; iSeat < AUnitCarChaseCar::NUM_PASSENGERS; iSeat++) EXPECT_EQ(pPolice->GetPassenger(iSeat), nullptr);

  // Hidden, its lights go; shown, they come back.
  pPolice->SetVisible(TFALSE);
  EXPECT_FALSE(pPolice->HasSirens());
  pPolice->SetVisible(TTRUE);
  EXPECT_TRUE(pPolice->HasSirens());
}

// The second StartEngine comes with no update in between, so the engine is still starting; the
// unchanged line count shows that the call is ignored in that state too.
TEST_F(AUnitCarChaseCarTest, TheEngineStartsOnceAndARaceResetStopsItsSounds)
{
  AUnitCarChaseCar* pCar = Car(2);
  ASSERT_NE(pCar, nullptr);
  pCar->StartEngine();
  EXPECT_EQ(pCar->GetEngineState(), AUnitCarChaseCar::ENGINE_STARTING);
  EXPECT_TRUE(pCar->IsDriveReady()) << "a steer without a vehicle may drive at once";
  // The list is compared whole, so the order of the two requests matters as well as their cues.
  EXPECT_EQ(m_oSound.m_aLines, (std::vector<std::string>{"at 433", "at 431"}));
  pCar->StartEngine();
  EXPECT_EQ(m_oSound.m_aLines.size(), 2u) << "started once";
  EXPECT_NE(pCar->GetIdleHandle(), -1);

  pCar->ResetForRace();
  EXPECT_EQ(pCar->GetEngineState(), AUnitCarChaseCar::ENGINE_OFF);
  // A handle of -1 means that no idle sound is held; a stale handle would outlive the sound it
  // belonged to.
  EXPECT_EQ(pCar->GetIdleHandle(), -1);
  EXPECT_EQ(pCar->GetRaceCounterA(), 5);
  EXPECT_EQ(pCar->GetRaceCounterB(), 5);
  EXPECT_TRUE(pCar->HasWheelEffects());
  // Readiness is lost with the reset, so the engine has to be started again before the next race.
  EXPECT_FALSE(pCar->IsDriveReady());
}

}  // namespace
