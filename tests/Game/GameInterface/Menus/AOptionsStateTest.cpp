// The options hub, the audio options and the control options: what they
// write to the options, the settings flag, and the save on leaving.
#include "support/TScreenTest.h"
#include "support/TSaveFolderScope.h"

#include "HUD/AMenuNavHudElement.h"

#include "AOptions.h"
#include "GameInterface/Menus/AAudioOptionsState.h"
#include "GameInterface/Menus/AControlOptionsState.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "HUD/AMenuNavHudElement.h"

using namespace Vorlen;

namespace {

// Drives the options hub and its audio and control screens with input commands, then checks the
// options, the static settings flag and the state left on top. SetUp puts a plain state at the
// bottom of the stack, so a menu that closes uncovers something for the tests to find. The flag
// outlives each state and fixture, so it is cleared on both sides of a test. The audio screen
// writes each step straight to the options and has to undo it on Cancel, while the control screen
// edits copies. The hub turns a raised flag into a single save.
class AOptionsStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    AOptionsState::ms_bSettingsChanged = TFALSE;
  }
  void TearDown() override
  {
    AOptionsState::ms_bSettingsChanged = TFALSE;
    // The base teardown goes last, once the flag is down.
    testsupport::TScreenTest::TearDown();
  }
  // Closes the current menu state and runs it off the stack.
  void CloseWith(AInputCommand a_eCommand)
  {
    // Kept before the command, as it may soon leave the stack. Afterwards the pointer is only
    // compared, never followed, so it does not matter if the state is gone by then.
    AGameState* pState = Current();
    EXPECT_TRUE(Command(a_eCommand));
    // FramesUntil gives the frames it ran, and a result below 0 counts as the condition never
    // having come true.
    EXPECT_GE(FramesUntil([&] { return Current() != pState; }), 0);
  }
  AOptions& Options() { return *m_oWorld.m_pOptions; }

  // The save on leaving the hub goes here.
  testsupport::TSaveFolderScope m_oSaveFolder;
};

}  // namespace

TEST_F(AOptionsStateTest, AudioVolumesMoveByABarAndCancelRestoresThem)
{
  Options().SetSfxVolume(255);
  Options().SetMusicVolume(153);
  Options().SetVOVolume(52);
  AAudioOptionsState* pAudio = Open(new AAudioOptionsState);
  EXPECT_EQ(std::u16string(pAudio->GetTitleTextBox().GetText()), u"Audio");
  // 52 lights two bars (ceil of volume / 51), 153 three.
  struct Lit
  {
    int iRow;
    int iBars;
  };
  // Rows are 0 effects, 1 music and 2 voice. 255 / 51 is 5, so the first row is fully lit; 52 / 51
  // is just over 1 and rounds up to 2.
  for (const Lit& rLit : {Lit{0, 5}, Lit{1, 3}, Lit{2, 2}})
    for (int j = 0; j < AVolumeSlider::NUM_BARS; j++)
      EXPECT_EQ(pAudio->GetSlider(rLit.iRow).GetBar(j).GetColour(), j < rLit.iBars ? 0xFFFFFFFFu : 0xFF000000u) << rLit.iRow << " " << j;

  // 255 stays 255, yet the cue plays, the options apply and the flag is set.
  EXPECT_TRUE(Command(AInputCommand_Right));
  EXPECT_EQ(pAudio->GetVolume(0), 255);
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_FOCUS);
  EXPECT_TRUE(AOptionsState::ms_bSettingsChanged);
  AOptionsState::ms_bSettingsChanged = TFALSE;

  // Down to the music: 153 to 204, heard at once; Cancel brings 153 back
  // and the flag as it was on entry.
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_EQ(pAudio->GetFocusedSlider(), 1);
  EXPECT_TRUE(Command(AInputCommand_Right));
  // One bar is 51, so 153 + 51 = 204. It is read from the options, not the slider, to show that
  // the change does not wait for OK.
  EXPECT_EQ(Options().GetMusicVolume(), 204);
  EXPECT_TRUE(Command(AInputCommand_Down));
  EXPECT_TRUE(Command(AInputCommand_Left));
  EXPECT_EQ(m_oSound.GetLastCue(), AAudioOptionsState::SOUND_VOICE_TEST) << "the voice row's cue";
  // 52 - 51 leaves 1, not 0: a step subtracts a whole bar and does not snap to a bar's edge.
  EXPECT_EQ(Options().GetVOVolume(), 1);
  EXPECT_TRUE(Command(AInputCommand_Left));
  EXPECT_EQ(Options().GetVOVolume(), 0) << "clamped at 0";
  CloseWith(AInputCommand_Cancel);
  // Both edited rows come back, not just the focused one.
  EXPECT_EQ(Options().GetMusicVolume(), 153);
  EXPECT_EQ(Options().GetVOVolume(), 52);
  EXPECT_FALSE(AOptionsState::ms_bSettingsChanged);

  // Accepted, the change stays and so does the flag.
  pAudio = Open(new AAudioOptionsState);
  // A new screen starts on row 0 again, so a single Down reaches the music, and from the restored
  // 153 a single Right gives 204.
  Command(AInputCommand_Down);
  Command(AInputCommand_Right);
  CloseWith(AInputCommand_OK);
  EXPECT_EQ(Options().GetMusicVolume(), 204);
  EXPECT_TRUE(AOptionsState::ms_bSettingsChanged);
  EXPECT_TRUE(m_pHud->FindMenuNavElement()->GetPrompt(0).IsVisible());
}

TEST_F(AOptionsStateTest, ControlsEditCopiesWithinTheirLimits)
{
  // One step of 0.1 above the least value, so the first Left below still moves and the second
  // meets the limit.
  Options().SetSensitivity(0.2f);
  Options().SetMouseInverted(TFALSE);
  AControlOptionsState* pControls = Open(new AControlOptionsState);
  EXPECT_EQ(std::u16string(pControls->GetToggle().GetTextBox().GetText()), u"Off");
  EXPECT_TRUE(Command(AInputCommand_Right));
  EXPECT_TRUE(pControls->IsInvertMouse());
  EXPECT_EQ(std::u16string(pControls->GetToggle().GetTextBox().GetText()), u"On");
  Command(AInputCommand_Down);
  EXPECT_EQ(pControls->GetFocusedRow(), 1);
  Command(AInputCommand_Left);
  EXPECT_NEAR(pControls->GetSensitivity(), 0.1f, 1e-5f);
  // Counted just before the refused step: the last cue alone could not tell a repeated cue from
  // silence.
  const TINT32 iCues = m_oSound.GetNumCuesRequested();
  Command(AInputCommand_Left);
  EXPECT_NEAR(pControls->GetSensitivity(), 0.1f, 1e-5f) << "0.1 is the least";
  EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues) << "no cue at the limit";
  CloseWith(AInputCommand_Cancel);
  // The toggle showed On, but only the screen's copy had changed; the options take the copies on
  // OK.
  EXPECT_FALSE(Options().IsMouseInverted()) << "cancelled: untouched";
  EXPECT_FLOAT_EQ(Options().GetSensitivity(), 0.2f);
  EXPECT_FALSE(AOptionsState::ms_bSettingsChanged);

  // Starting at the upper limit makes Right a step without effect, so the OK below accepts exactly
  // the values the screen opened with.
  Options().SetSensitivity(1.0f);
  pControls = Open(new AControlOptionsState);
  Command(AInputCommand_Down);
  Command(AInputCommand_Right);
  EXPECT_FLOAT_EQ(pControls->GetSensitivity(), 1.0f) << "1.0 is the most";
  // Accepted unchanged, the settings are marked changed all the same.
  CloseWith(AInputCommand_OK);
  EXPECT_TRUE(AOptionsState::ms_bSettingsChanged);
  EXPECT_FLOAT_EQ(Options().GetSensitivity(), 1.0f);
}

TEST_F(AOptionsStateTest, TheHubSavesOnceWhenASettingChanged)
{
  AOptionsState* pHub = Open(new AOptionsState);
  EXPECT_EQ(pHub->GetMenu().GetNumItems(), 2);
  EXPECT_EQ(std::u16string(pHub->GetButton(0).GetText()), u"Audio");
  // Left unchanged: no save.
  CloseWith(AInputCommand_Cancel);
  // With the flag down the hub simply leaves, and the plain state from SetUp is current again.
  EXPECT_FALSE(Current()->IsA(&TGetClass(SaveLoadSKU)));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);

  pHub = Open(new AOptionsState);
  // The focus starts on button 0, Audio, so OK needs no move before it.
  EXPECT_TRUE(Command(AInputCommand_OK));
  ASSERT_GE(FramesUntil([&] { return Current()->IsA(&TGetClass(AAudioOptionsState)); }), 0);
  // Commands are declined while a menu is still opening, so the Right below would be lost without
  // this wait.
  EXPECT_GE(FramesUntil([&] { return static_cast<APstlMenuState*>(Current())->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  // Any step on a volume row raises the flag, even one that cannot move the value.
  Command(AInputCommand_Right);
  CloseWith(AInputCommand_OK);
  // The hub stayed on the stack under the audio screen, so the same object is current again.
  ASSERT_EQ(Current(), pHub) << "the hub opens again";
  EXPECT_GE(FramesUntil([&] { return pHub->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  // Taken with the hub still on the stack: one state leaves and one save state comes, so the count
  // must end up equal. A second save state would make it one higher.
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  CloseWith(AInputCommand_Cancel);
  EXPECT_TRUE(Current()->IsA(&TGetClass(SaveLoadSKU)));
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates) << "the hub gone, one save state";
  // The flag is used up by the save, so leaving a hub again without a new change would not save
  // twice.
  EXPECT_FALSE(AOptionsState::ms_bSettingsChanged);
}
