// The animated scenery: the helper manager's registry, a windmill turning
// into the wind, the barn sign in heavy rain, and the barn fans by floor.
#include <gtest/gtest.h>

#include <cmath>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Game/Units/CarryTestSupport.h"
#include "Helpers/ABarnExploreArea.h"
#include "Helpers/AWeatherManager.h"
#include "Units/Core/ABarnFanHelper.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AWindmillHelper.h"

using namespace Vorlen;
using fixtures::PropertyBlock;
using fixtures::PropertyValue;

namespace {

// Counts its frames.
class TCountingHelper : public ASimAnimModelHelper
{
public:
  TBOOL OnUpdate(TFLOAT) override
  {
    m_iFrames++;
    return TTRUE;
  }
  void OnDestroy() override {}
  int m_iFrames = 0;
};

// Registers the animatable types the scenery is built from and owns the prop helper under test.
// The random and weather singletons are made only when none exists yet, so the resets in TearDown
// leave alone one that was already there.
class Scenery : public carrytest::CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    for (const char* szType : {"windmill_tail", "windmill_blades", "weathervane_base", "weathervane_pointer", "waterwheel", "barnsign", "fan"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("carrier"))), nullptr);
    if (!ARandom::GetSingleton()) m_pRandom = std::make_unique<ARandom>();
    if (!AWeatherManager::GetSingleton()) m_pWeather = std::make_unique<AWeatherManager>();
  }
  void TearDown() override
  {
    // The props go first, while the weather, the random numbers and the base fixture are still up;
    // as a member, m_oProps would otherwise outlive CarryTest::TearDown.
    m_oProps.OnDestroy();
    m_pWeather.reset();
    m_pRandom.reset();
    // A global, so a floor set by one test would carry over into the next.
    g_iBarnExploreArea = 0;
    CarryTest::TearDown();
  }
  static void InView(AModelInstance* a_pInstance)
  {
    ASSERT_NE(a_pInstance, nullptr);
    a_pInstance->SetInView(TTRUE);
  }

  AWindmillHelper m_oProps;
  std::unique_ptr<ARandom> m_pRandom;
  std::unique_ptr<AWeatherManager> m_pWeather;
};

TEST_F(Scenery, TheManagerKeepsTwoHelpersInOrder)
{
  ASimAnimModelHelperManager oManager;
  TCountingHelper aHelpers[3];
  EXPECT_EQ(oManager.AddModelHelper(&aHelpers[0]), 0);
  EXPECT_EQ(oManager.AddModelHelper(&aHelpers[1]), 1);
  // Two slots are the limit: the third helper gets -1 and raises one assert, which is cleared
  // below so that it is not counted again.
  EXPECT_EQ(oManager.AddModelHelper(&aHelpers[2]), -1);
  EXPECT_EQ(Asserts().Count(), 1) << "m_iNumHelpers < MAX_NUM_HELPERS";
  Asserts().Clear();
  oManager.OnUpdate(0.1f);
  EXPECT_EQ(aHelpers[0].m_iFrames, 1);
  EXPECT_EQ(aHelpers[2].m_iFrames, 0);
  // Removing a helper that was not taken leaves the count at 2; removing the first one then moves
  // the second down to slot 0.
  oManager.RemoveModelHelper(&aHelpers[2]);
  EXPECT_EQ(oManager.GetNumHelpers(), 2);
  oManager.RemoveModelHelper(&aHelpers[0]);
  EXPECT_EQ(oManager.GetNumHelpers(), 1);
  EXPECT_EQ(oManager.GetHelper(0), &aHelpers[1]);
}

TEST_F(Scenery, AWindmillTurnsToItsTargetAndStopsOnIt)
{
  m_oProps.CreateFarmObjects();
  EXPECT_EQ(m_oProps.GetNumWindmills(), 2);
  EXPECT_EQ(m_oProps.GetNumWeatherVanes(), 1);
  EXPECT_EQ(m_oProps.GetNumWaterWheels(), 1);
  EXPECT_EQ(m_oProps.GetNumBarnSigns(), 1);
  AWindmillHelper::Windmill& rMill = m_oProps.GetWindmill(0);
  InView(rMill.m_pTail);
  const TFLOAT fWind = AWindmillHelper::ms_fWindDirection;
  EXPECT_FLOAT_EQ(rMill.m_fHeading, fWind);
  rMill.m_fTargetHeading = fWind + 0.1f;
  const TFLOAT fStep = 1.0f / 60.0f;
  int iFrames = 0;
  // The exact comparison can end the loop because the last step lands on the target itself; the
  // limit of 1000 frames ends it should that fail.
  while (rMill.m_fHeading != rMill.m_fTargetHeading && iFrames < 1000)
  {
    m_oProps.OnUpdate(fStep);
    iFrames++;
    // The blades' angle wraps before it reaches a full turn of 2 pi.
    EXPECT_LT(rMill.m_fBladesAngle, 6.2831855f);
  }
  // A turn of 0.1 at 0.0785398 per second takes about 1.273 seconds, or 77 frames of 1/60; two
  // frames of tolerance cover the rounding up.
  EXPECT_NEAR(iFrames * fStep, 0.1f / 0.0785398f, 2.0f * fStep);
  EXPECT_EQ(rMill.m_fHeading, fWind + 0.1f) << "the last step is clamped";
  // A new target within 0.1 of the wind on the next update.
  m_oProps.OnUpdate(fStep);
  EXPECT_LE(std::fabs(rMill.m_fTargetHeading - fWind), 0.1f + 1e-6f);
  // Out of view both headings go back to the wind.
  rMill.m_pTail->SetInView(TFALSE);
  m_oProps.OnUpdate(fStep);
  EXPECT_EQ(rMill.m_fHeading, fWind);
  EXPECT_EQ(rMill.m_fTargetHeading, fWind);
}

TEST_F(Scenery, TheBarnSignSwingsHarderInHeavyRain)
{
  m_oProps.CreateBarnSign();
  ABarnSign& rSign = m_oProps.GetBarnSign(0);
  InView(rSign.m_pInstance);
  AWeatherManager::GetSingleton()->SetWeather(AWeatherManager::WEATHER_HEAVYRAIN);
  const TFLOAT fStep = 1.0f / 60.0f;
  int iFrames = 0;
  while (rSign.m_fSpeed < 4.5f && iFrames < 1000)
  {
    m_oProps.OnUpdate(fStep);
    iFrames++;
  }
  // The speed climbs by 3.0, from 1.5 to 4.5, at 4.5 per second: 0.667 seconds, or 40 frames.
  EXPECT_NEAR(iFrames * fStep, 3.0f / 4.5f, 2.0f * fStep);
  EXPECT_NEAR(rSign.m_fAmplitude, 0.3f, 1e-5f);
  EXPECT_NEAR(rSign.m_fLastOffset, std::sin(rSign.m_fPhase) * rSign.m_fAmplitude, 1e-5f);
  // A hidden sign does not swing.
  m_oProps.SetBarnSignAnimated(TFALSE);
  const TFLOAT fPhase = rSign.m_fPhase;
  m_oProps.OnUpdate(fStep);
  EXPECT_EQ(rSign.m_fPhase, fPhase);
  m_oProps.OnDestroy();
  EXPECT_EQ(m_oProps.GetNumBarnSigns(), 0);
  // The slot can still be read after OnDestroy and is back at its starting speed of 1.5.
  EXPECT_EQ(m_oProps.GetBarnSign(0).m_fSpeed, 1.5f);
}

TEST_F(Scenery, OnlyTheFansOfTheCurrentFloorTurn)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(TPString8("fan"));
  ABarnFanHelper oFans;
  oFans.SetCheckCameraSide(TFALSE);
  // Heights 0 and -3 go to the lower list in that order and 3 goes to the upper one, so lower fan
  // 1 is the one at -3.
  for (float fY : {0.0f, -3.0f, 3.0f})
  {
    AAnimatableObject* pFan = pObjects->CreateAnimatableObject(pType, nullptr, 0);
    ASSERT_NE(pFan, nullptr);
    TMatrix44 oPlace = TMatrix44::IDENTITY;
    oPlace.SetTranslation(TVector4(0.0f, fY, 0.0f, 1.0f));
    oFans.AddFan(pFan, oPlace);
    InView(pFan->GetModelInstance().Get());
  }
  EXPECT_EQ(oFans.GetNumLowerFans(), 2) << "a fan at y 0 is a lower one";
  EXPECT_EQ(oFans.GetNumUpperFans(), 1);
  // Area 0 turns the upper fan and leaves the lower one at angle 0; area 1 turns the lower ones.
  g_iBarnExploreArea = 0;
  oFans.OnUpdate(0.5f);
  EXPECT_EQ(oFans.GetLowerFan(0).m_fAngle, 0.0f);
  EXPECT_GT(oFans.GetUpperFan(0).m_fAngle, 0.0f);
  g_iBarnExploreArea = 1;
  oFans.OnUpdate(0.5f);
  EXPECT_GT(oFans.GetLowerFan(1).m_fAngle, 0.0f);
}

}  // namespace
