// The scripted-sequence state over a sequence file written by the fixture
// writer: the start delays, the letter box, a skip only after the first
// second, the opening's skip to its end flag, the end of play, the farmer
// sequences' options and an entry panel that takes the keys while it is
// open, spends the skip and lets the title card fade.
#include "support/TScreenTest.h"

#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Presentation/Sequences/ASSeqUI.h"
#include "Fixtures/SSeqWriter.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "HUD/ALetterBoxHudElement.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Player/APlayerProfileManager.h"
#include "Win32/Win32File.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class ASSeqStateTest : public testsupport::TScreenTest
{
protected:
  ASSeqStateTest()
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    testsupport::TTempFolder::MakeFolder("Data");
    testsupport::TTempFolder::MakeFolder("Data/ScriptedSequence");
    // The master track waits 4 s, then sets flag 3 and waits 4 s more.
    fixtures::SSeqWriter oWriter("scene");
    const int iMaster = oWriter.AddTrack(0);
    oWriter.Wait(iMaster, 0, 4.0f);
    oWriter.SetFlag(iMaster, 3);
    oWriter.Wait(iMaster, 0, 4.0f);
    const std::vector<uint8_t> oBytes = oWriter.Write();
    testsupport::TTempFolder::WriteFile("Data/ScriptedSequence/scene.qmx", std::string(oBytes.begin(), oBytes.end()));
    Win32Layer::FlushPathCache();
  }
  ~ASSeqStateTest() override
  {
    m_oWorld.m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
  }
  ASSeqState* Push(TUINT8 a_uiOverlayFade, TINT32 a_iStartAtOnce)
  {
    ASSeqState* pState = new ASSeqState("scene", "scene", "ss_camera", TVector4(0.0f, 0.0f, 0.0f, 1.0f), 0, 1, 1, 1, 0, TFALSE, a_uiOverlayFade, 0,
                                        a_iStartAtOnce);
    m_oWorld.m_pStates->PushState(pState);
    return pState;
  }
  void SeqFrame(float a_fDeltaTime = kFrame)
  {
    m_oController.OnUpdate(a_fDeltaTime);
    Frame(a_fDeltaTime);
  }
  bool Escape()
  {
    const TInputInterface::InputEvent oEvent(Keyboard(), TInputDeviceKeyboard::KEY_ESCAPE, TInputInterface::EVENT_TYPE_DOWN);
    return Current()->ProcessInput(&oEvent);
  }

  testsupport::TTempFolder m_oFolder;
  ASSeqController m_oController;
};

}  // namespace

TEST_F(ASSeqStateTest, PlayStartsAfterItsDelay)
{
  struct Case
  {
    TUINT8 uiOverlayFade;
    TINT32 iStartAtOnce;
    float fDelay;
  };
  for (const Case& rCase : {Case{0, 0, 1.0f}, Case{1, 0, 3.0f}, Case{0, 1, 0.0f}})
  {
    ASSeqState* pState = Push(rCase.uiOverlayFade, rCase.iStartAtOnce);
    EXPECT_TRUE(ASSeqState::IsActive());
    EXPECT_EQ(pState->GetHUDParams().GetFlags(), ASSeqState::HUD_MASK);
    EXPECT_EQ(m_pHud->FindElement(&TGetClass(ALetterBoxHudElement)), &pState->GetLetterBox());
    EXPECT_EQ(pState->IsStarted(), rCase.fDelay == 0.0f) << rCase.fDelay;
    for (float fTime = 0.0f; fTime + 0.1f < rCase.fDelay; fTime += 0.1f)
    {
      SeqFrame(0.1f);
      EXPECT_FALSE(pState->IsStarted()) << rCase.fDelay << " at " << fTime;
    }
    SeqFrame(0.1f);
    EXPECT_TRUE(pState->IsStarted()) << rCase.fDelay;
    EXPECT_TRUE(m_oController.IsSeqPlaying());
    m_oWorld.m_pStates->PopCurrentGameState();
    AGameState::DeleteDyingStates();
    EXPECT_FALSE(ASSeqState::IsActive());
    EXPECT_FALSE(m_oController.IsSeqPlaying());
  }
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASSeqStateTest, EscapeInTheFirstSecondDoesNothingLaterItEnds)
{
  ASSeqState* pState = Push(0, 1);
  SeqFrame(0.5f);
  Escape();
  SeqFrame();
  EXPECT_EQ(Current(), pState) << "too early to skip";
  EXPECT_TRUE(m_oController.IsSeqPlaying());
  SeqFrame(0.6f);
  EXPECT_TRUE(Escape());
  // Without a sequence of the loader's own the press ends the state.
  SeqFrame();
  EXPECT_NE(Current(), pState);
  EXPECT_FALSE(ASSeqState::IsActive());
}

TEST_F(ASSeqStateTest, TheOpeningsFirstSkipJumpsToItsEndFlagAndASecondEndsIt)
{
  // Row 0 of the registry, the opening, is the loader's sequence.
  AGameLoader::SetTransitionToScriptedSequence(0);
  ASSERT_EQ(AGameLoader::GetScriptedSequence(), 0);
  for (const bool bSecondPress : {false, true})
  {
    ASSeqState* pState = Push(1, 1);
    EXPECT_TRUE(m_oController.GetTitleHeading().IsVisible());
    SeqFrame(1.1f);
    EXPECT_TRUE(Escape());
    SeqFrame();
    EXPECT_EQ(Current(), pState) << "the first press jumps, it does not end the scene";
    EXPECT_FALSE(m_oController.GetTitleHeading().IsVisible());
    if (bSecondPress)
    {
      EXPECT_TRUE(Escape());
      SeqFrame();
      EXPECT_NE(Current(), pState) << "a second press ends it at once";
      continue;
    }
    // Flag 3 leaves 4 s of the 8 s scene.
    for (int i = 0; i < 3; i++) SeqFrame(1.0f);
    EXPECT_EQ(Current(), pState);
    SeqFrame(1.0f);
    SeqFrame();
    EXPECT_NE(Current(), pState) << "the scene ended 4 s after the jump";
  }
  AGameLoader::ResetRequests();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ASSeqStateTest, TheStateRemovesItselfWhenPlayEnds)
{
  ASSeqState* pState = Push(0, 1);
  EXPECT_GE(FramesUntil([&] {
              m_oController.OnUpdate(0.5f);
              return Current() != pState;
            }),
            0);
  EXPECT_FALSE(ASSeqState::IsActive());
  EXPECT_FALSE(m_oController.IsSeqPlaying());
}

TEST_F(ASSeqStateTest, TheFarmerSequencesOptions)
{
  ASSeqState* pState = new ASSeqState("scene", "scene", "ss_f_inout_camerab", TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1, 1, 1, 1, 0, 0, 0, 1, 0);
  EXPECT_FLOAT_EQ(pState->GetStartTime(), 0.1f);
  EXPECT_TRUE(pState->IsLeaveByItself());
  EXPECT_TRUE(pState->IsDestroyActors());
  EXPECT_TRUE(pState->IsMusicAfterwards());
  EXPECT_FALSE(pState->IsLeaveMiniGame());
  EXPECT_FALSE(pState->IsOverlayFade());
  EXPECT_TRUE(pState->IsOpaqueOverlay());
  EXPECT_FLOAT_EQ(pState->GetStartDelay(), 1.0f);
  m_oWorld.m_pStates->PushState(pState);
  EXPECT_EQ(m_oController.GetFade()->GetLevel(), 255) << "opaque at insertion";
  ASSeqState oOther("scene", "scene", "ss_camera", TVector4(), 0, 0, 0, 0, 0, 0, 1, 0, 0);
  EXPECT_FLOAT_EQ(oOther.GetStartTime(), -1.0f);
  EXPECT_FLOAT_EQ(oOther.GetStartDelay(), 3.0f);
}

TEST_F(ASSeqStateTest, AnOpenEntryPanelTakesTheKeysAndHoldsTheScene)
{
  testsupport::TTempFolder::MakeFolder("Data/Options");
  ASSERT_TRUE(gameinput::ReadControls(*m_oWorld.m_pMaps, {{"DialogInputMap", {{"OK", {"Return"}}}}}));
  APlayerProfileManager oProfiles;
  fixtures::SSeqWriter oWriter("panel");
  const int iMaster = oWriter.AddTrack(0);
  oWriter.Named(iMaster, "UI", "start");
  oWriter.Wait(iMaster, 0, 4.0f);
  const std::vector<uint8_t> oBytes = oWriter.Write();
  testsupport::TTempFolder::WriteFile("Data/ScriptedSequence/panel.qmx", std::string(oBytes.begin(), oBytes.end()));
  Win32Layer::FlushPathCache();
  // The opening with its title card.
  AGameLoader::SetTransitionToScriptedSequence(0);
  ASSeqState* pState = new ASSeqState("panel", "panel", "", TVector4(0.0f, 0.0f, 0.0f, 1.0f), 0, 1, 1, 1, 0, TFALSE, 1, 0, 1);
  m_oWorld.m_pStates->PushState(pState);
  SeqFrame(0.1f);
  ASSeqUI* pPanel = pState->GetOpenPanel();
  ASSERT_NE(pPanel, nullptr);
  EXPECT_EQ(pPanel->GetPage(), 0);
  // The title card fades while the panel is open.
  const float fAlpha = m_oController.GetTitleHeading().GetAlpha();
  EXPECT_LT(fAlpha, 1.0f);
  SeqFrame(0.2f);
  EXPECT_NEAR(m_oController.GetTitleHeading().GetAlpha(), fAlpha - 0.3f, 0.005f) << "an alpha of 8 bits";
  SeqFrame(0.5f);
  SeqFrame(0.6f);
  // A key given to the panel spends the opening's skip.
  const TInputInterface::InputEvent oKey(Keyboard(), TInputDeviceKeyboard::KEY_A, TInputInterface::EVENT_TYPE_DOWN);
  pState->ProcessInput(&oKey);

  // Escape is the panel's back, not a skip; the scene waits on the panel.
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  Escape();
  for (int i = 0; i < 40; i++) SeqFrame();
  EXPECT_EQ(Current(), pState);
  EXPECT_EQ(pState->GetOpenPanel(), pPanel);
  // Start takes the gender, the costume and the default name.
  for (int iPage : {1, 2})
  {
    EXPECT_TRUE(Command(AInputCommand_Start));
    EXPECT_EQ(pPanel->GetPage(), iPage);
  }
  EXPECT_TRUE(Command(AInputCommand_Start));
  EXPECT_FALSE(pPanel->IsOpen());
  EXPECT_EQ(std::u16string(oProfiles.GetMainProfile()->GetName().GetString()), u"Bram");
  EXPECT_EQ(pState->GetOpenPanel(), nullptr);
  EXPECT_FALSE(Command(AInputCommand_Start)) << "the state's own commands again";
  // Escape now ends the scene at once instead of jumping in it.
  EXPECT_TRUE(Escape());
  SeqFrame();
  EXPECT_NE(Current(), pState);
  AGameLoader::ResetRequests();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
