// The DirectInput back end on scripted devices: device creation, keys and
// their text, Alt+Tab, changes made while unfocused, the wheel, pads with
// their dead zone and Sony layout, and pads lost and found.
#include "InputTestSupport.h"

#include "DInput8/DInput8Layer.h"
#include "Platform/Windows/TInputDXDeviceController.h"
#include "Platform/Windows/TInputDXDeviceKeyboard.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "XInput/XInputLayer.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"

using namespace inputtest;

namespace {

typedef TInputDeviceKeyboard K;
typedef TInputDeviceController C;

// Each test runs against a scripted DirectInput and XInput. Devices are added first, then Create
// builds the interface, because the devices are found during Initialise. After that a test scripts
// changes and calls Frame to see what they throw.
class TInputDXTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Scripting must be on before an interface is created, or Initialise would reach the real
    // system.
    DInput8Layer::SetScripted(true);
    XInputLayer::SetScripted(true);
    // With no library listed XInput cannot load, so pads go to DirectInput unless a test lists
    // one.
    XInputLayer::SetLibraries({});
  }

  void TearDown() override
  {
    // The record listens to the interface's emitters, so it goes first. Both pointers are still
    // null in tests that never call Create, and deleting null does nothing.
    delete m_pRecord;
    delete m_pInterface;
    // Counted after the interface is gone: every DirectInput object it made must have been
    // released by then.
    EXPECT_EQ(DInput8Layer::GetNumLiveObjects(), 0);
    DInput8Layer::SetScripted(false);
    XInputLayer::SetScripted(false);
    // A test passes only if the engine raised no assertion on the way.
    EXPECT_EQ(m_oAsserts.Count(), 0);
  }

  static int AddDevice(DInput8Layer::DeviceKind a_eKind, const char* a_szName, WORD a_uiVendor = 0, WORD a_uiProduct = 0,
                       const char* a_szRawName = "")
  {
    DInput8Layer::DeviceDesc oDesc;
    oDesc.eKind = a_eKind;
    oDesc.oProductName = a_szName;
    oDesc.uiVendorId = a_uiVendor;
    oDesc.uiProductId = a_uiProduct;
    // Only pads and sticks are marked as HID devices; keyboards and mice are not.
    oDesc.bHID = a_eKind == DInput8Layer::DeviceKind::Gamepad || a_eKind == DInput8Layer::DeviceKind::Joystick;
    oDesc.oRawInputName = a_szRawName;
    return DInput8Layer::AddDevice(oDesc);
  }

  // A keyboard and a mouse, then the interface.
  void Start()
  {
    // The returned numbers are kept, since the scripting calls name a device by them.
    m_iKeyboard = AddDevice(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
    m_iMouse = AddDevice(DInput8Layer::DeviceKind::Mouse, "Mouse");
    Create();
  }

  void Create()
  {
    m_pInterface = new TInputDXInterface;
    // A failed ASSERT leaves only this function, not the test. m_pRecord would then stay null, and
    // Frame must not be called.
    ASSERT_TRUE(m_pInterface->Initialise());
    m_pRecord = new EventRecord(*m_pInterface);
  }

  // One frame as the input handler runs it; the changes it threw.
  std::vector<EventRecord::Event> Frame(float a_fSeconds = 1.0f / 30.0f)
  {
    // Clearing first limits the result to this frame. Positions are still in m_pRecord->m_aEvents
    // afterwards, though the returned list leaves them out.
    m_pRecord->Clear();
    // Acquisition is tried on every frame because a device that lost its input comes back only
    // this way.
    m_pInterface->AcquireAll();
    m_pInterface->ProcessEvents(a_fSeconds);
    return m_pRecord->Changes();
  }

  void Key(BYTE a_uiScanCode, bool a_bDown) { DInput8Layer::Key(m_iKeyboard, a_uiScanCode, a_bDown); }

  // The index counts devices of the named class only, so 0 is the first keyboard wherever it
  // stands in the list.
  TInputDXDeviceKeyboard* Keyboard() const { return m_pInterface->GetDeviceByIndex<TInputDXDeviceKeyboard>(0); }
  TInputDXDeviceMouse* Mouse() const { return m_pInterface->GetDeviceByIndex<TInputDXDeviceMouse>(0); }
  TInputDXDeviceController* Pad() const { return m_pInterface->GetDeviceByIndex<TInputDXDeviceController>(0); }

  testsupport::TAssertCounter m_oAsserts;
  TInputDXInterface* m_pInterface = nullptr;
  EventRecord* m_pRecord = nullptr;
  int m_iKeyboard = 0;
  int m_iMouse = 0;
};

}  // namespace

TEST_F(TInputDXTest, DevicesAreMadeInEnumerationOrderAfterTheXInputPads)
{
  // One loadable library makes the XInput path available, and the pad is connected in slot 1 so
  // that a slot number cannot be confused with a list position.
  XInputLayer::SetLibraries({{"xinput1_4.dll", true, true}});
  XInputLayer::ConnectPad(1);
  AddDevice(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  // The raw input name contains IG_, the well-known mark of a device that XInput also serves. The
  // joystick below has no such name and stays with DirectInput.
  AddDevice(DInput8Layer::DeviceKind::Gamepad, "Xbox Pad", 0x045E, 0x028E, "\\\\?\\HID#VID_045E&PID_028E&IG_00#1");
  AddDevice(DInput8Layer::DeviceKind::Mouse, "Mouse");
  AddDevice(DInput8Layer::DeviceKind::Joystick, "Stick", 0x1234, 0x0001);
  Create();

  std::vector<const char*> aClasses;
  for (TInputDevice* pDevice = m_pInterface->GetDeviceList().Begin(); pDevice != m_pInterface->GetDeviceList().End(); pDevice = pDevice->Next())
    aClasses.push_back(pDevice->GetClass()->GetName());
  // The XInput pad is not served twice.
  ASSERT_EQ(aClasses.size(), 4u);
  // The XInput pad comes first although it is no part of the DirectInput enumeration; the other
  // three keep the order in which they were added.
  EXPECT_STREQ(aClasses[0], "TInputXInputDeviceController");
  EXPECT_STREQ(aClasses[1], "TInputDXDeviceKeyboard");
  EXPECT_STREQ(aClasses[2], "TInputDXDeviceMouse");
  EXPECT_STREQ(aClasses[3], "TInputDXDeviceController");
  // The argument 0 picks the first XInput pad, while the result 1 is the slot it is connected to.
  EXPECT_EQ(m_pInterface->GetDeviceByIndex<TInputXInputDeviceController>(0)->GetControllerIndex(), 1);
  EXPECT_TRUE(Keyboard()->IsAcquired());
  // 120 units are one wheel notch, the usual Windows value.
  EXPECT_EQ(Mouse()->GetWheelGranularity(), 120);

  // Without XInput the same pad is a DirectInput pad.
  EXPECT_TRUE(m_pInterface->Deinitialise());
  // Deinitialise must also unload XInput, or the next Initialise would not look at the changed
  // library list.
  EXPECT_FALSE(TInputXInputDeviceController::IsXInputLoaded());
  XInputLayer::SetLibraries({});
  ASSERT_TRUE(m_pInterface->Initialise());
  // Index 1 is the second DirectInput pad. It can exist only if the Xbox pad is now listed beside
  // the joystick.
  EXPECT_EQ(m_pInterface->GetDeviceByIndex<TInputDXDeviceController>(1) != nullptr, true);
}

TEST_F(TInputDXTest, FailuresOfDirectInput)
{
  AddDevice(DInput8Layer::DeviceKind::Keyboard, "Keyboard");
  AddDevice(DInput8Layer::DeviceKind::Mouse, "Mouse");
  // A local interface, so its destructor runs before TearDown counts the live objects.
  TInputDXInterface oInterface;
  // The failure applies to a single call: the next Initialise gets past this step and reaches
  // EnumDevices.
  DInput8Layer::FailNext("DirectInput8Create", E_FAIL);
  EXPECT_FALSE(oInterface.Initialise());
  DInput8Layer::FailNext("EnumDevices", E_FAIL);
  EXPECT_FALSE(oInterface.Initialise());
  // A failed enumeration takes back what was already made, so the same interface can be
  // initialised again.
  EXPECT_EQ(oInterface.GetDirectInput(), nullptr);
  EXPECT_TRUE(oInterface.GetDeviceList().IsEmpty());
  // A buffer that cannot be set stops the enumeration: no keyboard, no mouse.
  DInput8Layer::FailNext("SetProperty", E_FAIL);
  // Losing devices is not a failure of Initialise, so it succeeds here with an empty list.
  EXPECT_TRUE(oInterface.Initialise());
  EXPECT_TRUE(oInterface.GetDeviceList().IsEmpty());
  // The interface counts as initialised even without devices, so it is closed before the next
  // attempt.
  oInterface.Deinitialise();
  // A keyboard whose data format is refused is skipped; the mouse still comes.
  DInput8Layer::FailNext("SetDataFormat", E_FAIL);
  EXPECT_TRUE(oInterface.Initialise());
  // The refusal is used up by the keyboard, which was added first; the mouse sets its format
  // normally.
  EXPECT_EQ(oInterface.GetDeviceList().Count(), 1);
  EXPECT_NE(oInterface.GetDeviceByIndex<TInputDXDeviceMouse>(0), nullptr);
}

TEST_F(TInputDXTest, KeysCarryTheirTextAndAltTabIsSwallowed)
{
  Start();
  Key(DIK_LSHIFT, true);
  Key(DIK_2, true);
  Key(DIK_SEMICOLON, true);
  Key(DIK_APOSTROPHE, true);
  std::vector<EventRecord::Event> aEvents = Frame();
  // Four keys give four events. The virtual Shift is already down by state but not yet among the
  // events.
  ASSERT_EQ(aEvents.size(), 4u);
  EXPECT_EQ(aEvents[0].iDoodad, K::KEY_LSHIFT);
  EXPECT_EQ(aEvents[1].iDoodad, K::KEY_2);
  EXPECT_EQ(aEvents[1].eType, TInputInterface::EVENT_TYPE_DOWN);
  // Shift changes the text of some keys only: 2 becomes @, the semicolon stays as it is, and the
  // apostrophe carries no text at all.
  EXPECT_EQ(aEvents[1].oText, u"@");
  EXPECT_EQ(aEvents[2].oText, u";");
  EXPECT_EQ(aEvents[3].iDoodad, K::KEY_APOSTROPHE);
  EXPECT_EQ(aEvents[3].oText, u"");
  EXPECT_TRUE(Keyboard()->IsDown(K::KEY_2));
  EXPECT_TRUE(Keyboard()->IsDown(K::VIRTKEY_SHIFT));
  EXPECT_TRUE(Keyboard()->WasDown(K::KEY_RSHIFT) == false);

  // The virtual Shift follows a frame later; its up when both keys are up.
  aEvents = Frame();
  ASSERT_EQ(aEvents.size(), 1u);
  EXPECT_EQ(aEvents[0].iDoodad, K::VIRTKEY_SHIFT);
  Key(DIK_LSHIFT, false);
  Key(DIK_2, false);
  aEvents = Frame();
  // Exactly the two key releases; the virtual Shift's own up is not in this frame.
  ASSERT_EQ(aEvents.size(), 2u);
  EXPECT_EQ(aEvents[1].eType, TInputInterface::EVENT_TYPE_UP);
  EXPECT_TRUE(Keyboard()->WasDown(K::KEY_2));  // its state before its last change
  // Asked for outside an event and with Shift released, the key gives its plain letter. The right
  // side is a string object, so characters are compared, not pointers.
  EXPECT_EQ(Keyboard()->GetKeyText(K::KEY_Q), std::u16string(u"q"));

  Key(DIK_LMENU, true);
  // Alt gets a frame of its own so that it is already down when Tab changes.
  Frame();
  Key(DIK_TAB, true);
  Key(DIK_TAB, false);
  aEvents = Frame();
  // The frame need not be empty, because events belonging to Alt may still arrive; only Tab must
  // be absent.
  for (const EventRecord::Event& rEvent : aEvents) EXPECT_NE(rEvent.iDoodad, K::KEY_TAB);
  // The swallowed key is missing from the state as well, not just from the events.
  EXPECT_FALSE(Keyboard()->IsDown(K::KEY_TAB));
  Key(DIK_LMENU, false);
  Frame();
  Key(DIK_TAB, true);
  aEvents = Frame();
  ASSERT_FALSE(aEvents.empty());
  // The last event is checked, since events of the released Alt may come before it in the same
  // frame.
  EXPECT_EQ(aEvents.back().iDoodad, K::KEY_TAB);
}

TEST_F(TInputDXTest, ChangesWhileUnfocusedAreReportedWhenTheFocusReturns)
{
  Start();
  Key(DIK_W, true);
  // W must be known as down before the focus goes, otherwise its later release would be no change.
  Frame();
  DInput8Layer::SetFocus(false);
  EXPECT_TRUE(Frame().empty());
  // AcquireAll fails without the focus. The keyboard is then not acquired, so it is not processed
  // and throws nothing.
  EXPECT_FALSE(Keyboard()->IsAcquired());
  Key(DIK_W, false);
  Key(DIK_E, true);
  EXPECT_TRUE(Frame().empty());
  DInput8Layer::SetFocus(true);
  std::vector<EventRecord::Event> aEvents = Frame();
  // On return the keys are compared with the state known before the loss: W was down and is up, E
  // was up and is down. Each difference gives one event.
  ASSERT_EQ(aEvents.size(), 2u);
  EXPECT_EQ(aEvents[0].iDoodad, K::KEY_W);
  EXPECT_EQ(aEvents[0].eType, TInputInterface::EVENT_TYPE_UP);
  EXPECT_EQ(aEvents[1].iDoodad, K::KEY_E);
  EXPECT_EQ(aEvents[1].eType, TInputInterface::EVENT_TYPE_DOWN);

  // Input lost while acquired: nothing this frame, the keyboard back next.
  DInput8Layer::LoseInput(m_iKeyboard);
  // This frame only discovers the loss; the AcquireAll of the following one brings the keyboard
  // back.
  EXPECT_TRUE(Frame().empty());
  Key(DIK_R, true);
  // Only R is reported. E is still held from before and must not be thrown a second time.
  EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(TInputDXTest, InjectedKeysPlayAsKeyChanges)
{
  Start();
  // One frame passes first, so that nothing from the start mixes with the injected keys.
  Frame();
  TInputDeviceKeyboard::Dev_QueueKey(K::KEY_LSHIFT, TTRUE);
  TInputDeviceKeyboard::Dev_QueueKey(K::KEY_1, TTRUE);
  TInputDeviceKeyboard::Dev_QueueKey(K::KEY_1, TFALSE);
  std::vector<EventRecord::Event> aEvents = Frame();
  // The queue is static and outlives the test, so it is reset before the first ASSERT, which could
  // leave the function early.
  TInputDeviceKeyboard::Dev_Reset();
  // Three injected changes and the virtual Shift make four. All are played in one frame, even the
  // down and up of the same key.
  ASSERT_EQ(aEvents.size(), 4u);
  // The injected Shift counts for the text of the key queued after it, so 1 gives an exclamation
  // mark.
  EXPECT_EQ(aEvents[1].oText, u"!");
  EXPECT_EQ(aEvents[2].eType, TInputInterface::EVENT_TYPE_UP);
  EXPECT_EQ(aEvents[3].iDoodad, K::VIRTKEY_SHIFT);
  EXPECT_EQ(TInputDeviceKeyboard::Dev_GetNumQueuedKeys(), 0);
}

TEST_F(TInputDXTest, WheelNotchesAndMouseButtons)
{
  Start();
  DInput8Layer::MouseWheel(m_iMouse, 360);
  std::vector<EventRecord::Event> aEvents = Frame();
  // 360 / 120 is three notches: one axis motion, then the wheel button's down, two repeats and one
  // up, which makes five.
  ASSERT_EQ(aEvents.size(), 5u);
  EXPECT_EQ(aEvents[0].iDoodad, TInputDeviceMouse::AXIS_WHEEL);
  EXPECT_EQ(aEvents[0].eType, TInputInterface::EVENT_TYPE_MOTION);
  EXPECT_TRUE(aEvents[0].bFloat);
  // The wheel's travel is in the second magnitude, in notches; the first stays zero.
  EXPECT_EQ(aEvents[0].afValues[0], 0.0f);
  EXPECT_NEAR(aEvents[0].afValues[1], 3.0f, 1e-5f);
  const TInputInterface::EVENT_TYPE aeTypes[] = {TInputInterface::EVENT_TYPE_DOWN, TInputInterface::EVENT_TYPE_REPEAT,
                                                 TInputInterface::EVENT_TYPE_REPEAT, TInputInterface::EVENT_TYPE_UP};
  for (int i = 0; i < 4; i++)
  {
    EXPECT_EQ(aEvents[1 + i].iDoodad, TInputDeviceMouse::BUTTON_WHEEL_FORWARD);
    EXPECT_EQ(aEvents[1 + i].eType, aeTypes[i]);
  }
  DInput8Layer::MouseWheel(m_iMouse, -100);
  aEvents = Frame();
  // 100 units are less than one notch, so the axis moves but no wheel button is pressed.
  ASSERT_EQ(aEvents.size(), 1u);
  EXPECT_EQ(aEvents[0].iDoodad, TInputDeviceMouse::AXIS_WHEEL);
  DInput8Layer::MouseWheel(m_iMouse, -240);
  aEvents = Frame();
  // -240 is two notches backward: the motion, a down, one repeat and an up.
  ASSERT_EQ(aEvents.size(), 4u);
  EXPECT_EQ(aEvents[1].iDoodad, TInputDeviceMouse::BUTTON_WHEEL_BACKWARD);

  // The cursor's start depends on the surroundings, so only the distance travelled is compared.
  const TINT32 iStartX = Mouse()->GetCursorX();
  DInput8Layer::MouseMotion(m_iMouse, 12, -4);
  DInput8Layer::MouseButton(m_iMouse, 0, true);
  aEvents = Frame();
  // The button comes before the motion, although the test scripts the motion first.
  ASSERT_EQ(aEvents.size(), 2u);
  EXPECT_EQ(aEvents[0].iDoodad, TInputDeviceMouse::BUTTON_1);
  EXPECT_EQ(aEvents[1].iDoodad, TInputDeviceMouse::AXIS_CURSOR);
  EXPECT_EQ(aEvents[1].aiValues[0], 12);
  EXPECT_EQ(aEvents[1].aiValues[1], -4);
  EXPECT_EQ(Mouse()->GetCursorX(), iStartX + 12);
  EXPECT_TRUE(Mouse()->IsDown(TInputDeviceMouse::BUTTON_1));
  EXPECT_EQ(Mouse()->GetAxisInt(TInputDeviceMouse::AXIS_CURSOR, 0), 12);
  DInput8Layer::MouseButton(m_iMouse, 0, false);
  aEvents = Frame();
  ASSERT_EQ(aEvents.size(), 1u);
  EXPECT_EQ(aEvents[0].eType, TInputInterface::EVENT_TYPE_UP);
  // WasDown gives the state before the last change, so it is true just after the release.
  EXPECT_TRUE(Mouse()->WasDown(TInputDeviceMouse::BUTTON_1));

  // A button held when the mouse is acquired again comes without an event.
  DInput8Layer::LoseInput(m_iMouse);
  DInput8Layer::MouseButton(m_iMouse, 1, true);
  EXPECT_TRUE(Frame().empty());
  // The state must be right even though no down was thrown; code that follows events alone would
  // miss this button.
  EXPECT_TRUE(Mouse()->IsDown(TInputDeviceMouse::BUTTON_2));
}

TEST_F(TInputDXTest, PadAxesHaveAStrictDeadZoneAroundTheirOwnCentre)
{
  const int iPad = AddDevice(DInput8Layer::DeviceKind::Gamepad, "Pad", 0x1234, 0x0001);
  Create();
  ASSERT_NE(Pad(), nullptr);
  // Scripted axis 0 is the left stick's x and axis 5 the right stick's y. The values fit a centre
  // of 32000: 40000 lies 8000 beyond it, 39500 exactly 7500.
  DInput8Layer::SetJoystickAxis(iPad, 0, 40000);
  DInput8Layer::SetJoystickAxis(iPad, 5, 39500);
  Frame();
  EXPECT_EQ(Pad()->GetAxisInt(C::STICK_LEFT, 0), 8000);
  // An offset of exactly 7500 still counts as rest. GetAxisInt2 below returns the same offset
  // without the dead zone.
  EXPECT_EQ(Pad()->GetAxisInt(C::STICK_RIGHT, 1), 0);
  EXPECT_EQ(Pad()->GetAxisInt2(C::STICK_RIGHT, 1), 7500);
  // 8000 / 32000 is 0.25: past the dead zone this value is not rescaled, unlike in NormaliseAxis.
  EXPECT_FLOAT_EQ(Pad()->GetAxisFloat(C::STICK_LEFT, 0), 0.25f);
  // A stick has axes 0 and 1; asking for a third gives 0 and raises no assertion.
  EXPECT_EQ(Pad()->GetAxisInt(C::STICK_LEFT, 2), 0);

  // NormaliseAxis works around 32768 and stretches what lies beyond the dead zone. The last case
  // fits a span from 7500 to 32000: (19750 - 7500) / (32000 - 7500) = 12250 / 24500 = 0.5. The two
  // extremes must come out as exactly -1 and 1.
  const TFLOAT aCases[][2] = {{0, -1.0f}, {65535, 1.0f}, {32768, 0.0f}, {32768 + 7500, 0.0f}, {32768 + 19750, 0.5f}};
  for (const auto& rCase : aCases) EXPECT_FLOAT_EQ(TInputDXDeviceController::NormaliseAxis(TINT32(rCase[0])), rCase[1]) << rCase[0];

  // Buttons by index; positions every frame.
  DInput8Layer::SetJoystickButton(iPad, 0, true);
  m_pRecord->Clear();
  m_pInterface->AcquireAll();
  m_pInterface->ProcessEvents(0.1f);
  // The full record is read here, since Changes would drop the three positions.
  ASSERT_EQ(m_pRecord->m_aEvents.size(), 4u);  // D-pad stick, the button, two sticks
  EXPECT_EQ(m_pRecord->m_aEvents[1].iDoodad, C::BUTTON_CONTEXT_1);
  EXPECT_EQ(m_pRecord->m_aEvents[2].iDoodad, C::STICK_LEFT);
  EXPECT_EQ(m_pRecord->m_aEvents[3].iDoodad, C::STICK_RIGHT);
  EXPECT_FALSE(Pad()->IsForceFeedbackDevice());
  // A DirectInput pad has no slot number and answers -1.
  EXPECT_EQ(Pad()->GetControllerIndex(), -1);
}

TEST_F(TInputDXTest, SonyPadsAreRemappedAndTheirHatIsTheDPad)
{
  const int iPad = AddDevice(DInput8Layer::DeviceKind::Gamepad, "Sony Pad", 0x054C, 0x05C4);
  Create();
  ASSERT_TRUE(Pad()->IsSonyController());
  struct Case
  {
    DWORD uiHat;
    bool bUp, bRight, bDown, bLeft;
  };
  // DirectInput gives the hat in hundredths of a degree clockwise from up: 4500 is up and right,
  // 31500 up and left. All bits set means centred. One pad runs through every case, so each must
  // also release the directions of the one before.
  const Case aCases[] = {
      {9000, false, true, false, false}, {4500, true, true, false, false},  {0xFFFFFFFFu, false, false, false, false},
      {0, true, false, false, false},    {31500, true, false, false, true}, {18000, false, false, true, false},
  };
  for (const Case& rCase : aCases)
  {
    DInput8Layer::SetJoystickPOV(iPad, 0, rCase.uiHat);
    Frame();
    EXPECT_EQ(Pad()->IsDown(C::BUTTON_DPAD_UP), rCase.bUp) << rCase.uiHat;
    EXPECT_EQ(Pad()->IsDown(C::BUTTON_DPAD_RIGHT), rCase.bRight) << rCase.uiHat;
    EXPECT_EQ(Pad()->IsDown(C::BUTTON_DPAD_DOWN), rCase.bDown) << rCase.uiHat;
    EXPECT_EQ(Pad()->IsDown(C::BUTTON_DPAD_LEFT), rCase.bLeft) << rCase.uiHat;
  }
  // Cross (source 1) is the third face button; options (source 9) is Start;
  // the PS button (source 12) goes nowhere.
  DInput8Layer::SetJoystickPOV(iPad, 0, 0xFFFFFFFFu);
  // The last case left the hat pointing down. This frame uses up its release, so that the next one
  // holds only the new buttons.
  Frame();
  DInput8Layer::SetJoystickButton(iPad, 1, true);
  DInput8Layer::SetJoystickButton(iPad, 9, true);
  DInput8Layer::SetJoystickButton(iPad, 12, true);
  std::vector<EventRecord::Event> aEvents = Frame();
  // Three buttons are pressed but two events arrive, in the order of the source buttons.
  ASSERT_EQ(aEvents.size(), 2u);
  EXPECT_EQ(aEvents[0].iDoodad, C::BUTTON_CONTEXT_3);
  EXPECT_EQ(aEvents[1].iDoodad, C::BUTTON_START);
}

TEST_F(TInputDXTest, APadLostAndFoundReportsEachChangeOnce)
{
  const int iPad = AddDevice(DInput8Layer::DeviceKind::Joystick, "Stick", 0x1234, 0x0001);
  Create();
  // The pad is acquired once first, so that its removal is a change from a working state.
  Frame();
  for (bool bAttached : {false, true})
  {
    DInput8Layer::SetAttached(iPad, bAttached);
    m_pRecord->Clear();
    // Three frames pass in each state, and only one report may come of them; repeating it on every
    // failed acquisition would give three.
    for (int iFrame = 0; iFrame < 3; iFrame++)
    {
      m_pInterface->AcquireAll();
      m_pInterface->ProcessEvents(0.1f);
    }
    ASSERT_EQ(m_pRecord->m_aStatus.size(), 1u) << bAttached;
    // The lost pad stays in the interface's list, so the same device object reports both the loss
    // and the return.
    EXPECT_EQ(m_pRecord->m_aStatus[0].m_pDevice, Pad());
    EXPECT_EQ(m_pRecord->m_aStatus[0].m_eStatus,
              bAttached ? TInputInterface::DEVICE_STATUS_CONNECTED : TInputInterface::DEVICE_STATUS_DISCONNECTED);
  }
}
