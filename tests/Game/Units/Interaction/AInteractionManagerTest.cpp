// The interaction manager on files the tests write: priority types, the
// activity set and the interaction file (bad parts dropped with a log),
// assignment limits of the pool, the frame's chaining and its events, the
// persistent latches in the quick save, and the function-call activity.
#include <cstring>
#include <string>
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Units/Activities/AFunctionCallActivity.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Requirements/ASpecificUnitRequirement.h"
#include "Units/Activities/APlaceholderActivity.h"
#include "Units/Requirements/APlaceholderRequirement.h"
#include "Units/Requirements/ASpecialEventRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Writes small data files, creates an interaction manager over them, and drives spawned units
// through assignments and frames. The files have to be written before the manager is created,
// because it builds its tables of activities, requirements and interactions at that moment.
// Interactions refer to activities by their position in the activity file, and to requirements by
// name. Listener objects placed before the frames record what happened, and the log shows which
// parts of a file were turned away. The function-call tests read static records of a probe class
// instead.
class AInteractionManagerTest : public InteractionTest
{
protected:
  // An empty trigger asks for an untriggered interaction. Null means that no interaction took the
  // unit, which the tests read as a refusal.
  AInteractionSequence* AssignTo(AUnit* a_pUnit, const char* a_szTrigger = "")
  {
    return m_pManager->AssignInteraction(a_pUnit, TPString8(a_szTrigger), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS);
  }
};

PropertyNode Strings(const std::vector<std::string>& a_rTexts)
{
  return PropertyNode::Strings(a_rTexts);
}

TEST_F(AInteractionManagerTest, PriorityTypesActivityNumbersAndPlaceholderRequirements)
{
  // Each Step carries its own position as its frame count, so an activity found at an index can be
  // told from its neighbours.
  WriteData({{"teststep", Step(0)}, {"nosuchkind", Step(1)}, {"teststep", Step(2)}, {"interactionactivity", Step(3)}, {"teststep", Step(4)}},
            {{"i1", Interaction({{"preconditions", Strings({"start"})}, {"priority", PropertyNode::String("high")}, {"requirements", Strings({"ghost"})}},
                                {0, 1, 2})}});
  ASSERT_NE(CreateManager(), nullptr);
  // An interaction's priority name is turned into one of these numbers at load; "high" on i1 reads
  // back as 62 below. The name "none" yields -1.
  EXPECT_EQ(m_pManager->GetPriorityType(TPString8("urgent")), 87);
  EXPECT_EQ(m_pManager->GetPriorityType(TPString8("high")), 62);
  EXPECT_EQ(m_pManager->GetPriorityType(TPString8("normal")), 37);
  EXPECT_EQ(m_pManager->GetPriorityType(TPString8("low")), 12);
  EXPECT_EQ(m_pManager->GetPriorityType(TPString8("none")), -1);

  // The unknown kind and the base class (which refuses creation) stand in
  // as placeholders, logged: later activities keep their numbers.
  ASSERT_EQ(m_pManager->GetNumActivities(), 5);
  EXPECT_TRUE(m_pManager->GetActivityByIndex(1)->IsA(&TGetClass(APlaceholderActivity)));
  EXPECT_TRUE(m_pManager->GetActivityByIndex(3)->IsA(&TGetClass(APlaceholderActivity)));
  // Frame counts 2 and 4 at indices 2 and 4 show that nothing moved up. Had the two bad entries
  // been dropped, index 2 would hold the step with 4 frames.
  EXPECT_EQ(static_cast<ATestStepActivity*>(m_pManager->GetActivityByIndex(2))->m_iFrames, 2);
  EXPECT_EQ(static_cast<ATestStepActivity*>(m_pManager->GetActivityByIndex(4))->m_iFrames, 4);
  EXPECT_TRUE(m_oLog.Saw("no activity kind \"nosuchkind\""));
  EXPECT_TRUE(m_oLog.Saw("no activity kind \"interactionactivity\""));

  ASSERT_EQ(m_pManager->GetNumInteractions(), 1);
  AInteraction* pInteraction = m_pManager->GetInteraction(0);
  EXPECT_EQ(pInteraction->GetPriority(), 62);
  EXPECT_EQ(pInteraction->GetNumActivities(), 3);
  EXPECT_EQ(m_pManager->GetNumStartInteractions(), 1);
  ASSERT_EQ(pInteraction->GetNumRequirements(), 1);
  // An interaction stores only an index into the manager's requirement table. The file defines no
  // "ghost", so a placeholder was entered for the name.
  AInteractionRequirement* pGhost = m_pManager->GetRequirement(pInteraction->GetRequirementIndex(0));
  EXPECT_TRUE(pGhost->IsA(&TGetClass(APlaceholderRequirement)));

  // The placeholder requirement allows every unit: the interaction plays,
  // and fails at the activity of no kind.
  ActivityEvents oEvents;
  ASSERT_NE(AssignTo(Spawn("cow")), nullptr);
  Frame();
  // The step at index 0 gives 1 and 2, the placeholder at index 1 gives 1 and 3, all within one
  // frame. The failure ends the interaction, so the activity at index 2 never reports a start.
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1, 3}));
}

TEST_F(AInteractionManagerTest, RequirementsOfNoKindRefuseAndOlderKeysMakeTheirKinds)
{
  // Inside "r" the key selects the requirement's kind, and "name" is what interactions refer to.
  // Each interaction has a trigger of its own, so an assignment below can reach exactly one of
  // them.
  WriteData({{"teststep", Step(1000)}},
            {{"r", PropertyNode::Block({{"specificunit", PropertyNode::Block({{"name", PropertyNode::String("chickens")}, {"type", PropertyNode::String("chicken")}})},
                                        {"specialevent", PropertyNode::Block({{"name", PropertyNode::String("kitchen")}, {"type", PropertyNode::String("can_enter_kitchen")}})},
                                        {"nosuchkind", PropertyNode::Block({{"name", PropertyNode::String("mystery")}, {"invert", PropertyNode::Bool(true)}})},
                                        {"particularunit", PropertyNode::Block({{"name", PropertyNode::String("cows")}, {"type", PropertyNode::String("cow")}})},
                                        {"worldevent", PropertyNode::Block({{"name", PropertyNode::String("hero")}, {"type", PropertyNode::String("player_is_hero")}})}})},
             {"ichick", Interaction({{"trigger", PropertyNode::String("chick")}, {"requirements", Strings({"chickens"})}}, {0})},
             {"ikitchen", Interaction({{"trigger", PropertyNode::String("kitchen")}, {"requirements", Strings({"kitchen"})}}, {0})},
             {"imystery", Interaction({{"trigger", PropertyNode::String("mystery")}, {"requirements", Strings({"mystery"})}}, {0})},
             {"icow", Interaction({{"trigger", PropertyNode::String("cow")}, {"requirements", Strings({"cows"})}}, {0})},
             {"ihero", Interaction({{"trigger", PropertyNode::String("hero")}, {"requirements", Strings({"hero"})}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  ASSERT_EQ(m_pManager->GetNumInteractions(), 5);
  // Goes from the interaction to its first requirement index and from there to the manager's
  // table.
  auto fnRequirement = [&](int a_iInteraction) { return m_pManager->GetRequirement(m_pManager->GetInteraction(a_iInteraction)->GetRequirementIndex(0)); };
  // "specificunit" and "particularunit" make the same class, and so do "specialevent" and
  // "worldevent". Interaction 2 is left out here because its kind is unknown; the log and the last
  // assignment cover it.
  EXPECT_TRUE(fnRequirement(0)->IsA(&TGetClass(ASpecificUnitRequirement)));
  EXPECT_TRUE(fnRequirement(1)->IsA(&TGetClass(ASpecialEventRequirement)));
  EXPECT_TRUE(fnRequirement(3)->IsA(&TGetClass(ASpecificUnitRequirement)));
  EXPECT_TRUE(fnRequirement(4)->IsA(&TGetClass(ASpecialEventRequirement)));
  EXPECT_TRUE(m_oLog.Saw("no requirement kind \"nosuchkind\"; the interactions naming \"mystery\" never start"));

  // Both keys test the unit type; the unknown kind refuses every unit,
  // inverted or not.
  EXPECT_EQ(AssignTo(Spawn("cow"), "chick"), nullptr);
  EXPECT_NE(AssignTo(Spawn("chicken"), "chick"), nullptr);
  EXPECT_EQ(AssignTo(Spawn("chicken"), "cow"), nullptr);
  EXPECT_NE(AssignTo(Spawn("cow"), "cow"), nullptr);
  // Inverting an ordinary refusal would let the cow in, so the null shows that this refusal
  // ignores the flag. A requirement name that is defined nowhere does the opposite and allows
  // every unit, as "ghost" does in the test above.
  EXPECT_EQ(AssignTo(Spawn("cow"), "mystery"), nullptr);
}

TEST_F(AInteractionManagerTest, CreateFailsWithoutPriorityTypes)
{
  // The last argument leaves out the priority types, the one file the manager cannot be created
  // without.
  WriteData({{"teststep", Step(0)}}, {{"i1", Interaction({{"preconditions", Strings({"start"})}}, {0})}}, false);
  EXPECT_EQ(CreateManager(false), nullptr);
  EXPECT_TRUE(m_oLog.Saw("prioritytypes.kvz does not load"));
  // A failed creation must not leave a half-built manager reachable through the singleton.
  EXPECT_EQ(AInteractionManager::GetSingleton(), nullptr);
}

TEST_F(AInteractionManagerTest, MissingActivityAndInteractionFilesLeaveEmptyTables)
{
  // WriteData still supplies the priority types here; only the two files removed next are absent,
  // and that is no reason to fail.
  WriteData({}, {});
  unitstest::RemoveFile("Data/Interactions/ActivitySets1.kvc");
  unitstest::RemoveFile("Data/Interactions/AllInteractions.kvc");
  ASSERT_NE(CreateManager(), nullptr);
  EXPECT_EQ(m_pManager->GetNumActivities(), 0);
  EXPECT_EQ(m_pManager->GetNumInteractions(), 0);
  // With empty tables an assignment simply finds nothing and returns null.
  EXPECT_EQ(AssignTo(Spawn("cow")), nullptr);
}

TEST_F(AInteractionManagerTest, BadPartsOfTheInteractionFileAreDroppedWithALog)
{
  // Eight names are one more than an interaction can hold.
  std::vector<std::string> aEight;
  for (int i = 0; i < 8; i++) aEight.push_back("req" + std::to_string(i));
  // Faults of two sizes are mixed here. r1 and i1 have the wrong type and are dropped whole, while
  // i2 is a proper block with too many or out-of-range values and has to survive with what is
  // usable.
  WriteData({{"teststep", Step(0)}},
            {{"r1", PropertyNode::Int(3)},
             {"r2", PropertyNode::Block({{"placeholder", PropertyNode::Block({})}, {"unittype", PropertyNode::Block({{"name", PropertyNode::String("cows")}})}})},
             {"i1", PropertyNode::String("not a block")},
             {"i2", Interaction({{"requirements", Strings(aEight)},
                                 {"prioritymodcategory", PropertyNode::String("primary")},
                                 {"prioritymod", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(2), PropertyNode::Int(3), PropertyNode::Int(4)})},
                                 {"numunits", PropertyNode::Int(200)}},
                                {0, 7, -1})}});
  ASSERT_NE(CreateManager(), nullptr);
  EXPECT_TRUE(m_oLog.Saw("\"r1\" has a value of another type"));
  EXPECT_TRUE(m_oLog.Saw("\"i1\" has a value of another type"));
  EXPECT_TRUE(m_oLog.Saw("no requirement kind \"placeholder\""));
  // Because i1 leaves no gap in the table, index 0 is i2.
  ASSERT_EQ(m_pManager->GetNumInteractions(), 1);
  AInteraction* pInteraction = m_pManager->GetInteraction(0);
  EXPECT_EQ(pInteraction->GetNumRequirements(), 7);
  EXPECT_TRUE(m_oLog.Saw("more than 7 requirements"));
  ASSERT_NE(pInteraction->GetPriorityMods(), nullptr);
  // The first three of the four values are kept, so the last place holds 3 and the 4 is ignored.
  EXPECT_EQ(pInteraction->GetPriorityMods()->m_aiMods[2], 3);
  EXPECT_TRUE(m_oLog.Saw("\"prioritymod\" has 4 values"));
  // A unit count of 200 is not cut to the nearest limit, which would give 10..10; the range goes
  // back to 1..10.
  EXPECT_EQ(pInteraction->GetMinUnits(), 1);
  EXPECT_EQ(pInteraction->GetMaxUnits(), 10);
  EXPECT_TRUE(m_oLog.Saw("\"numunits\" 200..200"));
  // Only the activity in the table stays.
  EXPECT_EQ(pInteraction->GetNumActivities(), 1);
  // The table has the single index 0, so 7 and -1 are each dropped with a log line of their own.
  EXPECT_EQ(m_oLog.Count("is not in the activity table"), 2);
}

TEST_F(AInteractionManagerTest, ConditionsNameLatchesUpTo128)
{
  WriteData({}, {});
  ASSERT_NE(CreateManager(), nullptr);
  AInteractionCondition oCondition;
  // A prefix is taken off, in upper or lower case, only when a name remains behind it, so "not_"
  // and "latch_" are whole latch names. One prefix at most is read: "not_latch_x" is the negated
  // latch "latch_x" and is not persistent.
  struct Case
  {
    const char* szName;
    const char* szLatch;
    TUINT8 uiFlags;
  } aCases[] = {{"not_", "not_", 0}, {"NOT_fed", "fed", AInteractionCondition::FLAG_NEGATED}, {"Latch_fed", "fed", AInteractionCondition::FLAG_PERSISTENT},
                {"not_latch_x", "latch_x", AInteractionCondition::FLAG_NEGATED}, {"latch_", "latch_", 0}};
  for (const Case& rCase : aCases)
  {
    m_pManager->ParseCondition(oCondition, TPString8(rCase.szName));
    ASSERT_GE(oCondition.m_iLatch, 0) << rCase.szName;
    EXPECT_EQ(m_pManager->GetLatchName(oCondition.m_iLatch), TPString8(rCase.szLatch)) << rCase.szName;
    EXPECT_EQ(oCondition.m_uiFlags, rCase.uiFlags) << rCase.szName;
  }
  // "start" and "finish" hold latches 0 and 1 even though other names were parsed before them
  // here, so the manager registers them first.
  EXPECT_EQ(m_pManager->ParseCondition(oCondition, TPString8("start")).m_iLatch, 0);
  EXPECT_EQ(m_pManager->ParseCondition(oCondition, TPString8("finish")).m_iLatch, 1);

  // Each name is built from the current count and is therefore new. The loop depends on this: a
  // name already known would not raise the count, and the loop would not end.
  while (m_pManager->GetNumLatchNames() < 128)
    m_pManager->ParseCondition(oCondition, TPString8(("l" + std::to_string(m_pManager->GetNumLatchNames())).c_str()));
  // When the table is full a new name gets latch -1, so a caller has to check the index before
  // using it.
  EXPECT_EQ(m_pManager->ParseCondition(oCondition, TPString8("one_more")).m_iLatch, -1);
  EXPECT_TRUE(m_oLog.Saw("more than 128 latch names"));
  EXPECT_EQ(m_pManager->GetNumLatchNames(), 128);
}

TEST_F(AInteractionManagerTest, TheSequencePoolLimitsUntriggeredAssignmentsFirst)
{
  // Steps of 1000 frames and one unit per interaction make every assignment hold one sequence for
  // the whole test.
  WriteData({{"teststep", Step(1000)}}, {{"i1", Interaction({{"preconditions", Strings({"start"})}, {"numunits", PropertyNode::Int(1)}}, {0})},
                                         {"i2", Interaction({{"trigger", PropertyNode::String("poke")}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  std::vector<AUnit*> aCows;
  for (int i = 0; i < 34; i++) aCows.push_back(Spawn("cow", unitstest::Point(float(i) * 20.0f, 0.0f, 0.0f)));
  size_t iNext = 0;
  for (int i = 0; i < 24; i++) ASSERT_NE(AssignTo(aCows[iNext++]), nullptr) << i;
  // Untriggered assignments stop at 24 sequences and leave the rest to triggered ones. iNext is
  // not advanced here, so the next line gives the same cow a triggered interaction and proves that
  // the limit, not the cow, caused the refusal.
  EXPECT_EQ(AssignTo(aCows[iNext]), nullptr);
  EXPECT_NE(AssignTo(aCows[iNext++], "poke"), nullptr);
  while (iNext < 32) ASSERT_NE(AssignTo(aCows[iNext++], "poke"), nullptr);
  // 24 untriggered and 8 triggered sequences fill the pool of 32. From here on triggered
  // assignments are refused too.
  EXPECT_FALSE(m_pManager->CanAssignInteraction());
  EXPECT_EQ(AssignTo(aCows[iNext]), nullptr);
  EXPECT_EQ(AssignTo(aCows[iNext], "poke"), nullptr);
}

TEST_F(AInteractionManagerTest, AnEndTriggerChainsInTheSameFrameAndTheSequenceEndsOnce)
{
  // iFrames is the length of the first step and iUpdates the number of frames run. A step of 0
  // frames lets both interactions play in one update; a step of 1 frame needs a second update, and
  // an additional manager event precedes the last one.
  struct Case
  {
    int iFrames;
    int iUpdates;
    std::vector<std::string> aEvents;
  } aCases[] = {{0, 1, {"12 11"}}, {1, 2, {"11 11", "12 11"}}};
  for (const Case& rCase : aCases)
  {
    WriteData({{"teststep", Step(rCase.iFrames)}, {"teststep", Step(0)}},
              {{"iA", Interaction({{"preconditions", Strings({"start"})}, {"endtrigger", PropertyNode::String("t")}, {"numunits", PropertyNode::Int(1)}}, {0})},
               {"iB", Interaction({{"trigger", PropertyNode::String("t")}, {"numunits", PropertyNode::Int(1)}}, {1})}});
    ASSERT_NE(CreateManager(), nullptr);
    AUnit* pCow = Spawn("cow");
    // The listeners live for one pass, so each case starts with empty records.
    ManagerEvents oManagerEvents;
    ActivityEvents oActivityEvents;
    ASSERT_NE(AssignTo(pCow), nullptr);
    for (int i = 0; i < rCase.iUpdates; i++) Frame();
    // The activity record is the same for both lengths: iA's step starts and completes, then its
    // end trigger "t" starts iB for the same cow.
    EXPECT_EQ(oActivityEvents.m_aKinds, (std::vector<int>{1, 2, 1, 2})) << rCase.iFrames;
    EXPECT_EQ(oManagerEvents.m_aEvents, rCase.aEvents) << rCase.iFrames;
    EXPECT_TRUE(m_pManager->CanAssignInteraction());
    // Nobody holds a handle to the sequence, so it goes back to the pool by itself once the chain
    // ends.
    EXPECT_EQ(m_pManager->GetSequencePool().GetUsed().IsEmpty(), TTRUE);
    // The manager has to go before the next pass, which writes new files and creates another one
    // from them.
    m_pManager.reset();
  }
}

TEST_F(AInteractionManagerTest, AnUnheldChainStartsTenUntriggeredLinksAtMost)
{
  // iNext1 and iNext2 have neither trigger nor precondition, so one of them can follow whenever an
  // interaction finishes. With steps of 0 frames such a chain would never leave the frame without
  // a limit.
  WriteData({{"teststep", Step(0)}}, {{"iFirst", Interaction({{"preconditions", Strings({"start"})}, {"numunits", PropertyNode::Int(1)}}, {0})},
                                      {"iNext1", Interaction({{"numunits", PropertyNode::Int(1)}}, {0})},
                                      {"iNext2", Interaction({{"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  ActivityEvents oEvents;
  ManagerEvents oManagerEvents;
  AInteractionSequence* pSequence = AssignTo(Spawn("cow"));
  ASSERT_NE(pSequence, nullptr);
  Frame();
  int iStarted = 0;
  // The comparison yields 0 or 1, so the sum counts the starts.
  for (int iKind : oEvents.m_aKinds) iStarted += iKind == AInteractionActivityEvent::KIND_STARTED;
  // The ten include iFirst, which leaves nine links chained after it.
  EXPECT_EQ(iStarted, 10);
  // However many links were played, the sequence reports its end once.
  EXPECT_EQ(oManagerEvents.m_aEvents, std::vector<std::string>{"12 11"});
}

TEST_F(AInteractionManagerTest, AHeldSequenceWaitsForItsOwner)
{
  WriteData({{"teststep", Step(0)}}, {{"i1", Interaction({{"trigger", PropertyNode::String("player")}, {"numunits", PropertyNode::Int(2)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  const AUnit* apUnits[] = {Spawn("cow"), Spawn("farmer")};
  AInteractionSequence* pSequence = m_pManager->AssignInteractionToUnits(apUnits, 2, TPString8("player"), 7 | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK);
  ASSERT_NE(pSequence, nullptr);
  EXPECT_EQ(pSequence->GetNumParticipants(), 2);
  // Participants keep the order of the array they were assigned from.
  EXPECT_EQ(pSequence->GetParticipantUnit(0), apUnits[0]);
  // The handle has to exist before the frames run. It keeps the ended sequence in the pool, and
  // only for that reason may pSequence still be read afterwards.
  AInteractionSequenceHandle oHandle(pSequence);
  Frame();
  Frame();
  EXPECT_TRUE(pSequence->IsEnded());
  EXPECT_FALSE(m_pManager->GetSequencePool().GetUsed().IsEmpty());
  // The owner gives the sequence back with this call, which also empties the handle. pSequence
  // must not be used after it.
  m_pManager->FinishSequence(pSequence, TFALSE);
  EXPECT_EQ(oHandle.Get(), nullptr);
  EXPECT_TRUE(m_pManager->GetSequencePool().GetUsed().IsEmpty());
}

TEST_F(AInteractionManagerTest, PersistentLatchesSurviveTheQuickSave)
{
  WriteData({}, {});
  ASSERT_NE(CreateManager(), nullptr);
  m_pManager->SetPersistentLatch(TPString8("met_cow"), 3);
  // Setting a known name again replaces its value instead of taking another slot, so two latches
  // exist after three calls.
  m_pManager->SetPersistentLatch(TPString8("met_cow"), 4);
  m_pManager->SetPersistentLatch(TPString8("a_very_long_latch_name"), 7);
  EXPECT_EQ(m_pManager->GetNumPersistentLatches(), 2);
  // Names are kept to 15 characters, and the long one has to be asked for in its shortened form.
  // Two names alike in their first 15 characters would therefore share a latch.
  EXPECT_EQ(m_pManager->GetPersistentLatch("a_very_long_lat"), 7);

  std::vector<TUINT8> aBytes(1024, 0);
  AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
  m_pManager->SavePersistentLatches(oBuffer);
  const TUINT32 uiSize = oBuffer.GetCursor();
  // Clearing the latches first makes sure that the values checked later come from the buffer. A
  // latch that is not set reads as 0.
  m_pManager->Reset();
  EXPECT_EQ(m_pManager->GetPersistentLatch("met_cow"), 0);
  oBuffer.SetCursor(0);
  EXPECT_TRUE(m_pManager->LoadPersistentLatches(oBuffer));
  EXPECT_EQ(m_pManager->GetPersistentLatch("met_cow"), 4);
  EXPECT_EQ(m_pManager->GetPersistentLatch("a_very_long_lat"), 7);

  // A record that ends early stops the reading; what came before stays.
  AHackedQuickSave::Buffer oShort(aBytes.data(), uiSize - 2);
  EXPECT_FALSE(m_pManager->LoadPersistentLatches(oShort));
  EXPECT_TRUE(m_oLog.Saw("the saved persistent latches end early"));
  // Two latches were set before this load and one remains, so loading clears the old ones first.
  // The two missing bytes belong to the second entry, which is dropped whole.
  EXPECT_EQ(m_pManager->GetNumPersistentLatches(), 1);

  // A count beyond the slots is clamped.
  const TINT32 iHuge = 100000;
  // The record opens with its count, so the first four bytes are overwritten.
  memcpy(aBytes.data(), &iHuge, sizeof(iHuge));
  AHackedQuickSave::Buffer oHuge(aBytes.data(), uiSize);
  // The count is cut to 128, but the record still has only two entries, so the load runs out of
  // bytes and fails all the same.
  EXPECT_FALSE(m_pManager->LoadPersistentLatches(oHuge));
  EXPECT_TRUE(m_oLog.Saw("100000 saved persistent latches; read as 128"));

  m_pManager->Reset();
  // p0 to p127 take the 128 slots. p128 and p129 are turned away with a log line, and p128 then
  // reads 0 like any latch never set.
  for (int i = 0; i < 130; i++) m_pManager->SetPersistentLatch(TPString8(("p" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(m_pManager->GetNumPersistentLatches(), 128);
  EXPECT_EQ(m_pManager->GetPersistentLatch("p127"), 127);
  EXPECT_EQ(m_pManager->GetPersistentLatch("p128"), 0);
  EXPECT_TRUE(m_oLog.Saw("more than 128 persistent latches"));
}

TEST_F(AInteractionManagerTest, RequirementOverrides)
{
  WriteData({{"teststep", Step(0)}}, {{"r", PropertyNode::Block({{"unittype", PropertyNode::Block({{"name", PropertyNode::String("cows")}, {"match", PropertyNode::String("cow")}})}})},
                                      {"i1", Interaction({{"preconditions", Strings({"start"})}, {"requirements", Strings({"cows"})}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  // Names only resolve while loading.
  EXPECT_EQ(m_pManager->FindRequirement(TPString8("cows")), -1);
  AUnit* pChicken = Spawn("chicken");
  EXPECT_EQ(AssignTo(pChicken), nullptr);
  // Overrides work by index, and "cows" is the only requirement, so it has index 0. Forced to
  // true, it lets in the chicken that was refused just before.
  EXPECT_TRUE(AInteractionManager::ForceRequirementSatisfied(0, TTRUE));
  EXPECT_NE(AssignTo(pChicken), nullptr);
  // An index of -1, which is what a failed name lookup returns, is refused.
  EXPECT_FALSE(AInteractionManager::ForceRequirementSatisfied(-1, TTRUE));
  m_pManager->ClearRequirementOverrides();
  EXPECT_EQ(m_pManager->GetRequirement(0)->GetOverride(), AInteractionRequirement::OVERRIDE_NONE);
}

// The function-call activity

TEST_F(AInteractionManagerTest, ABlockingCallWaitsForItsResult)
{
  // With "blockuntilmet" the activity calls the function again each frame until the answer equals
  // "result".
  WriteData({{"functioncall", PropertyNode::Block({{"table", PropertyNode::String("ainteractiontestprobe")},
                                                   {"function", PropertyNode::String("ready")},
                                                   {"blockuntilmet", PropertyNode::Bool(true)},
                                                   {"result", PropertyNode::Bool(true)}})}},
            {{"i1", Interaction({{"preconditions", Strings({"start"})}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  // The probe hands out one answer per call, so the third call is the first to meet the expected
  // result.
  AInteractionTestProbe::ms_aAnswers = {false, false, true};
  ManagerEvents oEvents;
  ASSERT_NE(AssignTo(Spawn("cow")), nullptr);
  Frame();
  Frame();
  // One call per frame, and the end event "12 11" is still missing because both answers were
  // false.
  EXPECT_EQ(AInteractionTestProbe::ms_iCalls, 2);
  EXPECT_EQ(oEvents.m_aEvents, std::vector<std::string>{"11 11"});
  Frame();
  EXPECT_EQ(AInteractionTestProbe::ms_iCalls, 3);
  EXPECT_EQ(oEvents.m_aEvents, (std::vector<std::string>{"11 11", "12 11"}));
}

TEST_F(AInteractionManagerTest, CallsGoToEachParticipantOfTheCategoryFrameByFrame)
{
  // A null category leaves the key out altogether, so that the activity's default is tested and
  // not an empty category name.
  auto fnCall = [](const char* a_szCategory, PropertyNode a_oArguments) {
    Entries aKeys = {{"table", PropertyNode::String("ainteractiontestprobe")}, {"function", PropertyNode::String("mark")}, {"arguments", a_oArguments}};
    if (a_szCategory) aKeys.emplace_back("category", PropertyNode::String(a_szCategory));
    return PropertyNode::Block(aKeys);
  };
  // The three activities cover the default category, every participant, and a table that does not
  // exist. The arguments may be a single string, as in the first, or a list, as in the second.
  WriteData({{"functioncall", fnCall(nullptr, PropertyNode::String("first"))},
             {"functioncall", fnCall("all", PropertyNode::Strings({"each"}))},
             {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("nosuchtable")}, {"function", PropertyNode::String("x")}})}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("pair")}, {"numunits", PropertyNode::Int(2)}}, {0, 1, 2})}});
  ASSERT_NE(CreateManager(), nullptr);
  const AUnit* apUnits[] = {Spawn("cow"), Spawn("chicken")};
  ASSERT_NE(m_pManager->AssignInteractionToUnits(apUnits, 2, TPString8("pair"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK), nullptr);
  Frame();
  // Without a category the first activity calls for one participant only and is done at once, so
  // the second activity still makes its first call in the same frame.
  EXPECT_EQ(AInteractionTestProbe::ms_aMarks, (std::vector<std::string>{"first", "each"}));
  Frame();
  // The second participant's call falls in the next frame: "all" handles one participant per
  // frame.
  EXPECT_EQ(AInteractionTestProbe::ms_aMarks, (std::vector<std::string>{"first", "each", "each"}));
  // The unknown native steps through its one participant and the sequence ends.
  EXPECT_TRUE(m_pManager->GetSequencePool().GetUsed().IsEmpty());
}

TEST_F(AInteractionManagerTest, ARequirementNameArgumentBecomesItsIndexOnceLoaded)
{
  // The first argument is a requirement's name, yet the probe receives a number; the swap happens
  // inside the manager's loading, not in the call.
  auto fnForce = [](const char* a_szName) {
    return PropertyNode::Block({{"table", PropertyNode::String("ainteractiontestprobe")},
                                {"function", PropertyNode::String("forcerequirementsatisfied")},
                                {"arguments", PropertyNode::Array({PropertyNode::String(a_szName), PropertyNode::Bool(true)})}});
  };
  // The activities name requirements that are defined in the interaction file, so the names can be
  // resolved only once both files are read.
  WriteData({{"functioncall", fnForce("cows")}, {"functioncall", fnForce("nobody")}},
            {{"r", PropertyNode::Block({{"unittype", PropertyNode::Block({{"name", PropertyNode::String("other")}})},
                                        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("cows")}, {"match", PropertyNode::String("cow")}})}})},
             {"i1", Interaction({{"preconditions", Strings({"start"})}, {"numunits", PropertyNode::Int(1)}}, {0, 1})}});
  ASSERT_NE(CreateManager(), nullptr);
  ASSERT_NE(AssignTo(Spawn("cow")), nullptr);
  Frame();
  // "nobody" matches no requirement and arrives as -1. Both calls run in the one frame, in the
  // order of the activities.
  EXPECT_EQ(AInteractionTestProbe::ms_aIndices, (std::vector<int>{1, -1}));
}

}  // namespace
