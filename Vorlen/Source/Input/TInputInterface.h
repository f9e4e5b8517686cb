// The one engine object through which all input reaches the program. It owns
// the input devices (keyboard, mouse, game controllers), lets each update
// itself once a frame and turns its changes into input events, which it
// hands at once to every listener of its input-event emitter: there is no
// queue. A second emitter reports controllers found and lost. A back end
// derives from it, creates the devices and binds them to the window.
#pragma once

#include "Vorlen/TEmitter.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {

class TInputDevice;

class TInputInterface : public TObject, public TSingleton<TInputInterface>
{
  TDECLARE_CLASS(TInputInterface, TObject)

public:
  enum EVENT_TYPE : TINT32
  {
    EVENT_TYPE_DOWN = 0,      // also the first step of a wheel notch run
    EVENT_TYPE_UP = 1,        // also its last step
    EVENT_TYPE_REPEAT = 2,    // auto-repeat; also the middle steps of a wheel run
    EVENT_TYPE_POSITION = 3,  // absolute stick position, two floats in [-1, 1], every frame
    EVENT_TYPE_MOTION = 4,    // relative motion, only when not zero
  };

  enum DEVICE_STATUS : TINT32
  {
    DEVICE_STATUS_CONNECTED = 0,
    DEVICE_STATUS_DISCONNECTED = 1,
  };

  static constexpr TINT32 MAX_EVENT_TEXT = 3;

  // One change of one doodad: built on the stack, thrown, discarded.
  class InputEvent
  {
  public:
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType);
    // At most three characters, the rest zero.
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, const TWCHAR* a_wszText);
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TINT32 a_iMagnitude1);
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TINT32 a_iMagnitude1, TINT32 a_iMagnitude2);
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TFLOAT a_fMagnitude1);
    InputEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType, TFLOAT a_fMagnitude1, TFLOAT a_fMagnitude2);

    TINT32 GetDoodad() const { return m_iDoodad; }
    EVENT_TYPE GetEventType() const { return m_eEventType; }
    TInputDevice* GetSource() const { return m_pSource; }
    TINT32 GetAxisCount() const { return m_iAxisCount; }
    TBOOL IsMagnitudeFloat() const { return m_bMagnitudeFloat; }
    // The typed text: up to three characters, terminated only when shorter.
    const TWCHAR* GetString() const { return m_wszString; }
    // A float magnitude reads as -1, 0 or 1 (beyond -0.5 and 0.5).
    TINT32 GetMagnitudeInt(TINT32 a_iAxis) const;
    TFLOAT GetMagnitudeFloat(TINT32 a_iAxis) const;

    // The source repeats the doodad while it is held.
    TBOOL StartRepeat(TFLOAT a_fFirstDelay, TFLOAT a_fRepeatDelay) const;
    TBOOL StartRepeat() const { return StartRepeat(0.0f, 0.0f); }

  private:
    union Magnitude {
      TINT32 iValue;
      TFLOAT fValue;
    };

    TINT32 m_iDoodad;
    EVENT_TYPE m_eEventType;
    TBOOL m_bMagnitudeFloat;
    TINT8 m_iAxisCount;
    TInputDevice* m_pSource;
    TWCHAR m_wszString[MAX_EVENT_TEXT];
    Magnitude m_aMagnitudes[2];
  };

  struct DeviceStatusEvent
  {
    TInputDevice* m_pDevice;
    DEVICE_STATUS m_eStatus;
  };

  typedef TNodeList<TInputDevice> t_DeviceList;
  typedef TEmitter<TInputInterface, InputEvent> t_InputEventEmitter;
  typedef TEmitter<TInputInterface, DeviceStatusEvent> t_DeviceStatusEmitter;

  TInputInterface();
  // Every device still in the list is deleted.
  ~TInputInterface() override;

  // Creates the back end and its devices.
  virtual TBOOL Initialise() = 0;
  // Releases the devices and the back end.
  virtual TBOOL Deinitialise() = 0;
  // Each calls every device, never stopping early; true when all succeeded.
  virtual TBOOL AcquireAll();
  virtual TBOOL UnacquireAll();
  virtual TBOOL FlushAll();
  virtual void SetExclusiveMode(TBOOL a_bExclusive);
  virtual TBOOL GetExclusiveMode() const;
  // Updates the acquired devices, then has every device throw its events;
  // the number of events thrown.
  virtual TINT32 ProcessEvents(TFLOAT a_fDeltaTime);
  virtual void StopAllRepeats();

  // The interface owns the devices in its list; RemoveDevice hands one back.
  void AddDevice(TInputDevice* a_pDevice);
  void RemoveDevice(TInputDevice* a_pDevice);
  void ReleaseAllDevices();

  // Throws an event of the plain form at once (injected input).
  void SendEvent(TInputDevice* a_pSource, TINT32 a_iDoodad, EVENT_TYPE a_eType);

  // The a_uiIndex-th device (from 0) whose class is a_pClass or derives
  // from it; null when there are fewer.
  TInputDevice* GetDeviceByIndex(const TClass* a_pClass, TUINT32 a_uiIndex) const;
  // The typed form (defined with TInputDevice); asserts the class.
  template <class C>
  C* GetDeviceByIndex(TUINT32 a_uiIndex = 0) const;

  t_DeviceList& GetDeviceList() { return m_oDeviceList; }
  t_InputEventEmitter& GetInputEventEmitter() { return m_oInputEventEmitter; }
  t_DeviceStatusEmitter& GetDeviceStatusEmitter() { return m_oDeviceStatusEmitter; }

private:
  TBOOL m_bExclusiveMode;
  t_DeviceList m_oDeviceList;
  t_InputEventEmitter m_oInputEventEmitter;
  t_DeviceStatusEmitter m_oDeviceStatusEmitter;
};

}  // namespace Vorlen
