// The speech activity: its data keys, the tags of its lines, the quest
// placeholders, how long a line lasts with and without the speech camera
// on a participant, and the player's skip; the bubbles it shows.
#include <gtest/gtest.h>

#include "Game/Quests/QuestTestSupport.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Units/AConversationManager.h"
#include "Units/AInteractionSequence.h"
#include "Units/ASpeechActivity.h"
#include "Units/ASpeechDialogManager.h"
#include "Vorlen/T2String16.h"
#include "support/TRecordingSpeechCamera.h"

using namespace Vorlen;
using fixtures::PropertyNode;

namespace speechtest {

// Locale ids of the texts the tests speak.
enum SpeechText
{
  TEXT_FARMER_NAME = 1,
  TEXT_COW_NAME,
  TEXT_LONG_NAME,
  TEXT_PLAYER_NAME,
  TEXT_SPECIES,
  TEXT_OTHER_LETTER,
  TEXT_BLANK,
  TEXT_ENDS_WITH_PERCENT,
  TEXT_MISSING_UNIT,
  TEXT_RANK,
  TEXT_LONG_LINE,
  TEXT_PLACEHOLDER,
  TEXT_HELLO,
  // Ids 0 to 299 get an entry in the fake locale. The count has to stay above 268, the largest id
  // used here, or the rank title would have no text.
  NUM_TEXTS = 300,
  // Needs its explicit value, since it would otherwise follow NUM_TEXTS and become 301, outside
  // the table. It is the id whose text the rank tag is expected to add for rank 2.
  TEXT_RANK_TWO_TITLE = 268,
};

// SetUp calls this once for each id from 0 up, so a text's position in the vector is its id. Ids
// without a case give a dash, which no expected line contains, so a lookup of a wrong id shows up
// in the comparisons.
std::u16string SpeechTestText(int a_iId)
{
  switch (a_iId)
  {
    case TEXT_FARMER_NAME: return u"Farmer";
    case TEXT_COW_NAME: return u"Cow";
    case TEXT_LONG_NAME: return u"A farmer whose name is far too long for it";
    case TEXT_PLAYER_NAME: return u"Hi %player name!";
    case TEXT_SPECIES: return u"A %s species.";
    case TEXT_OTHER_LETTER: return u"%x dropped";
    // The blank after the percent sign counts as the tag's letter and is dropped with it, hence
    // the expected "50off" without a space.
    case TEXT_BLANK: return u"50% off";
    case TEXT_ENDS_WITH_PERCENT: return u"Ends with %";
    case TEXT_MISSING_UNIT: return u"[%a name][%zspecies]";
    case TEXT_RANK: return u"Rank %p rank.";
    // 45 characters more than the 255 that a formatted line is expected to keep, so the cut can be
    // seen.
    case TEXT_LONG_LINE: return std::u16string(300, u'x');
    case TEXT_PLACEHOLDER: return u"Intermediate Dialogue.";
    case TEXT_HELLO: return u"Hello there.";
    case TEXT_RANK_TWO_TITLE: return u" (second)";
    default: return u"-";
  }
}

class ASpeechActivityTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    // The base fixture's locale is destroyed before its replacement is built. Assigning the new
    // one directly would construct it while the old one is still alive and destroy the old one
    // afterwards.
    m_pLocale.reset();
    std::vector<std::u16string> aTexts;
    for (int i = 0; i < NUM_TEXTS; i++) aTexts.push_back(SpeechTestText(i));
    m_pLocale = std::make_unique<testsupport::TFakeLocale>(aTexts);
    m_pDialogs = std::make_unique<ASpeechDialogManager>();
    m_pConversations = std::make_unique<AConversationManager>();
    m_pPersist = std::make_unique<ASimPersistData>();
    m_pProfiles->GetMainProfile()->SetName(u"Crispin");
  }
  // Releases in the reverse order of creation: the interactions, made last by MakeTalk, go first,
  // and the base fixture's objects go after everything made here. Some tests leave a sequence
  // running, so the interactions may still be in use when this starts.
  void TearDown() override
  {
    m_pInteractions.reset();
    m_pPersist.reset();
    m_pConversations.reset();
    m_pDialogs.reset();
    QuestTest::TearDown();
  }

  // A unit of a visible class with an interaction component and the screen
  // name of the locale id.
  AUnit* SpawnNamed(const char* a_szType, int a_iScreenName, const char* a_szClass = "ACharacterUnit")
  {
    // A type is built only the first time its name is asked for. A later call with the same
    // a_szType reuses it and ignores a_iScreenName and a_szClass.
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    if (!pType)
    {
      unittest::BlockBuilder oUnit;
      oUnit.String("Name", a_szType).String("Steer", "AStationarySteer").String("TClass", a_szClass).LocaleString("ScreenName", a_iScreenName);
      unittest::BlockBuilder oType;
      oType.Block("Unit", oUnit).Block("AInteractionComponentData", unittest::BlockBuilder());
      pType = m_pWorld->MakeType(oType);
    }
    return m_pWorld->Spawn(pType);
  }

  // The player's unit, player 0 of the sim set.
  AUnit* SpawnPlayer()
  {
    AUnit* pPlayer = SpawnNamed("hero", -1, "AUnitPlayer");
    APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
    // The slot is added only to an empty set, so another call would put its new unit into slot 0
    // instead of adding a second player.
    if (pSet->GetNumSlots() == 0) pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(pPlayer, 0);
    return pPlayer;
  }

  // Interaction "talk" of two units plays the speech activities given.
  void MakeTalk(const std::vector<PropertyNode>& a_rSpeeches)
  {
    interactiontest::InteractionEntries aActivities;
    std::vector<int> aSteps;
    for (const PropertyNode& rSpeech : a_rSpeeches)
    {
      // The size before the append is the index of the activity about to be added: two speeches
      // give the steps 0 and 1, the same indices that Speech() takes.
      aSteps.push_back(int(aActivities.size()));
      aActivities.emplace_back("speech", rSpeech);
    }
    // The old manager goes before the new one is made. Sequences and activities fetched earlier
    // belong to it, so callers must call Talk() and Speech() again after each MakeTalk().
    m_pInteractions.reset();
    m_pInteractions = interactiontest::MakeInteractionManager(
        aActivities, {{"italk", interactiontest::Interaction({{"trigger", PropertyNode::String("talk")}, {"numunits", PropertyNode::Int(2)}}, aSteps)}});
  }

  AInteractionSequence* Talk(AUnit* a_pFirst, AUnit* a_pSecond)
  {
    // The order of the units matters: the first one speaks, and its name heads the bubble, while
    // the second one's name fills the species tag.
    const AUnit* apUnits[2] = {a_pFirst, a_pSecond};
    return m_pInteractions->AssignInteractionToUnits(apUnits, 2, TPString8("talk"),
                                                     AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }

  // The cast is unchecked. It holds because MakeTalk() creates no activities but those of the kind
  // "speech".
  ASpeechActivity* Speech(int a_iIndex) { return static_cast<ASpeechActivity*>(m_pInteractions->GetActivityByIndex(a_iIndex)); }

  // Frames of the manager and the bubbles.
  void Run(float a_fSeconds)
  {
    // The bound lies slightly below the time asked for, so that rounding in the sum of the steps
    // cannot add a frame: 0.1 s gives one frame and 0.5 s gives five.
    for (float t = 0.0f; t < a_fSeconds - 0.001f; t += 0.1f)
    {
      // The interactions run before the bubbles, so a line handed to a bubble in this frame
      // already receives the frame's time.
      m_pInteractions->OnUpdate(0.1f);
      m_pDialogs->OnUpdate(0.1f);
    }
  }

  // The talk ends and its bubbles fade out.
  void EndTalk(AInteractionSequence* a_pSequence)
  {
    // Finishing the sequence alone would leave its bubble to the next talk. The fade is started
    // here and then given 1 s, well over the 0.3 s or so it takes.
    m_pInteractions->FinishSequence(a_pSequence, TFALSE);
    m_pDialogs->FadeOutAll();
    m_pDialogs->OnUpdate(1.0f);
  }

  static PropertyNode Line(int a_iText) { return PropertyNode::Block({{"message", PropertyNode::Int(a_iText)}}); }
  // Building a string from a null pointer is undefined, so null becomes an empty text and a
  // missing line fails its comparison instead of crashing the test.
  static std::u16string Text(const TWCHAR* a_wszText) { return a_wszText ? std::u16string(a_wszText) : std::u16string(); }

  std::unique_ptr<ASpeechDialogManager> m_pDialogs;
  std::unique_ptr<AConversationManager> m_pConversations;
  std::unique_ptr<ASimPersistData> m_pPersist;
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
  // Shows that the skipped string used up no place: if it had, the fourth line would be 3.
  EXPECT_EQ(pFirst->GetMessage(3), 4);
  // "bubblevisible" clears only the general flag and leaves the one for the player. "forcenoanim"
  // can set its flag but not clear it: the false after the true changes nothing.
  EXPECT_EQ(pFirst->GetFlags(), ASpeechActivity::SPEECH_BUBBLE_VISIBLE_FOR_PLAYER | ASpeechActivity::SPEECH_FORCE_NO_ANIM | ASpeechActivity::SPEECH_HAS_SFX);
  // Only the low byte of 0x102 is kept.
  EXPECT_EQ(pFirst->GetCameraSetup(), 2);
  // Only the low 16 bits of 0x12345 are kept.
  EXPECT_EQ(pFirst->GetSfx(), 0x2345);
  EXPECT_STREQ(pFirst->GetTalkAnim().GetCString(), "talk_02");
  EXPECT_EQ(pFirst->GetCategory(), 0);
  const ASpeechActivity* pSecond = Speech(1);
  // These two flags are the defaults, as no key of the second speech touches them. Its "sfx" is a
  // string, so the flag for a sound stays clear.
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
    // Each case needs its own manager, because the text is part of the activity's data. The
    // sequence and the speech are therefore fetched anew below.
    MakeTalk({Line(rCase.eText)});
    pSequence = Talk(pFarmer, pCow);
    ASSERT_NE(pSequence, nullptr);
    pSpeech = Speech(0);
    // Set before the line is formatted, since the rank tag reads it then. Rank 2 brings a title
    // after the number, while 7 and 0 give the bare number.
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
  // The name has 42 characters and the cut is not trimmed: the blank after "TOO" is the 31st.
  EXPECT_EQ(Text(pData->m_wszSpeakerName), u"A FARMER WHOSE NAME IS FAR TOO ");
  // The bubble holds the whole line after one frame, although it is still opening and has typed
  // nothing yet.
  EXPECT_EQ(Text(m_pDialogs->GetBubble(0).m_wszText), u"Hello there.");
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
  EXPECT_EQ(Text(m_pDialogs->GetBubble(0).m_wszText), u"Intermediate Dialogue.");
  EndTalk(pSequence);

  // The story already names the farmer for this quest, but the first talk shows that this is not
  // enough: the quest must be assigned before its name is added in parentheses.
  ASSERT_NE(m_pQuests->AssignQuest(pFarmer, TPString8("Farmhand Barn Door")), nullptr);
  pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  Run(0.1f);
  EXPECT_EQ(Text(m_pDialogs->GetBubble(0).m_wszText), u"Intermediate Dialogue. (Farmhand Barn Door)");
}

TEST_F(ASpeechActivityTest, ALineEndsAtFiveSecondsUnlessTheSpeechCameraShowsAParticipant)
{
  MakeTalk({Line(TEXT_HELLO), Line(TEXT_HELLO)});
  AUnit* pFarmer = SpawnNamed("farmer", TEXT_FARMER_NAME);
  AUnit* pCow = SpawnNamed("cow", TEXT_COW_NAME);
  AInteractionSequence* pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  // 49 frames, just short of the limit. The 12 characters were typed long before, so the bubble is
  // merely being shown; the next two frames pass 5 s.
  Run(4.9f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 0);
  EXPECT_EQ(m_pDialogs->FindBubble(pSequence->GetId())->m_eState, ASpeechDialogManager::STATE_SHOWN);
  Run(0.2f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 1) << "the line is over and nobody has an idle to settle into";
  EndTalk(pSequence);

  // Filmed by the speech camera, a line lasts until the player skips it:
  // the first skip completes the typing, the next (once shown) ends it.
  testsupport::TRecordingSpeechCamera oCamera;
  oCamera.m_bCurrent = true;
  pSequence = Talk(pFarmer, pCow);
  ASSERT_NE(pSequence, nullptr);
  // A new bubble opens for 0.3 s, then types.
  Run(0.5f);
  EXPECT_EQ(oCamera.GetShownUnitId(), pFarmer->GetId());
  const ASpeechDialogManager::Bubble* pBubble = m_pDialogs->FindBubble(pSequence->GetId());
  ASSERT_NE(pBubble, nullptr);
  // Of the 0.5 s, 0.3 s went into opening, which leaves 0.2 s of typing: about 4 of the 12
  // characters.
  EXPECT_EQ(pBubble->m_eState, ASpeechDialogManager::STATE_TYPING);
  EXPECT_TRUE(ASpeechActivity::SkipSpeech(pSequence));
  EXPECT_EQ(pBubble->m_eState, ASpeechDialogManager::STATE_TYPED);
  EXPECT_EQ(pBubble->m_iShown, 12);
  // Six times the limit that ended the unfilmed line, and the sequence must still be at its first
  // activity.
  Run(30.0f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 0);
  EXPECT_TRUE(m_pDialogs->IsDialogShown(pSequence->GetId()));
  EXPECT_TRUE(ASpeechActivity::SkipSpeech(pSequence));
  EXPECT_TRUE(ASpeechActivity::GetData(pSequence)->m_bSkipped);
  // The bubble is emptied and stays open for the next line.
  EXPECT_EQ(m_pDialogs->FindBubble(pSequence->GetId()), nullptr);
  // Read by index, because the emptied bubble no longer answers to the sequence's id.
  EXPECT_EQ(m_pDialogs->GetBubble(0).m_eState, ASpeechDialogManager::STATE_SHOWN);
  // The skip only marks the line as over; the activity moves on in the next update.
  Run(0.1f);
  EXPECT_EQ(pSequence->GetCursor().m_iActivityIndex, 1);
  // The camera is a local and dies at the end of this test, before TearDown() runs, so the
  // sequence is ended while the camera still exists.
  m_pInteractions->FinishSequence(pSequence, TFALSE);
}

TEST_F(ASpeechActivityTest, BubblesOpenTypeAndFade)
{
  ASpeechDialogManager& rDialogs = *m_pDialogs;
  EXPECT_TRUE(rDialogs.FadeOutAll()) << "none open";
  // The first call starts the opening, and each call tells whether the bubble is open yet: not at
  // 0 s or 0.2 s, but at 0.3 s.
  EXPECT_FALSE(rDialogs.ShowBubble());
  rDialogs.OnUpdate(0.2f);
  EXPECT_FALSE(rDialogs.ShowBubble());
  rDialogs.OnUpdate(0.1f);
  EXPECT_TRUE(rDialogs.ShowBubble());
  // The open bubble types the line, one character every 0.05 s, then pauses.
  rDialogs.ShowDialog(u"FARMER", u"Hi!", nullptr, 7, TFALSE);
  EXPECT_FALSE(rDialogs.IsDialogShown(7));
  // Three characters at 0.05 s each: the line is complete at exactly 0.15 s.
  rDialogs.OnUpdate(0.15f);
  EXPECT_EQ(rDialogs.FindBubble(7)->m_eState, ASpeechDialogManager::STATE_TYPED);
  EXPECT_FALSE(rDialogs.SkipDialog(7)) << "pausing";
  rDialogs.OnUpdate(0.3f);
  EXPECT_TRUE(rDialogs.IsDialogShown(7));
  // No free bubble for another id while this one types.
  rDialogs.ShowDialog(u"FARMER", u"Again", nullptr, 8, TFALSE);
  // Id 8 could take over the bubble because the line of id 7 was fully shown. Id 8 is still
  // typing, so this line is dropped without a bubble.
  rDialogs.ShowDialog(u"COW", u"Moo", nullptr, 9, TFALSE);
  EXPECT_EQ(rDialogs.FindBubble(9), nullptr);
  EXPECT_EQ(rDialogs.FindBubble(8)->m_eState, ASpeechDialogManager::STATE_TYPING);
  rDialogs.CloseDialog(8);
  EXPECT_FALSE(rDialogs.FadeOutAll());
  rDialogs.OnUpdate(0.31f);
  EXPECT_TRUE(rDialogs.FadeOutAll());
  // A hidden line counts as shown and its bubble ends at once.
  rDialogs.ShowDialog(u"COW", u"Moo", nullptr, 9, TTRUE);
  EXPECT_TRUE(rDialogs.IsDialogShown(9));
  EXPECT_TRUE(rDialogs.SkipDialog(9));
  // The first call ends the bubble and the second finds none, with no update between them. The
  // visible bubble above needed its fade time first.
  EXPECT_FALSE(rDialogs.FadeOutAll());
  EXPECT_TRUE(rDialogs.FadeOutAll());
}

}  // namespace speechtest
