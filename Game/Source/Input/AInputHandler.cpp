/*
 * Connects the game to the input interface and its devices, and picks the rumble strength for one
 * controller at a time. The constructor makes the interface, OnCreate initialises it, gathers
 * devices, connects the listeners and builds the effect pools, and OnUpdate then processes events
 * and rumbles. An input event first settles which kind of device is in use, then goes to the game
 * states and, if they decline it, to the player controls. Rumble effects come from two fixed
 * pools, one for controller effects and one for positional ones, and move between a free and an
 * active list.
 */
#include "Input/AInputHandler.h"

#include "AOptions.h"
#include "Debug/APrimeDebug.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Platform/Windows/TInputDXDeviceController.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Platform/Windows/TInputXInputDeviceController.h"
#include "Tasks/ARootTask.h"
#include "Units/Player/AControlComponentManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AInputHandler, TTask, 0, 1)

namespace {

// The interface is made by class name; this keeps its class in every
// program that has the handler.
TClass* const s_pInterfaceClass = &TGetClass(TInputDXInterface);

// The first effect of a list, taken out of it; null when it is empty.
AInputHandler::RumbleEffect* TakeFirst(AInputHandler::t_RumbleList& a_rList)
{
  return a_rList.IsEmpty() ? TNULL : a_rList.PopFront();
}

// The handle is the effect's address, so it must fit a positive 32-bit integer. Zero stays free to
// mean that no effect was started.
TINT32 HandleOf(const AInputHandler::RumbleEffect* a_pEffect)
{
  const intptr_t iAddress = reinterpret_cast<intptr_t>(a_pEffect);
  TASSERT(iAddress > 0 && iAddress <= 0x7FFFFFFF);
  return TINT32(iAddress);
}

}  // namespace

// Effects

AInputHandler::RumbleEffect::RumbleEffect() : m_pController(TNULL), m_vPosition(0.0f, 0.0f, 0.0f, 0.0f)
{
  m_oParams = RumbleParams{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, FADE_MODE_LINEAR};
}

// Works out the current strength, then advances the clock; true means the effect has ended. With
// duration 2, strength 0.8 and 0.5 elapsed, linear fading gives 0.75 * 0.8 = 0.6 and quadratic
// 0.75 * 0.75 * 0.8 = 0.45. Any other fade mode keeps the m_fCurrent that the caller supplied.
TBOOL AInputHandler::RumbleEffect::Update(TFLOAT a_fDeltaTime, TBOOL a_bMinimum)
{
  RumbleParams& rParams = m_oParams;
  // A duration of -1 never ends. Its elapsed time does not advance, so an effect started at 0
  // keeps a fade factor of 1 - 0 / -1 = 1 and plays at full strength.
  const TBOOL bEndless = rParams.m_fDuration == -1.0f;
  if (!bEndless && rParams.m_fElapsed > rParams.m_fDuration) return TTRUE;
  if (rParams.m_eFadeMode == FADE_MODE_LINEAR)
  {
    rParams.m_fCurrent = (1.0f - rParams.m_fElapsed / rParams.m_fDuration) * rParams.m_fStrength;
  }
  else if (rParams.m_eFadeMode == FADE_MODE_QUADRATIC)
  {
    const TFLOAT fLeft = 1.0f - rParams.m_fElapsed / rParams.m_fDuration;
    rParams.m_fCurrent = fLeft * fLeft * rParams.m_fStrength;
  }
  // Keeps a fading effect from dropping below its minimum until it ends. UpdateRumbles asks for
  // this on controller effects but not on positional ones.
  if (a_bMinimum && rParams.m_fMinimum > rParams.m_fCurrent) rParams.m_fCurrent = rParams.m_fMinimum;
  if (!bEndless) rParams.m_fElapsed += a_fDeltaTime;
  return TFALSE;
}

// Task

AInputHandler::AInputHandler()
    : m_pInputInterface(TNULL),
      m_pMouse(TNULL),
      m_pKeyboard(TNULL),
      m_pLostMainController(TNULL),
      m_bInputPaused(TFALSE),
      m_bHadInput(TFALSE),
      m_bRecordLostControllers(TFALSE),
      m_iNumLostControllers(0),
      m_bRumblePaused(TFALSE),
      m_pPositionalEffects(TNULL),
      m_pControllerEffects(TNULL),
      m_vListenerPosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_pRumblingController(TNULL),
      m_bRumbleEnabled(TFALSE)
{
  AGameMode::ResetInputDevices();
  // The callback captures nothing and looks the handler up on each call, so it does nothing when
  // there is no singleton. The destructor removes it.
  AOptions::SetRumbleListener([](TBOOL a_bEnabled) {
    if (AInputHandler* pInput = GetSingleton()) pInput->SetRumbleEnabled(a_bEnabled);
  });
  for (LostController& rLost : m_aLostControllers) rLost = LostController{-1, -1};
  TClass* pClass = TClass::Find(s_pInterfaceClass->GetName());
  TObject* pObject = pClass ? pClass->CreateObject() : TNULL;
  TInputInterface* pInputInterface = pObject && pObject->IsA(&TGetClass(TInputInterface)) ? static_cast<TInputInterface*>(pObject) : TNULL;
  TASSERT(pInputInterface && pInputInterface->IsA( &TGetClass( TInputInterface ) ));
  // An object of the wrong class is deleted here, because m_pInputInterface stays null and nothing
  // else would hold it.
  if (pObject && !pInputInterface) pObject->Delete();
  m_pInputInterface = pInputInterface;
}

AInputHandler::~AInputHandler()
{
  // The listeners are disconnected before the interface is destroyed, since two of them are
  // connected to emitters that belong to it.
  m_oInputListener.Disconnect();
  m_oDeviceStatusListener.Disconnect();
  m_oPauseListener.Disconnect();
  FreeAllEffects();
  // Destroys the interface only while it is still the registered singleton, so a different one put
  // in its place is left alone.
  if (m_pInputInterface && TInputInterface::GetSingleton() == m_pInputInterface) TInputInterface::DestroySingleton();
  m_pInputInterface = TNULL;
  AGameMode::ResetInputDevices();
  AOptions::SetRumbleListener(TNULL);
}

TBOOL AInputHandler::OnCreate()
{
  if (m_pInputInterface)
  {
    // Initialise comes before the device lookups below, which read what the interface holds.
    m_pInputInterface->Initialise();
    m_pMouse = m_pInputInterface->GetDeviceByIndex<TInputDeviceMouse>(0);
    m_pKeyboard = m_pInputInterface->GetDeviceByIndex<TInputDeviceKeyboard>(0);
    AOptions* pOptions = AOptions::GetSingleton();
    // With controllers switched off in the options the list stays empty, and ProcessInputEvent
    // then rejects their events as coming from an unlisted device.
    if (pOptions && pOptions->IsControllerEnabled())
    {
      TInputInterface::t_DeviceList& rDevices = m_pInputInterface->GetDeviceList();
      for (TInputDevice* pDevice = rDevices.Begin(); pDevice != rDevices.End(); pDevice = pDevice->Next())
      {
        if (!pDevice->IsA(&TGetClass(TInputDXDeviceController)) && !pDevice->IsA(&TGetClass(TInputXInputDeviceController))) continue;
        if (!TVERIFY_TEXT(!m_aControllers.IsFull(), "m_iNumElements < CAPACITY", "TASSERT")) break;
        m_aControllers.PushBack(static_cast<TInputDeviceController*>(pDevice));
      }
    }
    m_oInputListener.Connect(m_pInputInterface->GetInputEventEmitter(), this, &AInputHandler::OnInputEvent, 0);
    m_oDeviceStatusListener.Connect(m_pInputInterface->GetDeviceStatusEmitter(), this, &AInputHandler::OnDeviceStatus, 0);
  }
  m_oPauseListener.Connect(g_oSystemManager.GetPauseEmitter(), this, &AInputHandler::OnSystemPause, 0);

  // Clears pools left from an earlier OnCreate, so that creating the task again neither leaks the
  // arrays nor leaves old effects in the lists.
  FreeAllEffects();
  m_pPositionalEffects = new RumbleEffect[MAX_NUM_RUMBLES];
  m_pControllerEffects = new RumbleEffect[MAX_NUM_RUMBLES];
  // Every effect starts on its free list. From here on the pools do not grow, and a rumble request
  // made while the free list is empty returns 0.
  for (TINT32 i = 0; i < MAX_NUM_RUMBLES; i++) m_oFreePositionalEffects.PushBack(&m_pPositionalEffects[i]);
  for (TINT32 i = 0; i < MAX_NUM_RUMBLES; i++) m_oFreeControllerEffects.PushBack(&m_pControllerEffects[i]);

  AOptions* pOptions = AOptions::GetSingleton();
  m_bRumbleEnabled = pOptions && pOptions->IsRumbleEnabled();
  return TTRUE;
}

TBOOL AInputHandler::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Cleared before events are processed, so the flag covers only input handled since this update
  // began.
  m_bHadInput = TFALSE;
  if (m_pInputInterface)
  {
    m_pInputInterface->AcquireAll();
    m_pInputInterface->ProcessEvents(a_fDeltaTime);
  }
  APrimeDebug::Update(a_fDeltaTime);
  // While rumble is paused the effects are not updated, so their elapsed time stands still and
  // they resume where they stopped.
  if (!m_bRumblePaused) UpdateRumbles(a_fDeltaTime);
  return TTRUE;
}

void AInputHandler::OnDestroy()
{
  m_oInputListener.Disconnect();
  m_oDeviceStatusListener.Disconnect();
  m_oPauseListener.Disconnect();
  FreeAllEffects();
  TTask::OnDestroy();
}

// Empties all four lists before deleting the arrays their entries live in. StopAllRumbles moves
// the active positional effects to their free list, and the loops drain that list and the two
// controller lists. Calling this twice is fine: the lists are empty and deleting a null array does
// nothing.
void AInputHandler::FreeAllEffects()
{
  StopAllRumbles();
  while (TakeFirst(m_oActiveControllerEffects)) {}
  while (TakeFirst(m_oFreeControllerEffects)) {}
  while (TakeFirst(m_oFreePositionalEffects)) {}
  delete[] m_pPositionalEffects;
  delete[] m_pControllerEffects;
  m_pPositionalEffects = TNULL;
  m_pControllerEffects = TNULL;
  m_pRumblingController = TNULL;
}

// Events

TBOOL AInputHandler::OnInputEvent(AInputHandler* a_pThis, TInputInterface* a_pInterface, TInputInterface::InputEvent* a_pEvent)
{
  return a_pThis->ProcessInputEvent(a_pInterface, a_pEvent);
}

TBOOL AInputHandler::OnDeviceStatus(AInputHandler* a_pThis, TInputInterface* a_pInterface, TInputInterface::DeviceStatusEvent* a_pEvent)
{
  return a_pThis->OnDeviceStatusChanged(a_pInterface, a_pEvent);
}

TBOOL AInputHandler::OnSystemPause(AInputHandler* a_pThis, TSystemManager* a_pSystemManager, TBOOL* a_pPaused)
{
  return a_pThis->OnPause(a_pSystemManager, a_pPaused);
}

TBOOL AInputHandler::IsListedController(const TInputDevice* a_pDevice) const
{
  for (TINT32 i = 0; i < m_aControllers.Size(); i++)
    if (m_aControllers[i] == a_pDevice) return TTRUE;
  return TFALSE;
}

// Returns true when a game state or the player controls took the event. Events are turned away
// while input is paused, or when the source is not the mouse, the keyboard or a listed controller.
TBOOL AInputHandler::ProcessInputEvent(TInputInterface*, const TInputInterface::InputEvent* a_pEvent)
{
  if (m_bInputPaused || !a_pEvent) return TFALSE;
  TInputDevice* pSource = a_pEvent->GetSource();
  const TBOOL bFromMouse = pSource && pSource == m_pMouse;
  const TBOOL bFromKeyboard = pSource && pSource == m_pKeyboard;
  if (!bFromMouse && !bFromKeyboard && !IsListedController(pSource)) return TFALSE;
  const TBOOL bFromController = !bFromMouse && !bFromKeyboard;
  const TInputInterface::EVENT_TYPE eType = a_pEvent->GetEventType();

  // Only the first controller in the list can become the main one this way, and only with a button
  // press while there is no main controller.
  if (!AGameMode::GetMainController() && bFromController && eType == TInputInterface::EVENT_TYPE_DOWN && m_aControllers.Size() > 0 && m_aControllers[0] == pSource)
    AGameMode::SetMainController(static_cast<TInputDeviceController*>(pSource));

  if (!AGameMode::IsControllerUsed() && bFromController)
  {
    TFLOAT fMagnitude = 0.0f;
    // Stick movement counts by the sum of both absolute axes, so (0.3, -0.4) gives 0.7. Small
    // movements stay below the threshold and do not switch the game to the controller; a button
    // press switches at once.
    if (eType == TInputInterface::EVENT_TYPE_POSITION && a_pEvent->GetAxisCount() == 2)
    {
      const TFLOAT fX = a_pEvent->GetMagnitudeFloat(0);
      const TFLOAT fY = a_pEvent->GetMagnitudeFloat(1);
      fMagnitude = (fX < 0.0f ? -fX : fX) + (fY < 0.0f ? -fY : fY);
    }
    if (fMagnitude >= CONTROLLER_ACTIVATION_MAGNITUDE || eType == TInputInterface::EVENT_TYPE_DOWN)
    {
      AGameMode::SetControllerUsed(TTRUE);
      AGameMode::SetControllerXInput(pSource->IsA(&TGetClass(TInputXInputDeviceController)));
      TDebug_FinalPrintf("Controller is active (XInput: %d)\n", AGameMode::IsControllerXInput() ? 1 : 0);
    }
  }
  else if (AGameMode::IsControllerUsed() && eType != TInputInterface::EVENT_TYPE_POSITION && (bFromMouse || bFromKeyboard))
  {
    AGameMode::SetControllerUsed(TFALSE);
    StopAllRumbles();
    TDebug_FinalPrintf("Controller is not active anymore due to %s\n", pSource->GetClass()->GetName());
  }

  AGameStateController* pStates = AGameStateController::GetSingleton();
  // Game states come first, and an event they accept never reaches the player controls.
  if (pStates && pStates->ProcessInput(a_pEvent))
  {
    m_bHadInput = TTRUE;
    return TTRUE;
  }
  ARootTask* pRoot = ARootTask::GetSingleton();
  // The control components are asked only once the game system has been created.
  if (pRoot && pRoot->IsGameSystemCreated())
  {
    AControlComponentManager* pControls = AControlComponentManager::GetSingleton();
    if (pControls && pControls->ProcessInput(*a_pEvent))
    {
      m_bHadInput = TTRUE;
      return TTRUE;
    }
  }
  // A mouse event counts as input even when nobody handled it, although the result is still false.
  if (bFromMouse) m_bHadInput = TTRUE;
  return TFALSE;
}

TBOOL AInputHandler::OnDeviceStatusChanged(TInputInterface*, const TInputInterface::DeviceStatusEvent* a_pEvent)
{
  if (!a_pEvent || !a_pEvent->m_pDevice || !a_pEvent->m_pDevice->IsA(&TGetClass(TInputDeviceController))) return TFALSE;
  TInputDeviceController* pController = static_cast<TInputDeviceController*>(a_pEvent->m_pDevice);

  if (a_pEvent->m_eStatus == TInputInterface::DEVICE_STATUS_DISCONNECTED)
  {
    // The main controller is remembered so that it can be restored on reconnection. This comes
    // before the list check, so it also happens for a main controller that is not listed. While
    // losses are being recorded, the main controller is left as it is.
    if (!m_bRecordLostControllers && pController == AGameMode::GetMainController())
    {
      m_pLostMainController = AGameMode::GetMainController();
      AGameMode::SetMainController(TNULL);
    }
    if (!IsListedController(pController)) return TFALSE;
    m_aControllers.FindAndErase(pController);
    if (m_bRecordLostControllers)
    {
      // Eight records at most: further losses are not recorded.
      if (m_iNumLostControllers < MAX_NUM_LOST_CONTROLLERS)
        m_aLostControllers[m_iNumLostControllers++] = LostController{-1, pController->GetControllerIndex()};
      else
        TUtil::Log(TUtil::LogType_Warning, "AInputHandler: more than %d controllers lost, controller %d is not recorded\n",
                   MAX_NUM_LOST_CONTROLLERS, pController->GetControllerIndex());
    }
    return TTRUE;
  }

  if (a_pEvent->m_eStatus == TInputInterface::DEVICE_STATUS_CONNECTED)
  {
    // Only the lost main controller comes back, recognised by its device pointer, and only if it
    // is an XInput device, no other main controller has taken over and the list has room. Other
    // connections leave the list unchanged and return false.
    if (pController->IsA(&TGetClass(TInputXInputDeviceController)) && pController == m_pLostMainController && !AGameMode::GetMainController() &&
        !IsListedController(pController) && !m_aControllers.IsFull())
    {
      m_aControllers.PushBack(pController);
      AGameMode::SetMainController(pController);
      m_pLostMainController = TNULL;
      return TTRUE;
    }
    return TFALSE;
  }
  return TTRUE;
}

TBOOL AInputHandler::OnPause(TSystemManager*, const TBOOL* a_pPaused)
{
  if (!a_pPaused) return TTRUE;
  m_bInputPaused = *a_pPaused;
  // On resuming, the GUI cursor jumps to the mouse device's position, because input events were
  // ignored during the pause and the two may have drifted apart.
  if (!m_bInputPaused && m_pInputInterface)
  {
    TInputDXDeviceMouse* pMouse = m_pInputInterface->GetDeviceByIndex<TInputDXDeviceMouse>(0);
    AGUI2* pGUI = AGUI2::GetSingleton();
    if (pMouse && pGUI) pGUI->GetMouseCursor().SetPosition(TVector2(TFLOAT(pMouse->GetCursorX()), TFLOAT(pMouse->GetCursorY())));
  }
  return TTRUE;
}

// Queries

TInputDeviceController* AInputHandler::GetController(TINT32 a_iIndex) const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aControllers.Size(); i++)
  {
    if (!m_aControllers[i] || !m_aControllers[i]->IsA(&TGetClass(TInputDeviceController))) continue;
    if (iCount++ == a_iIndex) return m_aControllers[i];
  }
  return TNULL;
}

TINT32 AInputHandler::GetNumControllers() const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_aControllers.Size(); i++)
    if (m_aControllers[i] && m_aControllers[i]->IsA(&TGetClass(TInputDeviceController))) iCount++;
  return iCount;
}

// Of the controllers only the main one is valid here; being in the controller list is not enough.
TBOOL AInputHandler::IsValidDevice(const TInputDevice* a_pDevice) const
{
  return a_pDevice && (a_pDevice == m_pMouse || a_pDevice == m_pKeyboard || a_pDevice == AGameMode::GetMainController());
}

// Rumble

TINT32 AInputHandler::SetRumble(TInputDeviceController* a_pController, const RumbleParams& a_rParams)
{
  if (!a_pController || !a_pController->IsForceFeedbackDevice() || !m_bRumbleEnabled || m_oFreeControllerEffects.IsEmpty() || !AGameMode::IsControllerUsed())
    return 0;
  RumbleEffect* pEffect = TakeFirst(m_oFreeControllerEffects);
  pEffect->m_oParams = a_rParams;
  pEffect->m_pController = a_pController;
  // Changing controllers ends the effects of the previous one. The new effect is on neither list
  // yet, so StopRumble cannot sweep it away, and m_pRumblingController is set afterwards because
  // StopRumble clears it.
  if (m_pRumblingController && m_pRumblingController != a_pController) StopRumble(m_pRumblingController);
  m_oActiveControllerEffects.PushBack(pEffect);
  m_pRumblingController = a_pController;
  return HandleOf(pEffect);
}

// A positional effect has no controller of its own; UpdateRumbles plays it on the controller that
// is currently rumbling. Returns 0 when rumble is off or the positional pool is used up.
TINT32 AInputHandler::SetPositionalRumble(const TVector4& a_rPosition, const RumbleParams& a_rParams)
{
  if (!m_bRumbleEnabled || m_oFreePositionalEffects.IsEmpty()) return 0;
  RumbleEffect* pEffect = TakeFirst(m_oFreePositionalEffects);
  pEffect->m_oParams = a_rParams;
  pEffect->m_pController = TNULL;
  pEffect->m_vPosition = a_rPosition;
  m_oActivePositionalEffects.PushBack(pEffect);
  return HandleOf(pEffect);
}

// A null controller means that the handle alone decides; otherwise both must match. The vibration
// is not touched here, as the next UpdateRumbles sets it from the effects that remain.
void AInputHandler::RemoveRumble(TINT32 a_iHandle, TInputDeviceController* a_pController)
{
  if (a_iHandle == 0) return;
  for (t_RumbleList::Iterator it = m_oActiveControllerEffects.Begin(); it != m_oActiveControllerEffects.End(); ++it)
  {
    RumbleEffect* pEffect = &*it;
    if (HandleOf(pEffect) != a_iHandle || (a_pController && pEffect->m_pController != a_pController)) continue;
    // The effect is erased from the active list before it joins the free one, so it is never on
    // both. The return matters, since the iterator must not be advanced after the erase.
    m_oActiveControllerEffects.Erase(it);
    m_oFreeControllerEffects.PushBack(pEffect);
    return;
  }
}

void AInputHandler::StopRumble(TInputDeviceController* a_pController)
{
  if (!a_pController) return;
  while (RumbleEffect* pEffect = TakeFirst(m_oActiveControllerEffects)) m_oFreeControllerEffects.PushBack(pEffect);
  if (m_pRumblingController)
  {
    m_pRumblingController->SetVibration(0, 0.0f, TFALSE);
    m_pRumblingController->SetVibration(1, 0.0f, TFALSE);
  }
  m_pRumblingController = TNULL;
}

void AInputHandler::StopAllRumbles()
{
  while (RumbleEffect* pEffect = TakeFirst(m_oActivePositionalEffects)) m_oFreePositionalEffects.PushBack(pEffect);
}

void AInputHandler::SetRumblePaused(TBOOL a_bPaused)
{
  // Pausing silences the motors directly, because OnUpdate stops calling UpdateRumbles. Resuming
  // only clears the flag, and the next update sends the strength again.
  if (a_bPaused)
    for (TINT32 i = 0; i < m_aControllers.Size(); i++)
    {
      m_aControllers[i]->SetVibration(0, 0.0f, TTRUE);
      m_aControllers[i]->SetVibration(1, 0.0f, TTRUE);
    }
  m_bRumblePaused = a_bPaused;
}

void AInputHandler::SetRumbleEnabled(TBOOL a_bEnabled)
{
  // Without a change nothing is sent to the devices. Switching off zeroes both motors but keeps
  // the active effects, whose clocks stand still because UpdateRumbles returns early.
  if (a_bEnabled == m_bRumbleEnabled) return;
  m_bRumbleEnabled = a_bEnabled;
  if (a_bEnabled) return;
  for (TINT32 i = 0; i < m_aControllers.Size(); i++)
  {
    m_aControllers[i]->SetVibration(0, 0.0f, TFALSE);
    m_aControllers[i]->SetVibration(1, 0.0f, TFALSE);
  }
}

void AInputHandler::SetRumblePosition(TInputDeviceController*, const TVector4& a_rPosition)
{
  m_vListenerPosition = a_rPosition;
}

// Ages the active effects, returns finished ones to their pools and sends the strongest value to
// the rumbling controller. Strengths are not added up: 0.4 and 0.6 together give 0.6. Without a
// rumbling controller no effect ages, positional ones included.
void AInputHandler::UpdateRumbles(TFLOAT a_fDeltaTime)
{
  if (!m_bRumbleEnabled || !m_pRumblingController) return;
  TFLOAT fBest = 0.0f;
  TBOOL bChosen = TFALSE;

  for (t_RumbleList::Iterator it = m_oActiveControllerEffects.Begin(); it != m_oActiveControllerEffects.End();)
  {
    RumbleEffect* pEffect = &*it;
    if (pEffect->Update(a_fDeltaTime, TTRUE))
    {
      // Erase supplies the next iterator, so this branch skips the increment at the end of the
      // loop. The effect is put on the free list only after it has left this one.
      it = m_oActiveControllerEffects.Erase(it);
      m_oFreeControllerEffects.PushBack(pEffect);
      continue;
    }
    if (pEffect->m_oParams.m_fCurrent > fBest)
    {
      fBest = pEffect->m_oParams.m_fCurrent;
      bChosen = TTRUE;
    }
    ++it;
  }

  for (t_RumbleList::Iterator it = m_oActivePositionalEffects.Begin(); it != m_oActivePositionalEffects.End();)
  {
    RumbleEffect* pEffect = &*it;
    if (pEffect->Update(a_fDeltaTime, TFALSE))
    {
      it = m_oActivePositionalEffects.Erase(it);
      m_oFreePositionalEffects.PushBack(pEffect);
      continue;
    }
    const RumbleParams& rParams = pEffect->m_oParams;
    // Squared distances avoid a square root, so the fade between the radii is linear in the
    // squared distance. With radii 2 and 4 and a squared distance of 10, the factor is 1 - (10 -
    // 4) / (16 - 4) = 0.5.
    const TFLOAT fDistanceSq = TVector4::DistanceSq(m_vListenerPosition, pEffect->m_vPosition);
    const TFLOAT fInnerSq = rParams.m_fInnerRadius * rParams.m_fInnerRadius;
    const TFLOAT fOuterSq = rParams.m_fOuterRadius * rParams.m_fOuterRadius;
    TFLOAT fFactor;
    // Tested before the inner radius, so equal radii end in one of the first two branches and the
    // division below never sees a zero divisor.
    if (fDistanceSq >= fOuterSq)
      fFactor = 0.0f;
    else if (fDistanceSq <= fInnerSq)
      fFactor = 1.0f;
    else
    {
      fFactor = 1.0f - (fDistanceSq - fInnerSq) / (fOuterSq - fInnerSq);
      if (fFactor < 0.0f) fFactor = 0.0f;
      if (fFactor > 1.0f) fFactor = 1.0f;
    }
    const TFLOAT fValue = fFactor * rParams.m_fCurrent;
    // fBest carries over from the controller effects, so a positional effect wins only if it is
    // stronger than all of them.
    if (fValue > fBest && fValue > 0.0f)
    {
      fBest = fValue;
      bChosen = TTRUE;
    }
    ++it;
  }

  if (bChosen)
  {
    m_pRumblingController->SetVibration(1, fBest, TFALSE);
  }
  else
  {
    // Both motors are set to zero when no effect has any strength, so the last value sent does not
    // keep running.
    m_pRumblingController->SetVibration(1, 0.0f, TFALSE);
    m_pRumblingController->SetVibration(0, 0.0f, TFALSE);
  }
}
