// The talk's state: a talk without a sequence ends at once, the answer
// list's steps are held 0.2 s apart, a stick at
// exactly half deflection does not step, the keys that would leave the talk
// do nothing, confirming closes the list, and a confirmed choice outside the
// offer is ignored.
#include "support/TScreenTest.h"

#include <memory>

#include "GameInterface/Play/AAnimalConversationState.h"
#include "Presentation/Screens/ASpeechDialogManager.h"

using namespace Vorlen;

namespace {

// Drives the talk without an animal or a sequence, so only its input handling and its link to the
// speech dialogs' answer list are exercised. Such a talk has already ended when pushed but stays
// on top of the stack until a frame runs, and the input tests send their commands in that gap,
// without calling Frame. The list's state and highlight are read through the talk's static
// getters.
class AAnimalConversationStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    // The state that is left on top when the talk removes itself.
    m_oWorld.m_pStates->PushState(new AGameState);
    m_pDialogs = std::make_unique<ASpeechDialogManager>();
    m_pDialogs->OnCreate();
  }
  void TearDown() override { m_pDialogs.reset(); }
  // The speech dialogs' answer list shows that many answers, grown in.
  void ShowChoices(int a_iNumChoices)
  {
    static const TWCHAR* const s_awszTexts[] = {u"yes", u"no", u"maybe"};
    ASSERT_TRUE(m_pDialogs->OpenChoices(s_awszTexts, a_iNumChoices));
    // One update of 0.31 s is enough to finish the growing, which the check below confirms.
    m_pDialogs->OnUpdate(0.31f);
    ASSERT_EQ(AAnimalConversationState::GetChoiceListState(), ASpeechDialogManager::ChoiceEntry::CHOICE_SHOWN);
  }
  AAnimalConversationState* Talk()
  {
    AAnimalConversationState* pTalk = new AAnimalConversationState(nullptr, nullptr);
    m_oWorld.m_pStates->PushState(pTalk);
    return pTalk;
  }
  // Hands the command straight to the talk with an event of the caller's making, which a stick
  // position needs. The result is true when the talk used the command up.
  TBOOL Send(AAnimalConversationState* a_pTalk, AInputCommand a_eCommand, const TInputInterface::InputEvent& a_rEvent)
  {
    TBOOL bStop = TTRUE;
    return a_pTalk->ProcessCommand(a_eCommand, &a_rEvent, bStop);
  }

  std::unique_ptr<ASpeechDialogManager> m_pDialogs;
};

}  // namespace

TEST_F(AAnimalConversationStateTest, ATalkWithoutASequenceEndsAtOnce)
{
  AAnimalConversationState* pTalk = Talk();
  EXPECT_EQ(pTalk->GetPhase(), AAnimalConversationState::PHASE_ENDED);
  // The phase is ended from the push on, but it takes this frame to remove the state.
  Frame();
  EXPECT_NE(Current(), pTalk);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AAnimalConversationStateTest, ChoiceStepsAreHeldAFifthOfASecondApart)
{
  AAnimalConversationState* pTalk = Talk();
  ShowChoices(3);
  // Both signs are tried, since only a step towards the later answers is certain to show from
  // entry 0.
  for (float fY : {0.5f, -0.5f})
  {
    const TInputInterface::InputEvent oMove(Keyboard(), 0, TInputInterface::EVENT_TYPE_POSITION, 0.0f, fY);
    EXPECT_TRUE(Send(pTalk, AInputCommand_Move, oMove));
    EXPECT_EQ(AAnimalConversationState::GetChoiceListHighlight(), 0) << "exactly half does not step: " << fY;
  }
  // The half deflections started no wait, so this step goes from 0 to 1 at once. The second comes
  // with no time passed and is used up without moving. Three answers are needed here: with two,
  // the end of the list would also hold the highlight at 1.
  EXPECT_TRUE(Send(pTalk, AInputCommand_Down, Press()));
  EXPECT_TRUE(Send(pTalk, AInputCommand_Backward, Press()));
  EXPECT_EQ(AAnimalConversationState::GetChoiceListHighlight(), 1) << "twice within 0.2 s moves once";
}

TEST_F(AAnimalConversationStateTest, KeysThatWouldLeaveDoNothingAndTheTalkKeysPassOn)
{
  AAnimalConversationState* pTalk = Talk();
  for (TINT32 iDoodad : {AAnimalConversationState::ESCAPE_DOODAD, AAnimalConversationState::START_DOODAD})
  {
    const TInputInterface::InputEvent oEvent(Keyboard(), iDoodad, TInputInterface::EVENT_TYPE_DOWN);
    EXPECT_TRUE(pTalk->ProcessInput(&oEvent)) << iDoodad;
  }
  // True means the talk swallowed the command; the three below return false and so pass on to
  // others.
  for (AInputCommand eCommand : {AInputCommand_Cancel, AInputCommand_Back, AInputCommand_Close, AInputCommand_Quit, AInputCommand_Inventory})
    EXPECT_TRUE(Command(eCommand)) << eCommand;
  for (AInputCommand eCommand : {AInputCommand_OK, AInputCommand_Interact, AInputCommand_Shoot}) EXPECT_FALSE(Command(eCommand)) << eCommand;
  EXPECT_EQ(Current(), pTalk);
}

TEST_F(AAnimalConversationStateTest, ConfirmingClosesTheListAndAChoiceOutsideTheOfferIsIgnored)
{
  AAnimalConversationState* pTalk = Talk();
  EXPECT_FALSE(Command(AInputCommand_Interact));
  EXPECT_EQ(pTalk->GetConfirmedChoice(), -1) << "no list, nothing confirmed";
  // Two answers, so that stepping down once confirms 1, which differs from both the starting entry
  // 0 and the -1 for none.
  ShowChoices(2);
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_FALSE(Command(AInputCommand_Shoot));
  EXPECT_EQ(pTalk->GetConfirmedChoice(), 1);
  EXPECT_EQ(AAnimalConversationState::GetChoiceListState(), ASpeechDialogManager::ChoiceEntry::CHOICE_CLOSING);
  // Nothing was offered: a confirmed choice is dropped.
  for (int iValue : {1, -3})
  {
    pTalk->OnConversationEvent({1, iValue});
    EXPECT_FALSE(pTalk->IsStartPending()) << iValue;
  }
}
