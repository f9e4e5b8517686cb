// The ending's steps on the game-flow world: the credits, the closing
// sequence, the save, the closing message (its text by the player's
// achievements, text 1066 its button) and the front end; without a save
// slot the save and the message are skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Helpers/GameFlowSupport.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/Party/AEndGameState.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"
#include "support/TLoaderTrace.h"

using namespace Vorlen;

namespace {

// The ending without its terrain and sequence loading (the flow world has
// no world to load).
class TEndingSteps : public AEndGameState
{
public:
  void OnInsertion() override { AGameState::OnInsertion(); }
};

// The closing texts and the message's button.
std::vector<std::u16string> EndingTexts()
{
  std::vector<std::u16string> aTexts(3401, u"-");
  aTexts[1066] = u"Farewell";
  aTexts[3397] = u"barn";
  aTexts[3398] = u"champion";
  aTexts[3399] = u"neither";
  aTexts[3400] = u"both";
  return aTexts;
}

class AEndGameStateFlowTest : public ::testing::Test
{
protected:
  AEndGameStateFlowTest() { m_oListener.Connect(this, &AEndGameStateFlowTest::OnStateEvent); }
  ~AEndGameStateFlowTest() override { m_oListener.Disconnect(); }
  void TearDown() override
  {
    AGameLoader::UpdateTransitionTask();
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    AGameLoader::DestroyLevel();
    m_oWorld.m_pProgress->SetCurrentSlotIndex(-1);
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // Runs the ending, closing every state it pushes, until it has returned
  // to the front end; the states it inserted, in order.
  std::vector<std::string> RunEnding()
  {
    m_aInserted.clear();
    m_oWorld.m_pStates->PushState(new TEndingSteps);
    for (int i = 0; i < 20 && !m_oTrace.Has("ReturnToFrontEnd"); i++)
    {
      AGameState* pCurrent = m_oWorld.m_pStates->GetCurrentState();
      if (AGUI2MessageBoxState* pBox = dynamic_cast<AGUI2MessageBoxState*>(pCurrent))
      {
        m_oMessage = pBox->GetTextBox().GetText() ? pBox->GetTextBox().GetText() : u"";
        m_oButton = pBox->GetNumButtons() > 0 && pBox->GetButton(0).GetTextBox().GetText() ? pBox->GetButton(0).GetTextBox().GetText() : u"";
      }
      if (pCurrent && !pCurrent->IsA(&TGetClass(AEndGameState))) pCurrent->Remove();
      m_oWorld.m_pStates->OnUpdate(1.0f / 30.0f);
      AGameState::DeleteDyingStates();
    }
    EXPECT_TRUE(m_oTrace.Has("ReturnToFrontEnd"));
    return m_aInserted;
  }

  static TBOOL OnStateEvent(void* a_pReceiver, AGameStateControllerEvent* a_pEvent)
  {
    if (a_pEvent->GetKind() == AGameStateControllerEvent::KIND_INSERTED && a_pEvent->GetStateClass())
      static_cast<AEndGameStateFlowTest*>(a_pReceiver)->m_aInserted.push_back(a_pEvent->GetStateClass()->GetName());
    return TTRUE;
  }

  testsupport::TAssertCounter m_oAsserts;
  testsupport::TFakeLocale m_oLocale{EndingTexts()};
  gameflow::FlowWorld m_oWorld;
  APlayerProfileManager m_oProfiles;
  ASimPersistData m_oPersist;
  testsupport::TLoaderTrace m_oTrace;
  TGlobalListener<AGameStateControllerEvent> m_oListener;
  std::vector<std::string> m_aInserted;
  std::u16string m_oMessage;
  std::u16string m_oButton;
};

}  // namespace

TEST_F(AEndGameStateFlowTest, TheStepsRunInOrderAndTheMessageFollowsTheAchievements)
{
  struct Case
  {
    bool bChampion;
    bool bBarnDetail;
    const char16_t* wszMessage;
  };
  for (const Case& rCase : {Case{true, true, u"both"}, Case{true, false, u"champion"}, Case{false, true, u"barn"}, Case{false, false, u"neither"}})
  {
    SCOPED_TRACE(std::to_string(rCase.bChampion) + " " + std::to_string(rCase.bBarnDetail));
    m_oWorld.m_pProgress->ClearSlot(0);
    m_oWorld.m_pProgress->SetCurrentSlotIndex(0);
    if (rCase.bChampion) m_oWorld.m_pProgress->SetCurrentSlotChampion();
    if (rCase.bBarnDetail) m_oWorld.m_pProgress->SetCurrentSlotBarnDetail();
    m_oTrace.Clear();
    m_oMessage.clear();
    EXPECT_EQ(RunEnding(), (std::vector<std::string>{"AEndGameState", "ACreditsState", "ASSeqState", "SaveLoadSKU", "AGUI2MessageBoxState"}));
    EXPECT_EQ(m_oMessage, rCase.wszMessage);
    EXPECT_EQ(m_oButton, u"Farewell") << "text 1066 is the message's button";
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
  }
}

TEST_F(AEndGameStateFlowTest, WithoutASaveSlotTheSaveAndTheMessageAreSkipped)
{
  m_oWorld.m_pProgress->SetCurrentSlotIndex(-1);
  EXPECT_EQ(RunEnding(), (std::vector<std::string>{"AEndGameState", "ACreditsState", "ASSeqState"}));
  EXPECT_TRUE(m_oMessage.empty());
}
