// The input handler: the active device kind, the main controller lost and
// found, pauses, and the rumble effects driving the motors.
#include "Game/Input/GameInputSupport.h"

#include <cmath>

#include "GUI/AGUI2.h"
#include "Win32/Win32Layer.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "support/TStdoutCapture.h"

using namespace gameinput;

namespace {

typedef TInputDeviceController C;
typedef TInputInterface::InputEvent Event;

AInputHandler::RumbleParams Bump(float a_fStrength, float a_fMinimum, float a_fDuration, TINT32 a_eFade)
{
  // The values in order are strength, floor, the speed a constant effect holds, duration, a zero,
  // inner and outer radius, and fade. As the third is 0 here, a constant effect made by Bump adds
  // no speed. Tests that want to hear one fill in RumbleParams themselves.
  return AInputHandler::RumbleParams{a_fStrength, a_fMinimum, 0.0f, a_fDuration, 0.0f, 1.0f, 1.0f, a_eFade};
}

class AInputHandlerTest : public ::testing::Test
{
protected:
  // Catches the engine's asserts for one test; a count of 0 at the end shows that none was raised
  // on the way.
  testsupport::TAssertCounter m_oAsserts;
};

}  // namespace

TEST_F(AInputHandlerTest, TheHandlerPicksItsDevices)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bDirectInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputHandler& rHandler = *oWorld.m_pHandler;
  ASSERT_NE(rHandler.GetKeyboardDevice(), nullptr);
  ASSERT_NE(rHandler.GetMouseDevice(), nullptr);
  EXPECT_EQ(rHandler.GetNumControllers(), 2);
  // The XInput pad comes before the DirectInput pad in the list, and later tests rely on this
  // order for indices 0 and 1.
  EXPECT_TRUE(rHandler.GetController(0)->IsA(&TGetClass(TInputXInputDeviceController)));
  // With two pads the valid indices are 0 and 1; one past the end gives null and raises no assert.
  EXPECT_EQ(rHandler.GetController(2), nullptr);
  // Being listed is not enough: no controller is the main one until input picks it.
  EXPECT_EQ(rHandler.GetMainController(), nullptr);
  EXPECT_FALSE(rHandler.IsControllerUsed());
  EXPECT_TRUE(rHandler.IsValidDevice(rHandler.GetKeyboardDevice()));
  EXPECT_FALSE(rHandler.IsValidDevice(nullptr));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, TheActiveDeviceKind)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bDirectInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputHandler& rHandler = *oWorld.m_pHandler;
  TInputDeviceController* pFirst = rHandler.GetController(0);
  TInputDeviceController* pSecond = rHandler.GetController(1);
  TInputDevice* pKeyboard = rHandler.GetKeyboardDevice();
  TInputDevice* pMouse = rHandler.GetMouseDevice();

  // Sticks at rest or hardly moved, and releases, do not pick a controller.
  oWorld.Throw(Event(pFirst, C::STICK_LEFT, TInputInterface::EVENT_TYPE_POSITION, 0.05f, -0.04f));
  oWorld.Throw(Event(pFirst, C::BUTTON_START, TInputInterface::EVENT_TYPE_UP));
  EXPECT_FALSE(rHandler.IsControllerUsed());
  {
    testsupport::TStdoutCapture oOutput;
    // The reading (-0.06, 0.05) switches the kind where (0.05, -0.04) did not, so the limit for a
    // moved stick lies between the two.
    oWorld.Throw(Event(pSecond, C::STICK_RIGHT, TInputInterface::EVENT_TYPE_POSITION, -0.06f, 0.05f));
    EXPECT_NE(oOutput.Text().find("Controller is active (XInput: 0)"), std::string::npos);
  }
  EXPECT_TRUE(rHandler.IsControllerUsed());
  EXPECT_FALSE(rHandler.IsControllerXInput());
  // The second controller switched the kind but is not the main controller.
  EXPECT_EQ(rHandler.GetMainController(), nullptr);
  // A button press is stronger than a stick reading, yet it does not make the second controller
  // the main one either.
  oWorld.Throw(Event(pSecond, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_EQ(rHandler.GetMainController(), nullptr);

  // The keyboard's virtual stick does not switch back; mouse motion does.
  oWorld.Throw(Event(pKeyboard, TInputDeviceKeyboard::VIRTSTK, TInputInterface::EVENT_TYPE_POSITION, 0.0f, 0.0f));
  EXPECT_TRUE(rHandler.IsControllerUsed());
  {
    testsupport::TStdoutCapture oOutput;
    // The capture lives in its own block, so the standard output is restored before the next
    // checks.
    oWorld.Throw(Event(pMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, 3, 4));
    EXPECT_NE(oOutput.Text().find("Controller is not active anymore due to TInputDXDeviceMouse"), std::string::npos);
  }
  EXPECT_FALSE(rHandler.IsControllerUsed());
  EXPECT_TRUE(rHandler.HadInputLastFrame());

  // A press of the first controller: the kind and the main controller.
  oWorld.Throw(Event(pFirst, C::BUTTON_CONTEXT_1, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_TRUE(rHandler.IsControllerUsed());
  EXPECT_TRUE(rHandler.IsControllerXInput());
  EXPECT_EQ(rHandler.GetMainController(), pFirst);
  // Both pads are listed, but of the two just the main controller counts as a valid device.
  EXPECT_TRUE(rHandler.IsValidDevice(pFirst));
  EXPECT_FALSE(rHandler.IsValidDevice(pSecond));
  // A key's release is enough to switch back to the keyboard, whereas the release of a controller
  // button above did not pick the controller.
  oWorld.Throw(Event(pKeyboard, TInputDeviceKeyboard::KEY_A, TInputInterface::EVENT_TYPE_UP));
  EXPECT_FALSE(rHandler.IsControllerUsed());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, ControllersNotListedAndPausesDropEvents)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputHandler& rHandler = *oWorld.m_pHandler;
  AGUI2 oGUI;

  // A pad that came after start-up.
  TInputXInputDeviceController oStranger;
  // The cast turns the temporary event into an lvalue, so that its address can be taken. The
  // temporary lives until the end of the full expression, which covers the call.
  EXPECT_FALSE(rHandler.ProcessInputEvent(oWorld.Interface(), &static_cast<const Event&>(Event(&oStranger, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN))));
  EXPECT_FALSE(rHandler.IsControllerUsed());

  // The motion is read in a frame before the pause, so the mouse device has a cursor position to
  // hand over when the pause ends.
  DInput8Layer::MouseMotion(oWorld.m_iMouse, 40, 30);
  oWorld.Frame();
  TInputDXDeviceMouse* pMouse = oWorld.Interface()->GetDeviceByIndex<TInputDXDeviceMouse>(0);
  g_oSystemManager.Pause(TTRUE);
  EXPECT_TRUE(rHandler.IsInputPaused());
  // This same press would pick the first controller if input were not paused.
  const Event oDown(rHandler.GetController(0), C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(rHandler.ProcessInputEvent(oWorld.Interface(), &oDown));
  EXPECT_FALSE(rHandler.IsControllerUsed());
  g_oSystemManager.Pause(TFALSE);
  EXPECT_FALSE(rHandler.IsInputPaused());
  // Ending the pause puts the GUI's cursor where the mouse device's cursor is, with no further
  // frame or mouse event.
  EXPECT_EQ(oGUI.GetMouseCursor().GetPosition().x, float(pMouse->GetCursorX()));
  EXPECT_EQ(oGUI.GetMouseCursor().GetPosition().y, float(pMouse->GetCursorY()));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, TheMainControllerLostAndFound)
{
  DWORD uiNow = 50000;
  // Ticks now come from uiNow and move just when the test adds to it. The source holds a pointer
  // to this local, so it has to be reset before the test returns.
  Win32Layer::SetTickCountSource([](void* a_pUser) { return *static_cast<DWORD*>(a_pUser); }, &uiNow);
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bDirectInputPad = true;
  {
    // The world lives in an inner block, so it is destroyed while the scripted tick source is
    // still in place.
    GameInputWorld oWorld(oOptions);
    AInputHandler& rHandler = *oWorld.m_pHandler;
    TInputDeviceController* pXPad = rHandler.GetController(0);
    TInputDeviceController* pDIPad = rHandler.GetController(1);
    oWorld.Throw(Event(pXPad, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));
    ASSERT_EQ(rHandler.GetMainController(), pXPad);

    XInputLayer::DisconnectPad(0);
    // The loss is noticed in the first frame, 33 ms on.
    uiNow += 33;
    oWorld.Frame();
    EXPECT_EQ(rHandler.GetMainController(), nullptr);
    // The lost pad's device is kept, not deleted, so the same pointer can become the main
    // controller again.
    EXPECT_EQ(rHandler.GetLostMainController(), pXPad);
    EXPECT_EQ(rHandler.GetNumControllers(), 1);
    // Its events are dropped now.
    EXPECT_FALSE(rHandler.ProcessInputEvent(oWorld.Interface(), &static_cast<const Event&>(Event(pXPad, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN))));

    XInputLayer::ConnectPad(0);
    // The clock moves on by 1100 ms, far more than the step before the loss, ahead of the frame
    // that must find the pad again.
    uiNow += 1100;
    oWorld.Frame();
    // The pad regains its place as main controller by coming back; it needs no new button press.
    EXPECT_EQ(rHandler.GetMainController(), pXPad);
    EXPECT_EQ(rHandler.GetLostMainController(), nullptr);
    EXPECT_EQ(rHandler.GetController(1), pXPad);  // at the end of the list

    // A DirectInput pad that comes back is not taken again.
    DInput8Layer::SetAttached(oWorld.m_iDirectInputPad, false);
    oWorld.Frame();
    EXPECT_EQ(rHandler.GetNumControllers(), 1);
    DInput8Layer::SetAttached(oWorld.m_iDirectInputPad, true);
    oWorld.Frame();
    EXPECT_EQ(rHandler.GetNumControllers(), 1);
    // With the DirectInput pad gone, the XInput pad moves from index 1 to 0: the list closes its
    // gaps.
    EXPECT_EQ(rHandler.GetController(0), pXPad);
    (void)pDIPad;
    // Two controllers were lost, but none was recorded, because recording is off unless a test
    // turns it on as the next one does.
    EXPECT_EQ(rHandler.GetNumLostControllers(), 0);
  }
  Win32Layer::SetTickCountSource(nullptr, nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, LostControllersAreRecordedUpToEight)
{
  // Four XInput pads and five DirectInput pads: the ninth is not listed.
  DInput8Layer::SetScripted(true);
  // This test makes its handler without a GameInputWorld, so it scripts both input layers itself
  // and must switch them back at the end.
  XInputLayer::SetScripted(true);
  for (DWORD i = 0; i < 4; i++) XInputLayer::ConnectPad(i);
  std::vector<int> aPads;
  for (int i = 0; i < 5; i++)
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = DInput8Layer::DeviceKind::Joystick;
    oDesc.uiVendorId = 0x1234;
    // The five pads get the product ids 0x10 to 0x14, so no two are alike.
    oDesc.uiProductId = WORD(0x10 + i);
    aPads.push_back(DInput8Layer::AddDevice(oDesc));
  }
  // The options are made before the handler and outlive it, since the handler is deleted below by
  // hand.
  AOptions oOptions;
  AInputHandler* pHandler = new AInputHandler;
  pHandler->Create();
  EXPECT_EQ(pHandler->GetNumControllers(), 8);
  // Nine pads meet a list of eight, so this assert is expected. It is cleared afterwards, so the
  // count at the end covers the losses alone.
  EXPECT_TRUE(m_oAsserts.Saw("m_iNumElements < CAPACITY"));
  m_oAsserts.Clear();

  // Recording has to be on before the pads go, as the losses are recorded while OnUpdate handles
  // them.
  pHandler->SetRecordLostControllers(TTRUE);
  for (DWORD i = 0; i < 4; i++) XInputLayer::DisconnectPad(i);
  for (int iPad : aPads) DInput8Layer::SetAttached(iPad, false);
  // One update must take all eight pads out, although each removal shortens the list being worked
  // on.
  pHandler->OnUpdate(0.1f);
  EXPECT_EQ(pHandler->GetNumControllers(), 0);
  EXPECT_EQ(pHandler->GetNumLostControllers(), 8);
  EXPECT_EQ(pHandler->GetLostController(0).m_iUnused, -1);
  EXPECT_EQ(pHandler->GetLostController(0).m_iControllerIndex, 0);
  // The pads were listed XInput first, so record 0 is XInput pad 0, while record 7 is a
  // DirectInput pad, which has no XInput index and shows -1.
  EXPECT_EQ(pHandler->GetLostController(7).m_iControllerIndex, -1);
  pHandler->OnDestroy();
  delete pHandler;
  DInput8Layer::SetScripted(false);
  XInputLayer::SetScripted(false);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, RumbleDrivesTheLowFrequencyMotorFrameByFrame)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bDirectInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputHandler& rHandler = *oWorld.m_pHandler;
  auto* pPad = static_cast<TInputXInputDeviceController*>(rHandler.GetController(0));
  TInputDeviceController* pDIPad = rHandler.GetController(1);

  // Not while the keyboard is the active kind; never on a DirectInput pad.
  EXPECT_EQ(rHandler.SetRumble(pPad, Bump(0.8f, 0.0f, 0.4f, AInputHandler::FADE_MODE_LINEAR)), 0);
  // The press makes the controller the active kind, without which the SetRumble calls below would
  // return 0 for the XInput pad too.
  oWorld.Throw(Event(pPad, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));
  EXPECT_EQ(rHandler.SetRumble(pDIPad, Bump(0.8f, 0.0f, 0.4f, AInputHandler::FADE_MODE_LINEAR)), 0);
  EXPECT_EQ(rHandler.SetRumble(nullptr, Bump(0.8f, 0.0f, 0.4f, AInputHandler::FADE_MODE_LINEAR)), 0);

  const TINT32 iHandle = rHandler.SetRumble(pPad, Bump(0.8f, 0.0f, 0.4f, AInputHandler::FADE_MODE_LINEAR));
  EXPECT_NE(iHandle, 0);
  std::vector<float> aMotor1;
  for (int i = 0; i < 6; i++)
  {
    oWorld.Frame(0.1f);
    aMotor1.push_back(pPad->GetMotorSpeed(1));
    EXPECT_EQ(pPad->GetMotorSpeed(0), 0.0f);
  }
  // The fade is linear over 0.4 s in steps of 0.1 s: 0.8 * (1 - 0.1 / 0.4) = 0.6, and so on down
  // to 0. The first frame still gives the full 0.8, so an effect's time moves on after its speed
  // is used.
  const float afExpected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(aMotor1[i], afExpected[i], 1e-5f) << i;
  // An effect whose time is up frees its record by itself, without RemoveRumble.
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);

  // A floor keeps the speed up until the effect ends.
  rHandler.SetRumble(pPad, Bump(0.8f, 0.2f, 0.4f, AInputHandler::FADE_MODE_LINEAR));
  // By the fade alone the fifth frame would reach 0, as above; the floor holds it at 0.2. The
  // small tolerance allows for float rounding.
  for (int i = 0; i < 5; i++)
  {
    oWorld.Frame(0.1f);
    EXPECT_GE(pPad->GetMotorSpeed(1), 0.2f - 1e-6f) << i;
  }
  // The sixth frame finds the effect over, and the floor ends with it.
  oWorld.Frame(0.1f);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);

  // Removing the last effect stops the motors next frame; a handle of 0 is ignored.
  const TINT32 iEndless = rHandler.SetRumble(pPad, Bump(0.5f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT));
  // A duration of -1 means no end. The third value, 0.3, is the speed this constant effect holds;
  // the one before it has 0 there, so the motor runs at 0.3 and not 0.5.
  rHandler.SetRumble(pPad, AInputHandler::RumbleParams{0.3f, 0.0f, 0.3f, -1.0f, 0.0f, 1.0f, 1.0f, AInputHandler::FADE_MODE_CONSTANT});
  oWorld.Frame(0.1f);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.3f);  // a constant effect keeps the speed it was given
  rHandler.RemoveRumble(0, pPad);
  // A valid handle with the wrong controller removes nothing, so both effects are still counted.
  rHandler.RemoveRumble(iEndless, pDIPad);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 2);

  // Paused: silent and frozen.
  rHandler.SetRumblePaused(TTRUE);
  // Pausing silences the motor at once, before a frame has run.
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);
  oWorld.Frame(0.1f);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);
  rHandler.SetRumblePaused(TFALSE);
  oWorld.Frame(0.1f);
  // The effects were kept through the pause, so a frame after it gives the same speed again.
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.3f);

  // Stopping drops all effects of the pad, forgets it as the rumbling controller and silences it,
  // without waiting for a frame.
  rHandler.StopRumble(pPad);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 0);
  EXPECT_EQ(rHandler.GetRumblingController(), nullptr);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);

  const TINT32 iLast = rHandler.SetRumble(pPad, Bump(0.5f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT));
  oWorld.Frame(0.1f);
  rHandler.RemoveRumble(iLast, pPad);
  oWorld.Frame(0.1f);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);

  // The option switches it off and silences the pads.
  rHandler.SetRumble(pPad, Bump(0.9f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT));
  rHandler.SetRumble(pPad, AInputHandler::RumbleParams{0.9f, 0.0f, 0.9f, -1.0f, 0.0f, 1.0f, 1.0f, AInputHandler::FADE_MODE_CONSTANT});
  oWorld.Frame(0.1f);
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.9f);
  // All settings are zero here, so the rumble option among the control bits is off.
  AOptions::SavedSettings oSettings = {};
  oSettings.m_uiControlBits = 0;
  oWorld.m_pOptions->LoadSavedSettings(&oSettings, sizeof(oSettings));
  // Loading fills in the options and applying hands them on; the handler is checked after both
  // steps.
  oWorld.m_pOptions->ApplySettings();
  EXPECT_FALSE(rHandler.IsRumbleEnabled());
  // The motor is silent although no frame has run since the option changed.
  EXPECT_EQ(pPad->GetMotorSpeed(1), 0.0f);
  EXPECT_EQ(rHandler.SetRumble(pPad, Bump(0.9f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInputHandlerTest, EffectPoolsAndPositionalEffects)
{
  WorldOptions oOptions;
  oOptions.bXInputPad = true;
  oOptions.bSecondXInputPad = true;
  GameInputWorld oWorld(oOptions);
  AInputHandler& rHandler = *oWorld.m_pHandler;
  auto* pFirst = static_cast<TInputXInputDeviceController*>(rHandler.GetController(0));
  auto* pSecond = static_cast<TInputXInputDeviceController*>(rHandler.GetController(1));
  // Makes a controller the active kind. That is enough for the second pad as well, which may
  // rumble without being the main controller.
  oWorld.Throw(Event(pFirst, C::BUTTON_START, TInputInterface::EVENT_TYPE_DOWN));

  EXPECT_NE(rHandler.SetRumble(pFirst, Bump(0.1f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  EXPECT_NE(rHandler.SetRumble(pFirst, Bump(0.1f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  // Another controller: every effect of the first goes.
  EXPECT_NE(rHandler.SetRumble(pSecond, Bump(0.1f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  // The two effects of the first pad are gone, so just the new one is left: one SetRumble call for
  // another pad clears the rest.
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), 1);
  EXPECT_EQ(rHandler.GetRumblingController(), pSecond);
  // 32 records: the 33rd effect starts nothing.
  for (int i = 1; i < AInputHandler::MAX_NUM_RUMBLES; i++)
    EXPECT_NE(rHandler.SetRumble(pSecond, Bump(0.1f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  // One effect was there before the loop and the loop added 31, so all 32 records are in use and
  // this call must return 0.
  EXPECT_EQ(rHandler.SetRumble(pSecond, Bump(0.1f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT)), 0);
  EXPECT_EQ(rHandler.GetNumActiveRumbles(), AInputHandler::MAX_NUM_RUMBLES);
  rHandler.StopRumble(pSecond);

  // A positional effect: full up to the inner radius, nothing from the outer
  // one on, a straight fall in the squared distance between.
  rHandler.SetRumble(pFirst, Bump(0.0f, 0.0f, -1.0f, AInputHandler::FADE_MODE_CONSTANT));
  // The effect holds 0.8, with an inner radius of 1 and an outer radius of 3. SetPositionalRumble
  // takes no controller, so the silent effect started just before makes the first pad the rumbling
  // one.
  const AInputHandler::RumbleParams oQuake{0.8f, 0.0f, 0.8f, -1.0f, 0.0f, 1.0f, 3.0f, AInputHandler::FADE_MODE_CONSTANT};
  EXPECT_NE(rHandler.SetPositionalRumble(TVector4(0.0f, 0.0f, 0.0f, 1.0f), oQuake), 0);
  struct Case
  {
    float fDistance;
    float fSpeed;
  };
  // At distance 2 the squares give (4 - 1) / (9 - 1) = 3/8, so the speed is 0.8 * 5/8 = 0.5.
  // Distance 0.5 lies inside the inner radius, and 3 is on the outer one.
  for (const Case& rCase : {Case{0.5f, 0.8f}, Case{2.0f, 0.8f * (1.0f - 3.0f / 8.0f)}, Case{3.0f, 0.0f}})
  {
    // The position is set before the frame, because the frame works out the speed from it.
    rHandler.SetRumblePosition(pFirst, TVector4(rCase.fDistance, 0.0f, 0.0f, 1.0f));
    oWorld.Frame(0.1f);
    EXPECT_NEAR(pFirst->GetMotorSpeed(1), rCase.fSpeed, 1e-5f) << rCase.fDistance;
  }
  rHandler.StopAllRumbles();
  // At the centre the quake would give its full 0.8, so a speed of 0 shows that the effect is gone
  // and not merely out of reach.
  rHandler.SetRumblePosition(pFirst, TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  oWorld.Frame(0.1f);
  EXPECT_EQ(pFirst->GetMotorSpeed(1), 0.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
