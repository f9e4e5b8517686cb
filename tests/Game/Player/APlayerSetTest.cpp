// The players: the player set's slots, teams and units, the player manager's
// sets, iterator and unit bookkeeping, the profiles and the knowledge
// questions.
#include <string>
#include <vector>

#include "FSM/ATaggedObjectRef.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "Input/TInputDeviceController.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Player/APlayerKnowledgeManager.h"

using namespace Vorlen;
using namespace unitstest;

// A class derived from the player's: not placed in a set by itself.
class ATestPlayerKin : public AUnitPlayer
{
  // Declared as a class of its own with AUnitPlayer as its parent, so the "kin" type node in the
  // fixture can name it and spawn a unit that is a player by inheritance but not by exact class.
  TDECLARE_CLASS(ATestPlayerKin, AUnitPlayer)
};

TDEFINE_CLASS(ATestPlayerKin, AUnitPlayer, 0, 1)

namespace {

// Devices stand only for their identity.
TInputDeviceController* Device(uintptr_t a_uiTag)
{
  // The factor gives each tag its own address, for example 64 for tag 1 and 128 for tag 2, and tag
  // 0 would give null. Nothing lives at these addresses, so the pointers may be compared but never
  // dereferenced.
  return reinterpret_cast<TInputDeviceController*>(a_uiTag * 64);
}

class APlayerSetTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    // The three types differ in the class their units get: "cow" names none, "player" names
    // AUnitPlayer itself and "kin" names the derived test class. The manager test depends on that
    // difference.
    WriteUnitTypes({{"cow", TypeNode("cow")}, {"player", TypeNode("player", "AUnitPlayer")}, {"kin", TypeNode("kin", "ATestPlayerKin")}});
    MakeManager();
  }

  // Humans (last added in slot 0), then computer players wanted, then their
  // slots.
  void Fill(APlayerSet& a_rSet, int a_iHumans, int a_iAIs)
  {
    // Starting from an empty set lets a test fill the same set twice, as the iterator test does
    // with one human and then with two.
    a_rSet.Reset();
    // Tags start at 1, so no human gets the null device. With two humans the result is Device(2)
    // in slot 0 and Device(1) in slot 1.
    for (int i = 0; i < a_iHumans; i++) a_rSet.AddHumanPlayer(Device(uintptr_t(i + 1)), -1);
    for (int i = 0; i < a_iAIs; i++) a_rSet.AddAIPlayer();
    // AddAIPlayer only raises a count. Without this call the set would have no computer slots, and
    // they land behind the humans because they are made last.
    a_rSet.FinishUpAddingAIs();
  }

  // Reads all MAX_PLAYERS positions, not just the slots made. A position without a slot reads as
  // 2, the value for no team, so the result can always be compared with a list of four.
  static std::vector<int> Teams(const APlayerSet& a_rSet)
  {
    std::vector<int> aTeams;
    for (int i = 0; i < APlayerSet::MAX_PLAYERS; i++) aTeams.push_back(int(a_rSet.GetPlayerTeam(i)));
    return aTeams;
  }
};

TEST_F(APlayerSetTest, HumansGoInFrontSoTheLastAddedPlaysInSlotZero)
{
  APlayerSet oSet;
  EXPECT_EQ(oSet.GetTotalPlayerCount(), 0);
  EXPECT_EQ(oSet.GetPlayerUnit(0), nullptr);
  // An empty set also answers 0, so the index alone does not prove that the device, or even a
  // slot, exists.
  EXPECT_EQ(oSet.GetPlayerSlotIndexByDevice(Device(3)), 0);

  // The returned slot is read only before the next add, because another human goes in front and
  // moves this player from slot 0 to slot 1.
  APlayerSlot* pA = oSet.AddHumanPlayer(Device(1), -1);
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->m_pDevice, Device(1));
  oSet.AddHumanPlayer(Device(2), -1);
  EXPECT_EQ(oSet.GetPlayerSlot(0)->m_pDevice, Device(2));
  EXPECT_EQ(oSet.GetPlayerSlot(1)->m_pDevice, Device(1));
  EXPECT_EQ(oSet.GetPlayerSlotIndexByDevice(Device(1)), 1);
  EXPECT_EQ(oSet.GetPlayerSlotIndexByDevice(Device(9)), 0) << "a device of no slot counts as slot 0's";

  AUnit* pUnitB = Spawn("cow");
  AUnit* pUnitA = Spawn("cow");
  EXPECT_TRUE(oSet.SetPlayerUnit(pUnitB, 0));
  EXPECT_TRUE(oSet.SetPlayerUnit(pUnitA, 1));
  EXPECT_EQ(oSet.GetHumanPlayerUnit(0), pUnitB);
  EXPECT_EQ(oSet.GetHumanPlayerUnit(1), pUnitA);
  EXPECT_EQ(oSet.GetHumanPlayerUnit(2), nullptr);
  EXPECT_EQ(oSet.GetPlayerUnit(5), nullptr);

  // A third human lands in front of both.
  oSet.AddHumanPlayer(Device(3), -1);
  EXPECT_EQ(oSet.GetPlayerSlot(0)->m_pDevice, Device(3));
  // Units move along with their slots: pUnitB was set in slot 0 and is found in slot 1 once
  // Device(3) has pushed its player back.
  EXPECT_EQ(oSet.GetPlayerUnit(1), pUnitB);
  EXPECT_EQ(oSet.GetHumanPlayerCount(), 3);
}

TEST_F(APlayerSetTest, ComputerPlayersAreCountedThenMadeOnceAndAHumanDisplacesOne)
{
  APlayerSet oSet;
  oSet.AddHumanPlayer(Device(1), -1);
  // The return value is the number of computer players wanted so far. One human leaves room for
  // three, so the fourth call gives 3 again instead of 4.
  EXPECT_EQ(oSet.AddAIPlayer(), 1);
  EXPECT_EQ(oSet.AddAIPlayer(), 2);
  EXPECT_EQ(oSet.AddAIPlayer(), 3);
  EXPECT_EQ(oSet.AddAIPlayer(), 3) << "four players in all";
  EXPECT_EQ(oSet.GetNumSlots(), 1) << "only counted so far";
  EXPECT_EQ(oSet.GetAIPlayerSlot(0), nullptr);

  // A second human before the computer slots exist takes a wanted one's place.
  APlayerSet oLate = APlayerSet();
  oLate.AddHumanPlayer(Device(1), -1);
  for (int i = 0; i < 3; i++) oLate.AddAIPlayer();
  oLate.AddHumanPlayer(Device(2), -1);
  // One human and three wanted computers already make four. The second human lowers the wanted
  // count to 2, which keeps the total at four.
  EXPECT_EQ(oLate.GetNumAIPlayers(), 2);
  EXPECT_EQ(oLate.GetPlayerSlot(0)->m_pDevice, Device(2));
  EXPECT_EQ(oLate.GetPlayerSlot(1)->m_pDevice, Device(1));

  oSet.FinishUpAddingAIs();
  ASSERT_EQ(oSet.GetNumSlots(), 4);
  for (int i = 1; i < 4; i++)
  {
    EXPECT_TRUE(oSet.IsPlayerSlotUsedByAI(i)) << i;
    EXPECT_FALSE(oSet.IsPlayerSlotUsedByHuman(i)) << i;
  }
  // GetAIPlayerSlot counts computer slots alone. With one human in front, computer 2 is slot 1 + 2
  // = 3.
  EXPECT_EQ(oSet.GetAIPlayerSlot(2), oSet.GetPlayerSlot(3));
  // A repeated call must add nothing, otherwise the set would grow past its four slots.
  oSet.FinishUpAddingAIs();
  EXPECT_EQ(oSet.GetNumSlots(), 4);
  EXPECT_EQ(oSet.GetTotalPlayerCount(), 4);
  // A null device matches the first slot without one: a computer slot.
  EXPECT_EQ(oSet.GetPlayerSlotIndexByDevice(nullptr), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(APlayerSetTest, AUnitWithoutASlotTakesTheFirstSlotWithoutALiveUnit)
{
  APlayerSet oSet;
  EXPECT_FALSE(oSet.SetPlayerUnit(Spawn("cow"), -1)) << "no slots";
  Fill(oSet, 2, 0);
  AUnit* pFirst = Spawn("cow");
  AUnit* pSecond = Spawn("cow");
  // Slot -1 asks the set to choose. It searches from the front, so pFirst gets slot 0 and pSecond
  // slot 1.
  EXPECT_TRUE(oSet.SetPlayerUnit(pFirst, -1));
  EXPECT_TRUE(oSet.SetPlayerUnit(pSecond, -1));
  EXPECT_EQ(oSet.GetPlayerUnit(1), pSecond);
  EXPECT_FALSE(oSet.SetPlayerUnit(Spawn("cow"), -1)) << "every slot has a live unit";

  // Slot 0's unit goes: its proxy forgets it, and the slot is free again.
  m_pUnits->DestroyUnit(pFirst);
  EXPECT_EQ(oSet.GetPlayerUnit(0), nullptr);
  AUnit* pThird = Spawn("cow");
  // Slot 1 still holds pSecond, so the only place left is the one the destroyed unit gave up.
  EXPECT_TRUE(oSet.SetPlayerUnit(pThird, -1));
  EXPECT_EQ(oSet.GetPlayerUnit(0), pThird);
  oSet.ResetPlayerUnits();
  EXPECT_EQ(oSet.GetPlayerUnit(1), nullptr);
  EXPECT_EQ(oSet.GetNumSlots(), 2) << "the slots stay";
}

TEST_F(APlayerSetTest, TeamsAreMadeFairOnlyWhenSlotZeroHasATeam)
{
  struct Case
  {
    const char* m_szName;
    int m_iHumans, m_iAIs;
    // Teams in slot order, where 0 and 1 are the teams and 2 means none.
    std::vector<int> m_aBefore, m_aAfter;
  };
  // The results fit a rule where each teamless computer joins the smaller team and a tie goes to
  // team 1. In the first case slot 1 joins the empty team 1, slot 2 meets a 1 to 1 tie and also
  // gets 1, and slot 3 joins team 0. In the last case both computers are first set back to no
  // team, the humans tie at 1 to 1, and slots 2 and 3 get 1 and 0.
  const Case aCases[] = {
      {"one human, three computers", 1, 3, {0, 2, 2, 2}, {0, 1, 1, 0}},
      {"two humans on one team", 2, 0, {1, 1, 2, 2}, {1, 1, 2, 2}},
      {"slot 0 without a team", 1, 3, {2, 0, 1, 1}, {2, 0, 1, 1}},
      {"computers lose their teams first", 2, 2, {1, 0, 0, 0}, {1, 0, 1, 0}},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szName);
    APlayerSet oSet;
    Fill(oSet, rCase.m_iHumans, rCase.m_iAIs);
    for (int i = 0; i < 4; i++) oSet.SetPlayerTeam(i, rCase.m_aBefore[size_t(i)]);
    oSet.MakeTeamsFair();
    EXPECT_EQ(Teams(oSet), rCase.m_aAfter);
  }
  // The filling protocol alone leaves every slot without a team.
  APlayerSet oPlain;
  Fill(oPlain, 1, 3);
  oPlain.MakeTeamsFair();
  EXPECT_EQ(Teams(oPlain), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(APlayerSetTest, SlotsOutsideTheSetAreRefused)
{
  APlayerSet oSet;
  Fill(oSet, 1, 1);
  AUnit* pCow = Spawn("cow");
  // Four is the first index past the last possible slot. Team calls take such an index quietly:
  // reading gives 2, and writing changes nothing, as the unchanged teams and the zero assert count
  // below show.
  for (int iSlot : {-1, 4, 9})
  {
    SCOPED_TRACE(iSlot);
    EXPECT_EQ(oSet.GetPlayerTeam(iSlot), 2u);
    oSet.SetPlayerTeam(iSlot, 0);
    EXPECT_EQ(oSet.GetPlayerUnit(iSlot), nullptr);
  }
  EXPECT_EQ(Teams(oSet), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();

  // The slot accessors report an index beyond the slots made, and refuse it.
  EXPECT_FALSE(oSet.SetPlayerUnit(pCow, 2));
  EXPECT_EQ(oSet.GetPlayerSlot(3), nullptr);
  EXPECT_FALSE(oSet.IsPlayerSlotUsedByHuman(2));
  EXPECT_FALSE(oSet.IsPlayerSlotUsedByAI(3));
  EXPECT_FALSE(oSet.IsPlayerSlotUsedByHuman(-1));
  // The strings must match the asserted expressions letter for letter, so renaming a variable in
  // either assert means changing them here too.
  EXPECT_TRUE(m_oAsserts.Saw("a_iIndex < m_iNumElements"));
  EXPECT_TRUE(m_oAsserts.Saw("a_iSlot < m_vecPlayerSlots.Size()"));
  m_oAsserts.Clear();
  // The refused unit must not have slipped into one of the two slots that do exist.
  EXPECT_EQ(oSet.GetPlayerUnit(0), nullptr);
  EXPECT_EQ(oSet.GetPlayerUnit(1), nullptr);
}

TEST_F(APlayerSetTest, TheManagerPlacesNewPlayerUnitsAndForgetsThemWhenAllUnitsGo)
{
  APlayerManager oPlayers;
  EXPECT_EQ(oPlayers.GetCurrentPlayerSet(), oPlayers.GetPlayerSet(0));
  APlayerSet* pSim = oPlayers.GetPlayerSet(APlayerManager::PLAYERSET_SIM);
  Fill(*pSim, 2, 0);
  AUnit* pCow = Spawn("cow");
  // Slot 0 is taken by hand, which leaves slot 1 as the only free one. The class of the unit does
  // not matter when it is set directly.
  pSim->SetPlayerUnit(pCow, 0);

  // Only a unit of exactly the player's class fills the free slot.
  Spawn("kin");
  EXPECT_EQ(pSim->GetPlayerUnit(1), nullptr);
  // No SetPlayerUnit call follows. Spawning is enough for the manager to place the unit, provided
  // the manager exists and the current set has a free slot at that moment.
  AUnit* pPlayer = Spawn("player");
  EXPECT_EQ(pSim->GetPlayerUnit(1), pPlayer);
  EXPECT_EQ(oPlayers.GetPlayerUnit(1), pPlayer);
  EXPECT_EQ(oPlayers.GetPlayer(0), pCow);
  Spawn("player");
  EXPECT_EQ(pSim->GetPlayerUnit(1), pPlayer) << "no free slot: nothing changes";

  // The mini-game set is current during a mini-game.
  oPlayers.SetCurrentPlayerSet(APlayerManager::PLAYERSET_MINIGAME);
  EXPECT_EQ(oPlayers.GetCurrentPlayerSet(), oPlayers.GetMiniGamePlayerSet());
  EXPECT_EQ(oPlayers.GetPlayerUnit(0), nullptr);
  Fill(*oPlayers.GetMiniGamePlayerSet(), 1, 0);
  // The new unit goes to whichever set is current, here the mini-game set, and the sim set keeps
  // its own units.
  AUnit* pRacer = Spawn("player");
  EXPECT_EQ(oPlayers.GetPlayerUnit(0), pRacer);

  // Both sets lose their units, not just the current one, while the slots remain for the next
  // units.
  m_pUnits->DestroyAllUnits();
  EXPECT_EQ(pSim->GetPlayerUnit(0), nullptr);
  EXPECT_EQ(oPlayers.GetMiniGamePlayerSet()->GetPlayerUnit(0), nullptr);
  EXPECT_EQ(pSim->GetNumSlots(), 2);
}

TEST_F(APlayerSetTest, SetNamesTheIteratorAndTheScriptFunction)
{
  struct NameCase
  {
    const char* m_szName;
    int m_iIndex;
  };
  // Names match in upper or lower case, and a name that belongs to no set gives -1.
  for (const NameCase& rCase : {NameCase{"sim", 0}, NameCase{"MiniGame", 1}, NameCase{"SIM", 0}, NameCase{"", -1}, NameCase{"bike", -1}})
    EXPECT_EQ(APlayerManager::GetPlayerSetIndex(TPString8(rCase.m_szName)), rCase.m_iIndex) << rCase.m_szName;

  APlayerManager oPlayers;
  APlayerSet* pSet = oPlayers.GetCurrentPlayerSet();
  EXPECT_EQ(oPlayers.GetNextPlayer(), 0) << "no humans";
  Fill(*pSet, 1, 1);
  // The computer's slot is not visited. If it were, the iterator would move on to 1 here.
  EXPECT_EQ(oPlayers.GetNextPlayer(), 0);
  Fill(*pSet, 2, 0);
  oPlayers.ResetPlayerIterator();
  std::vector<int> aOrder;
  // The iterator steps before it answers and wraps at the number of humans. From 0 it gives 1,
  // then 0, and so on, and it stands at 0 again after four calls.
  for (int i = 0; i < 4; i++) aOrder.push_back(oPlayers.GetNextPlayer());
  EXPECT_EQ(aOrder, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(oPlayers.GetCurrentPlayerIterator(), 0);

  // "GetCurPlayer" acts on the manager whatever the context.
  AUnit* pCow = Spawn("cow");
  pSet->SetPlayerUnit(pCow, 1);
  TGetClass(APlayerManager).Initialize();
  AFunctionTable& rTable = APlayerManager::ms_oFunctionTable;
  // The lower-case spelling finds "GetCurPlayer", so the lookup ignores case. It is done between
  // Initialize and Deinitialize of the class.
  AFunction* pFunction = rTable.FindFunction(TPString8("getcurplayer"));
  ASSERT_NE(pFunction, nullptr);
  // The context is a unit rather than the manager, yet the call must still reach the manager and
  // return the unit in slot 1, the slot given as the argument.
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, pCow);
  PProperties::PPropertyValueArray oArgs(1);
  PPropertyValue oSlot;
  oSlot.SetInteger(1);
  oArgs.PushBack(oSlot);
  PPropertyValue oResult;
  pFunction->Call(rTable.GetInstance(&oContext), &oResult, oArgs);
  EXPECT_EQ(oResult.GetPointer(), static_cast<TObject*>(pCow));
  TGetClass(APlayerManager).Deinitialize();

  // Only sets 0 and 1 exist.
  EXPECT_EQ(oPlayers.GetPlayerSet(2), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("a_eType < TARRAYSIZE( m_aPlayerSets )"));
  m_oAsserts.Clear();
}

TEST_F(APlayerSetTest, ProfilesKeepTheGenderAndHearOfNewDays)
{
  // A profile of no kind cannot be made by class.
  EXPECT_EQ(TGetClass(APlayerProfile).CreateObject(), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("This class cannot be created at runtime!"));
  m_oAsserts.Clear();

  // Made before the profile manager and therefore destroyed after it, so the source of the date
  // events outlives its listener.
  AGameTimeManager oTime;
  APlayerProfileManager oProfiles;
  APlayerSimProfile* pMain = oProfiles.GetMainProfile();
  EXPECT_EQ(oProfiles.GetMainGender(), APlayerProfile::GENDER_NOT_CHOSEN);
  oProfiles.SetMainGender(APlayerProfile::GENDER_FEMALE);
  EXPECT_EQ(pMain->GetGender(), 1);
  oProfiles.SetMainCostume(4);
  EXPECT_EQ(oProfiles.GetMainCostume(), 4);

  // Each new day costs a point of max stamina, never below 1; other date
  // changes cost nothing.
  AGameTimeManager::DateChangeEvent oPhase(1, 3, 2, 1, 1, 1);
  AGameTimeManager::DateChangeEvent oDay(2, 0, 0, 5, 1, 1);
  oTime.GetDateChangeEmitter().Throw(&oPhase);
  EXPECT_EQ(pMain->GetMaxStamina(), 5.0f);
  // Six days take the maximum through 4, 3, 2 and 1, and the last two leave it at 1.
  for (int i = 0; i < 6; i++) oTime.GetDateChangeEmitter().Throw(&oDay);
  EXPECT_EQ(pMain->GetMaxStamina(), 1.0f);
}

TEST_F(APlayerSetTest, KnowledgeQuestionsAreFoundByTheirPooledNameAndHaveNoAnswers)
{
  APlayerKnowledgeManager oKnowledge;
  const TPString8 oWhere("where_is_the_key");
  EXPECT_EQ(oKnowledge.FindQuestion(oWhere), -1);
  EXPECT_EQ(oKnowledge.AddQuestion(oWhere), 0);
  EXPECT_EQ(oKnowledge.AddQuestion(TPString8("who_ate_the_pie")), 1);
  EXPECT_EQ(oKnowledge.FindQuestion(TPString8("where_is_the_key")), 0);
  // The answer starts with text, so an empty result cannot simply be the untouched argument.
  TPString8 oAnswer("stale");
  EXPECT_TRUE(oKnowledge.GetAnswer(oAnswer, oWhere).IsEmpty());
  EXPECT_TRUE(oKnowledge.GetAnswer(oAnswer, TPString8("never_asked")).IsEmpty());

  // The list holds 32; a 33rd is refused.
  for (int i = 2; i < APlayerKnowledgeManager::MAX_QUESTIONS; i++)
    EXPECT_EQ(oKnowledge.AddQuestion(TPString8(("q" + std::to_string(i)).c_str())), i);
  // The loop filled indices 2 to 31, so the list is full and the refusal gives the same -1 as a
  // failed search.
  EXPECT_EQ(oKnowledge.AddQuestion(TPString8("one_too_many")), -1);
  EXPECT_EQ(oKnowledge.GetNumQuestions(), 32);
  // Exactly one assert belongs to the refused question. The unknown names looked up earlier must
  // have raised none.
  EXPECT_EQ(m_oAsserts.Count(), 1);
  m_oAsserts.Clear();
}

}  // namespace
