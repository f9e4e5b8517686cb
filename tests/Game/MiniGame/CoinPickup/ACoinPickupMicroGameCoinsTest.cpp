// The coin rush with real coins: the player stands on a short trail, takes
// every coin at once, and each counted coin flies into his money. The
// flight removes the coin when it lands, so the run lets go of it as it
// hands it over and never reads it again. Coins out of reach are still
// lying when the clock ends the run a second after it reached zero: they
// are hidden and not counted. A player whose inventory holds no
// "goldrush_token" gets a pop-up and no run. The result's text fills the
// locale text's tags with the score.
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"
#include "FX/AAniEffectManager.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Stack/AGameState.h"
#include "Helpers/AGameTimeManager.h"
#include "Input/AInputMapManager.h"
#include "MiniGame/CoinPickup/ACoinPickupMicroGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Core/AUnitManager.h"
#include "support/TFakeLocale.h"
#include "support/TGameServices.h"
#include "support/TRecordingStateStack.h"

using namespace unitmodels;

namespace {

std::vector<std::u16string> CoinRushTexts()
{
  std::vector<std::u16string> aTexts(ACoinPickupMicroGame::TEXT_RESULT + 1);
  aTexts[ACoinPickupMicroGame::TEXT_RESULT] = u"You grabbed %1 %{1:coin:coins}!";
  return aTexts;
}

class CoinRushCoins : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    ASSERT_NE(MakeUnitType("precisioncoin", "ACoinPickupCoinItem", {"hat"}), nullptr);
    AUnitType* pPlayerType = MakeUnitType("player", "AMovableUnit", {"cowtype"});
    ASSERT_NE(pPlayerType, nullptr);
    m_pPlayer = Spawn(pPlayerType, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    m_pTime = std::make_unique<AGameTimeManager>();
    assettest::WriteFile("Data/Options/Controls_Win.kvz",
                         fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls({{"NormalPastrel", {{"Jump", {"Space"}}}}})));
    m_pMaps = std::make_unique<AInputMapManager>();
    m_pMaps->ReadControlsData();
    // Four coins along a metre beside the player: all within reach; the
    // second trail lies 20 units off.
    fixtures::KVZWriter oWriter;
    fixtures::AddSpline(oWriter, "cointrail1", {fixtures::SplineSegmentDesc::Line({0, 0.5f, 0.5f}, {1, 0.5f, 0.5f})});
    fixtures::AddSpline(oWriter, "cointrail2", {fixtures::SplineSegmentDesc::Line({20, 0.5f, 0.5f}, {21, 0.5f, 0.5f})});
    assettest::WriteFile("Data/treasure/coinspline4.kvz", oWriter);
    testsupport::TGameServices::Set();
    m_pOwner = new AGameState;
  }
  void TearDown() override
  {
    while (m_pOwner->GetNumChildStates() > 0) m_pOwner->GetChildStates().Begin()->Remove();
    delete m_pOwner;
    AGameState::DeleteDyingStates();
    testsupport::TGameServices::Clear();
    m_pMaps.reset();
    m_pTime.reset();
    m_pPlayers.reset();
    UnitModelTest::TearDown();
  }

  AUnit* m_pPlayer = nullptr;
  AGameState* m_pOwner = nullptr;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AGameTimeManager> m_pTime;
  std::unique_ptr<AInputMapManager> m_pMaps;
  APlayerProfileManager m_oProfiles;
  testsupport::TFakeLocale m_oLocale{CoinRushTexts()};
};

}  // namespace

TEST_F(CoinRushCoins, ACountedCoinIsHandedToItsFlightAndPaidWhenItLands)
{
  testsupport::TRecordingStateStack oStates;
  // The play state the rush is laid over.
  AGameState oPlay;
  oStates.m_pPlay = &oPlay;
  ACoinPickupMicroGame::SetSplineID(0);
  ACoinPickupMicroGame::SetNumberOfCoins(4);
  ACoinPickupMicroGame* pScene = new ACoinPickupMicroGame;
  m_pOwner->AddChildState(pScene);
  pScene->OnInsertion();
  size_t iFrames = 0;
  for (; iFrames < 200 && pScene->GetPhase() != ACoinPickupMicroGame::PHASE_RESULT; iFrames++)
  {
    pScene->OnUpdate(0.1f);
    m_pUnits->OnUpdate(0.1f);
    m_pEffects->Update(0.1f);
  }
  ASSERT_EQ(pScene->GetNumCoins(), 4);
  EXPECT_EQ(pScene->GetPhase(), ACoinPickupMicroGame::PHASE_RESULT);
  // Every frame after the one that starts the run updated the world beneath.
  ASSERT_EQ(oStates.m_aWorldUpdates.size(), iFrames - 1);
  for (const auto& [pState, fDelta] : oStates.m_aWorldUpdates)
  {
    EXPECT_EQ(pState, &oPlay);
    EXPECT_FLOAT_EQ(fDelta, 0.1f);
  }
  EXPECT_EQ(pScene->GetScore(), 4);
  EXPECT_EQ(std::u16string(pScene->GetResultText()), u"You grabbed 4 coins!");
  // Counted coins are the flights' now: the run holds none of them.
  for (int c = 0; c < 4; c++) EXPECT_EQ(pScene->GetCoin(c), nullptr) << c;
  for (int i = 0; i < 100 && m_pEffects->GetNumEffects() > 0; i++)
  {
    m_pUnits->OnUpdate(0.1f);
    m_pEffects->Update(0.1f);
  }
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 4) << "every coin is paid";
  int iCoins = 0;
  for (auto it = m_pUnits->GetUnitListBegin(); it != m_pUnits->GetUnitListEnd(); ++it)
    iCoins += it->IsA(&TGetClass(ACoinPickupCoinItem)) && !it->IsMarkedForDeletion();
  EXPECT_EQ(iCoins, 0);
  ACoinPickupMicroGame::SetNumberOfCoins(60);
}

TEST_F(CoinRushCoins, AThirtySecondRunEndsASecondAfterZeroAndLyingCoinsAreHiddenUncounted)
{
  testsupport::TRecordingStateStack oStates;
  ACoinPickupMicroGame::SetSplineID(1);
  ACoinPickupMicroGame::SetNumberOfCoins(4);
  ACoinPickupMicroGame* pScene = new ACoinPickupMicroGame;
  m_pOwner->AddChildState(pScene);
  pScene->OnInsertion();
  float fCollecting = 0.0f;
  for (int i = 0; i < 400 && pScene->GetPhase() != ACoinPickupMicroGame::PHASE_RESULT; i++)
  {
    if (pScene->GetPhase() == ACoinPickupMicroGame::PHASE_COLLECTING) fCollecting += 0.25f;
    pScene->OnUpdate(0.25f);
    m_pUnits->OnUpdate(0.25f);
  }
  ASSERT_EQ(pScene->GetPhase(), ACoinPickupMicroGame::PHASE_RESULT);
  EXPECT_FLOAT_EQ(fCollecting, 31.0f) << "30 s, then a second at zero";
  EXPECT_EQ(pScene->GetScore(), 0);
  EXPECT_EQ(std::u16string(pScene->GetResultText()), u"You grabbed 0 coins!");
  EXPECT_FLOAT_EQ(pScene->GetTimeLeft(), 0.0f);
  ASSERT_EQ(pScene->GetNumCoins(), 4);
  for (int c = 0; c < 4; c++) EXPECT_FALSE(pScene->GetCoin(c)->IsVisible()) << c;
  ACoinPickupMicroGame::SetSplineID(0);
  ACoinPickupMicroGame::SetNumberOfCoins(60);
}

TEST_F(CoinRushCoins, WithoutATokenThePopUpShowsAndTheSceneLeavesWithoutCoins)
{
  testsupport::TRecordingStateStack oStates;
  PropertyBlock oBag;
  oBag.Add("MaxItems", PropertyValue::Int(3)).Add("CategoryName", PropertyValue::String("Bag"));
  AUnitType* pType = MakeUnitType("tokenless", "AMovableUnit", {"cowtype"}, {{"AInventoryComponentData", oBag}});
  ASSERT_NE(pType, nullptr);
  AUnit* pPlayer = Spawn(pType);
  ASSERT_NE(AInventoryComponentInterface::FindInventoryComponent(pPlayer), nullptr);
  m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  ACoinPickupMicroGame::SetSplineID(0);
  ACoinPickupMicroGame* pScene = new ACoinPickupMicroGame;
  m_pOwner->AddChildState(pScene);
  pScene->OnInsertion();
  for (int i = 0; i < 3 && m_pOwner->GetNumChildStates() > 0; i++) pScene->OnUpdate(0.1f);
  EXPECT_EQ(m_pOwner->GetNumChildStates(), 0) << "the scene is gone";
  ASSERT_EQ(oStates.m_aPushed.size(), 1u);
  EXPECT_TRUE(oStates.m_aPushed[0]->IsA(&TGetClass(AMessagePopupState)));
  EXPECT_EQ(pScene->GetNumCoins(), 0);
  // This fixture has no fonts: the pop-up's text boxes report it, nothing
  // else does.
  for (const testsupport::TAssertCounter::Report& rReport : Asserts().Reports())
    EXPECT_NE(rReport.oExpression.find("Font"), std::string::npos) << rReport.oExpression;
  Asserts().Clear();
}
