// Fakes for the input interface's tests: an interface without a back end,
// devices whose answers the test sets, and a recorder of thrown events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Input/TInputInterface.h"
#include "Vorlen/TListener.h"

namespace inputtest {

using namespace Vorlen;

// Only the two pure start and stop steps are filled in. The device list, acquisition, event
// processing and emitters that the tests exercise are those of TInputInterface itself.
class FakeInterface : public TInputInterface
{
public:
  TBOOL Initialise() override { return TTRUE; }
  TBOOL Deinitialise() override
  {
    ReleaseAllDevices();
    return TTRUE;
  }
};

// Every event and status report, copied.
class EventRecord
{
public:
  // Holds values, not the thrown event, so a test can read it after the throw has ended. pSource
  // is the one pointer and is only good while the device lives.
  struct Event
  {
    TINT32 iDoodad;
    TInputInterface::EVENT_TYPE eType;
    TInputDevice* pSource;
    std::u16string oText;
    TINT32 iAxes;
    bool bFloat;
    float afValues[2];
    int aiValues[2];
  };

  explicit EventRecord(TInputInterface& a_rInterface, TINT32 a_iPriority = 0);

  std::vector<Event> m_aEvents;
  std::vector<TInputInterface::DeviceStatusEvent> m_aStatus;

  // The events other than positions (thrown every frame).
  std::vector<Event> Changes() const;
  // Empties both lists but leaves the listeners connected, so the next frame is recorded from a
  // clean start.
  void Clear()
  {
    m_aEvents.clear();
    m_aStatus.clear();
  }

private:
  static TBOOL OnEvent(EventRecord* a_pRecord, TInputInterface*, TInputInterface::InputEvent* a_pEvent);
  static TBOOL OnStatus(EventRecord* a_pRecord, TInputInterface*, TInputInterface::DeviceStatusEvent* a_pEvent);
  // Both listeners are connected with this record as their context, so a record must stay at the
  // address where it was built.
  TListener<EventRecord, TInputInterface, TInputInterface::InputEvent> m_oEventListener;
  TListener<EventRecord, TInputInterface, TInputInterface::DeviceStatusEvent> m_oStatusListener;
};

// A device of the base class whose acquisition and held doodads are set.
class FakeDevice : public TInputDevice
{
public:
  TBOOL Acquire() override
  {
    m_iAcquireCalls++;
    // The acquired flag follows the scripted answer, so a refused acquisition also marks the
    // device as not acquired.
    SetAcquired(m_bAcquireResult);
    return m_bAcquireResult;
  }
  TBOOL Unacquire() override
  {
    m_iUnacquireCalls++;
    // The flag is cleared even when the scripted answer is a failure.
    SetAcquired(TFALSE);
    return m_bUnacquireResult;
  }
  void Release() override { m_iReleaseCalls++; }
  void Update(TFLOAT) override { m_iUpdateCalls++; }
  TBOOL Flush() override { return m_bFlushResult; }
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override
  {
    m_iProcessCalls++;
    // Real repeats are thrown and counted; m_iEventsToReport is only added to the number, without
    // an event behind it. With 3 set and no repeats, the call returns 3 and the record stays
    // empty.
    return ProcessRepeats(a_rEmitter, a_fDeltaTime) + m_iEventsToReport;
  }
  TINT32 GetButtonCount() const override { return 0; }
  TINT32 GetAxisCount() const override { return 0; }
  TBOOL GetDoodadProperties(TINT32, DoodadProperties&) const override { return TFALSE; }
  const char* GetButtonFromDoodad(TINT32) const override { return "UNKNOWN"; }
  TBOOL IsDown(TINT32 a_iDoodad) const override
  {
    // The list is searched on each call, so Hold and Let take effect at the next question.
    // Auto-repeat depends on this answer to notice a release.
    for (TINT32 iDoodad : m_aHeld)
      if (iDoodad == a_iDoodad) return TTRUE;
    return TFALSE;
  }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32, TINT32) const override { return 0.0f; }
  TBOOL IsEnabled() const override { return TTRUE; }

  // A doodad held twice is listed twice; Let removes all its copies.
  void Hold(TINT32 a_iDoodad) { m_aHeld.push_back(a_iDoodad); }
  void Let(TINT32 a_iDoodad)
  {
    // After an erase the next element sits at the same index, so i steps back before the loop
    // steps forward. At index 0 the unsigned value wraps and the increment brings it back to 0.
    for (size_t i = 0; i < m_aHeld.size(); i++)
      if (m_aHeld[i] == a_iDoodad) m_aHeld.erase(m_aHeld.begin() + long(i--));
  }

  // The three results start as success, so a test scripts only the failures it wants.
  TBOOL m_bAcquireResult = TTRUE;
  TBOOL m_bUnacquireResult = TTRUE;
  TBOOL m_bFlushResult = TTRUE;
  TINT32 m_iEventsToReport = 0;
  int m_iAcquireCalls = 0;
  int m_iUnacquireCalls = 0;
  int m_iReleaseCalls = 0;
  int m_iUpdateCalls = 0;
  int m_iProcessCalls = 0;
  std::vector<TINT32> m_aHeld;
};

// A keyboard whose keys the test holds; it runs the base's virtual controls.
class FakeKeyboard : public TInputDeviceKeyboard
{
public:
  TBOOL Acquire() override
  {
    SetAcquired(m_bAcquired);
    return m_bAcquired;
  }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(TFLOAT) override {}
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override
  {
    m_iProcessCalls++;
    // Virtual keys are thrown first and their state is updated afterwards. FakeController divides
    // the work differently: it updates in Update and throws in ProcessEvents.
    const TINT32 iCount = ProcessRepeats(a_rEmitter, a_fDeltaTime) + ProcessVirtualButtons(a_rEmitter, a_fDeltaTime);
    UpdateVirtualButtons();
    return iCount;
  }
  TINT32 GetButtonCount() const override { return 0; }
  // Only the low seven bits select the slot, so the device part of an id drops out: 0x2002E reads
  // slot 0x2E. Tests must write m_aDown with the same mask. The mask also keeps any id within the
  // 128 entries.
  TBOOL IsDown(TINT32 a_iDoodad) const override { return m_aDown[a_iDoodad & 0x7F]; }
  TBOOL IsEnabled() const override { return TTRUE; }
  TBOOL IsShiftDown() const override { return IsDown(KEY_LSHIFT) || IsDown(KEY_RSHIFT); }
  TBOOL IsControlDown() const override { return IsDown(KEY_LCONTROL) || IsDown(KEY_RCONTROL); }
  TBOOL IsAltDown() const override { return IsDown(KEY_LMENU) || IsDown(KEY_RMENU); }
  TBOOL WasDown(TINT32) const override { return TFALSE; }
  const TWCHAR* GetKeyText(TINT32) const override { return u""; }

  bool m_aDown[128] = {};
  TBOOL m_bAcquired = TTRUE;
  int m_iProcessCalls = 0;
};

// A mouse that can never be acquired. What a test sees from it must therefore come from the
// injected buttons, which IsDown reads directly.
class FakeMouse : public TInputDeviceMouse
{
public:
  TBOOL Acquire() override { return TFALSE; }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  void Update(TFLOAT) override {}
  TINT32 ProcessEvents(t_Emitter&, TFLOAT) override
  {
    // Counts calls and throws nothing, not even repeats, so a repeat seen from this mouse was not
    // thrown by this method.
    m_iProcessCalls++;
    return 0;
  }
  TINT32 GetButtonCount() const override { return 3; }
  TINT32 GetAxisCount() const override { return 3; }
  TBOOL IsDown(TINT32 a_iDoodad) const override { return Dev_IsButtonDown(a_iDoodad); }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32, TINT32) const override { return 0.0f; }
  TBOOL IsEnabled() const override { return TTRUE; }
  int m_iProcessCalls = 0;
};

// A controller whose sticks and buttons the test sets.
class FakeController : public TInputDeviceController
{
public:
  TBOOL Acquire() override
  {
    SetAcquired(TTRUE);
    return TTRUE;
  }
  TBOOL Unacquire() override { return TTRUE; }
  void Release() override {}
  // Virtual buttons are worked out from the sticks here, so a stick set by the test counts only
  // once Update has run.
  void Update(TFLOAT) override { UpdateVirtualButtons(); }
  TINT32 ProcessEvents(t_Emitter& a_rEmitter, TFLOAT a_fDeltaTime) override { return ProcessVirtualButtons(a_rEmitter, a_fDeltaTime); }
  TINT32 GetButtonCount() const override { return 12; }
  TINT32 GetAxisCount() const override { return 2; }
  TBOOL IsDown(TINT32 a_iDoodad) const override
  {
    // A negative index means the id is no real button. The base class then answers, which is how
    // the virtual stick buttons get their state.
    const TINT32 iIndex = GetButtonIndex(a_iDoodad);
    return iIndex >= 0 ? m_aButtons[iIndex] : TInputDeviceController::IsDown(a_iDoodad);
  }
  TINT32 GetAxisInt(TINT32, TINT32) const override { return 0; }
  TFLOAT GetAxisFloat(TINT32 a_iDoodad, TINT32 a_iAxis) const override
  {
    // The mask keeps the axis within the two entries, so axis 2 would read axis 0 again.
    if (a_iDoodad == STICK_LEFT) return m_afLeft[a_iAxis & 1];
    if (a_iDoodad == STICK_RIGHT) return m_afRight[a_iAxis & 1];
    return 0.0f;
  }
  TBOOL IsEnabled() const override { return TTRUE; }
  TINT32 GetControllerIndex() const override { return 0; }

  float m_afLeft[2] = {0.0f, 0.0f};
  float m_afRight[2] = {0.0f, 0.0f};
  bool m_aButtons[16] = {};
};

}  // namespace inputtest
