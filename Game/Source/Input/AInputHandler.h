// The game's input task, a child of the root task. It owns the engine's
// input interface, has it poll the devices early in each frame, and takes
// every input event: it drops events of controllers it does not list and all
// events while the system is paused, follows which kind of device the player
// uses (keyboard and mouse, or a controller, XInput or DirectInput), and
// hands each event to the game-state controller and then to the players'
// control components. It also follows controllers lost and found, puts the
// GUI cursor where the mouse is after a pause, and drives the rumble motors
// from timed effects.
#pragma once

#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Input/TInputInterface.h"
#include "Math/TVector4.h"
#include "Services/AGameMode.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TListener.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TTask.h"

class AInputHandler : public Vorlen::TTask, public Vorlen::TSingleton<AInputHandler>
{
  TDECLARE_CLASS(AInputHandler, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_CONTROLLERS = 8;
  static constexpr Vorlen::TINT32 MAX_NUM_LOST_CONTROLLERS = 8;
  static constexpr Vorlen::TINT32 MAX_NUM_RUMBLES = 32;
  // Stick movement (|x| + |y|) that makes a controller the active device.
  static constexpr Vorlen::TFLOAT CONTROLLER_ACTIVATION_MAGNITUDE = 0.1f;

  enum FADE_MODE : Vorlen::TINT32
  {
    FADE_MODE_CONSTANT = 0,
    FADE_MODE_LINEAR = 1,
    FADE_MODE_QUADRATIC = 2,
  };

  struct RumbleParams
  {
    Vorlen::TFLOAT m_fStrength;  // peak motor speed, 0 to 1
    Vorlen::TFLOAT m_fMinimum;   // floor of the current speed (controller effects)
    Vorlen::TFLOAT m_fCurrent;   // the starting speed of a constant effect
    Vorlen::TFLOAT m_fDuration;  // seconds; -1: endless
    Vorlen::TFLOAT m_fElapsed;
    Vorlen::TFLOAT m_fInnerRadius;  // positional effects: full speed up to here
    Vorlen::TFLOAT m_fOuterRadius;  // no effect from here on
    Vorlen::TINT32 m_eFadeMode;
  };
  static_assert(sizeof(RumbleParams) == 32);

  // One record of an effect pool.
  struct RumbleEffect : public Vorlen::T2DList<RumbleEffect>::Node
  {
    RumbleEffect();
    // Advances by a frame; true once finished. a_bMinimum applies the floor.
    Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bMinimum);

    RumbleParams m_oParams;
    Vorlen::TInputDeviceController* m_pController;
    Vorlen::TVector4 m_vPosition;
  };
  typedef Vorlen::T2DList<RumbleEffect> t_RumbleList;

  // A controller lost while recording was on.
  struct LostController
  {
    Vorlen::TINT32 m_iUnused;  // -1
    Vorlen::TINT32 m_iControllerIndex;
  };

  // Creates the input interface of the class "TInputDXInterface".
  AInputHandler();
  ~AInputHandler() override;

  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  // Listeners.
  Vorlen::TBOOL ProcessInputEvent(Vorlen::TInputInterface* a_pInterface, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  Vorlen::TBOOL OnDeviceStatusChanged(Vorlen::TInputInterface* a_pInterface, const Vorlen::TInputInterface::DeviceStatusEvent* a_pEvent);
  Vorlen::TBOOL OnPause(Vorlen::TSystemManager* a_pSystemManager, const Vorlen::TBOOL* a_pPaused);

  Vorlen::TInputInterface* GetInputInterface() const { return m_pInputInterface; }
  Vorlen::TInputDeviceMouse* GetMouseDevice() const { return m_pMouse; }
  Vorlen::TInputDeviceKeyboard* GetKeyboardDevice() const { return m_pKeyboard; }
  // The devices in use live in the game-mode record, which the world reads.
  Vorlen::TInputDeviceController* GetMainController() const { return AGameMode::GetMainController(); }
  Vorlen::TInputDeviceController* GetLostMainController() const { return m_pLostMainController; }
  // The n-th controller the game listens to, or null.
  Vorlen::TInputDeviceController* GetController(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetNumControllers() const;

  Vorlen::TBOOL IsControllerUsed() const { return AGameMode::IsControllerUsed(); }
  void SetControllerUsed(Vorlen::TBOOL a_bUsed) { AGameMode::SetControllerUsed(a_bUsed); }
  Vorlen::TBOOL IsControllerXInput() const { return AGameMode::IsControllerXInput(); }
  Vorlen::TBOOL HadInputLastFrame() const { return m_bHadInput; }
  Vorlen::TBOOL IsInputPaused() const { return m_bInputPaused; }
  Vorlen::TBOOL IsRecordingLostControllers() const { return m_bRecordLostControllers; }
  void SetRecordLostControllers(Vorlen::TBOOL a_bRecord) { m_bRecordLostControllers = a_bRecord; }
  Vorlen::TINT32 GetNumLostControllers() const { return m_iNumLostControllers; }
  const LostController& GetLostController(Vorlen::TINT32 a_iIndex) const { return m_aLostControllers[a_iIndex & (MAX_NUM_LOST_CONTROLLERS - 1)]; }
  // The mouse, the keyboard or the main controller.
  Vorlen::TBOOL IsValidDevice(const Vorlen::TInputDevice* a_pDevice) const;

  // Rumble: a handle (0 when nothing was started).
  Vorlen::TINT32 SetRumble(Vorlen::TInputDeviceController* a_pController, const RumbleParams& a_rParams);
  void RemoveRumble(Vorlen::TINT32 a_iHandle, Vorlen::TInputDeviceController* a_pController);
  void StopRumble(Vorlen::TInputDeviceController* a_pController);
  void StopAllRumbles();
  void SetRumblePaused(Vorlen::TBOOL a_bPaused);
  void SetRumbleEnabled(Vorlen::TBOOL a_bEnabled);
  void SetRumblePosition(Vorlen::TInputDeviceController* a_pController, const Vorlen::TVector4& a_rPosition);
  // An effect felt from a place in the world, weaker with the distance from
  // the listener position; a handle (0 when nothing was started).
  Vorlen::TINT32 SetPositionalRumble(const Vorlen::TVector4& a_rPosition, const RumbleParams& a_rParams);
  Vorlen::TBOOL IsRumbleEnabled() const { return m_bRumbleEnabled; }
  Vorlen::TBOOL IsRumblePaused() const { return m_bRumblePaused; }
  Vorlen::TInputDeviceController* GetRumblingController() const { return m_pRumblingController; }
  Vorlen::TINT32 GetNumActiveRumbles() const { return m_oActiveControllerEffects.Size(); }

private:
  void UpdateRumbles(Vorlen::TFLOAT a_fDeltaTime);
  void FreeAllEffects();
  Vorlen::TBOOL IsListedController(const Vorlen::TInputDevice* a_pDevice) const;

  static Vorlen::TBOOL OnInputEvent(AInputHandler* a_pThis, Vorlen::TInputInterface* a_pInterface, Vorlen::TInputInterface::InputEvent* a_pEvent);
  static Vorlen::TBOOL OnDeviceStatus(AInputHandler* a_pThis, Vorlen::TInputInterface* a_pInterface,
                                      Vorlen::TInputInterface::DeviceStatusEvent* a_pEvent);
  static Vorlen::TBOOL OnSystemPause(AInputHandler* a_pThis, Vorlen::TSystemManager* a_pSystemManager, Vorlen::TBOOL* a_pPaused);

  Vorlen::TInputInterface* m_pInputInterface;
  Vorlen::TInputDeviceMouse* m_pMouse;
  Vorlen::TInputDeviceKeyboard* m_pKeyboard;
  Vorlen::T2Vector<Vorlen::TInputDeviceController*, MAX_NUM_CONTROLLERS> m_aControllers;
  Vorlen::TInputDeviceController* m_pLostMainController;
  Vorlen::TListener<AInputHandler, Vorlen::TInputInterface, Vorlen::TInputInterface::InputEvent> m_oInputListener;
  Vorlen::TListener<AInputHandler, Vorlen::TInputInterface, Vorlen::TInputInterface::DeviceStatusEvent> m_oDeviceStatusListener;
  Vorlen::TListener<AInputHandler, Vorlen::TSystemManager, Vorlen::TBOOL> m_oPauseListener;
  Vorlen::TBOOL m_bInputPaused;
  Vorlen::TBOOL m_bHadInput;
  Vorlen::TBOOL m_bRecordLostControllers;
  Vorlen::TINT32 m_iNumLostControllers;
  LostController m_aLostControllers[MAX_NUM_LOST_CONTROLLERS];
  Vorlen::TBOOL m_bRumblePaused;
  RumbleEffect* m_pPositionalEffects;
  t_RumbleList m_oFreePositionalEffects;
  RumbleEffect* m_pControllerEffects;
  t_RumbleList m_oFreeControllerEffects;
  t_RumbleList m_oActivePositionalEffects;
  Vorlen::TVector4 m_vListenerPosition;
  Vorlen::TInputDeviceController* m_pRumblingController;
  t_RumbleList m_oActiveControllerEffects;
  Vorlen::TBOOL m_bRumbleEnabled;
};
