// The mods window: a Dear ImGui "Mods" window over the game with one
// settings tab per mod that has settings, and each mod's own overlay. While
// the window is open the game is paused and the window takes the keyboard
// and mouse; Alt with the grave-accent key opens and closes it. It is made
// when the renderer exists and draws after the game GUI every frame.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Input/TInputInterface.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TSingleton.h"

class AImGui : public Vorlen::TSingleton<AImGui>
{
public:
  static constexpr const char* FONT_FILE = "Resources/Fonts/Bahnschrift.ttf";
  static constexpr Vorlen::TFLOAT FONT_SIZE = 17.0f;
  // No resizing, no collapsing.
  static constexpr Vorlen::TINT32 WINDOW_FLAGS = 34;
  static constexpr Vorlen::TFLOAT WINDOW_MAX_WIDTH = 580.0f;
  static constexpr Vorlen::TFLOAT WINDOW_MAX_HEIGHT = 740.0f;
  static constexpr Vorlen::TFLOAT WINDOW_BACKGROUND_ALPHA = 0.8f;

  // The ImGui context, its options and style, and the platform back ends
  // when the renderer exists.
  AImGui();
  ~AImGui();

  // Subscribes the handlers of the renderer's creation and of device loss.
  static void Subscribe();
  static void OnRendererCreated(void* a_pPayload, void* a_pUser);
  static void OnPostRender(void* a_pPayload, void* a_pUser);
  static void OnDeviceLost(void* a_pPayload, void* a_pUser);
  static void OnDeviceFound(void* a_pPayload, void* a_pUser);

  // Pops the window's game state when it is on top, else pushes one.
  static void Toggle();
  void Enable(Vorlen::TBOOL a_bEnable) { m_bEnabled = a_bEnable; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }
  void LockInput();
  void UnlockInput();
  Vorlen::TINT32 GetInputLockCount() const { return m_iInputLockCount; }

  // True when the event is consumed: the toggle key always, everything
  // while the input is locked.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent);

  void RenderFrame();
  void BeginScene();
  void EndScene();
  void RenderSettings();
  void RenderOverlay();

  // The settings window on a display of that size.
  static void GetSettingsWindowRect(Vorlen::TFLOAT a_fDisplayWidth, Vorlen::TFLOAT a_fDisplayHeight, Vorlen::TFLOAT& a_rX,
                                    Vorlen::TFLOAT& a_rY, Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight);
  const Vorlen::TRenderInterface::DISPLAYPARAMS& GetDisplayParams() const { return m_oDisplayParams; }
  void SetDisplayParams(const Vorlen::TRenderInterface::DISPLAYPARAMS& a_rParams) { m_oDisplayParams = a_rParams; }
  Vorlen::TBOOL HasFrameStarted() const { return m_bFrameStarted; }
  Vorlen::TINT32 GetNumFramesBegun() const { return m_iNumFramesBegun; }

private:
  // ImGui sees every press for at least one frame: a release of a control
  // pressed since the last frame began waits for the next frame.
  static constexpr Vorlen::TINT32 NUM_CONTROLS = 512 + 3 + 3;
  static constexpr Vorlen::TINT32 CONTROL_MOUSE = 512;
  static constexpr Vorlen::TINT32 CONTROL_CTRL = 515;
  static constexpr Vorlen::TINT32 CONTROL_SHIFT = 516;
  static constexpr Vorlen::TINT32 CONTROL_ALT = 517;
  void SetControl(Vorlen::TINT32 a_iControl, Vorlen::TBOOL a_bDown);
  void ApplyControl(Vorlen::TINT32 a_iControl, Vorlen::TBOOL a_bDown);
  void CopyDisplayParams();

  Vorlen::TRenderInterface::DISPLAYPARAMS m_oDisplayParams;
  Vorlen::TBOOL m_bEnabled;
  Vorlen::TINT32 m_iInputLockCount;
  Vorlen::TBOOL m_bRendererBackend;
  Vorlen::TBOOL m_bPlatformBackend;
  Vorlen::TBOOL m_bFrameStarted;
  Vorlen::TINT32 m_iNumFramesBegun;
  Vorlen::TBOOL m_abPressedThisFrame[NUM_CONTROLS];
  Vorlen::TBOOL m_abReleasePending[NUM_CONTROLS];
};

// The game state that stands for the open mods window.
class AImGuiState : public AGameState
{
  TDECLARE_CLASS(AImGuiState, AGameState)

public:
  AImGuiState() : m_bWasPaused(TFALSE) {}
  ~AImGuiState() override = default;

  // The state below never sees the input.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return TFALSE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override { return TTRUE; }
  // Pauses the game, remembering whether it was paused already.
  void OnInsertion() override;
  void OnRemoval() override;
  // Shows the window and takes the input.
  void OnActivate() override;
  void OnDeactivate() override;

private:
  Vorlen::TBOOL m_bWasPaused;
};
