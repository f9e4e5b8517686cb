// Drives choosing a unit's script, the animal attributes they read, and the
// unit behaviour starting scripts for drives, commands and schedules.
#include <gtest/gtest.h>

#include <memory>

#include "FSM/AFSM.h"
#include "FSM/AFSMManager.h"
#include "Game/Units/UnitTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Units/Population/AAnimalAttributeData.h"
#include "Units/Drives/AAnimalAttributeDriveFunction.h"
#include "Units/Drives/AUnitBehaviourData.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/ADrive.h"
#include "Units/Drives/ADriveComponent.h"
#include "Units/Drives/ADriveGroup.h"
#include "Units/Drives/ADriveSystem.h"
#include "Units/Drives/AHysteresisDriveFunction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Activities/ASuggestionActivity.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "support/TAssertCounter.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using unittest::BlockBuilder;

namespace {

// Builds small cows from type blocks and checks which script they end up running. Attributes feed
// the drives, the drive component picks the winning drive, and the behaviour starts the script
// that belongs to it: the default one, or one requested by a command, a schedule or a suggestion.
// Tests steer this by writing attributes directly or by making requests, then step the behaviour
// in updates of 0.1 seconds until the choice is made. The fixture's managers must be up before a
// cow is spawned. The later tests send held requests through a save buffer, both whole and
// damaged.
BlockBuilder AttributeDrive(const char* a_szName, const char* a_szAttribute)
{
  return BlockBuilder().String("name", a_szName).Block("need", BlockBuilder().String("type", "AAnimalAttributeDriveFunction").String("attribute", a_szAttribute));
}

// Holds the managers a cow needs, plus pointers to the components of the cow made last by MakeCow.
// Those pointers belong to the cow and go stale when it is destroyed.
class AUnitBehaviourTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The classes the type data names are made by name: keep them linked.
    ASSERT_NE(TClass::Find("AAnimalAttributeDriveFunction"), nullptr);
    EXPECT_EQ(&TGetClass(AAnimalAttributeDriveFunction), TClass::Find("AAnimalAttributeDriveFunction"));
    EXPECT_EQ(&TGetClass(AUnitBehaviourData), TClass::Find("AUnitBehaviourData"));
    // Made first and read last, so that asserts raised while the world is set up or taken down are
    // counted as well.
    m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
    m_pWorld = std::make_unique<unittest::UnitWorld>();
    m_pTime = std::make_unique<AGameTimeManager>();
    m_pFSMs = std::make_unique<AFSMManager>();
    // Requests find their script by name, so each name the tests start must be registered here.
    for (const char* szName : {"graze", "sleep", "goto_barn", "milking"}) unittest::AddIdleFSM(*m_pFSMs, szName);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The units go before the script manager and the clock, so that a cow still running a script
    // is destroyed while both exist.
    m_pWorld.reset();
    m_pFSMs.reset();
    m_pTime.reset();
    EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
  }

  // A cow whose drives are, by group: command; graze (happiness, subsume
  // factor a_fSubsume); sleep (suggestion) and schedule.
  AUnit* MakeCow(float a_fSubsume = 1.0f)
  {
    // A type made earlier in the same test is used again, so a_fSubsume only has an effect on the
    // first call.
    AUnitType* pType = m_pWorld->Units().FindUnitType("cow");
    if (!pType) pType = m_pWorld->MakeType(
        unittest::TypeBlock("cow", "AStationarySteer")
            .Block("AAnimalAttributeData", BlockBuilder())
            .Block("ADriveSystem", BlockBuilder()
                                       .Block("group", BlockBuilder().Block("drive", AttributeDrive("command", "command")))
                                       .Block("group", BlockBuilder().Float("subsumefactor", a_fSubsume).Block("drive", AttributeDrive("graze", "happiness")))
                                       .Block("group", BlockBuilder()
                                                           .Block("drive", AttributeDrive("sleep", "suggestion"))
                                                           .Block("drive", AttributeDrive("schedule", "schedule"))))
            .Block("AUnitBehaviourData", BlockBuilder().String("defaultfsm", "graze")));
    // EXPECT with an explicit return, since GoogleTest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_NE(pType, nullptr);
    if (!pType) return nullptr;
    EXPECT_NE(pType->GetStaticData(&TGetClass(AAnimalAttributeData)), nullptr);
    AUnit* pCow = m_pWorld->Spawn(pType);
    EXPECT_NE(pCow, nullptr);
    if (!pCow) return nullptr;
    m_pAttributes = pCow->GetComponent<AAnimalAttributes>();
    m_pBehaviour = pCow->GetComponent<AUnitBehaviour>();
    m_pDrives = pCow->GetComponent<ADriveComponent>();
    return pCow;
  }

  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<unittest::UnitWorld> m_pWorld;
  std::unique_ptr<AGameTimeManager> m_pTime;
  std::unique_ptr<AFSMManager> m_pFSMs;
  AAnimalAttributes* m_pAttributes = nullptr;
  AUnitBehaviour* m_pBehaviour = nullptr;
  ADriveComponent* m_pDrives = nullptr;
};

TEST_F(AUnitBehaviourTest, HysteresisSnapsInsideItsBandOnceAValueWasSeen)
{
  unittest::TreePtr pTree(BlockBuilder().Float("minrange", 0.25f).Float("maxrange", 0.75f).Build());
  AHysteresisDriveFunction oFunction;
  // Parse takes the size so far as its own offset and adds what it needs: 8 becomes the offset and
  // 12 the new size, four bytes of state for this function.
  TINT32 iStateSize = 8;
  ASSERT_TRUE(oFunction.Parse(pTree.get(), iStateSize));
  EXPECT_EQ(oFunction.GetStateOffset(), 8);
  EXPECT_EQ(iStateSize, 12);
  TUINT8 aState[12] = {};
  oFunction.InitState(nullptr, aState);
  struct Step
  {
    float m_fIn;
    float m_fOut;
  };
  // The first value passes; inside the band later values go to the nearer
  // edge (the middle to the lower one); outside they pass.
  const Step aSteps[] = {{0.5f, 0.5f}, {0.5f, 0.25f}, {0.6f, 0.75f}, {0.9f, 0.9f}, {0.25f, 0.25f}, {0.1f, 0.1f}};
  // The steps share one state, so their order matters: 0.5 passes at first and becomes 0.25 the
  // second time. Then 0.6 lies 0.15 from the upper edge and 0.35 from the lower, and becomes 0.75.
  for (const Step& rStep : aSteps)
  {
    TFLOAT fValue = rStep.m_fIn;
    oFunction.Evaluate(nullptr, aState, fValue);
    EXPECT_FLOAT_EQ(fValue, rStep.m_fOut) << rStep.m_fIn;
  }
}

TEST_F(AUnitBehaviourTest, ASubsumeFactorLetsAnEarlierGroupWinOverLargerValues)
{
  MakeCow(2.0f);
  ASSERT_NE(m_pDrives, nullptr);
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_HAPPINESS, 0.5f);
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, 0.8f);
  ASSERT_NE(m_pDrives->Evaluate(), nullptr);
  EXPECT_STREQ(m_pDrives->Evaluate()->GetName().GetCString(), "graze");
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_HAPPINESS, 0.39f);
  EXPECT_STREQ(m_pDrives->Evaluate()->GetName().GetCString(), "sleep");
}

// With a factor of 1 the values are compared as they are, so 0.8 beats the 0.5 of the earlier
// group.
TEST_F(AUnitBehaviourTest, WithoutSubsumingTheLargerValueOfALaterGroupWins)
{
  MakeCow(1.0f);
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_HAPPINESS, 0.5f);
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, 0.8f);
  EXPECT_STREQ(m_pDrives->Evaluate()->GetName().GetCString(), "sleep");
  // Ties inside a group go to the drive that stands first.
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_HAPPINESS, 0.0f);
  // Happiness is at 0 and out of the contest, which leaves sleep and schedule level at 0.8 in the
  // same group.
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SCHEDULE, 0.8f);
  EXPECT_STREQ(m_pDrives->Evaluate()->GetName().GetCString(), "sleep");
}

TEST_F(AUnitBehaviourTest, ASuggestionFadesFasterAtNight)
{
  MakeCow();
  struct Case
  {
    TINT32 m_iPhase;
    float m_fAfter;
  };
  // Half a second takes 0.01 off in phase 4 and 0.004 off in phase 1, which is 0.02 and 0.008 per
  // second.
  const Case aCases[] = {{4, 0.49f}, {1, 0.496f}};
  for (const Case& rCase : aCases)
  {
    m_pTime->ChangePhaseOfDay(rCase.m_iPhase, TTRUE, TFALSE);
    // Set anew for each case, so that both fades start from 0.5.
    m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, 0.5f);
    m_pAttributes->Update(0.5f);
    EXPECT_NEAR(m_pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION), rCase.m_fAfter, 1e-6f) << rCase.m_iPhase;
  }
}

TEST_F(AUnitBehaviourTest, ARefusedCommandStaysPendingAndStartsLaterWithItsArguments)
{
  MakeCow();
  ASSERT_NE(m_pBehaviour, nullptr);
  ASSERT_NE(m_pBehaviour->GetFSMInstance().GetCurrentFSM(), nullptr);
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("graze"));
  // Makes the running script hold on, so the command below can only be stored and not started.
  m_pBehaviour->SetCurrentFSMInterruptable(false);

  PProperties::PPropertyValueArray oArguments(2);
  oArguments.PushBack(PPropertyValue(7));
  oArguments.PushBack(PPropertyValue(9));
  // False means not started, not forgotten: the request is flagged as pending and the command
  // attribute goes to 1, which lets the command drive win later.
  EXPECT_FALSE(m_pBehaviour->StartCommand(TPString8("goto_barn"), &oArguments, TTRUE));
  EXPECT_EQ(m_pBehaviour->GetRequestFlags(), TUINT32(AUnitBehaviour::REQUEST_COMMAND_PENDING));
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("graze"));
  EXPECT_FLOAT_EQ(m_pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND), 1.0f);
  // The caller's arguments change; the stored copy does not.
  oArguments.GetValue(0)->~PPropertyValue();
  // The old value is destroyed and a new one built in the same slot, so the array still holds a
  // live value there when it is destroyed itself.
  new (oArguments.GetValue(0)) PPropertyValue(100);

  // The refused start asked the script to exit, which it may not yet.
  EXPECT_TRUE(m_pBehaviour->GetFSMInstance().GetFlags() & AFSMInstance::FLAG_EXIT_REQUESTED);
  for (int i = 0; i < 3; i++) m_pBehaviour->Update(0.1f);
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("graze"));
  // Interruptable again, the script is replaced at the next re-evaluation:
  // the command drive starts the command.
  m_pBehaviour->SetCurrentFSMInterruptable(true);
  // Re-evaluation does not come on every update, so up to 30 steps, 3 seconds, are allowed; the
  // loop stops once the command runs.
  for (int i = 0; i < 30 && m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName() != TPString8("goto_barn"); i++) m_pBehaviour->Update(0.1f);
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("goto_barn"));
  // The arguments are the first globals of the started script.
  AFSMInstance& rInstance = m_pBehaviour->GetFSMInstance();
  // 7 and not 100: the script gets the copy taken when the command was requested. Only two
  // arguments were given, so the third global stays invalid.
  EXPECT_EQ(rInstance.GetGlobal(0)->GetInteger(), 7);
  EXPECT_EQ(rInstance.GetGlobal(1)->GetInteger(), 9);
  EXPECT_FALSE(rInstance.GetGlobal(2)->IsValid());
  EXPECT_EQ(m_pBehaviour->GetRequestFlags(), 0u);
  EXPECT_EQ(m_pBehaviour->GetCurrentDrive()->GetName(), TPString8("command"));
}

TEST_F(AUnitBehaviourTest, AScheduleIsRefusedWhileACommandHoldsTheUnit)
{
  MakeCow();
  // The attribute alone holds the unit; no command has been requested here. The refused schedule
  // leaves its own attribute at 0, so it cannot win later either.
  m_pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND, 1.0f);
  EXPECT_FALSE(m_pBehaviour->StartSchedule(TPString8("milking"), nullptr, TTRUE));
  EXPECT_FLOAT_EQ(m_pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_SCHEDULE), 0.0f);
  m_pBehaviour->ClearCommand();
  // Once the command is cleared the same call succeeds at once, without an update: script,
  // attribute and current drive have all changed on return.
  EXPECT_TRUE(m_pBehaviour->StartSchedule(TPString8("milking"), nullptr, TTRUE));
  EXPECT_FLOAT_EQ(m_pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_SCHEDULE), 1.0f);
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("milking"));
  EXPECT_EQ(m_pBehaviour->GetCurrentDrive()->GetName(), TPString8("schedule"));
}

TEST_F(AUnitBehaviourTest, HeldRequestsSurviveTheQuickSave)
{
  AUnit* pCow = MakeCow();
  ASSERT_TRUE(m_pBehaviour->StartCommand(TPString8("goto_barn"), nullptr, TTRUE));
  std::vector<TUINT8> aBytes(512, 0);
  AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
  m_pBehaviour->SaveState(&oBuffer);
  const TUINT32 uiEnd = oBuffer.GetCursor();
  // The first cow goes only after its state is in the buffer. The new one starts on the default
  // script, so goto_barn can only come from the load.
  m_pWorld->Destroy(pCow);

  MakeCow();
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("graze"));
  oBuffer.SetCursor(0);
  m_pBehaviour->LoadState(&oBuffer);
  // The load must read exactly as many bytes as the save wrote, or whatever follows in the same
  // buffer would be read from the wrong place.
  EXPECT_EQ(oBuffer.GetCursor(), uiEnd);
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("goto_barn"));
  EXPECT_FLOAT_EQ(m_pAttributes->GetAttribute(AAnimalAttributes::ATTRIBUTE_COMMAND), 1.0f);
}

}  // namespace

namespace {

TEST_F(AUnitBehaviourTest, ADamagedRequestFailsTheRecordAndChangesNothing)
{
  MakeCow();
  ASSERT_TRUE(m_pBehaviour->StartCommand(TPString8("goto_barn"), nullptr, TTRUE));
  // Clears the hold but leaves the script running and the request's name in place, which gives the
  // checks below something that a partial load would overwrite.
  m_pBehaviour->ClearCommand();
  // A held command, then a schedule request whose count runs past the record.
  std::vector<TUINT8> aBytes(256, 0);
  AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
  // The record is two floats, then for each request its name, its argument count and the
  // arguments. The command part is well formed here; only the schedule's count, one over the
  // maximum, is bad.
  oBuffer.WriteFloat(1.0f);
  oBuffer.WriteFloat(0.0f);
  oBuffer.WritePString(TPString8("milking"));
  oBuffer.WriteInt32(0);
  oBuffer.WritePString(TPString8("sleep"));
  oBuffer.WriteInt32(AUnitBehaviour::MAX_SAVED_ARGUMENTS + 1);
  oBuffer.SetCursor(0);
  m_pBehaviour->LoadState(&oBuffer);
  EXPECT_TRUE(oBuffer.HasOverrun()) << "what follows the record cannot be found";
  // Not milking, although the command was read without trouble: nothing is applied until the whole
  // record has proved good.
  EXPECT_EQ(m_pBehaviour->GetCommandRequest().GetName(), TPString8("goto_barn"));
  EXPECT_EQ(m_pBehaviour->GetScheduleRequest().GetName(), TPString8());
  EXPECT_EQ(m_pBehaviour->GetFSMInstance().GetCurrentFSM()->GetName(), TPString8("goto_barn")) << "the saved command did not start";

  // A value cut off by the buffer's end fails the record too: the second
  // argument's code fits, its value does not.
  std::vector<TUINT8> aShort(32, 0);
  AHackedQuickSave::Buffer oShort(aShort.data(), TUINT32(aShort.size()));
  oShort.WriteFloat(0.0f);
  oShort.WriteFloat(0.0f);
  oShort.WritePString(TPString8("milking"));
  oShort.WriteInt32(2);
  oShort.WriteValue(PPropertyValue(5));
  oShort.WriteValue(PPropertyValue(6));
  oShort.SetCursor(0);
  m_pBehaviour->LoadState(&oShort);
  EXPECT_TRUE(oShort.HasOverrun());
  EXPECT_EQ(m_pBehaviour->GetCommandRequest().GetName(), TPString8("goto_barn"));
}

TEST_F(AUnitBehaviourTest, ASuggestionIsRefusedWhileTheSuggestionDriveLeads)
{
  // A cow whose first group is the suggestion drive itself.
  AUnit* pCow = m_pWorld->Spawn(m_pWorld->MakeType(
      unittest::TypeBlock("suggested", "AStationarySteer")
          .Block("AAnimalAttributeData", BlockBuilder())
          .Block("ADriveSystem", BlockBuilder()
                                     .Block("group", BlockBuilder().Block("drive", AttributeDrive("suggestion", "suggestion")))
                                     .Block("group", BlockBuilder().Block("drive", AttributeDrive("graze", "happiness"))))
          .Block("AUnitBehaviourData", BlockBuilder().String("defaultfsm", "graze"))
          .Block("AInteractionComponentData", BlockBuilder())));
  ASSERT_NE(pCow, nullptr);
  AAnimalAttributes* pAttributes = pCow->GetComponent<AAnimalAttributes>();
  AUnitBehaviour* pBehaviour = pCow->GetComponent<AUnitBehaviour>();
  // The activity runs on a sequence of the cow alone; while it takes part
  // its drives stand still.
  AInteractionSequence oSequence;
  // Returns nothing, so ASSERT can be used inside. The cow joins for one run only and is released
  // afterwards, which lets its drives move again before the next run.
  auto fnSuggest = [&](ASuggestionActivity& a_rSuggestion) {
    ASSERT_TRUE(oSequence.AddParticipant(pCow));
    a_rSuggestion.Start(&oSequence);
    a_rSuggestion.Update(&oSequence);
    oSequence.ReleaseParticipants(TFALSE);
  };

  // The branches set the happiness apart; the suggestion is written first.
  auto fnBranch = [](float a_fHappiness) {
    return BlockBuilder().Block("activities", BlockBuilder().Block("drive", BlockBuilder().String("attribute", "happiness").Float("set", a_fHappiness)));
  };
  // The happiness tells which branch ran: 0.25 after the true one, 0.75 after the false one.
  // Neither is a value the test sets itself.
  unittest::TreePtr pTree(BlockBuilder().String("fsm", "sleep").Float("drivestrength", 0.9f).Block("true", fnBranch(0.25f)).Block("false", fnBranch(0.75f)).Build());
  ASuggestionActivity oSuggestion;
  ASSERT_TRUE(oSuggestion.Parse(pTree.get()));
  // Suggestion 1.0 against happiness 0.5 makes the suggestion drive win; the loop below waits
  // until the behaviour has picked it.
  pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, 1.0f);
  pAttributes->SetHappiness(0.5f);
  for (int i = 0; i < 30 && !pBehaviour->GetCurrentDrive(); i++) pBehaviour->Update(0.1f);
  ASSERT_NE(pBehaviour->GetCurrentDrive(), nullptr);
  ASSERT_EQ(pBehaviour->GetCurrentDrive()->GetName(), TPString8("suggestion"));
  fnSuggest(oSuggestion);
  // The strength is written even though the suggestion is refused, taking the attribute from 1.0
  // to 0.9; the false branch then sets the happiness.
  EXPECT_FLOAT_EQ(pAttributes->GetSuggestion(), 0.9f);
  EXPECT_FLOAT_EQ(pAttributes->GetHappiness(), 0.75f);

  // Under another drive the suggestion is taken.
  pAttributes->SetAttribute(AAnimalAttributes::ATTRIBUTE_SUGGESTION, 0.0f);
  pAttributes->SetHappiness(1.0f);
  // Asks for a new choice now that the attributes are turned round, with happiness at 1 and
  // suggestion at 0, so that graze takes over.
  pBehaviour->ForceReevaluate();
  for (int i = 0; i < 30 && pBehaviour->GetCurrentDrive()->GetName() != TPString8("graze"); i++) pBehaviour->Update(0.1f);
  ASSERT_EQ(pBehaviour->GetCurrentDrive()->GetName(), TPString8("graze"));
  fnSuggest(oSuggestion);
  EXPECT_FLOAT_EQ(pAttributes->GetHappiness(), 0.25f);
  // The accepted suggestion is kept as a request under the name of its script.
  EXPECT_EQ(pBehaviour->GetSuggestionRequest().GetName(), TPString8("sleep"));
}

}  // namespace
