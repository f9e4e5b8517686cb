// Support of the speech and staging tests: a quest world (names, players,
// the profile, the quests) with a locale of the tests' texts, the speech
// bubbles and the conversation manager; units of a visible class with
// interaction components and screen names; an interaction "talk" of two
// units playing the activities given.
#pragma once

#include <gtest/gtest.h>

#include "Game/Quests/QuestTestSupport.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Presentation/Screens/ASpeechDialogManager.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Interaction/AInteractionSequence.h"

namespace speechtest {

using fixtures::PropertyNode;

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
  NUM_TEXTS = 300,
  TEXT_RANK_TWO_TITLE = 268,
};

inline std::u16string SpeechTestText(int a_iId)
{
  switch (a_iId)
  {
    case TEXT_FARMER_NAME: return u"Farmer";
    case TEXT_COW_NAME: return u"Cow";
    case TEXT_LONG_NAME: return u"A farmer whose name is far too long for it";
    case TEXT_PLAYER_NAME: return u"Hi %player name!";
    case TEXT_SPECIES: return u"A %s species.";
    case TEXT_OTHER_LETTER: return u"%x dropped";
    case TEXT_BLANK: return u"50% off";
    case TEXT_ENDS_WITH_PERCENT: return u"Ends with %";
    case TEXT_MISSING_UNIT: return u"[%a name][%zspecies]";
    case TEXT_RANK: return u"Rank %p rank.";
    case TEXT_LONG_LINE: return std::u16string(300, u'x');
    case TEXT_PLACEHOLDER: return u"Intermediate Dialogue.";
    case TEXT_HELLO: return u"Hello there.";
    case TEXT_RANK_TWO_TITLE: return u" (second)";
    default: return u"-";
  }
}

class SpeechTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    m_pLocale.reset();
    std::vector<std::u16string> aTexts;
    for (int i = 0; i < NUM_TEXTS; i++) aTexts.push_back(SpeechTestText(i));
    m_pLocale = std::make_unique<testsupport::TFakeLocale>(aTexts);
    m_pDialogs = std::make_unique<ASpeechDialogManager>();
    m_pDialogs->OnCreate();
    m_pConversations = std::make_unique<AConversationManager>();
    m_pPersist = std::make_unique<ASimPersistData>();
    m_pProfiles->GetMainProfile()->SetName(u"Crispin");
  }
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
  // The steer class counts only when the type is new.
  AUnit* SpawnNamed(const char* a_szType, int a_iScreenName, const char* a_szClass = "ACharacterUnit",
                    const Vorlen::TVector4& a_rPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f), const char* a_szSteer = "AStationarySteer")
  {
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    if (!pType)
    {
      unittest::BlockBuilder oUnit;
      oUnit.String("Name", a_szType).String("Steer", a_szSteer).String("TClass", a_szClass).LocaleString("ScreenName", a_iScreenName);
      unittest::BlockBuilder oType;
      oType.Block("Unit", oUnit).Block("AInteractionComponentData", unittest::BlockBuilder());
      pType = m_pWorld->MakeType(oType);
    }
    return m_pWorld->Spawn(pType, a_rPosition);
  }

  // The player's unit, player 0 of the sim set.
  AUnit* SpawnPlayer()
  {
    AUnit* pPlayer = SpawnNamed("hero", -1, "AUnitPlayer");
    APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
    if (pSet->GetNumSlots() == 0) pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(pPlayer, 0);
    return pPlayer;
  }

  // Interaction "talk" of two units plays the speech activities given.
  void MakeTalk(const std::vector<PropertyNode>& a_rSpeeches)
  {
    interactiontest::InteractionEntries aActivities;
    for (const PropertyNode& rSpeech : a_rSpeeches) aActivities.emplace_back("speech", rSpeech);
    MakeActivities(aActivities);
  }
  // The same with activities of any kind, played in order.
  void MakeActivities(const interactiontest::InteractionEntries& a_rActivities)
  {
    const interactiontest::InteractionEntries& aActivities = a_rActivities;
    std::vector<int> aSteps;
    for (size_t i = 0; i < aActivities.size(); i++) aSteps.push_back(int(i));
    m_pInteractions.reset();
    m_pInteractions = interactiontest::MakeInteractionManager(
        aActivities, {{"italk", interactiontest::Interaction({{"trigger", PropertyNode::String("talk")}, {"numunits", PropertyNode::Int(2)}}, aSteps)}});
  }

  AInteractionSequence* Talk(AUnit* a_pFirst, AUnit* a_pSecond)
  {
    const AUnit* apUnits[2] = {a_pFirst, a_pSecond};
    return m_pInteractions->AssignInteractionToUnits(apUnits, 2, Vorlen::TPString8("talk"),
                                                     AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }

  ASpeechActivity* Speech(int a_iIndex) { return static_cast<ASpeechActivity*>(m_pInteractions->GetActivityByIndex(a_iIndex)); }

  // Frames of the manager and the bubbles.
  void Run(float a_fSeconds)
  {
    for (float t = 0.0f; t < a_fSeconds - 0.001f; t += 0.1f)
    {
      m_pInteractions->OnUpdate(0.1f);
      m_pDialogs->OnUpdate(0.1f);
    }
  }

  // The talk ends and its bubbles fade out.
  void EndTalk(AInteractionSequence* a_pSequence)
  {
    m_pInteractions->FinishSequence(a_pSequence, TFALSE);
    m_pDialogs->CloseAllDialogs();
    // The box shrinks out, then goes back to the free list.
    m_pDialogs->OnUpdate(1.0f);
    m_pDialogs->OnUpdate(0.0f);
  }

  static PropertyNode Line(int a_iText) { return PropertyNode::Block({{"message", PropertyNode::Int(a_iText)}}); }
  static std::u16string Text(const Vorlen::TWCHAR* a_wszText) { return a_wszText ? std::u16string(a_wszText) : std::u16string(); }
  // The whole line of the box, also while it is typed.
  std::u16string Line() const
  {
    const ASpeechDialogManager::DialogEntry* pEntry = m_pDialogs->GetDialog(0);
    if (!pEntry) return std::u16string();
    std::u16string oLine(pEntry->m_wszText, ASpeechDialogManager::TEXT_SIZE);
    if (pEntry->m_iRevealIndex >= 0) oLine[size_t(pEntry->m_iRevealIndex)] = pEntry->m_wcHeldChar;
    return Text(oLine.c_str());
  }

  std::unique_ptr<ASpeechDialogManager> m_pDialogs;
  std::unique_ptr<AConversationManager> m_pConversations;
  std::unique_ptr<ASimPersistData> m_pPersist;
};

}  // namespace speechtest
