// The time-of-day effects: the looks of their file by weather and phase,
// blends to a period, the override of a named look, the hold, the clock
// followed, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FX/AGameTimeFXManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Game/Render/EffectsTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "Render/ASkyDome.h"
#include "Render/TRenderInterface.h"

using namespace effectstest;

namespace {

// The file's name as the test writes it.
constexpr const char* kGameTimeFXFile = "Data/Sky/gametimefx.kvz";

// A look whose sky's top is the shade, and whose fog is the shade too.
fixtures::GameTimeLookDesc GameTimeLook(float a_fShade, int32_t a_iSky = 0)
{
  fixtures::GameTimeLookDesc oLook;
  for (int i = 0; i < 4; i++) oLook.afSkyGradient[i] = a_fShade;
  for (int i = 0; i < 3; i++) oLook.afFogColour[i] = a_fShade;
  oLook.iSkyIndex = a_iSky;
  return oLook;
}

class GameTimeFX : public EffectsTest
{
protected:
  void SetUp() override
  {
    EffectsTest::SetUp();
    std::filesystem::create_directories("Data/Sky");
    m_oSky.Create(100.0f, 40.0f, 8, 4);
    m_oEffects.SetSkyDome(&m_oSky);
  }
  // Phases 0 to 4 of one weather row, shades 0.1 to 0.5; night (4) on the
  // night clouds; "Pool" of shade 0.9.
  static std::vector<uint8_t> File()
  {
    std::vector<fixtures::GameTimeLookDesc> aRow;
    for (int i = 0; i < 5; i++) aRow.push_back(GameTimeLook(0.1f * float(i + 1), i == 4 ? 1 : 0));
    return fixtures::WriteGameTimeFX({aRow}, {{"Pool", GameTimeLook(0.9f)}});
  }
  float SkyShade() const { return m_oSky.GetGradientColours().m_f11; }

  ASkyDome m_oSky;
  AGameTimeFXManager m_oEffects;
};

TEST_F(GameTimeFX, ThePeriodsLookComesAtOnceAnOverrideReplacesItAndAHoldStopsTheBlend)
{
  fixtures::WriteBytes(kGameTimeFXFile, File());
  ASSERT_TRUE(m_oEffects.Load(kGameTimeFXFile));
  ASSERT_NE(m_oEffects.GetSettings(0, 4), nullptr);
  EXPECT_EQ(m_oEffects.GetSettings(1, 0), nullptr) << "one weather row";
  EXPECT_EQ(m_oEffects.GetSettings(0, 5), nullptr);

  m_oEffects.BlendToPeriod(4, TTRUE, 0.0f);
  EXPECT_FLOAT_EQ(SkyShade(), 0.5f) << "the night sky on the dome at once";
  EXPECT_EQ(m_oSky.GetCurrentSkyIndex(), ASkyDome::SKY_NIGHT);
  m_oEffects.SetOverrideFX(m_oEffects.FindFX("pool"));
  EXPECT_FLOAT_EQ(SkyShade(), 0.9f);
  m_oEffects.OnUpdate(0.1f);
  EXPECT_FLOAT_EQ(m_oEffects.GetCurrentFX().vFogColour.x, 0.5f) << "the time's own look goes on below";
  m_oEffects.ClearOverrideFX();
  EXPECT_FLOAT_EQ(SkyShade(), 0.5f);
  EXPECT_EQ(m_oEffects.FindFX("nosuch"), nullptr);

  // A blend over the look's 10 s, 4 s of it already gone.
  m_oEffects.BlendToPeriod(0, TFALSE, 4.0f);
  m_oEffects.OnUpdate(1.0f);
  EXPECT_NEAR(m_oEffects.GetCurrentFX().vFogColour.x, 0.5f + (0.1f - 0.5f) * 0.5f, 1e-5f);
  // Held: nothing moves, the dome's fade stops and with true its clouds too.
  const TUINT8 uiFlags = m_oSky.GetFlags();
  m_oEffects.Pause(TTRUE);
  EXPECT_NE(m_oSky.GetFlags() & ASkyDome::FLAG_FREEZE_FADE, 0);
  EXPECT_EQ(m_oSky.GetFlags() & ASkyDome::FLAG_ROTATE, 0);
  m_oEffects.OnUpdate(3.0f);
  EXPECT_NEAR(m_oEffects.GetCurrentFX().vFogColour.x, 0.3f, 1e-5f);
  // A second hold over the first: its release leaves the first in force.
  m_oEffects.Pause(TFALSE);
  m_oEffects.Resume();
  EXPECT_TRUE(m_oEffects.IsPaused());
  EXPECT_NE(m_oSky.GetFlags() & ASkyDome::FLAG_FREEZE_FADE, 0);
  m_oEffects.OnUpdate(3.0f);
  EXPECT_NEAR(m_oEffects.GetCurrentFX().vFogColour.x, 0.3f, 1e-5f);
  m_oEffects.Resume();
  EXPECT_FALSE(m_oEffects.IsPaused());
  EXPECT_EQ(m_oSky.GetFlags(), uiFlags);
  m_oEffects.OnUpdate(3.0f);
  EXPECT_NEAR(m_oEffects.GetCurrentFX().vFogColour.x, 0.1f + 0.4f * 0.2f, 1e-5f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(GameTimeFX, TheEffectsFollowTheClocksPhaseOverATransitionTimeAskedFor)
{
  fixtures::WriteBytes(kGameTimeFXFile, File());
  ASSERT_TRUE(m_oEffects.Load(kGameTimeFXFile));
  // No clock, no period: the light is left as it is.
  TRenderInterface* pInterface = TRenderInterface::GetSingleton();
  ASSERT_NE(pInterface, nullptr);
  TMatrix44 oLight = pInterface->GetLightColour();
  oLight.AsBasisVector4(0) = TVector4(0.5f, 0.5f, 0.5f, 0.0f);
  pInterface->SetLightColourMatrix(oLight);
  m_oEffects.OnUpdate(0.1f);
  EXPECT_EQ(m_oEffects.GetPeriod(), -1);
  EXPECT_FLOAT_EQ(pInterface->GetLightColour().m_f11, 0.5f);

  AGameTimeManager oClock;
  oClock.ChangePhaseOfDay(1, TTRUE, TFALSE);
  m_oEffects.OnUpdate(0.1f);
  EXPECT_EQ(m_oEffects.GetPeriod(), 1);
  EXPECT_FLOAT_EQ(SkyShade(), 0.2f) << "the first look at once";
  EXPECT_FLOAT_EQ(pInterface->GetLightColour().m_f11, 1.0f) << "the look's light";
  m_oEffects.SetTransitionTime(2.0f);
  oClock.ChangePhaseOfDay(2, TTRUE, TFALSE);
  m_oEffects.OnUpdate(1.0f);
  EXPECT_EQ(m_oEffects.GetPeriod(), 2);
  EXPECT_NEAR(m_oEffects.GetCurrentFX().vFogColour.x, 0.25f, 1e-5f) << "half of the 2 s asked for";
  // Held, the clock is not followed.
  m_oEffects.Pause(TFALSE);
  oClock.ChangePhaseOfDay(3, TTRUE, TFALSE);
  m_oEffects.OnUpdate(1.0f);
  EXPECT_EQ(m_oEffects.GetPeriod(), 2);
  m_oEffects.Resume();
  m_oEffects.OnUpdate(0.0f);
  EXPECT_EQ(m_oEffects.GetPeriod(), 3);
}

TEST_F(GameTimeFX, ADamagedFileLeavesNoLooksAndSaysWhy)
{
  std::vector<fixtures::GameTimeLookDesc> aRow(5, GameTimeLook(0.3f));
  const struct
  {
    const char* szName;
    std::function<std::vector<uint8_t>()> fnFile;
  } aCases[] = {
      {"no rows", [] { return fixtures::WriteGameTimeFX({}, {}, 0, 5); }},
      {"seven rows", [aRow] { return fixtures::WriteGameTimeFX({aRow}, {}, 7); }},
      {"four columns", [aRow] { return fixtures::WriteGameTimeFX({aRow}, {}, 1, 4); }},
      {"rows past the file", [aRow] { return fixtures::WriteGameTimeFX({aRow}, {}, 2); }},
      {"named looks past the file", [aRow] { return fixtures::WriteGameTimeFX({aRow}, {}, 1, 5, 3); }},
      {"33 named looks", [aRow] {
         return fixtures::WriteGameTimeFX({aRow}, std::vector<fixtures::GameTimeNamedLookDesc>(AGameTimeFXManager::MAX_NAMED + 1, {"Pool", GameTimeLook(0.5f)}));
       }},
      {"an unknown sky", [aRow] {
         auto aBad = aRow;
         aBad[2].iSkyIndex = 2;
         return fixtures::WriteGameTimeFX({aBad}, {});
       }},
      {"fog that ends before it starts", [aRow] {
         auto aBad = aRow;
         aBad[0].fFogEnd = 10.0f;
         return fixtures::WriteGameTimeFX({aBad}, {});
       }},
      {"a nameless look", [aRow] { return fixtures::WriteGameTimeFX({aRow}, {{"", GameTimeLook(0.5f)}}); }},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    fixtures::WriteBytes(kGameTimeFXFile, rCase.fnFile());
    m_pLog->Clear();
    EXPECT_FALSE(m_oEffects.Load(kGameTimeFXFile));
    EXPECT_FALSE(m_oEffects.HasLooks());
    EXPECT_EQ(m_oEffects.GetSettings(0, 0), nullptr);
    EXPECT_TRUE(m_pLog->Saw("AGameTimeFXManager: "));
  }
  // Without looks a blend changes nothing.
  const float fShade = SkyShade();
  m_oEffects.BlendToPeriod(4, TTRUE, 0.0f);
  EXPECT_EQ(SkyShade(), fShade);
}

}  // namespace
