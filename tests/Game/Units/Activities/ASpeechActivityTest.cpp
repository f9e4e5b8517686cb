// The speech activity: its data keys, the tags of its lines, the quest
// placeholders, how long a line lasts with and without the speech camera
// on a participant, and the player's skip; the bubbles it shows, and the
// play state's target arrows it turns off.
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/SpeechTestSupport.h"
#include "support/TRecordingSpeechCamera.h"

using namespace Vorlen;

namespace speechtest {

class ASpeechActivityTest : public SpeechTest
{
};

TEST_F(ASpeechActivityTest, KeysAppendUpToFourLinesAndSetTheFlags)
{
  MakeTalk({PropertyNode::Block({{"message", PropertyNode::Int(1)},
                                 {"message", PropertyNode::String("two")},
                                 {"message", PropertyNode::Int(2)},
                                 {"message", PropertyNode::Int(3)},
                                 {"message", PropertyNode::Int(4)},
                                 {"message", PropertyNode::Int(5)},
                                 {"bubblevisible", PropertyNode::Bool(false)},
                                 {"forcenoanim", PropertyNode::Bool(true)},
                                 {"forcenoanim", PropertyNode::Bool(false)},
                                 {"camera", PropertyNode::Int(0x102)},
                                 {"sfx", PropertyNode::Int(0x12345)},
                                 {"talkanim", PropertyNode::String("talk_02")}}),
            PropertyNode::Block({{"sfx", PropertyNode::String("loud")}, {"category", PropertyNode::String("secondary")}})});
  ASSERT_NE(m_pInteractions, nullptr);
  const ASpeechActivity* pFirst = Speech(0);
  // A value of another type is skipped; a fifth line has no place.
  ASSERT_EQ(pFirst->GetNumMessages(), 4);
  EXPECT_EQ(pFirst->GetMessage(3), 4);
  EXPECT_EQ(pFirst->GetFlags(), ASpeechActivity::SPEECH_BUBBLE_VISIBLE_FOR_PLAYER | ASpeechActivity::SPEECH_FORCE_NO_ANIM | ASpeechActivity::SPEECH_HAS_SFX);
  EXPECT_EQ(pFirst->GetCameraSetup(), 2);
  EXPECT_EQ(pFirst->GetSfx(), 0x2345);
  EXPECT_STREQ(pFirst->GetTalkAnim().GetCString(), "talk_02");
  EXPECT_EQ(pFirst->GetCategory(), 0);
  const ASpeechActivity* pSecond = Speech(1);
  EXPECT_EQ(pSecond->GetFlags(), ASpeechActivity::SPEECH_BUBBLE_VISIBLE | ASpeechActivity::SPEECH_BUBBLE_VISIBLE_FOR_PLAYER);
  EXPECT_EQ(pSecond->GetCategory(), 1);
}

TEST_F(ASpeechActivityTest, TagsAreFilledInAndLongLinesAndNamesAreCut)
{
  MakeTalk({Line(TEXT_HELLO)});
  ASSERT_NE(m_pInteractions, nullptr);
  SpawnPlayer();
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME);
  AUnit* pCow = SpawnNamed("cow", TEXT_COW_NAME);
  AInteractionSequence* pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  ASpeechActivity* pSpeech = Speech(0);

  // The line of each text is formatted as the first (and only) line.
  const struct
  {
    SpeechText eText;
    int iRank;
    std::u16string oExpected;
  } aCases[] = {
      {TEXT_PLAYER_NAME, 1, u"Hi Crispin!"},
      {TEXT_SPECIES, 1, u"A Cow."},
      {TEXT_OTHER_LETTER, 1, u" dropped"},
      {TEXT_BLANK, 1, u"50off"},
      {TEXT_ENDS_WITH_PERCENT, 1, u"Ends with "},
      {TEXT_MISSING_UNIT, 1, u"[][]"},
      {TEXT_RANK, 2, u"Rank 2 (second)."},
      {TEXT_RANK, 7, u"Rank 7."},
      {TEXT_RANK, 0, u"Rank 0."},
      {TEXT_LONG_LINE, 1, std::u16string(255, u'x')},
  };
  for (const auto& rCase : aCases)
  {
    MakeTalk({Line(rCase.eText)});
    pSequence = Talk(pFarmer, pCow);
    ASSERT_NE(pSequence, nullptr);
    pSpeech = Speech(0);
    m_pPersist->SetChampionRank(rCase.iRank);
    EXPECT_EQ(Text(pSpeech->FormatMessage(pSequence, 0)), rCase.oExpected) << int(rCase.eText);
  }

  // A speaker's name is upper-cased and cut to 31 characters.
  AUnit* pLong = SpawnNamed("longname", TEXT_LONG_NAME);
  MakeTalk({Line(TEXT_HELLO)});
  pSequence = Talk(pLong, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.1f);
  const ASpeechActivityData* pData = ASpeechActivity::GetData(pSequence);
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(Text(pData->m_wszSpeakerName), u"A FARMER WHOSE NAME IS FAR TOO ");
  EXPECT_EQ(Line(), u"Hello there.");
}

TEST_F(ASpeechActivityTest, APlaceholderOfTheQuestOwnerNamesTheQuest)
{
  WriteStory({{"q1", questtest::QuestBlock("Farmhand Barn Door", "farmer")}}, {{1, 1, "Farmhand Barn Door"}});
  ASSERT_NE(MakeQuests(), nullptr);
  MakeTalk({Line(TEXT_PLACEHOLDER)});
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME);
  AUnit* pCow = SpawnNamed("cow", TEXT_COW_NAME);

  // No quest of the owner: the line stays as it is.
  AInteractionSequence* pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.1f);
  EXPECT_EQ(Line(), u"Intermediate Dialogue.");
  EndTalk(pSequence);

  ASSERT_NE(m_pQuests->AssignQuest(pFarmer, TPString8("Farmhand Barn Door")), nullptr);
  pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.1f);
  EXPECT_EQ(Line(), u"Intermediate Dialogue. (Farmhand Barn Door)");
}

TEST_F(ASpeechActivityTest, ALineTurnsThePlayStatesTargetArrowsOff)
{
  interactiontest::RewardStates oStates;
  MakeTalk({Line(TEXT_HELLO)});
  AInteractionSequence* pSequence = Talk(SpawnNamed("farmer", TEXT_FARMER_NAME), SpawnNamed("cow", TEXT_COW_NAME));
  ASSERT_NE(pSequence, nullptr);
  EXPECT_TRUE(oStates.m_aTargetArrows.empty());
  Run(0.1f);
  EXPECT_EQ(oStates.m_aTargetArrows, std::vector<bool>{false});
}

TEST_F(ASpeechActivityTest, ALineEndsAtFiveSecondsUnlessTheSpeechCameraShowsAParticipant)
{
  MakeTalk({Line(TEXT_HELLO), Line(TEXT_HELLO)});
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME);
  AUnit* pCow = SpawnNamed("cow", TEXT_COW_NAME);
  AInteractionSequence* pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(4.9f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 0);
  EXPECT_EQ(m_pDialogs->FindDialog(pSequence->GetId())->m_eState, ASpeechDialogManager::STATE_SHOWN);
  Run(0.2f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 1) << "the line is over and nobody has an idle to settle into";
  EndTalk(pSequence);

  // Filmed by the speech camera, a line lasts until the player skips it:
  // the first skip completes the typing, the next (once shown) ends it.
  testsupport::TRecordingSpeechCamera oCamera;
  oCamera.m_bCurrent = true;
  // The speech sequence opens the box first: the line is typed into it.
  m_pDialogs->OpenDialog();
  m_pDialogs->OnUpdate(0.31f);
  pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.5f);
  EXPECT_EQ(oCamera.GetShownUnitId(), pFarmer->GetId());
  const ASpeechDialogManager::DialogEntry* pBubble = m_pDialogs->FindDialog(pSequence->GetId());
  ASSERT_NE(pBubble, nullptr);
  EXPECT_EQ(pBubble->m_eState, ASpeechDialogManager::STATE_TYPING);
  EXPECT_TRUE(ASpeechActivity::SkipSpeech(pSequence));
  EXPECT_EQ(pBubble->m_eState, ASpeechDialogManager::STATE_TYPED);
  EXPECT_EQ(pBubble->m_iRevealIndex, -1);
  EXPECT_EQ(Text(pBubble->GetText()), u"Hello there.");
  Run(30.0f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 0);
  EXPECT_TRUE(m_pDialogs->IsSpeechDone(pSequence->GetId()));
  EXPECT_TRUE(ASpeechActivity::SkipSpeech(pSequence));
  EXPECT_TRUE(ASpeechActivity::GetData(pSequence)->m_bSkipped);
  // The bubble is emptied and stays open for the next line.
  EXPECT_EQ(m_pDialogs->FindDialog(pSequence->GetId()), nullptr);
  EXPECT_EQ(m_pDialogs->GetDialog(0)->m_eState, ASpeechDialogManager::STATE_SHOWN);
  Run(0.1f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 1);
  m_pInteractions->FinishSequence(pSequence, TFALSE);
}

}  // namespace speechtest
