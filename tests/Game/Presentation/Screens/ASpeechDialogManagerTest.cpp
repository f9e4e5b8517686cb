// The speech box's states and timing, drawn through the game GUI on the
// demo font: the box grows in, types its line a character at a time with
// the prompt at the end, pauses, and shrinks out of the GUI.
#include <memory>
#include <string>

#include "Game/GUI/GameGUISupport.h"
#include "Presentation/Screens/ASpeechDialogManager.h"

using namespace guigame;

namespace {

class ASpeechDialogManagerTest : public GameGUITest
{
protected:
  ASpeechDialogManagerTest()
  {
    m_pDialogs = std::make_unique<ASpeechDialogManager>();
    m_pDialogs->OnCreate();
  }
  ~ASpeechDialogManagerTest() override
  {
    m_pDialogs.reset();
    ASpeechDialog::ResetShared();
  }

  const ASpeechDialogManager::DialogEntry& Entry() const { return *m_pDialogs->GetDialog(0); }
  ASpeechDialogManager::State State() const { return Entry().m_eState; }
  // The characters the box shows.
  size_t Shown() const { return std::u16string(Entry().GetText()).size(); }
  bool Prompted() const { return Entry().m_pDialog->GetPrompt().IsVisible(); }
  // The box open and empty, grown in.
  void Open()
  {
    ASSERT_FALSE(m_pDialogs->OpenDialog());
    m_pDialogs->OnUpdate(0.31f);
    ASSERT_TRUE(m_pDialogs->OpenDialog());
  }
  // Quads drawn in the line's colour.
  int TextQuads()
  {
    int iQuads = 0;
    for (const auto& rCall : Draw())
      if (rCall.eKind == testsupport::TRecordingGUIRenderer::Kind::Rectangle && rCall.uiColour == ASpeechDialogManager::TEXT_COLOUR) iQuads++;
    return iQuads;
  }

  std::unique_ptr<ASpeechDialogManager> m_pDialogs;
};

TEST_F(ASpeechDialogManagerTest, AThreeCharacterLineAtSixtyFramesTypesOneStepAtATime)
{
  EXPECT_TRUE(m_pDialogs->CloseAllDialogs()) << "nothing open";
  const int iEmptyQuads = TextQuads();
  Open();
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_SHOWN);
  EXPECT_GT(TextQuads(), iEmptyQuads) << "the box is drawn";
  const int iBoxQuads = TextQuads();

  TWCHAR wszLine[] = u"abc";
  EXPECT_EQ(m_pDialogs->ShowSpeech(u"FARMER", wszLine, nullptr, 7, TFALSE), ASpeechDialogManager::DIALOG_SHOWN);
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_TYPING);
  EXPECT_FALSE(m_pDialogs->IsSpeechDone(7));
  std::vector<size_t> aSteps;
  int iFrame = 0;
  for (; iFrame < 60 && State() == ASpeechDialogManager::STATE_TYPING; iFrame++)
  {
    const TINT32 iBefore = Entry().m_iRevealIndex;
    m_pDialogs->OnUpdate(1.0f / 60.0f);
    if (Entry().m_iRevealIndex != iBefore) aSteps.push_back(Shown());
    EXPECT_EQ(Prompted(), State() != ASpeechDialogManager::STATE_TYPING);
    if (Shown() == 2)
    {
      EXPECT_EQ(TextQuads(), iBoxQuads + 2);
    }
  }
  EXPECT_EQ(aSteps, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_TYPED);
  EXPECT_EQ(TextQuads(), iBoxQuads + 3);
  EXPECT_EQ(std::u16string(wszLine), u"abc") << "the caller's text is never written";
  // 0.3 s after the last step the line is done.
  for (int i = 0; i < 17; i++) m_pDialogs->OnUpdate(1.0f / 60.0f);
  EXPECT_FALSE(m_pDialogs->IsSpeechDone(7));
  m_pDialogs->OnUpdate(1.0f / 60.0f);
  EXPECT_TRUE(m_pDialogs->IsSpeechDone(7));
  EXPECT_TRUE(m_pDialogs->AdvanceSpeech(7));

  // The line ends; the box stays open, empty, for the next.
  m_pDialogs->EndSpeech(7);
  EXPECT_EQ(m_pDialogs->FindDialog(7), nullptr);
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_SHOWN);
  EXPECT_EQ(TextQuads(), iBoxQuads);
  EXPECT_TRUE(m_pDialogs->IsSpeechDone(7)) << "no box has the id";
}

TEST_F(ASpeechDialogManagerTest, AdvancingCompletesTheTypingAndALongFrameTypesOneCharacter)
{
  Open();
  TWCHAR wszLine[] = u"Hello";
  m_pDialogs->ShowSpeech(u"FARMER", wszLine, nullptr, 3, TFALSE);
  m_pDialogs->OnUpdate(0.2f);
  EXPECT_EQ(Entry().m_iRevealIndex, 0);
  m_pDialogs->OnUpdate(0.2f);
  EXPECT_EQ(Shown(), 1u) << "one character a frame at most";
  // The caller may reuse its buffer: the box typed its own copy.
  wszLine[0] = u'J';
  EXPECT_FALSE(m_pDialogs->AdvanceSpeech(3));
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_TYPED);
  EXPECT_EQ(std::u16string(Entry().GetText()), u"Hello");
  EXPECT_TRUE(Prompted());
  EXPECT_FALSE(m_pDialogs->AdvanceSpeech(3)) << "the pause after the typing";
  EXPECT_TRUE(m_pDialogs->AdvanceSpeech(99)) << "no box has the id";

  // While it types no other line gets the only box.
  m_pDialogs->OnUpdate(0.31f);
  m_pDialogs->ShowSpeech(u"FARMER", u"Again", nullptr, 4, TFALSE);
  EXPECT_EQ(m_pDialogs->ShowSpeech(u"COW", u"Moo", nullptr, 5, TFALSE), ASpeechDialogManager::NO_DIALOG);
  EXPECT_EQ(m_pDialogs->FindDialog(5), nullptr);
  // Ended while typing, the line goes whole.
  m_pDialogs->OnUpdate(0.06f);
  m_pDialogs->OnUpdate(0.06f);
  m_pDialogs->EndSpeech(4);
  EXPECT_EQ(Entry().m_iRevealIndex, -1);
  EXPECT_EQ(std::u16string(Entry().GetText()), u"Again");
}

TEST_F(ASpeechDialogManagerTest, HiddenLinesAreDoneAtOnceAndTheBoxShrinksOutOfTheGUI)
{
  // A hidden line takes a free box without showing it and counts as done.
  EXPECT_EQ(m_pDialogs->ShowSpeech(u"COW", u"Moo", nullptr, 9, TTRUE), ASpeechDialogManager::DIALOG_SHOWN);
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_HIDDEN);
  EXPECT_TRUE(m_pDialogs->IsSpeechDone(9));
  EXPECT_TRUE(m_pDialogs->AdvanceSpeech(9));
  // Closing frees it at once.
  EXPECT_FALSE(m_pDialogs->CloseAllDialogs());
  m_pDialogs->OnUpdate(0.0f);
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_FREE);
  EXPECT_TRUE(m_pDialogs->CloseAllDialogs());

  const int iEmptyQuads = TextQuads();
  Open();
  EXPECT_FALSE(m_pDialogs->CloseAllDialogs());
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_CLOSING);
  m_pDialogs->OnUpdate(0.15f);
  EXPECT_NEAR(Entry().m_fScale, 0.5f, 1e-5f);
  EXPECT_FALSE(m_pDialogs->CloseAllDialogs());
  m_pDialogs->OnUpdate(0.16f);
  EXPECT_EQ(State(), ASpeechDialogManager::STATE_FREE);
  m_pDialogs->OnUpdate(0.0f);
  EXPECT_TRUE(m_pDialogs->CloseAllDialogs());
  EXPECT_EQ(TextQuads(), iEmptyQuads) << "out of the GUI";

  // The reset frees everything and closes the answers.
  Open();
  EXPECT_TRUE(m_pDialogs->Reset());
  EXPECT_TRUE(m_pDialogs->CloseAllDialogs());
  EXPECT_FALSE(m_pDialogs->AreChoicesOpen());
  EXPECT_EQ(m_pDialogs->GetChoiceEntry().m_eState, ASpeechDialogManager::ChoiceEntry::CHOICE_CLOSED);
}

}  // namespace
