// The input interface, its events, auto-repeat and the virtual controls of
// the device classes, on fake devices.
#include "InputTestSupport.h"

#include "support/TAssertCounter.h"

using namespace inputtest;

namespace {

// The order of the members matters: the record connects to the interface in its initialiser, so
// the interface is built first and destroyed after it.
class TInputInterfaceTest : public ::testing::Test
{
protected:
  FakeInterface m_oInterface;
  EventRecord m_oRecord{m_oInterface};
  testsupport::TAssertCounter m_oAsserts;

  // The interface takes over the new device; the pointer returned is for scripting it and reading
  // its counters. A test deletes a device itself only after RemoveDevice.
  template <class T>
  T* Add()
  {
    T* pDevice = new T;
    m_oInterface.AddDevice(pDevice);
    return pDevice;
  }
};

}  // namespace

TEST_F(TInputInterfaceTest, EmptyInterfaceAndTheAllOperations)
{
  // Building an interface is enough to make it the singleton; no Initialise is needed.
  EXPECT_EQ(TInputInterface::GetSingleton(), &m_oInterface);
  // With no device nothing can fail, so the operations on all devices succeed.
  EXPECT_TRUE(m_oInterface.AcquireAll());
  EXPECT_TRUE(m_oInterface.UnacquireAll());
  EXPECT_TRUE(m_oInterface.FlushAll());
  EXPECT_EQ(m_oInterface.ProcessEvents(0.1f), 0);
  // An index past the end gives null rather than an assertion, as the count at the end of the test
  // confirms.
  EXPECT_EQ(m_oInterface.GetDeviceByIndex(&TGetClass(TInputDevice), 0), nullptr);

  FakeDevice* pFirst = Add<FakeDevice>();
  FakeDevice* pSecond = Add<FakeDevice>();
  pFirst->m_bAcquireResult = TFALSE;
  pFirst->m_bFlushResult = TFALSE;
  EXPECT_FALSE(m_oInterface.AcquireAll());
  // The first device already failed, so this count shows that the second was still asked.
  EXPECT_EQ(pSecond->m_iAcquireCalls, 1);  // never stops early
  EXPECT_FALSE(m_oInterface.FlushAll());
  pSecond->m_bUnacquireResult = TFALSE;
  EXPECT_FALSE(m_oInterface.UnacquireAll());
  // Here the second device fails, and the first has been unacquired all the same: one failure
  // spoils the result, not the work.
  EXPECT_EQ(pFirst->m_iUnacquireCalls, 1);

  // Removing hands a device back; adding null or removing null is ignored.
  m_oInterface.AddDevice(nullptr);
  m_oInterface.RemoveDevice(nullptr);
  m_oInterface.RemoveDevice(pFirst);
  EXPECT_EQ(pFirst->GetInputInterface(), nullptr);
  EXPECT_EQ(m_oInterface.GetDeviceList().Count(), 1);
  // After removal the device belongs to the caller, so ReleaseAllDevices below no longer reaches
  // it.
  delete pFirst;
  m_oInterface.ReleaseAllDevices();
  EXPECT_TRUE(m_oInterface.GetDeviceList().IsEmpty());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(TInputInterfaceTest, OnlyAcquiredDevicesAreUpdatedAndProcessed)
{
  FakeDevice* pAcquired = Add<FakeDevice>();
  FakeDevice* pLost = Add<FakeDevice>();
  pLost->m_bAcquireResult = TFALSE;
  pAcquired->m_iEventsToReport = 3;
  pLost->m_iEventsToReport = 5;
  m_oInterface.AcquireAll();
  // The sum is 3, not 8: the refused device's 5 never enter it.
  EXPECT_EQ(m_oInterface.ProcessEvents(0.1f), 3);
  EXPECT_EQ(pAcquired->m_iUpdateCalls, 1);
  EXPECT_EQ(pLost->m_iUpdateCalls, 0);
  EXPECT_EQ(pLost->m_iProcessCalls, 0);
}

TEST_F(TInputInterfaceTest, InjectedKeysAndMouseButtonsReachUnacquiredDevices)
{
  FakeKeyboard* pKeyboard = Add<FakeKeyboard>();
  FakeMouse* pMouse = Add<FakeMouse>();
  // The keyboard refuses acquisition just as the mouse always does, so neither is processed in the
  // ordinary way.
  pKeyboard->m_bAcquired = TFALSE;
  m_oInterface.AcquireAll();
  m_oInterface.ProcessEvents(0.1f);
  EXPECT_EQ(pKeyboard->m_iProcessCalls, 0);

  // A wheel button is no injectable button.
  TInputDeviceMouse::Dev_SetButtonDown(TInputDeviceMouse::BUTTON_WHEEL_FORWARD, TTRUE);
  // The button is refused when it is set, so nothing is left that would have to be released.
  EXPECT_FALSE(TInputDeviceMouse::Dev_HasButtonsDown());

  TInputDeviceMouse::Dev_SetButtonDown(TInputDeviceMouse::BUTTON_2, TTRUE);
  // Zero delays make the repeat due at the next processing, as long as the injected button is
  // down.
  pMouse->StartRepeat(TInputDeviceMouse::BUTTON_2, 0.0f, 0.0f);
  // FakeMouse::ProcessEvents throws nothing and is not called, so the one event comes from the
  // interface running the repeats of an unacquired mouse.
  EXPECT_EQ(m_oInterface.ProcessEvents(0.1f), 1);  // the mouse's repeat only
  EXPECT_EQ(pMouse->m_iProcessCalls, 0);
  // Injected buttons are static state and would carry over into later tests.
  TInputDeviceMouse::Dev_SetButtonDown(TInputDeviceMouse::BUTTON_2, TFALSE);

  for (int i = 0; i < 40; i++) TInputDeviceKeyboard::Dev_QueueKey(TInputDeviceKeyboard::KEY_A, i % 2 == 0);
  // The queue holds 32 changes, so eight of the forty are dropped without an assertion or a
  // failure.
  EXPECT_EQ(TInputDeviceKeyboard::Dev_GetNumQueuedKeys(), 32);
  m_oInterface.ProcessEvents(0.1f);
  // A filled queue is reason enough to process the keyboard, although it was never acquired.
  EXPECT_EQ(pKeyboard->m_iProcessCalls, 1);
  TInputDeviceKeyboard::Dev_Reset();
}

TEST_F(TInputInterfaceTest, DevicesByIndexCountOnlyTheirClass)
{
  Add<FakeDevice>();
  FakeKeyboard* pKeyboard = Add<FakeKeyboard>();
  FakeMouse* pMouse = Add<FakeMouse>();
  EXPECT_EQ(m_oInterface.GetDeviceByIndex<TInputDeviceKeyboard>(0), pKeyboard);
  EXPECT_EQ(m_oInterface.GetDeviceByIndex<TInputDeviceKeyboard>(1), nullptr);
  EXPECT_EQ(m_oInterface.GetDeviceByIndex<TInputDeviceMouse>(0), pMouse);
  // Asking for the base class counts every device, so the mouse, added third, is at index 2; by
  // its own class it is at 0.
  EXPECT_EQ(m_oInterface.GetDeviceByIndex(&TGetClass(TInputDevice), 2), pMouse);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(TInputInterfaceTest, EventsKeepTheirTextAndMagnitudes)
{
  TInputInterface::InputEvent oTwo(nullptr, 5, TInputInterface::EVENT_TYPE_DOWN, u"ab");
  // Three characters are read on purpose, to show that a shorter text is followed by a zero.
  EXPECT_EQ(std::u16string(oTwo.GetString(), 3), std::u16string(u"ab\0", 3));
  TInputInterface::InputEvent oLong(nullptr, 5, TInputInterface::EVENT_TYPE_DOWN, u"abcdef");
  // A longer text is cut to its first three characters. The length is given explicitly because no
  // zero is promised after them.
  EXPECT_EQ(std::u16string(oLong.GetString(), 3), u"abc");
  EXPECT_EQ(oLong.GetAxisCount(), 0);

  struct Case
  {
    float fValue;
    int iExpected;
  };
  // The whole-number form of an analog value only tells direction, and the limit is strict: 0.51
  // gives 1 while 0.5 gives 0, and likewise on the negative side.
  for (const Case& rCase : {Case{0.5f, 0}, Case{0.51f, 1}, Case{-0.75f, -1}, Case{-0.5f, 0}})
  {
    TInputInterface::InputEvent oEvent(nullptr, 5, TInputInterface::EVENT_TYPE_POSITION, rCase.fValue, 0.0f);
    EXPECT_EQ(oEvent.GetMagnitudeInt(0), rCase.iExpected) << rCase.fValue;
  }
  TInputInterface::InputEvent oInts(nullptr, 5, TInputInterface::EVENT_TYPE_MOTION, 7, -3);
  EXPECT_FALSE(oInts.IsMagnitudeFloat());
  EXPECT_EQ(oInts.GetMagnitudeInt(1), -3);
  // Whole-number magnitudes can also be read as floats, so a listener need not check the kind
  // first.
  EXPECT_EQ(oInts.GetMagnitudeFloat(0), 7.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
  // This event has two axes, so index 2 is just past the end. The counter is checked before this
  // call because the assertion is expected only here.
  oInts.GetMagnitudeFloat(2);
  EXPECT_TRUE(m_oAsserts.Saw("a_iAxis >= 0 && a_iAxis < GetAxisCount()"));
}

TEST_F(TInputInterfaceTest, EveryListenerSeesAnEventAnotherHandled)
{
  struct Handler
  {
    static TBOOL Handle(Handler* a_pThis, TInputInterface*, TInputInterface::InputEvent*)
    {
      // Returning TTRUE marks the event as handled; the record must receive it nevertheless.
      a_pThis->iCalls++;
      return TTRUE;
    }
    int iCalls = 0;
    TListener<Handler, TInputInterface, TInputInterface::InputEvent> oListener;
  } oFirst;
  // The handler has priority -10 and the record 0, so the two stand at different places in the
  // order of calls.
  oFirst.oListener.Connect(m_oInterface.GetInputEventEmitter(), &oFirst, &Handler::Handle, -10);
  // An event may be sent without a source device.
  m_oInterface.SendEvent(nullptr, TInputDeviceKeyboard::KEY_TAB, TInputInterface::EVENT_TYPE_UP);
  EXPECT_EQ(oFirst.iCalls, 1);
  ASSERT_EQ(m_oRecord.m_aEvents.size(), 1u);
  EXPECT_EQ(m_oRecord.m_aEvents[0].iDoodad, TInputDeviceKeyboard::KEY_TAB);
  EXPECT_EQ(m_oRecord.m_aEvents[0].eType, TInputInterface::EVENT_TYPE_UP);
}

TEST_F(TInputInterfaceTest, AutoRepeat)
{
  FakeDevice* pDevice = Add<FakeDevice>();
  m_oInterface.AcquireAll();
  pDevice->Hold(1);
  // A second start keeps the entry and changes only its repeat delay.
  TInputInterface::InputEvent oDown(pDevice, 1, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(oDown.StartRepeat(0.5f, 0.1f));
  // The 9.0 is ignored because the first delay is already running, but 0.2 replaces 0.1. Had the
  // 9.0 been taken over, none of the four frames below would show a repeat.
  EXPECT_TRUE(pDevice->StartRepeat(1, 9.0f, 0.2f));
  EXPECT_EQ(pDevice->GetNumRepeats(), 1);

  std::vector<int> aRepeatsPerFrame;
  for (int i = 0; i < 4; i++)
  {
    m_oRecord.Clear();
    m_oInterface.ProcessEvents(0.25f);
    aRepeatsPerFrame.push_back(int(m_oRecord.m_aEvents.size()));
  }
  // 0.5 - 0.25 - 0.25 reaches 0: a repeat; then every 0.2 s, once a frame at most.
  EXPECT_EQ(aRepeatsPerFrame, (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(m_oRecord.m_aEvents[0].eType, TInputInterface::EVENT_TYPE_REPEAT);

  // A released doodad loses its entry without a repeat; the entry moved into
  // its slot still repeats in that call, so a control held with zero delays
  // repeats on every call whatever is let go beside it.
  pDevice->Hold(2);
  pDevice->Hold(3);
  pDevice->StartRepeat(2, 0.0f, 0.0f);
  pDevice->StartRepeat(3, 0.0f, 0.0f);
  pDevice->Let(1);
  m_oRecord.Clear();
  m_oInterface.ProcessEvents(0.1f);
  ASSERT_EQ(m_oRecord.m_aEvents.size(), 2u);
  // The slots were 1, 2, 3. Dropping 1 moves the last entry, 3, to the front, so 3 repeats before
  // 2.
  EXPECT_EQ(m_oRecord.m_aEvents[0].iDoodad, 3);
  EXPECT_EQ(m_oRecord.m_aEvents[1].iDoodad, 2);
  EXPECT_EQ(pDevice->GetNumRepeats(), 2);
  // Two let go at once: the one moved in is itself dropped, and the one
  // moved in after it repeats.
  pDevice->Hold(4);
  pDevice->StartRepeat(4, 0.0f, 0.0f);
  pDevice->Let(3);
  pDevice->Let(4);
  m_oRecord.Clear();
  m_oInterface.ProcessEvents(0.1f);
  ASSERT_EQ(m_oRecord.m_aEvents.size(), 1u);
  // The slots were 3, 2, 4. Dropping 3 brings 4 to the front; 4 is dropped too and brings 2, which
  // repeats.
  EXPECT_EQ(m_oRecord.m_aEvents[0].iDoodad, 2);
  EXPECT_EQ(pDevice->GetNumRepeats(), 1);
  pDevice->Hold(3);
  pDevice->StartRepeat(3, 0.0f, 0.0f);

  // Stopping a doodad that has no entry changes nothing.
  pDevice->StopRepeat(99);
  EXPECT_EQ(pDevice->GetNumRepeats(), 2);
  pDevice->StopRepeat(3);
  EXPECT_EQ(pDevice->GetNumRepeats(), 1);
  m_oInterface.StopAllRepeats();
  EXPECT_EQ(pDevice->GetNumRepeats(), 0);

  // More than 16 repeats at once make room for themselves.
  for (int i = 0; i < 17; i++) pDevice->StartRepeat(100 + i, 1.0f, 1.0f);
  EXPECT_EQ(pDevice->GetNumRepeats(), 17);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(TInputInterfaceTest, KeyboardVirtualStickAndVirtualKeys)
{
  FakeKeyboard* pKeyboard = Add<FakeKeyboard>();
  m_oInterface.AcquireAll();
  // Nothing mapped: the stick is thrown anyway, at rest.
  m_oInterface.ProcessEvents(0.1f);
  ASSERT_EQ(m_oRecord.m_aEvents.size(), 1u);
  EXPECT_EQ(m_oRecord.m_aEvents[0].iDoodad, TInputDeviceKeyboard::VIRTSTK);
  EXPECT_EQ(m_oRecord.m_aEvents[0].eType, TInputInterface::EVENT_TYPE_POSITION);
  EXPECT_EQ(m_oRecord.m_aEvents[0].afValues[0], 0.0f);

  // The order is map, y+, y-, x-, x+. Here W is up, S down, A left and D right.
  pKeyboard->SetVirtStickDoodads(0, TInputDeviceKeyboard::KEY_W, TInputDeviceKeyboard::KEY_S, TInputDeviceKeyboard::KEY_A,
                                 TInputDeviceKeyboard::KEY_D);
  // A 0 leaves that direction unmapped, so the second map knows only left.
  pKeyboard->SetVirtStickDoodads(1, 0, 0, TInputDeviceKeyboard::KEY_LEFT, 0);
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_W & 0x7F] = true;
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_S & 0x7F] = true;
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_D & 0x7F] = true;
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_LEFT & 0x7F] = true;
  pKeyboard->UpdateVirtualButtons();
  // W and S are both down, and the positive side is looked at first.
  EXPECT_EQ(pKeyboard->GetVirtStickY(), 1.0f);   // y+ beats y-
  // D alone would give 1 through map 0, but the left arrow in map 1 is decisive.
  EXPECT_EQ(pKeyboard->GetVirtStickX(), -1.0f);  // map 1 beats map 0

  TINT32 aiMap[4];
  pKeyboard->GetVirtStickDoodads(1, aiMap[0], aiMap[1], aiMap[2], aiMap[3]);
  EXPECT_EQ(aiMap[2], TInputDeviceKeyboard::KEY_LEFT);
  // There are only maps 0 and 1. The assertion is provoked here and cleared afterwards, so the
  // final count of zero still covers the rest.
  pKeyboard->SetVirtStickDoodads(2, 0, 0, 0, 0);
  EXPECT_TRUE(m_oAsserts.Saw("a_iMapID >= 0 && a_iMapID < VIRTSTK_DIRECTIONAL_MAPS"));
  m_oAsserts.Clear();

  // One down when either key of the pair goes down, one up when neither is.
  m_oRecord.Clear();
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_LSHIFT & 0x7F] = true;
  m_oInterface.ProcessEvents(0.1f);
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_RSHIFT & 0x7F] = true;
  // One Shift key takes over from the other within a single frame, so the pair is never seen as
  // released.
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_LSHIFT & 0x7F] = false;
  m_oInterface.ProcessEvents(0.1f);
  pKeyboard->m_aDown[TInputDeviceKeyboard::KEY_RSHIFT & 0x7F] = false;
  m_oInterface.ProcessEvents(0.1f);
  // The record was cleared once, before the three frames, so this covers them all. The fake throws
  // no events for real keys, which leaves only the virtual one.
  std::vector<EventRecord::Event> aChanges = m_oRecord.Changes();
  ASSERT_EQ(aChanges.size(), 2u);
  EXPECT_EQ(aChanges[0].iDoodad, TInputDeviceKeyboard::VIRTKEY_SHIFT);
  EXPECT_EQ(aChanges[0].eType, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_EQ(aChanges[1].eType, TInputInterface::EVENT_TYPE_UP);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(TInputInterfaceTest, ControllerVirtualButtonsHaveTwoThresholds)
{
  FakeController* pPad = Add<FakeController>();
  m_oInterface.AcquireAll();
  // Sets the left stick's x, runs one frame with a fresh record and tells whether the virtual left
  // button is down afterwards.
  auto fnFrame = [&](float a_fLeftX) {
    pPad->m_afLeft[0] = a_fLeftX;
    m_oRecord.Clear();
    m_oInterface.ProcessEvents(0.1f);
    return pPad->IsDown(TInputDeviceController::VIRTBTN_STICK_LEFT_LEFT);
  };
  // The press threshold lies between 0.6 and 0.8, the release threshold between 0.4 and 0.6. At
  // -0.6 the answer therefore depends on the state before, which keeps a stick near one limit from
  // flickering.
  EXPECT_FALSE(fnFrame(-0.6f));  // from rest it never goes down
  EXPECT_TRUE(fnFrame(-0.8f));
  ASSERT_EQ(m_oRecord.Changes().size(), 1u);
  EXPECT_EQ(m_oRecord.Changes()[0].iDoodad, TInputDeviceController::VIRTBTN_STICK_LEFT_LEFT);
  EXPECT_TRUE(fnFrame(-0.6f));   // held above the release threshold
  // No change took place in this frame, so the state before it was down as well.
  EXPECT_TRUE(pPad->WasDown(TInputDeviceController::VIRTBTN_STICK_LEFT_LEFT));
  EXPECT_FALSE(fnFrame(-0.4f));
  ASSERT_EQ(m_oRecord.Changes().size(), 1u);
  EXPECT_EQ(m_oRecord.Changes()[0].eType, TInputInterface::EVENT_TYPE_UP);

  // Up is negative y; the D-pad stick prefers left and up.
  pPad->m_afRight[1] = -0.9f;
  // Left and right are pressed together and left must win. Down is pressed alone on its axis and
  // gives y 1.
  pPad->m_aButtons[TInputDeviceController::GetButtonIndex(TInputDeviceController::BUTTON_DPAD_LEFT)] = true;
  pPad->m_aButtons[TInputDeviceController::GetButtonIndex(TInputDeviceController::BUTTON_DPAD_RIGHT)] = true;
  pPad->m_aButtons[TInputDeviceController::GetButtonIndex(TInputDeviceController::BUTTON_DPAD_DOWN)] = true;
  fnFrame(0.0f);
  EXPECT_TRUE(pPad->IsDown(TInputDeviceController::VIRTBTN_STICK_RIGHT_UP));
  EXPECT_EQ(pPad->GetDPadStickX(), -1.0f);
  EXPECT_EQ(pPad->GetDPadStickY(), 1.0f);
  // The D-pad stick is the last event the pad throws in a frame.
  const EventRecord::Event& rStick = m_oRecord.m_aEvents.back();
  EXPECT_EQ(rStick.iDoodad, TInputDeviceController::VIRTSTK_DPAD);
  EXPECT_EQ(rStick.afValues[0], -1.0f);
}

// The devices stand alone here, without an interface, since names and properties depend only on
// the id.
TEST(TInputDeviceNames, DoodadNamesAndProperties)
{
  FakeKeyboard oKeyboard;
  FakeMouse oMouse;
  FakeController oPad;
  struct Case
  {
    TInputDevice* pDevice;
    TINT32 iDoodad;
    const char* szName;
  };
  // The upper part of an id tells the device class: 0x1 for controllers, 0x2 for keyboards, 0x3
  // for mice. A keyboard asked about 0x30001 answers UNKNOWN, although the mouse knows that id.
  // Gaps and the first id past the end are included.
  const Case aCases[] = {
      {&oKeyboard, 0x20005, "KEY_ESCAPE"},    {&oKeyboard, 0x2002E, "KEY_LSHIFT"}, {&oKeyboard, 0x2003A, "KEY_RSHIFT"},
      {&oKeyboard, 0x20021, "KEY_LCONTROL"},  {&oKeyboard, 0x2006B, "KEY_RCONTROL"}, {&oKeyboard, 0x2003C, "KEY_LMENU"},
      {&oKeyboard, 0x2006F, "KEY_RMENU"},     {&oKeyboard, 0x20013, "KEY_TAB"},    {&oKeyboard, 0x2002D, "KEY_GRAVE"},
      {&oKeyboard, 0x20070, "KEY_HOME"},      {&oKeyboard, 0x20071, "UNKNOWN"},    {&oKeyboard, 0x20072, "KEY_UP"},
      {&oKeyboard, 0x2007D, "KEY_APPS"},      {&oKeyboard, 0x2007F, "UNKNOWN"},    {&oKeyboard, 0x20001, "UNKNOWN"},
      {&oKeyboard, 0x20003, "VIRTKEY_CONTROL"}, {&oKeyboard, 0x30001, "UNKNOWN"},
      {&oMouse, 0x30001, "BUTTON_1"},         {&oMouse, 0x3000A, "BUTTON_WHEEL_BACKWARD"}, {&oMouse, 0x3000C, "AXIS_WHEEL"},
      {&oMouse, 0x3000D, "UNKNOWN"},          {&oPad, 0x10001, "BUTTON_DPAD_UP"},  {&oPad, 0x10010, "BUTTON_SHOULDER_RIGHT_2"},
      {&oPad, 0x10018, "VIRTBTN_STICK_RIGHT_LEFT"}, {&oPad, 0x1001B, "VIRTSTK_DPAD"}, {&oPad, 0x1001C, "UNKNOWN"},
  };
  for (const Case& rCase : aCases) EXPECT_STREQ(rCase.pDevice->GetButtonFromDoodad(rCase.iDoodad), rCase.szName) << std::hex << rCase.iDoodad;

  // The odd start value shows whether a failed call writes to its output.
  TInputDevice::DoodadProperties oProperties = {-5, true};
  EXPECT_FALSE(oMouse.GetDoodadProperties(0x3000D, oProperties));
  EXPECT_EQ(oProperties.m_iAxisCount, -5);  // untouched
  ASSERT_TRUE(oMouse.GetDoodadProperties(TInputDeviceMouse::AXIS_CURSOR, oProperties));
  EXPECT_EQ(oProperties.m_iAxisCount, 2);
  ASSERT_TRUE(oPad.GetDoodadProperties(TInputDeviceController::STICK_RIGHT, oProperties));
  EXPECT_TRUE(oProperties.m_bIsAnalog);
  // A keyboard id without a name still has properties, with no axes; only 0x20080, past the last
  // keyboard id, is refused.
  ASSERT_TRUE(oKeyboard.GetDoodadProperties(0x20001, oProperties));
  EXPECT_EQ(oProperties.m_iAxisCount, 0);
  EXPECT_FALSE(oKeyboard.GetDoodadProperties(0x20080, oProperties));
  // Building a device does not register it; these three were never added to an interface.
  EXPECT_EQ(TInputDevice::GetNumRegisteredDevices(), 0);
}
