// The XInput pad on a scripted XInput library: loading by name, polls,
// pads lost and found, triggers and sticks, and the motors.
#include "InputTestSupport.h"

#include "DInput8/DInput8Layer.h"
#include "Win32/Win32Layer.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "XInput/XInputLayer.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"

using namespace inputtest;

namespace {

typedef TInputDeviceController C;

class LogLines
{
public:
  // Listens to TUtil's log emitter from construction on. OnLog is static, so the object itself is
  // handed back as a_pThis.
  LogLines() { m_oListener.Connect(TUtil::GetLogEmitter(), this, &LogLines::OnLog, 0); }
  std::vector<std::pair<TUtil::LogType, std::string>> m_aLines;

private:
  static TBOOL OnLog(LogLines* a_pThis, TUtil*, TUtil::LogEvent* a_pEvent)
  {
    // The text goes into a std::string, so a stored line stays readable after the event is gone.
    a_pThis->m_aLines.emplace_back(a_pEvent->m_eType, a_pEvent->m_szString);
    return TTRUE;
  }
  TListener<LogLines, TUtil, TUtil::LogEvent> m_oListener;
};

class TInputXInputTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    DInput8Layer::SetScripted(true);
    XInputLayer::SetScripted(true);
    // The clock reads m_uiNow through the pointer, so time moves only when Frame adds to it.
    // TearDown removes the source before the fixture, and m_uiNow with it, is destroyed.
    Win32Layer::SetTickCountSource([](void* a_pUser) { return *static_cast<DWORD*>(a_pUser); }, &m_uiNow);
  }

  void TearDown() override
  {
    // The record goes first because it was built on a reference to the interface. Both pointers
    // may still be null, when a test never calls Create, and delete accepts that.
    delete m_pRecord;
    delete m_pInterface;
    TInputXInputDeviceController::UnloadXInput();
    Win32Layer::SetTickCountSource(nullptr, nullptr);
    DInput8Layer::SetScripted(false);
    XInputLayer::SetScripted(false);
    EXPECT_EQ(m_oAsserts.Count(), 0);
  }

  // Called by each test rather than by SetUp, since libraries and pads must be set up before
  // Initialise looks for them.
  void Create()
  {
    m_pInterface = new TInputDXInterface;
    ASSERT_TRUE(m_pInterface->Initialise());
    m_pRecord = new EventRecord(*m_pInterface);
  }

  std::vector<EventRecord::Event> Frame(DWORD a_uiMilliseconds = 33)
  {
    // The clock moves before the update, so the polls see the new time. The same step is passed on
    // in seconds: 33 becomes 0.033. Clearing the record first leaves only this frame's events and
    // statuses in it.
    m_uiNow += a_uiMilliseconds;
    m_pRecord->Clear();
    m_pInterface->AcquireAll();
    m_pInterface->ProcessEvents(a_uiMilliseconds / 1000.0f);
    return m_pRecord->Changes();
  }

  TInputXInputDeviceController* Pad(TUINT32 a_uiIndex = 0) const
  {
    return m_pInterface->GetDeviceByIndex<TInputXInputDeviceController>(a_uiIndex);
  }

  testsupport::TAssertCounter m_oAsserts;
  DWORD m_uiNow = 100000;
  TInputDXInterface* m_pInterface = nullptr;
  EventRecord* m_pRecord = nullptr;
};

}  // namespace

TEST_F(TInputXInputTest, TheFirstLibraryThatExportsBothCallsIsUsed)
{
  LogLines oLog;
  // The first two libraries each lack a different one of the two exports, so the loader has to
  // pass over both and take the third.
  XInputLayer::SetLibraries({{"xinput1_4.dll", true, false}, {"xinput1_3.dll", false, true}, {"xinput9_1_0.dll", true, true}});
  ASSERT_TRUE(TInputXInputDeviceController::LoadXInput());
  // Loading again succeeds without a second log line, which is why one line is counted below.
  EXPECT_TRUE(TInputXInputDeviceController::LoadXInput());
  ASSERT_EQ(oLog.m_aLines.size(), 1u);
  EXPECT_EQ(oLog.m_aLines[0].first, TUtil::LogType_Info);
  EXPECT_NE(oLog.m_aLines[0].second.find("TInputXInputDeviceController: loaded xinput9_1_0.dll"), std::string::npos);
  TInputXInputDeviceController::UnloadXInput();
  EXPECT_FALSE(TInputXInputDeviceController::IsXInputLoaded());

  XInputLayer::SetLibraries({{"xinput1_3.dll", true, false}});
  EXPECT_FALSE(TInputXInputDeviceController::LoadXInput());
  ASSERT_EQ(oLog.m_aLines.size(), 2u);
  EXPECT_EQ(oLog.m_aLines[1].first, TUtil::LogType_Warning);
  EXPECT_NE(oLog.m_aLines[1].second.find("XInput is not available"), std::string::npos);
  EXPECT_FALSE(TInputXInputDeviceController::IsPadConnected(0));

  // No library: pads that are not connected at start get no device.
  XInputLayer::SetLibraries({{"xinput1_4.dll", true, true}});
  XInputLayer::ConnectPad(2);
  Create();
  // The pad in slot 2 is the only device, so it is found at device index 0: the index counts
  // devices, not XInput slots.
  EXPECT_EQ(Pad()->GetControllerIndex(), 2);
  EXPECT_EQ(Pad(1), nullptr);
}

TEST_F(TInputXInputTest, UnpluggingAndReplugging)
{
  XINPUT_GAMEPAD oHeld = {};
  XInputLayer::ConnectPad(0, oHeld);
  Create();
  Frame();
  // Taken after a first frame, so that the polls of starting up are not counted.
  const int iPollsBefore = XInputLayer::GetNumStatePolls();
  XInputLayer::DisconnectPad(0);
  int iLost = 0;
  // Ten frames of 100 ms: the first poll fails at 100 ms, and the 900 ms that remain are short of
  // the one second wait.
  for (int i = 0; i < 10; i++)
  {
    Frame(100);
    iLost += int(m_pRecord->m_aStatus.size());
  }
  EXPECT_EQ(iLost, 1);
  // Polled again no sooner than a second after a failure.
  EXPECT_EQ(XInputLayer::GetNumStatePolls() - iPollsBefore, 1);

  // Plugged in again with a button held: found within about a second, and
  // the held button is no change.
  oHeld.wButtons = XINPUT_GAMEPAD_A;
  XInputLayer::ConnectPad(0, oHeld);
  int iFrames = 0;
  int iFound = 0;
  std::vector<EventRecord::Event> aChanges;
  // The limit of 40 frames, 1320 ms, ends the loop if the pad is never found. The bound below is
  // tighter: 33 frames make 1089 ms and pass, 34 make 1122 ms and fail.
  while (iFrames < 40 && iFound == 0)
  {
    std::vector<EventRecord::Event> aFrame = Frame(33);
    aChanges.insert(aChanges.end(), aFrame.begin(), aFrame.end());
    iFound += int(m_pRecord->m_aStatus.size());
    iFrames++;
  }
  EXPECT_EQ(iFound, 1);
  EXPECT_LE(iFrames * 33, 1100);
  EXPECT_EQ(m_pRecord->m_aStatus[0].m_eStatus, TInputInterface::DEVICE_STATUS_CONNECTED);
  for (int i = 0; i < 5; i++)
  {
    std::vector<EventRecord::Event> aFrame = Frame(33);
    aChanges.insert(aChanges.end(), aFrame.begin(), aFrame.end());
    EXPECT_TRUE(m_pRecord->m_aStatus.empty());
  }
  // The changes were gathered over the frame that found the pad and the five after it, so a late
  // press would show here too. The button still reads as down.
  EXPECT_TRUE(aChanges.empty());
  EXPECT_TRUE(Pad()->IsDown(C::BUTTON_CONTEXT_3));
}

TEST_F(TInputXInputTest, ButtonsTriggersAndSticks)
{
  XInputLayer::ConnectPad(0);
  Create();
  Frame();
  XINPUT_GAMEPAD oPad = {};
  oPad.wButtons = XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_BACK;
  // The two values lie either side of the press threshold: 30 is not yet a press, 31 is.
  oPad.bLeftTrigger = 30;
  oPad.bRightTrigger = 31;
  oPad.sThumbLY = 32767;
  oPad.sThumbRX = -32768;
  XInputLayer::SetPadState(0, oPad);
  std::vector<EventRecord::Event> aEvents = Frame();
  std::vector<TINT32> aDoodads;
  for (const EventRecord::Event& rEvent : aEvents) aDoodads.push_back(rEvent.iDoodad);
  // Virtual buttons first, then the buttons in the common order.
  EXPECT_EQ(aDoodads, (std::vector<TINT32>{C::VIRTBTN_STICK_LEFT_UP, C::VIRTBTN_STICK_RIGHT_LEFT, C::BUTTON_CONTEXT_1,
                                          C::BUTTON_SHOULDER_RIGHT_2, C::BUTTON_SELECT}));
  EXPECT_FALSE(Pad()->IsDown(C::BUTTON_SHOULDER_LEFT_2));
  EXPECT_TRUE(Pad()->IsDown(C::BUTTON_SHOULDER_RIGHT_2));
  // XInput counts up as positive and the game counts it as negative, so 32767 reads as -1.
  EXPECT_FLOAT_EQ(Pad()->GetAxisFloat(C::STICK_LEFT, 1), -1.0f);
  // Stick movements are not among the changes returned by Frame, so the left stick's is taken from
  // the full event list, where it stands next to last.
  const EventRecord::Event& rLeft = m_pRecord->m_aEvents[m_pRecord->m_aEvents.size() - 2];
  EXPECT_EQ(rLeft.iDoodad, C::STICK_LEFT);
  EXPECT_FLOAT_EQ(rLeft.afValues[1], -1.0f);
  // The raw -32768 comes back as -32000, the end of the game's integer range for a stick.
  EXPECT_EQ(Pad()->GetAxisInt2(C::STICK_RIGHT, 0), -32000);
  EXPECT_EQ(Pad()->GetAxisInt(C::STICK_RIGHT, 3), 0);
  // WasDown tells of the frame before: false in the frame of the press, true one frame later with
  // the button still held.
  EXPECT_FALSE(Pad()->WasDown(C::BUTTON_CONTEXT_1));
  Frame();
  EXPECT_TRUE(Pad()->WasDown(C::BUTTON_CONTEXT_1));
  EXPECT_TRUE(Pad()->IsForceFeedbackDevice());
}

TEST_F(TInputXInputTest, MotorsSendOnlyChanges)
{
  XInputLayer::ConnectPad(0);
  Create();
  // Motor 0 is the right one. The speed 1.5 is limited to 1.0, which is sent as 65535.
  Pad()->SetVibration(0, 1.5f, TFALSE);
  ASSERT_EQ(XInputLayer::GetVibrations().size(), 1u);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiRightMotor, 65535);
  EXPECT_EQ(XInputLayer::GetVibrations()[0].uiLeftMotor, 0);
  EXPECT_EQ(Pad()->GetMotorSpeed(0), 1.0f);
  // Neither call sends anything: 1.0 equals the limited speed already set, and 2 is not the index
  // of a motor.
  Pad()->SetVibration(0, 1.0f, TFALSE);
  Pad()->SetVibration(2, 0.5f, TFALSE);
  EXPECT_EQ(XInputLayer::GetVibrations().size(), 1u);
  Pad()->SetVibration(1, 0.5f, TFALSE);
  ASSERT_EQ(XInputLayer::GetVibrations().size(), 2u);
  // 0.5 * 65535 is 32767.5. Each message carries both motors, so the right one is sent again at
  // its old speed.
  EXPECT_EQ(XInputLayer::GetVibrations()[1].uiLeftMotor, 32767);  // truncated
  EXPECT_EQ(XInputLayer::GetVibrations()[1].uiRightMotor, 65535);

  // Releasing a running pad stops it; releasing a still one sends nothing.
  Pad()->Release();
  ASSERT_EQ(XInputLayer::GetVibrations().size(), 3u);
  EXPECT_EQ(XInputLayer::GetVibrations()[2].uiLeftMotor, 0);
  EXPECT_EQ(XInputLayer::GetVibrations()[2].uiRightMotor, 0);
  Pad()->Release();
  EXPECT_EQ(XInputLayer::GetVibrations().size(), 3u);
}
