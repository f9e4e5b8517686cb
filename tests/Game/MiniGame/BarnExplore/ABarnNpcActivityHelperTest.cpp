// The barn characters' routines: the darts pair taking turns of three
// throws, the band counted by its members' types, the chatting pair never
// both talking and speaking when the player is near their midpoint, the
// goat's attraction spots and its first walk, routines running only on
// their floors, and the chat group silent in the basement.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Fixtures/NetworkWriter.h"
#include "Game/Units/UnitTestSupport.h"
#include "Math/TRandom.h"
#include "MiniGame/BarnExplore/ABarnChatHelper.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Sound/AVoiceOverStreamer.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AUnitFactory.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class ABarnNpcActivityHelperTest : public ::testing::Test
{
protected:
  ABarnNpcActivityHelperTest()
  {
    m_pPlayer = Spawn("player", TVector4(100.0f, 0.0f, 100.0f, 1.0f));
    m_oRandom.SetSeed(113);
  }
  AUnit* Spawn(const char* a_szType, const TVector4& a_rAt = TVector4(0.0f, 0.0f, 0.0f, 1.0f))
  {
    AUnitType* pType = m_oWorld.Units().GetUnitFactory() ? m_oWorld.Units().GetUnitFactory()->FindUnitType(a_szType) : nullptr;
    if (!pType) pType = m_oWorld.MakeType(unittest::TypeBlock(a_szType, "AStationarySteer"));
    return m_oWorld.Spawn(pType, a_rAt);
  }

  unittest::UnitWorld m_oWorld;
  AUnit* m_pPlayer = nullptr;
  TRandom m_oRandom;
};

}  // namespace

TEST_F(ABarnNpcActivityHelperTest, DartsPairTakesTurnsOfThreeThrowsOnlyWhenTwoPlay)
{
  ABarnNpcActivityHelper oHelper(m_pPlayer);
  oHelper.AddDartsPlayer(Spawn("nb_generic_pig"));
  // One player alone never moves.
  for (int i = 0; i < 5; i++) oHelper.Update(0.1f, 0, m_oRandom);
  EXPECT_EQ(oHelper.GetDartsPlayer(0).m_iState, 0);
  oHelper.AddDartsPlayer(Spawn("nb_generic_pig"));
  oHelper.AddDartsPlayer(Spawn("nb_generic_pig"));
  EXPECT_EQ(oHelper.GetNumDartsPlayers(), 2) << "a third player is left out";
  EXPECT_EQ(oHelper.GetDartsPlayer(1).m_iState, 2) << "the second starts at the oche";
  // The states of both players, frame by frame, on the basement floor.
  std::string oStates;
  for (int i = 0; i < 14; i++)
  {
    oHelper.Update(0.1f, 0, m_oRandom);
    oStates += std::to_string(oHelper.GetDartsPlayer(0).m_iState) + std::to_string(oHelper.GetDartsPlayer(1).m_iState) + " ";
  }
  // The second steps up and throws three darts (state 3 for three frames),
  // steps down (4); only then does the first step up (2), throw three and
  // step down, and the second's turn comes again.
  EXPECT_EQ(oStates, "13 13 13 14 20 31 31 31 42 03 13 13 14 20 ");
  // On the main floor the basement's routines keep still.
  const int iFirst = oHelper.GetDartsPlayer(0).m_iState;
  for (int i = 0; i < 5; i++) oHelper.Update(0.1f, 1, m_oRandom);
  EXPECT_EQ(oHelper.GetDartsPlayer(0).m_iState, iFirst);
}

TEST_F(ABarnNpcActivityHelperTest, BandCountsMembersByTypeAndPlaysWithFourOrFive)
{
  ABarnNpcActivityHelper oHelper(m_pPlayer);
  oHelper.AddBandMember(Spawn("NB_Halvard"));
  oHelper.AddBandMember(Spawn("nb_generic_goat"));
  oHelper.AddBandMember(Spawn("nb_drummer"));
  EXPECT_EQ(oHelper.GetBandCount(), 2) << "an unknown type is no member";
  EXPECT_NE(oHelper.GetBandMember(0).m_pUnit, nullptr);
  EXPECT_NE(oHelper.GetBandMember(1).m_pUnit, nullptr);
  EXPECT_EQ(oHelper.GetBandMember(2).m_pUnit, nullptr);
  oHelper.AddBandMember(Spawn("nb_ambrose"));
  oHelper.AddBandMember(Spawn("nb_generic_cow"));
  EXPECT_EQ(oHelper.GetBandCount(), 4);
  EXPECT_EQ(oHelper.GetBandMember(3).m_pUnit != nullptr, true);
}

TEST_F(ABarnNpcActivityHelperTest, ChattingPairNeverTalksTogether)
{
  ABarnNpcActivityHelper oHelper(m_pPlayer);
  oHelper.AddChattingPair(Spawn("nb_gwenda", TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
  oHelper.AddChattingPair(Spawn("nb_linnea", TVector4(-1.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_STREQ(oHelper.GetChatter(0).m_szName, "linnea");
  EXPECT_STREQ(oHelper.GetChatter(1).m_szName, "gwenda");
  int iTalks = 0;
  for (int i = 0; i < 2000; i++)
  {
    oHelper.Update(0.1f, 1, m_oRandom);
    const bool bFirst = oHelper.GetChatter(0).m_iState == 1, bSecond = oHelper.GetChatter(1).m_iState == 1;
    ASSERT_FALSE(bFirst && bSecond) << "frame " << i;
    iTalks += bFirst || bSecond;
  }
  EXPECT_GT(iTalks, 100) << "they do talk";
}

TEST_F(ABarnNpcActivityHelperTest, ChatGroupIsSilentInTheBasementAndHoldsThree)
{
  ABarnChatHelper oChat(m_pPlayer);
  for (const char* szType : {"nb_dunmore", "nb_tobin", "nb_brede", "nb_fourth"}) oChat.AddActor(Spawn(szType, TVector4(2.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_EQ(oChat.GetNumActors(), 3);
  EXPECT_STREQ(oChat.GetActor(1).m_szName, "tobin");
  for (int i = 0; i < 200; i++) oChat.Update(0.1f, 0, m_oRandom);
  for (int i = 0; i < 3; i++) EXPECT_EQ(oChat.GetActor(i).m_iState, 0);
  EXPECT_FALSE(oChat.IsSomeoneTalking());
  bool bTalked = false;
  for (int i = 0; i < 200 && !bTalked; i++)
  {
    oChat.Update(0.1f, 1, m_oRandom);
    int iTalking = 0;
    for (int j = 0; j < 3; j++) iTalking += oChat.GetActor(j).m_iState == 1;
    ASSERT_LE(iTalking, 1);
    bTalked = iTalking == 1;
  }
  EXPECT_TRUE(bTalked) << "on the main floor the group chats";
}

TEST_F(ABarnNpcActivityHelperTest, ChattingPairSpeaksWhenThePlayerIsNearTheirMidpoint)
{
  // Each of the pair stands 2.5 from the player (6.25 squared: not near),
  // their midpoint 1.5 (near): the pair's line is spoken.
  AVoiceOverStreamer oVoice;
  m_pPlayer->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 1.5f, 1.0f));
  ABarnNpcActivityHelper oHelper(m_pPlayer);
  oHelper.AddChattingPair(Spawn("nb_linnea", TVector4(-2.0f, 0.0f, 0.0f, 1.0f)));
  oHelper.AddChattingPair(Spawn("nb_gwenda", TVector4(2.0f, 0.0f, 0.0f, 1.0f)));
  for (int i = 0; i < 3 && oHelper.GetChatter(0).m_iState == 0; i++) oHelper.Update(6.0f, 1, m_oRandom);
  ASSERT_EQ(oHelper.GetChatter(0).m_iState, 1);
  EXPECT_TRUE(oHelper.GetChatter(0).m_bChat);
  EXPECT_STREQ(AVoiceOverStreamer::GetLineName(), "linnea_chat");
}

TEST_F(ABarnNpcActivityHelperTest, AChatterWithoutATalkAnimationWaitsThreeSeconds)
{
  ABarnNpcActivityHelper oHelper(m_pPlayer);
  oHelper.AddChattingPair(Spawn("nb_linnea", TVector4(-1.0f, 0.0f, 0.0f, 1.0f)));
  oHelper.AddChattingPair(Spawn("nb_gwenda", TVector4(1.0f, 0.0f, 0.0f, 1.0f)));
  oHelper.Update(0.5f, 1, m_oRandom);
  ASSERT_EQ(oHelper.GetChatter(0).m_iState, 1);
  EXPECT_EQ(oHelper.GetChatter(1).m_iState, 0) << "the partner waits";
  int iFrames = 0;
  while (oHelper.GetChatter(0).m_iState == 1 && iFrames < 20)
  {
    oHelper.Update(0.5f, 1, m_oRandom);
    iFrames++;
  }
  EXPECT_EQ(iFrames, 7) << "3 s of 0.5 s frames, done once the timer is below 0";
}

namespace {

std::vector<int> g_aGoatBought;

TINT32 GoatNumBought(TINT32 a_iKey)
{
  for (int iKey : g_aGoatBought)
    if (iKey == a_iKey) return 1;
  return 0;
}

}  // namespace

TEST_F(ABarnNpcActivityHelperTest, GoatVisitsBoughtAttractionsEachSpotOnceAndAnyOnItsFirstWalk)
{
  // Foosball, pinball and darts bought, the bull not; the darts goal stands
  // where the pinball goal does, and the cards need item 0.
  testsupport::TTempFolder oFolder;
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, "barn_floor"));
  oNetwork.oGoals = {fixtures::NetworkGoal::At(1.0f, 1.0f, 0, "goat_foosball"), fixtures::NetworkGoal::At(5.0f, 5.0f, 0, "goat_pinball"),
                     fixtures::NetworkGoal::At(5.0f, 5.0f, 0, "goat_darts"), fixtures::NetworkGoal::At(8.0f, 2.0f, 0, "goat_mechman"),
                     fixtures::NetworkGoal::At(2.0f, 8.0f, 0, "goat_cards")};
  for (fixtures::NetworkGoal& rGoal : oNetwork.oGoals) rGoal.fFloorY = 0.0f;
  // The pinball's goal faces -z: its spot keeps that facing beside it.
  oNetwork.oGoals[1].afFacing[0] = 0.0f;
  oNetwork.oGoals[1].afFacing[2] = -1.0f;
  testsupport::TTempFolder::MakeFolder("Data/Networks");
  fixtures::WriteNetworkFile("Data/Networks/barn_goats.kvz", oNetwork);
  AInteriorNetworkManager oNetworks;
  ASSERT_NE(oNetworks.LoadNetwork(TPString8("barn_goats")), nullptr);
  ASSERT_NE(oNetworks.SetCurrentNetwork(TPString8("barn_goats")), nullptr);
  g_aGoatBought = {973, 969, 970};
  ABarnNpcActivityHelper::SetNumBought(&GoatNumBought);
  EXPECT_TRUE(ABarnNpcActivityHelper::HasGoatAttraction());
  int aiFirst[2] = {0, 0};
  for (int i = 0; i < 40; i++)
  {
    ABarnNpcActivityHelper oHelper(m_pPlayer);
    oHelper.SetWanderingGoat(Spawn("nb_generic_goat"));
    ASSERT_EQ(ABarnNpcActivityHelper::GetNumGoatSpots(), 2);
    EXPECT_FLOAT_EQ(ABarnNpcActivityHelper::GetGoatSpot(1).x, 5.0f);
    ASSERT_EQ(ABarnNpcActivityHelper::GetGoatGoals().Size(), 2);
    EXPECT_FLOAT_EQ(ABarnNpcActivityHelper::GetGoatGoals()[1].z, -1.0f);
    EXPECT_EQ(oHelper.GetGoatIndex(), -1);
    oHelper.Update(0.1f, 0, m_oRandom);
    ASSERT_GE(oHelper.GetGoatIndex(), 0);
    aiFirst[oHelper.GetGoatIndex()]++;
  }
  EXPECT_GT(aiFirst[0], 0);
  EXPECT_GT(aiFirst[1], 0) << "the last spot can be the first walk's too";
  g_aGoatBought = {0};
  EXPECT_TRUE(ABarnNpcActivityHelper::HasGoatAttraction()) << "the cards";
  g_aGoatBought.clear();
  EXPECT_FALSE(ABarnNpcActivityHelper::HasGoatAttraction());
  ABarnNpcActivityHelper::SetNumBought(&AGopherShopInterface::GetNumBought);
}

TEST(ABarnChatHelperStartTest, ListeningPointStartsOutOfReach)
{
  ABarnChatHelper oChat(nullptr);
  EXPECT_GT(oChat.GetListeningPoint().x, 1.0e6f);
}
