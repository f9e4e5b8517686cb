// The game renderer: the root task's last child. It creates the Direct3D 8
// render interface, the window and the display from the player's options,
// the default shader families, the viewports and camera, fog, the glow
// viewport, the sky dome and the flares. Each frame it pumps the window,
// updates glow, sky and rain, draws the world, the GUI and the developer
// overlays between the render interface's BeginScene and EndScene, and then
// services a pending screen capture. It also converts between world
// positions, screen pixels and GUI coordinates for the rest of the game.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Platform/Windows/ADisplayModes_Win.h"
#include "Render/TRenderAdapter.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TEmitter.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TCameraObject;
class TRenderCapture;
class TRenderContext;
class TRenderD3DInterface;
class TViewport;
}  // namespace Vorlen

class ACamera;
class ASkyDome;

class ARenderer : public Vorlen::TTask, public Vorlen::TSingleton<ARenderer>
{
  TDECLARE_CLASS(ARenderer, Vorlen::TTask)

public:
  typedef void (*t_CreateShadersCallback)(ARenderer* a_pRenderer);
  // The animation events pass a pointer to a flag; the GUI event the value 0.
  typedef Vorlen::TEmitter<ARenderer, Vorlen::TBOOL> t_AnimationEmitter;
  typedef Vorlen::TEmitter<ARenderer, Vorlen::TINT32> t_RenderGUIEmitter;

  // The default shader families, one bit each.
  enum SHADERMASK : Vorlen::TUINT32
  {
    SHADERMASK_LINE = 0x01,
    SHADERMASK_WORLD = 0x02,
    SHADERMASK_SKIN = 0x04,
    SHADERMASK_GRASS = 0x08,
    SHADERMASK_STATICINSTANCE = 0x10,
    SHADERMASK_SYS = 0x20,
    SHADERMASK_ALL = 0x3F,
  };

  enum CAPTURESTATE : Vorlen::TINT32
  {
    CAPTURESTATE_IDLE = 0,
    CAPTURESTATE_REQUESTED = 1,
    CAPTURESTATE_CAPTURING = 2,
    CAPTURESTATE_CAPTURED = 3,
  };

  static constexpr Vorlen::TUINT32 NUM_REGISTERED_MATERIALS = 2000;
  static constexpr Vorlen::TUINT32 NUM_RENDER_PACKETS = 4000;
  static constexpr Vorlen::TINT32 NUM_GLOW_OBJECTS = 16;
  static constexpr Vorlen::TFLOAT DEFAULT_FAR_CLIP = 280.0f;
  static constexpr Vorlen::TFLOAT DEFAULT_NEAR_CLIP = 1.0f;
  static constexpr const char* SCREENSHOT_PATH_FORMAT = "Data/Screenshots/%s%d.tga";

  ARenderer();
  // Flushes the dying resources, destroys and deletes the render interface.
  ~ARenderer() override;

  // Order tables, render interface and display, shaders, viewports, the
  // loaders, glow, sky, flares, fog, device callbacks and developer tools;
  // false, with nothing of the display's users made, when the display cannot
  // be made.
  Vorlen::TBOOL OnCreate() override;
  // One frame; false (the children skipped) while the system is paused.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  Vorlen::TBOOL Reset() override { return TTRUE; }

  // One whole frame at once, with a delta of 1/30 s.
  void ForceUpdate30FPS();

  // Must be set before the renderer is created to take the place of the
  // default shader families.
  static void SetCreateShadersFunction(t_CreateShadersCallback a_fnCallback) { ms_fnCreateShadersCb = a_fnCallback; }
  static t_CreateShadersCallback GetCreateShadersFunction() { return ms_fnCreateShadersCb; }

  // Creation helpers.
  Vorlen::TBOOL CreateTRender();
  // Always true.
  Vorlen::TBOOL CreateTRenderResources();
  // With a_bPreferDepth the depth formats D32, D24X8, D24S8, D16 and D15S1
  // are tried in this order; the parameters keep the one that was found
  // (D15S1 when none was).
  Vorlen::TRenderAdapter::Mode::Device* FindSuitableDevice(Vorlen::TRenderInterface::DISPLAYPARAMS& a_rParams, Vorlen::TBOOL a_bPreferDepth);
  // The display cannot be changed while running: false.
  Vorlen::TBOOL ChangeDisplay(Vorlen::TINT32 a_iWidth, Vorlen::TINT32 a_iHeight, Vorlen::TBOOL a_bWindowed, Vorlen::TBOOL a_bBorderless);
  static void CreateDefaultShaders(Vorlen::TUINT32 a_uiMask);
  void CreateMainViewport();

  // Passes.
  void UpdateMainCamera(const Vorlen::TMatrix44& a_rMatrix, const ACamera* a_pCamera);
  void RenderMainScene(Vorlen::TFLOAT a_fDeltaTime);
  void RenderGUI();

  // Projection helpers.
  void WorldToScreen(Vorlen::TVector4& a_rPosition);
  void WorldToGUI(Vorlen::TVector4& a_rPosition);
  // The GUI root's size, the space WorldToGUI maps to (the display's when
  // there is no GUI).
  void GetGUIRootSize(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight);
  Vorlen::TBOOL ProjectToScreen(const ACamera* a_pCamera, const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut);
  Vorlen::TBOOL ProjectToGUI(const ACamera* a_pCamera, const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut);
  Vorlen::TBOOL GetScreenPosition(const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut);
  Vorlen::TBOOL GetScreenPosition(const Vorlen::TVector4& a_rPosition, Vorlen::TVector2& a_rOut, Vorlen::TFLOAT a_fLeft,
                                  Vorlen::TFLOAT a_fRight, Vorlen::TFLOAT a_fTop, Vorlen::TFLOAT a_fBottom);
  void GetScreenRay(const ACamera* a_pCamera, const Vorlen::TVector2& a_rScreen, Vorlen::TVector4& a_rOrigin,
                    Vorlen::TVector4& a_rDirection);
  void GetScreenRay(const Vorlen::TVector4& a_rPosition, const Vorlen::TQuaternion& a_rRotation, const Vorlen::TVector2& a_rScreen,
                    Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection);
  void ScreenToGUIViewport(const Vorlen::TVector2& a_rIn, Vorlen::TVector2& a_rOut);
  void GUIViewportToScreen(const Vorlen::TVector2& a_rIn, Vorlen::TVector2& a_rOut);
  // A point in the GUI root's units to the main viewport's pixels, whatever
  // the window's size.
  void GUIToScreen(const Vorlen::TVector2& a_rIn, Vorlen::TVector2& a_rOut);
  void GetGUIViewportSize(Vorlen::TVector2& a_rOut);
  void GetMainViewportSize(Vorlen::TVector2& a_rOut);

  // Screen capture. A request of a_uiWidth by a_uiHeight pixels (the display
  // size when 0; another size is the whole frame scaled to it, nearest
  // pixel) is taken at the end of the next in-game frame; with a name
  // it is saved under that name (its directory and extension dropped) in
  // "Data/Screenshots/", else its pixels are kept. False, with nothing
  // requested, while another capture is pending.
  Vorlen::TBOOL RequestScreenCapture(const char* a_szFileName, Vorlen::TUINT32 a_uiWidth = 0, Vorlen::TUINT32 a_uiHeight = 0);
  // Saves the pixels of the last capture as "Data/Screenshots/<base><n>.tga"
  // with the first free number; false outside the captured state, without
  // pixels, or when the file cannot be written.
  Vorlen::TBOOL SaveScreenCapture(const char* a_szFileName);
  Vorlen::TINT32 GetCaptureState() const { return m_iCaptureState; }
  // The last capture's pixels (width x height x 4 bytes), or null.
  const Vorlen::TUINT8* GetCapturePixels() const { return m_pCapturePixels; }
  Vorlen::TUINT32 GetCaptureWidth() const { return m_uiCaptureWidth; }
  Vorlen::TUINT32 GetCaptureHeight() const { return m_uiCaptureHeight; }
  Vorlen::TINT32 GetScreenshotNumber() const { return m_iScreenshotNumber; }

  Vorlen::TViewport* GetMainViewport() const { return m_pMainViewport; }
  Vorlen::TViewport* GetSecondViewport() const { return m_pSecondViewport; }
  Vorlen::TViewport* GetThirdViewport() const { return m_pThirdViewport; }
  Vorlen::TCameraObject* GetCameraObject() const { return m_pCameraObject; }
  ASkyDome* GetSkyDome() const { return m_pSkyDome; }
  ADisplayModes_Win* GetDisplayModes() { return &m_oDisplayModes; }
  Vorlen::TFLOAT GetFar() const { return m_fFar; }
  Vorlen::TFLOAT GetNear() const { return m_fNear; }
  Vorlen::TFLOAT SetFar(Vorlen::TFLOAT a_fFar) { return m_fFar = a_fFar; }
  Vorlen::TFLOAT SetNear(Vorlen::TFLOAT a_fNear) { return m_fNear = a_fNear; }
  Vorlen::TBOOL IsRenderGUI() const { return m_bRenderGUI; }
  void SetRenderGUI(Vorlen::TBOOL a_bRenderGUI) { m_bRenderGUI = a_bRenderGUI; }

  // Names each step of a frame and of its passes as it is taken; null: none.
  typedef void (*t_TraceCallback)(const char* a_szStep);
  static void SetTraceCallback(t_TraceCallback a_fnTrace) { ms_fnTrace = a_fnTrace; }

  t_AnimationEmitter& GetAnimationUpdateStartEmitter() { return m_oAnimationUpdateStartEmitter; }
  t_AnimationEmitter& GetAnimationUpdateEndEmitter() { return m_oAnimationUpdateEndEmitter; }
  t_RenderGUIEmitter& GetRenderGUIEmitter() { return m_oRenderGUIEmitter; }

private:
  static void Trace(const char* a_szStep)
  {
    if (ms_fnTrace) ms_fnTrace(a_szStep);
  }
  static Vorlen::TBOOL OnDeviceLost();
  static Vorlen::TBOOL OnDeviceFound();

  // The frame before the game system exists: a playing movie, the GUI and
  // the developer overlay.
  void RenderStartUpFrame(Vorlen::TRenderD3DInterface* a_pRenderInterface, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bMoviePlaying);
  // The unit manager's render-time update, and the sky's and the rain's
  // when the world is drawn.
  void UpdateBeforeScene(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bRenderWorld);
  // The current camera, then the main scene.
  void RenderWorld(Vorlen::TRenderContext* a_pContext, Vorlen::TFLOAT a_fDeltaTime);
  // The main scene's passes, and what the world pass draws before the game
  // states.
  void RenderWorldPass(Vorlen::TRenderContext* a_pContext, Vorlen::TFLOAT a_fDeltaTime);
  void RenderWorldScenery(Vorlen::TRenderContext* a_pContext);
  void RenderOverlayPass(Vorlen::TRenderContext* a_pContext, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateScreenCapture(Vorlen::TRenderD3DInterface* a_pRenderInterface);
  // Lets go of a capture object and its pixels.
  void ReleaseCapture(Vorlen::TRenderD3DInterface* a_pRenderInterface);
  // The GUI viewport's size; the display's when there is none.
  void GetGUIViewportSize(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight);
  void GetDisplaySize(Vorlen::TFLOAT& a_rWidth, Vorlen::TFLOAT& a_rHeight);

  Vorlen::TViewport* m_pMainViewport;
  Vorlen::TCameraObject* m_pCameraObject;
  Vorlen::TViewport* m_pSecondViewport;
  Vorlen::TViewport* m_pThirdViewport;
  Vorlen::TFLOAT m_fFar;
  Vorlen::TFLOAT m_fNear;
  Vorlen::TINT32 m_iCaptureState;
  Vorlen::TRenderCapture* m_pCapture;
  Vorlen::TUINT8* m_pCapturePixels;
  // The capture's own pixels are lent to the save, not owned.
  Vorlen::TBOOL m_bCapturePixelsLent;
  Vorlen::TString8 m_oCaptureFileName;
  Vorlen::TBOOL m_bCaptureNamed;
  Vorlen::TUINT32 m_uiCaptureWidth;
  Vorlen::TUINT32 m_uiCaptureHeight;
  // The frame is read whole, at the display's size, and then scaled.
  Vorlen::TUINT32 m_uiFrameWidth;
  Vorlen::TUINT32 m_uiFrameHeight;
  t_AnimationEmitter m_oAnimationUpdateStartEmitter;
  t_AnimationEmitter m_oAnimationUpdateEndEmitter;
  t_RenderGUIEmitter m_oRenderGUIEmitter;
  ASkyDome* m_pSkyDome;
  Vorlen::TINT32 m_iScreenshotNumber;
  Vorlen::TBOOL m_bRenderGUI;
  ADisplayModes_Win m_oDisplayModes;
  // The display exists: what OnCreate made after it is taken down by OnDestroy.
  Vorlen::TBOOL m_bCreatedTRender;

  static t_CreateShadersCallback ms_fnCreateShadersCb;
  static t_TraceCallback ms_fnTrace;
};
