// The coin trail on the spline "coinspline1" (a straight line from (0, 0, 0)
// to (40, 0, 0)): coins along it, a countdown on the HUD and the state's
// HUD mask while it runs, the player collecting the coins within reach.
#include <memory>

#include "Fixtures/SplineWriter.h"
#include "GameInterface/Stack/AGameState.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "HUD/AHudManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Presentation/Activities/ACoinTrailActivity.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Core/AUnitManager.h"

using namespace unitmodels;
using unittest::BlockBuilder;

namespace {

// A stack of one state: the test's own.
class CoinTrailStates : public AStateStackService
{
public:
  // The service in use is remembered before this one takes its place, so the destructor can put it
  // back.
  explicit CoinTrailStates(AGameState* a_pState) : m_pState(a_pState), m_pOld(&AStateStackService::Get()) { AStateStackService::Set(this); }
  // If Get had already returned this object, putting it back would leave the service pointing at a
  // destroyed stack, so null is set instead.
  ~CoinTrailStates() override { AStateStackService::Set(m_pOld == this ? nullptr : m_pOld); }
  Vorlen::TINT32 GetNumStates() const override { return 1; }
  AGameState* GetCurrentState() const override { return m_pState; }

private:
  AGameState* m_pState;
  AStateStackService* m_pOld;
};

// Holds one player who is both the human player's unit and the sequence's participant, and a state
// with a known HUD mask. Each test reads a trail from a property block and steps it by hand with
// Update.
class ACoinTrailActivityTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NE(MakeUnitType("precisioncoin", "ACoinPickupCoinItem", {"hat"}), nullptr);
    m_pPlayerType = MakeUnitType("player", "AMovableUnit", {"cowtype"}, {{"AInteractionComponentData", PropertyBlock()}});
    ASSERT_NE(m_pPlayerType, nullptr);
    // Fifty units off the trail's line, far beyond the reach of 2.0, so no coin is collected until
    // a test moves him.
    m_pPlayer = Spawn(m_pPlayerType, TVector4(0.0f, 0.0f, -50.0f, 1.0f));
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    ASSERT_TRUE(m_oSequence.AddParticipant(m_pPlayer));
    *m_oSequence.GetFrameTime() = 1.0f / 30.0f;
    // A marker value: finding it again after a run shows that the trail has put back the state's
    // own mask.
    m_oState.GetHUDParams().SetFlags(0x1234);
  }
  void TearDown() override
  {
    // The sequence is a member and outlives this call, so it must let go of the player before the
    // base class destroys the units.
    m_oSequence.ReleaseParticipants(TFALSE);
    m_pPlayers.reset();
    UnitModelTest::TearDown();
  }
  // Not part of SetUp, because one test needs the spline to be absent. Call it before Read: a
  // parsed trail already answers HasSpline.
  static void WriteSpline()
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddSpline(oWriter, "coinspline1", {fixtures::SplineSegmentDesc::Line({0, 0, 0}, {40, 0, 0})});
    assettest::WriteFile("Data/treasure/coinspline1.kvz", oWriter);
  }
  std::unique_ptr<ACoinTrailActivity> Read(const BlockBuilder& a_rBlock)
  {
    // The tree lives only until Read returns, so the activity must have taken what it needs from
    // it by then.
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<ACoinTrailActivity> pActivity(new ACoinTrailActivity);
    EXPECT_TRUE(pActivity->Parse(pTree.get()));
    return pActivity;
  }
  void MovePlayer(float a_fX, float a_fZ) { m_pPlayer->GetSteer()->SetPosition(TVector4(a_fX, 0.0f, a_fZ, 1.0f)); }
  // Units marked for deletion can still be in the list, so they are left out of the count.
  int Coins()
  {
    int iCount = 0;
    for (auto it = m_pUnits->GetUnitListBegin(); it != m_pUnits->GetUnitListEnd(); ++it)
      iCount += it->IsA(&TGetClass(ACoinPickupCoinItem)) && !it->IsMarkedForDeletion();
    return iCount;
  }

  AUnitType* m_pPlayerType = nullptr;
  AUnit* m_pPlayer = nullptr;
  std::unique_ptr<APlayerManager> m_pPlayers;
  AInteractionSequence m_oSequence;
  AGameState m_oState;
  AHudManager m_oHud;
};

TEST_F(ACoinTrailActivityTest, TheKeysAreClampedAndATrailIsNotOverridden)
{
  WriteSpline();
  // Time has a floor of 0 and count stays within 0 to 100: -3.0 becomes 0, 500 becomes 100 and -1
  // becomes 0. A time given as an integer is accepted too.
  const struct
  {
    BlockBuilder oBlock;
    float fTime;
    int iCount;
  } aCases[] = {{BlockBuilder().Float("time", -3.0f).Int("count", 500), 0.0f, 100},
                {BlockBuilder().Float("time", 2.5f).Int("count", -1), 2.5f, 0},
                {BlockBuilder().Int("time", 4).Int("count", 7), 4.0f, 7}};
  for (const auto& rCase : aCases)
  {
    auto pTrail = Read(rCase.oBlock);
    EXPECT_EQ(pTrail->GetTime(), rCase.fTime);
    EXPECT_EQ(pTrail->GetCount(), rCase.iCount);
    EXPECT_FALSE(pTrail->AllowsOverride());
    EXPECT_TRUE(pTrail->HasSpline());
  }
}

TEST_F(ACoinTrailActivityTest, CoinsLieAlongTheSplineAndAreCollectedWithinReach)
{
  WriteSpline();
  // Declared before the trail, so it is destroyed after it and the trail never outlives the state
  // stack it works on.
  CoinTrailStates oStates(&m_oState);
  interactiontest::SoundRequests oSound;
  auto pTrail = Read(BlockBuilder().Float("time", 10.0f).Int("count", 4));
  // FINISHED here does not mean the trail is over: the run itself is carried by Update, and the
  // number of coins tells whether one began.
  ASSERT_EQ(pTrail->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  ASSERT_EQ(pTrail->GetNumCoins(), 4);
  EXPECT_EQ(pTrail->GetCoinsLeft(), 4);
  EXPECT_EQ(m_oState.GetHUDParams().GetFlags(), ACoinTrailActivity::HUD_FLAGS);
  EXPECT_TRUE(pTrail->GetTimeLeftElement().IsHidden());
  EXPECT_EQ(m_oHud.FindElement(&TGetClass(ATimeLeftHudElement)), &pTrail->GetTimeLeftElement());
  for (int i = 0; i < 4; i++)
  {
    ACoinPickupCoinItem* pCoin = pTrail->GetCoin(i);
    TVector4 vAt;
    pCoin->GetSteer()->GetPosition(vAt);
    // Four coins on a length of 40 lie 40 / 4 = 10 apart, at 0, 10, 20 and 30; the far end of the
    // spline gets none.
    EXPECT_NEAR(vAt.x, 10.0f * i, 1e-3f) << i;
    EXPECT_EQ(pCoin->GetHomePosition().x, vAt.x);
    EXPECT_EQ(pCoin->GetValue(), 1);
    EXPECT_TRUE(pCoin->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
  }

  // Out of reach: the countdown runs and shows.
  EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_NEAR(pTrail->GetTimeLeft(), 10.0f - 1.0f / 30.0f, 1e-5f);
  EXPECT_FALSE(pTrail->GetTimeLeftElement().IsHidden());
  // Within 2.0 of two coins, then of the rest.
  MovePlayer(5.0f, 0.0f);
  EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pTrail->GetCoinsLeft(), 4) << "5.0 from each";
  MovePlayer(1.0f, 0.0f);
  // At x = 1 the first coin is 1 away and the second 9, so just one is taken.
  EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pTrail->GetCoinsLeft(), 3);
  EXPECT_TRUE(pTrail->GetCoin(0)->IsCollected());
  for (float fX : {10.0f, 20.0f})
  {
    // Standing 1.5 beside the line still collects, as the distance stays under 2.0.
    MovePlayer(fX, 1.5f);
    EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  }
  MovePlayer(30.0f, 0.0f);
  // The last coin is collected; the trail ends once the collected coins
  // have faded out (5 s) and hidden.
  EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pTrail->GetCoinsLeft(), 0);
  int iFrames = 0;
  do
  {
    // The test updates the coins itself so that their fade advances. Five seconds at 30 frames are
    // 150 passes, and about one more ends the trail; the limit of 1000 stops a trail that never
    // finishes.
    for (int i = 0; i < pTrail->GetNumCoins(); i++) pTrail->GetCoin(i)->UpdateComponents(1.0f / 30.0f);
    iFrames++;
  } while (pTrail->Update(&m_oSequence) == AInteractionActivity::RESULT_RUNNING && iFrames < 1000);
  EXPECT_NEAR(iFrames, 151, 1);
  // One cue for each coin and no other sound request.
  EXPECT_EQ(oSound.m_aLines, (std::vector<std::string>(4, "cue 165")));
  // Cleaned up: no coins, no countdown, the state's own HUD back.
  EXPECT_EQ(pTrail->GetNumCoins(), 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(m_oHud.FindElement(&TGetClass(ATimeLeftHudElement)), nullptr);
  EXPECT_EQ(m_oState.GetHUDParams().GetFlags(), 0x1234u);

  // A second run counts only its own coins; time runs out after 2 s of updates.
  MovePlayer(0.0f, -50.0f);
  auto pShort = Read(BlockBuilder().Float("time", 2.0f).Int("count", 2));
  ASSERT_EQ(pShort->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pShort->GetCoinsLeft(), 2);
  int iUpdates = 0;
  while (pShort->Update(&m_oSequence) == AInteractionActivity::RESULT_RUNNING && iUpdates < 1000) iUpdates++;
  // Two seconds are 60 updates; the one that ends the trail is not counted, which leaves 59, give
  // or take one for rounding.
  EXPECT_NEAR(iUpdates, 59, 1);
  // The countdown stops at exactly 0 and does not go below it by part of a frame.
  EXPECT_EQ(pShort->GetTimeLeft(), 0.0f);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ACoinTrailActivityTest, WithoutItsSplineATrailDoesNothing)
{
  CoinTrailStates oStates(&m_oState);
  auto pTrail = Read(BlockBuilder().Float("time", 10.0f).Int("count", 4));
  EXPECT_FALSE(pTrail->HasSpline());
  // Start gives the same result as for a trail that runs; here the first Update finishes as well,
  // and neither the HUD mask nor the unit list has changed.
  EXPECT_EQ(pTrail->Start(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pTrail->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(m_oState.GetHUDParams().GetFlags(), 0x1234u);
  EXPECT_EQ(m_oHud.FindElement(&TGetClass(ATimeLeftHudElement)), nullptr);
}

}  // namespace
