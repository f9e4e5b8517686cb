/*
 * Drives the gate manager from locator names through to saved records. Name parsing is checked by
 * itself; the other tests build a locator list and a manager on it, then open, update and close
 * gates. An animated opening enters a queue that Update works through, a padlock blinking before
 * its gates swing, while other openings take effect at once. Gate indices follow locator order,
 * and the checks and saved bits rely on it. The manager uses the locator list without owning it,
 * so the fixture deletes both, the manager first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Game/Helpers/WorldTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGateManager.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainLocatorList.h"

namespace {

using namespace Vorlen;
using namespace worldtest;
using GM = AGateManager;

TEST(GateNames, KindTypeNumberAngleAndMirror)
{
  // The rows pin down the grammar of a name. Either _ or - starts the angle, and - also makes it
  // negative; the angle ends after three digits, so 1234 reads as 123. The inverted suffix flips
  // the sign, turning -90 into 90.
  const struct
  {
    const char* szName;
    bool bGate;
    TINT32 iModel, iType, iNumber;
    float fAngle;
    bool bInverted;
  } aCases[] = {
      {"wgate_barn_padlock01", true, 5, 0, 1, 0.0f, false},
      {"wgate_nightbarn_barndoor02", true, 4, 8, 2, 0.0f, false},
      {"wgate_woods_whitegate03-90", true, 0, 2, 3, -90.0f, false},
      {"wgate_woods_whitegate03-90inverted", true, 0, 2, 3, 90.0f, true},
      {"wgate_golf_golfgate12_135", true, 3, 3, 12, 135.0f, false},
      {"wgate_gulch_browngate", true, 1, 7, 0, 0.0f, false},
      {"wgate_honey_junkgate7", true, 2, 4, 7, 0.0f, false},
      {"wgate_honey_junkgate07_4", true, 2, 4, 7, 4.0f, false},
      {"wgate_junkyard_junkgate99_1234", true, 2, 5, 99, 123.0f, false},
      {"wgate_oak_whitegate01", false, 0, 9, 0, 0.0f, false},
      {"wgate_barn_fence01", false, -1, 0, 0, 0.0f, false},
      {"gate_barn_padlock01", false, -1, 9, 0, 0.0f, false},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    GM::GateName oName;
    ASSERT_EQ(GM::ParseGateName(rCase.szName, oName), rCase.bGate);
    // A refused name is judged by the return value alone; its fields are not compared.
    if (!rCase.bGate) continue;
    EXPECT_EQ(oName.m_iModel, rCase.iModel);
    EXPECT_EQ(oName.m_iType, rCase.iType);
    EXPECT_EQ(oName.m_iNumber, rCase.iNumber);
    EXPECT_FLOAT_EQ(oName.m_fAngle, rCase.fAngle);
    EXPECT_EQ(oName.m_bInverted, rCase.bInverted);
  }
  // The whole name must match, case included: nightbarn is 8 although it contains barn, and Barn
  // gives 9, the answer for a name that is no gate type.
  EXPECT_EQ(GM::FindGateType("nightbarn"), 8);
  EXPECT_EQ(GM::FindGateType("Barn"), 9);
  EXPECT_EQ(GM::FindGateType("tomato"), 9);
}

class Gates : public WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    for (const char* szModel : {"whitegate", "junkgate", "golfgate", "barndoor", "padlock"})
      assettest::WriteModel(std::string("data/models/") + szModel + ".kvz", assettest::SkinModel(1));
  }
  void TearDown() override
  {
    delete m_pGates;
    delete m_pList;
    AGameMode::SetMainGameLoaded(TFALSE);
    WorldTest::TearDown();
  }
  GM* Make(const std::vector<fixtures::TerrainLocator>& a_rLocators)
  {
    // Call this once in a test: the fixture keeps only one list and one manager to delete.
    m_pList = MakeList(a_rLocators);
    m_pGates = new GM(m_pList);
    return m_pGates;
  }
  static TMatrix44 Matrix(const GM::Gate* a_pGate)
  {
    TMatrix44 oMatrix;
    a_pGate->GetTransform().GetLocalMatrixImp(oMatrix);
    return oMatrix;
  }
  static bool Visible(const GM::Gate* a_pGate) { return (a_pGate->GetFlags() & TSceneObject::Flags_SkeletonUpdate) != 0; }

  ATerrainLocatorList* m_pList = nullptr;
  GM* m_pGates = nullptr;
};

TEST_F(Gates, LocatorsMakeGatesAndUnknownNamesStayUncreated)
{
  GM* pGates = Make({WorldLocator("wgate_barn_padlock01", 0, 0, 0), WorldLocator("wgate_barn_browngate01_90", 2, 0, 0),
                     WorldLocator("wgate_barn_whitegate02-90inverted", 4, 0, 0), WorldLocator("wgate_nowhere_whitegate01", 6, 0, 0),
                     WorldLocator("pond", 8, 0, 0)});
  // Five locators give four gates: pond is skipped, while the name with the unknown type nowhere
  // still takes index 3.
  ASSERT_EQ(pGates->GetNumGates(), 4);
  EXPECT_TRUE(pGates->GetGate(0)->IsPadlock());
  // A brown gate draws the white gate's model.
  EXPECT_NE(pGates->GetGate(1)->GetModelRef(), nullptr);
  EXPECT_EQ(pGates->GetGate(1)->GetModelRef(), pGates->GetGate(2)->GetModelRef());
  EXPECT_FALSE(pGates->GetGate(3)->m_bCreated);
  EXPECT_EQ(pGates->FindGate(0, 2), pGates->GetGate(2));
  EXPECT_EQ(pGates->FindGate(9, 1), nullptr) << "the uncreated gate is not found";
  EXPECT_EQ(pGates->FindGateOfType(0), pGates->GetGate(0));
  // The inverted gate is mirrored in X and swings the other way.
  EXPECT_TRUE(pGates->GetGate(2)->m_bInverted);
  EXPECT_FLOAT_EQ(pGates->GetGate(2)->m_fAngle, 90.0f);
  EXPECT_FLOAT_EQ(Matrix(pGates->GetGate(2)).m_f11, -Matrix(pGates->GetGate(1)).m_f11);
  // The uncreated gate takes no part in updates and opening.
  pGates->OpenGatesOfType(9, TTRUE);
  pGates->Update(0.1f);
  EXPECT_EQ(pGates->GetNumOpeningGates(), 0);
}

TEST_F(Gates, GateLocatorsPastTheFortyKeptAreLeftOutWithAWarning)
{
  std::vector<fixtures::TerrainLocator> aLocators;
  for (int i = 0; i <= GM::MAX_NUM_GATES; i++) aLocators.push_back(WorldLocator("wgate_barn_whitegate" + std::to_string(i), float(i), 0, 0));
  GM* pGates = Make(aLocators);
  EXPECT_EQ(pGates->GetNumGates(), GM::MAX_NUM_GATES);
  EXPECT_EQ(m_pLog->Count("AGateManager: more than 40 gate locators; 1 left out"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(Gates, PadlockBlinksThenGatesSwingTogether)
{
  GM* pGates = Make({WorldLocator("wgate_barn_whitegate01_90", 0, 0, 0), WorldLocator("wgate_barn_padlock01", 1, 0, 0),
                     WorldLocator("wgate_barn_whitegate02-90", 2, 0, 0)});
  GM::Gate* pPadlock = pGates->GetGate(1);
  const TMatrix44 oStart = Matrix(pGates->GetGate(0));
  pGates->OpenGatesOfType(0, TTRUE);
  EXPECT_TRUE(pGates->IsGateOpening(pPadlock));
  EXPECT_EQ(pGates->GetNumOpeningGates(), 3);
  // Opening again queues nothing more.
  pGates->OpenGate(pGates->GetGate(0), TTRUE);
  EXPECT_EQ(pGates->GetNumOpeningGates(), 3);

  // Period 1/8 s: hidden while |sin(8 pi t)| < 0.5.
  const float fStep = 1.0f / 96.0f;
  // Each step advances the sine's argument by 8 pi / 96 = pi / 12, so twelve frames make one
  // blink. Some samples fall on 30 or 150 degrees, right at the 0.5 threshold, where rounding
  // decides, so the time is summed step by step.
  float fTime = 0.0f;
  int iVisible = 0, iFrames = 0;
  while (fTime + fStep <= 2.0f)
  {
    pGates->Update(fStep);
    fTime += fStep;
    iFrames++;
    iVisible += Visible(pPadlock);
    EXPECT_EQ(Visible(pPadlock), std::fabs(std::sin(fTime * 3.1415927f * 8.0f)) >= 0.5f) << fTime;
    const TMatrix44 oNow = Matrix(pGates->GetGate(0));
    EXPECT_EQ(std::memcmp(&oStart, &oNow, sizeof(TMatrix44)), 0) << "gates wait for the padlock";
  }
  // |sin| is at least 0.5 between 30 and 150 degrees of every 180, which is 120 / 180 = 2/3 of the
  // time.
  EXPECT_NEAR(float(iVisible) / float(iFrames), 2.0f / 3.0f, 0.05f);
  // Two steps at once pass the 2 s of blinking whatever rounding the sum has gathered; the padlock
  // then leaves the queue and stays hidden.
  pGates->Update(fStep * 2.0f);
  EXPECT_TRUE(pPadlock->m_bOpen);
  EXPECT_FALSE(Visible(pPadlock));
  EXPECT_EQ(pGates->GetNumOpeningGates(), 2);

  // Both swing in the same frames; each ends once 0.4 x time passes 1.
  int iSwingFrames = 0;
  // By the rate worked out below, the swing takes about 3.94 s, or some 378 frames; the limit of
  // 10000 only ends a loop that would never finish.
  while (pGates->GetNumOpeningGates() > 0 && iSwingFrames < 10000)
  {
    pGates->Update(fStep);
    iSwingFrames++;
    EXPECT_EQ(pGates->GetGate(0)->m_bOpen, pGates->GetGate(2)->m_bOpen);
  }
  // dt/dT = 2 - 0.76 t: t reaches 2.5 after ln(2 / 0.1) / 0.76 s.
  EXPECT_NEAR(iSwingFrames * fStep, std::log(20.0f) / 0.76f, 0.05f);
  EXPECT_TRUE(pGates->GetGate(0)->m_bOpen);
  // The last step went a little past +90 and -90 degrees.
  const TMatrix44 oOpen = Matrix(pGates->GetGate(0));
  // m_f11 heads for cos 90 degrees = 0 and may end on either side of it, hence the absolute value
  // and the tolerance.
  EXPECT_NEAR(std::fabs(oOpen.m_f11), 0.0f, 0.05f);
  pGates->CloseGatesOfType(0);
  EXPECT_TRUE(Visible(pPadlock));
  EXPECT_FALSE(pGates->GetGate(0)->m_bOpen);
}

TEST_F(Gates, ANinthOpeningOpensAtOnce)
{
  std::vector<fixtures::TerrainLocator> aLocators;
  for (int i = 0; i < 9; i++) aLocators.push_back(WorldLocator("wgate_golf_golfgate0" + std::to_string(i + 1) + "_90", float(i * 3), 0, 0));
  GM* pGates = Make(aLocators);
  // The queue holds eight openings. Indices 0 to 7 fill it, and the ninth gate, index 8, is opened
  // within the call instead of being dropped.
  pGates->OpenGatesOfType(3, TTRUE);
  EXPECT_EQ(pGates->GetNumOpeningGates(), 8);
  EXPECT_TRUE(pGates->GetGate(8)->m_bOpen);
  EXPECT_FALSE(pGates->GetGate(7)->m_bOpen);
  EXPECT_FALSE(m_pLog->Saw("Assertion")) << "no capacity assertion";
}

TEST_F(Gates, RecordKeepsOneBitPerGateAndTheTomatoBitAfterThem)
{
  std::vector<fixtures::TerrainLocator> aLocators;
  for (int i = 0; i < 8; i++) aLocators.push_back(WorldLocator("wgate_woods_whitegate0" + std::to_string(i + 1) + "_90", float(i * 3), 0, 0));
  GM* pGates = Make(aLocators);
  // TFALSE opens gate 1 on the spot; TTRUE only queues gate 6, which swings from the first Update
  // because its type has no padlock to wait for.
  pGates->OpenGate(pGates->GetGate(1), TFALSE);
  pGates->OpenGate(pGates->GetGate(6), TTRUE);
  pGates->Update(0.2f);
  ASSERT_TRUE(pGates->IsGateOpening(pGates->GetGate(6)));
  const TMatrix44 oMidSwing = Matrix(pGates->GetGate(6));
  pGates->SetGate(TPString8("tomato"), TTRUE);
  EXPECT_TRUE(pGates->IsGateOpen(TPString8("tomato")));

  AHackedQuickSave::Buffer oBuffer(64);
  EXPECT_TRUE(pGates->Save(&oBuffer));
  ASSERT_EQ(oBuffer.GetCursor(), sizeof("AGateManager") + 2);
  const TUINT8* pBits = oBuffer.GetData() + sizeof("AGateManager");
  // Eight gate bits and the tomato bit make nine, so two bytes follow the name. The lowest bit
  // comes first: gates 1 and 6 give 0x02 + 0x40 = 0x42, and the tomato bit, number 8, starts the
  // second byte.
  EXPECT_EQ(pBits[0], 0x42);
  EXPECT_EQ(pBits[1], 0x01);
  // The swinging gate was saved as open; the walk drops it.
  pGates->Update(0.0f);
  EXPECT_EQ(pGates->GetNumOpeningGates(), 0);
  const TMatrix44 oKept = Matrix(pGates->GetGate(6));
  EXPECT_EQ(std::memcmp(&oMidSwing, &oKept, sizeof(TMatrix44)), 0);

  // A fresh manager takes it back fully open.
  delete m_pGates;
  m_pGates = pGates = new GM(m_pList);
  // The closed pose has to be read before Load, which turns gate 6.
  const TMatrix44 oClosed = Matrix(pGates->GetGate(6));
  oBuffer.SetCursor(0);
  EXPECT_TRUE(pGates->Load(&oBuffer));
  EXPECT_FALSE(oBuffer.HasOverrun());
  EXPECT_EQ(oBuffer.GetCursor(), sizeof("AGateManager") + 2);
  for (int i = 0; i < 8; i++) EXPECT_EQ(pGates->GetGate(i)->m_bOpen, i == 1 || i == 6) << i;
  EXPECT_TRUE(pGates->IsGateOpen(TPString8("tomato")));
  TMatrix44 oOpen = oClosed;
  // One turn of the name's 90 degrees from the closed pose is what a loaded open gate must show,
  // with no overshoot from a swing.
  oOpen.RotateZ(3.1415927f / 2.0f);
  const TMatrix44 oLoaded = Matrix(pGates->GetGate(6));
  for (int i = 0; i < 16; i++) EXPECT_NEAR((&oLoaded.m_f11)[i], (&oOpen.m_f11)[i], 1e-5f) << i;

  // A cut record reads zeros: gates stay closed.
  AHackedQuickSave::Buffer oCut(sizeof("AGateManager"));
  std::memcpy(oCut.GetData(), oBuffer.GetData(), sizeof("AGateManager"));
  delete m_pGates;
  m_pGates = pGates = new GM(m_pList);
  pGates->Load(&oCut);
  EXPECT_TRUE(oCut.HasOverrun());
  EXPECT_FALSE(pGates->GetGate(1)->m_bOpen);
}

TEST_F(Gates, WithoutGatesTheRecordIsTheTomatoByte)
{
  GM* pGates = Make({WorldLocator("pond", 0, 0, 0)});
  EXPECT_EQ(pGates->GetNumGates(), 0);
  AHackedQuickSave::Buffer oBuffer(64);
  pGates->Save(&oBuffer);
  // With no gate bits, the tomato bit alone takes up one byte.
  EXPECT_EQ(oBuffer.GetCursor(), sizeof("AGateManager") + 1);
  // Name-based operations on a type without gates change nothing.
  EXPECT_FALSE(pGates->IsGateOpen(TPString8("barn")));
  pGates->SetGate(TPString8("barn"), TTRUE);
  EXPECT_FALSE(pGates->IsGateOpen(TPString8("barn")));
  pGates->OpenClosestGate();
  EXPECT_EQ(pGates->GetNearbyPadlock(), nullptr);
}

TEST_F(Gates, NameOperationsOpenAtOnceAndCloseByType)
{
  GM* pGates = Make({WorldLocator("wgate_oldmill_padlock01", 0, 0, 0), WorldLocator("wgate_oldmill_junkgate01_45", 2, 0, 0),
                     WorldLocator("wgate_gulch_junkgate01_45", 4, 0, 0)});
  // Opening by name skips the blinking and the swing: nothing is queued, the padlock is hidden and
  // the gate is open at once. Only the named type is touched, so the gulch gate with the same
  // number stays shut.
  pGates->SetGate(TPString8("oldmill"), TTRUE);
  EXPECT_EQ(pGates->GetNumOpeningGates(), 0);
  EXPECT_TRUE(pGates->IsGateOpen(TPString8("oldmill")));
  EXPECT_FALSE(Visible(pGates->GetGate(0)));
  EXPECT_TRUE(pGates->GetGate(1)->m_bOpen);
  EXPECT_FALSE(pGates->IsGateOpen(TPString8("gulch")));
  pGates->CloseGateType(TPString8("oldmill"));
  EXPECT_FALSE(pGates->GetGate(1)->m_bOpen);
  EXPECT_TRUE(Visible(pGates->GetGate(0)));
}

}  // namespace
