/*
 * Brings up the Direct3D 8 render interface, the shaders, the viewports and the asset managers,
 * then draws one frame per task update and takes it all down again. OnCreate goes from
 * CreateTRender through the shaders to CreateMainViewport, each step relying on the one before.
 * OnUpdate advances units, sky and rain before BeginScene, then draws a movie or the world, the
 * GUI and the debug layers. OnDestroy frees what OnCreate made, but the render interface lives on
 * until the destructor. m_bCreatedTRender links the two: it records that the display came up, so
 * teardown skips the static parts that never started.
 */
#include "Render/ARenderer.h"

#include "AApplication.h"
#include "AMemory.h"
#include "AOptions.h"
#include "Assets/AKeyFrameLibraryManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoader.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Debug/APrimeDebug.h"
#include "Debug/AWorldDebugDraw.h"
#include "Mod/AModEvents.h"
#include "Movie/AMoviePlayer.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TViewportHAL.h"
#include "Render/AGlowViewport.h"
#include "Render/ARainEffect.h"
#include "Render/ASkyDome.h"
#include "Render/ASkyFlares.h"
#include "Render/TCameraObject.h"
#include "Render/TNullResource.h"
#include "Render/TOrderTable.h"
#include "Render/TShader.h"
#include "Render/TViewport.h"
#include "Tasks/ARootTask.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TKernelInterface.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ARenderer, TTask, 0, 1)

ARenderer::t_CreateShadersCallback ARenderer::ms_fnCreateShadersCb = TNULL;
ARenderer::t_TraceCallback ARenderer::ms_fnTrace = TNULL;

namespace {

const char* const kRenderInterfaceClass = "TRenderD3DInterface";
const char* const kWindowTitle = "Pastrel";
constexpr TINT32 kIconResource = 101;
// The step ForceUpdate30FPS passes on, about 0.0333 seconds, however much time has really gone by.
constexpr TFLOAT kForcedDeltaTime = 1.0f / 30.0f;

// The size used when there are no options, or when the size they ask for is not in the display
// mode list.
constexpr TUINT32 kRendererDefaultWidth = 800;
constexpr TUINT32 kRendererDefaultHeight = 600;
constexpr TUINT32 kDefaultColourDepth = 32;
// Tried only after every depth format has failed at 32 bits.
constexpr TUINT32 kFallbackColourDepth = 16;

// Depth formats by preference: D32, D24X8, D24S8, D16, D15S1.
const TUINT32 s_auiDepthFormatOrder[] = {4, 2, 3, 0, 1};

// Both counts must fit a TUINT16, so neither can go above 65535. The vertex count also has to stay
// within reach of the 2-byte indices set up in CreateTRenderResources.
constexpr TUINT16 kMaxFactoryVertices = 54050;
constexpr TUINT16 kMaxFactoryIndices = 64700;

constexpr TFLOAT kSkyDomeRadius = 180.0f;
constexpr TFLOAT kSkyDomeHeight = 75.0f;
constexpr TINT32 kSkyDomeSegments = 14;
constexpr TINT32 kSkyDomeRings = 6;

constexpr TFLOAT kFogStart = 60.0f;
constexpr TFLOAT kFogEnd = 160.0f;

constexpr TFLOAT kViewportMinZ = 0.2f;
constexpr TFLOAT kViewportMaxZ = 1.0f;

// The Direct3D 8 back end of each default shader family, by mask bit.
struct DefaultShader
{
  TUINT32 uiBit;
  // Used for the log message; the class that gets created is found through szHALClass.
  const char* szFamily;
  const char* szHALClass;
};

// Rows are created from top to bottom. Teardown follows s_aszShaderDestroyOrder instead, so a
// family added here needs an entry there as well.
const DefaultShader s_aDefaultShaders[] = {
    {ARenderer::SHADERMASK_LINE, "ALineShader", "ALineShaderHAL"},
    {ARenderer::SHADERMASK_WORLD, "AWorldShader", "AWorldShaderHAL"},
    {ARenderer::SHADERMASK_SKIN, "ASkinShader", "ASkinShaderHAL"},
    {ARenderer::SHADERMASK_GRASS, "AGrassShader", "AGrassShaderHAL"},
    {ARenderer::SHADERMASK_STATICINSTANCE, "AStaticInstanceShader", "AStaticInstanceShaderHAL"},
    {ARenderer::SHADERMASK_SYS, "ASysShader", "ASysShaderHAL"},
};

// The order in which the families are taken down.
// The effects family is there when a create-shaders function made it.
const char* const s_aszShaderDestroyOrder[] = {"AFXShader",   "AGrassShader", "AStaticInstanceShader", "ASysShader",
                                               "ALineShader", "AWorldShader", "ASkinShader"};

// The live shader of a family, or null.
TShader* FindShaderOfFamily(const char* a_szFamily)
{
  // IsA also accepts derived classes, which is how a back end such as ASysShaderHAL is found under
  // its family name. An unregistered family ends the search before the list is walked.
  TClass* pFamily = TClass::Find(a_szFamily);
  if (!pFamily) return TNULL;
  for (TShader* pShader = TShader::sm_oShaderList.GetRoot(); pShader; pShader = pShader->GetNextShader())
    if (pShader->IsA(pFamily)) return pShader;
  return TNULL;
}

template <class T>
void RendererDeleteSingleton()
{
  // The check lets OnDestroy run after a creation that stopped early, when some of these
  // singletons were never made.
  if (T::IsSingletonCreated()) delete T::GetSingleton();
}

const char* YesNo(TBOOL a_bValue)
{
  return a_bValue ? "Yes" : "No";
}

}  // namespace

// No device work happens here; OnCreate does it. The null pointers matter because teardown deletes
// the viewports, camera object and sky dome without asking whether they were made.
ARenderer::ARenderer()
    : m_pMainViewport(TNULL),
      m_pCameraObject(TNULL),
      m_pSecondViewport(TNULL),
      m_pThirdViewport(TNULL),
      m_fFar(DEFAULT_FAR_CLIP),
      m_fNear(DEFAULT_NEAR_CLIP),
      m_iCaptureState(CAPTURESTATE_IDLE),
      m_pCapture(TNULL),
      m_pCapturePixels(TNULL),
      m_bCapturePixelsLent(TFALSE),
      m_bCaptureNamed(TFALSE),
      m_uiCaptureWidth(0),
      m_uiCaptureHeight(0),
      m_uiFrameWidth(0),
      m_uiFrameHeight(0),
      m_pSkyDome(TNULL),
      m_iScreenshotNumber(0),
      m_bRenderGUI(TTRUE),
      m_bCreatedTRender(TFALSE)
{
  m_oAnimationUpdateStartEmitter.Create(this);
  m_oAnimationUpdateEndEmitter.Create(this);
  m_oRenderGUIEmitter.Create(this);
}

ARenderer::~ARenderer()
{
  // Comes first because the capture is released through the interface that the block below
  // destroys.
  ReleaseCapture(TRenderD3DInterface::Interface());
  if (TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton())
  {
    pRenderInterface->FlushDyingResources();
    pRenderInterface->FlushDyingResources();
    pRenderInterface->FlushDyingResources();
    pRenderInterface->Destroy();
    // Asked again because pRenderInterface is a local copy and would not show that Destroy had
    // already removed the singleton.
    if (TRenderInterface::IsSingletonCreated()) delete pRenderInterface;
  }
}

// Task

TBOOL ARenderer::OnCreate()
{
  TOrderTable::CreateStaticData(NUM_REGISTERED_MATERIALS, NUM_RENDER_PACKETS);

  // A failure here ends creation with m_bCreatedTRender still false, so OnDestroy leaves out the
  // debug and model loader shutdown that has no matching start.
  const TBOOL bCreatedTRender = CreateTRender();
  TASSERT(bCreatedTRender);
  if (!bCreatedTRender) return TFALSE;
  m_bCreatedTRender = TTRUE;

  // The callback replaces the default families altogether, so it has to create whichever of them
  // it still wants.
  if (ms_fnCreateShadersCb)
    ms_fnCreateShadersCb(this);
  else
    CreateDefaultShaders(SHADERMASK_ALL);

  CreateMainViewport();

  // A singleton that already exists is kept, yet OnDestroy deletes it all the same: the renderer
  // owns these from here on, whoever made them.
  if (!AModelLoader::IsSingletonCreated()) new AModelLoader;
  if (!AMaterialLibraryManager::IsSingletonCreated()) new AMaterialLibraryManager;
  if (!AKeyFrameLibraryManager::IsSingletonCreated()) new AKeyFrameLibraryManager;
  AModelLoader::InitialiseStatic();

  if (!AGlowViewport::IsSingletonCreated()) new AGlowViewport(NUM_GLOW_OBJECTS);

  m_pSkyDome = new ASkyDome;
  m_pSkyDome->Create(kSkyDomeRadius, kSkyDomeHeight, kSkyDomeSegments, kSkyDomeRings);

  if (!ASkyFlares::IsSingletonCreated()) new ASkyFlares;

  // There is no main viewport when CreateMainViewport found no render interface, hence the test.
  // The colour is 142, 165, 192 divided by 255.
  if (TRenderContext* pContext = m_pMainViewport ? m_pMainViewport->GetRenderContext() : TNULL)
  {
    pContext->SetFogColor(TVector4(0.5568628f, 0.6470588f, 0.7529412f, 0.0f));
    pContext->SetFogDistance(kFogStart, kFogEnd);
    pContext->EnableFog(TTRUE);
  }

  if (TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface())
  {
    pRenderInterface->SetDeviceLostCallback(&ARenderer::OnDeviceLost);
    pRenderInterface->SetDeviceFoundCallback(&ARenderer::OnDeviceFound);
  }

  if (!ADebugStatsOverlay::IsSingletonCreated()) new ADebugStatsOverlay;
  if (!AWorldDebugDraw::IsSingletonCreated()) new AWorldDebugDraw;
  APrimeDebug::OnRendererCreated();

  // Fired last, so that handlers find the viewports, managers and overlays already in place.
  ModEvent::ARenderer::Created oEvent{this};
  AModEvents::Fire(oEvent);
  return TTRUE;
}

void ARenderer::OnDestroy()
{
  // OnRendererCreated and InitialiseStatic run only once CreateTRender has succeeded, so their
  // counterparts here and below hang on the same flag.
  if (m_bCreatedTRender) APrimeDebug::OnRendererDestroyed();
  RendererDeleteSingleton<ADebugStatsOverlay>();
  RendererDeleteSingleton<AWorldDebugDraw>();

  delete m_pSkyDome;
  m_pSkyDome = TNULL;
  RendererDeleteSingleton<ASkyFlares>();

  if (m_bCreatedTRender) AModelLoader::DestroyStatic();
  RendererDeleteSingleton<AModelLoader>();
  RendererDeleteSingleton<AMaterialLibraryManager>();
  RendererDeleteSingleton<AKeyFrameLibraryManager>();
  RendererDeleteSingleton<AGlowViewport>();

  // The pointers are cleared as well as deleted, because other methods test them for null before
  // use.
  delete m_pMainViewport;
  m_pMainViewport = TNULL;
  delete m_pCameraObject;
  m_pCameraObject = TNULL;
  delete m_pSecondViewport;
  m_pSecondViewport = TNULL;
  delete m_pThirdViewport;
  m_pThirdViewport = TNULL;

  // Creation keeps no pointers to the shaders, so each is looked up by family in the live list. A
  // family that was left out or never registered is passed over.
  for (const char* szFamily : s_aszShaderDestroyOrder)
  {
    TShader* pShader = FindShaderOfFamily(szFamily);
    if (!pShader) continue;
    pShader->Invalidate();
    pShader->OnDestroy();
    pShader->Delete();
  }

  m_bCreatedTRender = TFALSE;
  TTask::OnDestroy();
}

// Returns TFALSE only while the system is paused; the other early exits return TTRUE, as a drawn
// frame does.
TBOOL ARenderer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (g_oTheApp.IsDestroyed()) return TTRUE;

  AMoviePlayer* pMoviePlayer = AMoviePlayer::GetSingleton();
  // Read once for the whole frame. When it is true pMoviePlayer is not null, which is why the
  // movie's Render calls need no check of their own.
  const TBOOL bMoviePlaying = pMoviePlayer && pMoviePlayer->IsMoviePlaying();

  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  if (!pRenderInterface) return TTRUE;
  // Stays above the pause test, so the interface is still updated in frames that draw nothing.
  pRenderInterface->Update(a_fDeltaTime);

  // Nothing is drawn while the window has no focus or the device is lost.
  if (g_oSystemManager.IsPaused()) return TFALSE;

  if (AGlowViewport* pGlow = AGlowViewport::GetSingleton())
  {
    Trace("GlowUpdate");
    pGlow->Update();
  }

  ARootTask* pRootTask = ARootTask::GetSingleton();
  // Until the game system exists there are no units, sky, rain or world to handle, so the frame
  // holds at most a movie, the GUI and the developer layer.
  if (!pRootTask || !pRootTask->IsGameSystemCreated())
  {
    RenderStartUpFrame(pRenderInterface, a_fDeltaTime, bMoviePlaying);
    return TTRUE;
  }

  const TBOOL bRenderWorld = pRootTask->IsRenderWorld();
  // Runs even when a movie hides the world, so units, and sky and rain if the world is on, keep
  // moving behind it.
  UpdateBeforeScene(a_fDeltaTime, bRenderWorld);

  TRenderContext* pContext = pRenderInterface->GetCurrentContext();
  Trace("BeginScene");
  pRenderInterface->BeginScene();

  // The movie wins: with both flags set, the world is not drawn in this frame.
  if (bMoviePlaying)
    pMoviePlayer->Render(a_fDeltaTime);
  else if (bRenderWorld)
    RenderWorld(pContext, a_fDeltaTime);

  // Comes after the movie or world so that it is drawn over them; the debug layers follow for the
  // same reason.
  if (m_bRenderGUI) RenderGUI();
  if (ADebugStatsOverlay* pOverlay = ADebugStatsOverlay::GetSingleton())
  {
    Trace("StatsOverlay");
    pOverlay->Render(a_fDeltaTime);
  }
  Trace("DeveloperFrame");
  APrimeDebug::Render();
  Trace("EndScene");
  pRenderInterface->EndScene();

  Trace("ScreenCapture");
  // Has to follow EndScene, when the frame's drawing, GUI and debug layers included, has been
  // submitted.
  UpdateScreenCapture(pRenderInterface);
  return TTRUE;
}

// The same order as the full frame. a_bMoviePlaying may be true only if the movie player exists,
// since it is used here without a null check; OnUpdate's flag guarantees that.
void ARenderer::RenderStartUpFrame(TRenderD3DInterface* a_pRenderInterface, TFLOAT a_fDeltaTime, TBOOL a_bMoviePlaying)
{
  Trace("BeginScene");
  a_pRenderInterface->BeginScene();
  if (a_bMoviePlaying) AMoviePlayer::GetSingleton()->Render(a_fDeltaTime);
  if (m_bRenderGUI) RenderGUI();
  Trace("DeveloperFrame");
  APrimeDebug::Render();
  Trace("EndScene");
  a_pRenderInterface->EndScene();
}

void ARenderer::UpdateBeforeScene(TFLOAT a_fDeltaTime, TBOOL a_bRenderWorld)
{
  // Units are updated before the world test, so they advance in frames that do not show the world;
  // sky and rain do not.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    Trace("UnitRenderUpdate");
    pUnits->LateUpdateUnits(a_fDeltaTime);
  }
  if (!a_bRenderWorld) return;
  if (m_pSkyDome)
  {
    Trace("SkyUpdate");
    m_pSkyDome->Update(a_fDeltaTime);
  }
  if (ARainEffect* pRain = ARainEffect::GetSingleton())
  {
    Trace("RainUpdate");
    pRain->Update(a_fDeltaTime);
  }
}

void ARenderer::RenderWorld(TRenderContext* a_pContext, TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // With no current camera UpdateMainCamera is skipped and the scene is still rendered, with
  // whatever camera settings were there before.
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL)
  {
    Trace("MainCamera");
    const TMatrix44 oMatrix = pCamera->GetMatrix();
    UpdateMainCamera(oMatrix, pCamera);
  }
  // CreateMainViewport allowed this clear; it is turned off again for each world frame.
  if (m_pMainViewport) m_pMainViewport->AllowDepthClear(TFALSE);
  // Set every frame, so that fog switched off in the meantime does not carry over into the world
  // scene.
  if (a_pContext) a_pContext->EnableFog(TTRUE);
  RenderMainScene(a_fDeltaTime);
}

void ARenderer::ForceUpdate30FPS()
{
  // This is a complete frame, drawing included. The result is dropped, so a caller cannot tell
  // when a pause kept it from drawing.
  OnUpdate(kForcedDeltaTime);
}

// Device callbacks

TBOOL ARenderer::OnDeviceLost()
{
  ModEvent::TRenderInterface::DeviceLost oEvent;
  AModEvents::Fire(oEvent);
  return TTRUE;
}

TBOOL ARenderer::OnDeviceFound()
{
  // The interface can outlive OnDestroy, which clears the sky dome, so both the renderer and its
  // dome are tested. The dome is marked before the event goes out.
  if (ARenderer* pRenderer = GetSingleton())
    if (pRenderer->m_pSkyDome) pRenderer->m_pSkyDome->SetDirty();
  ModEvent::TRenderInterface::DeviceFound oEvent;
  AModEvents::Fire(oEvent);
  return TTRUE;
}

// Render interface, display and viewports

TBOOL ARenderer::CreateTRender()
{
  // The render interface may live in a library of its name; the class is
  // looked up whether or not one loads.
  if (TKernelInterface* pKernel = TKernelInterface::GetSingleton()) pKernel->LoadDLL(kRenderInterfaceClass);

  TClass* pClass = TClass::Find(kRenderInterfaceClass);
  TObject* pObject = pClass ? pClass->CreateObject() : TNULL;
  // Guards the static_cast below: an object of some other class registered under this name is
  // deleted and treated like a missing one.
  if (pObject && !pObject->IsA(&TGetClass(TRenderD3DInterface)))
  {
    pObject->Delete();
    pObject = TNULL;
  }
  if (!pObject)
  {
    TUtil::Log(TUtil::LogType_Error, "ARenderer: Couldn't create the render interface '%s'\n", kRenderInterfaceClass);
    return TFALSE;
  }
  TRenderD3DInterface* pRenderInterface = static_cast<TRenderD3DInterface*>(pObject);

  // Must come before Create; CreateTRenderResources builds the system resources itself and assigns
  // their slots.
  pRenderInterface->SetAutoCreateSystemResources(TFALSE);
  // Without Direct3D the adapter list stays empty and no device is found below.
  pRenderInterface->Create(kWindowTitle);

  HICON hIcon = LoadIconA(GetModuleHandleA(TNULL), MAKEINTRESOURCEA(kIconResource));
  // If the program has no such icon resource, hIcon is null and this message leaves the window
  // without a big icon.
  SendMessageA(pRenderInterface->GetMSWindow()->GetHWND(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));

  // Fills the list that DoesModeExist searches below, so it cannot move after that test.
  m_oDisplayModes.Initialise();
  CreateTRenderResources();

  TUINT32 uiWidth = kRendererDefaultWidth;
  TUINT32 uiHeight = kRendererDefaultHeight;
  TUINT32 uiColourDepth = kDefaultColourDepth;
  TBOOL bWindowed = TTRUE;
  if (AOptions* pOptions = AOptions::GetSingleton())
  {
    uiWidth = TUINT32(pOptions->GetWidth());
    uiHeight = TUINT32(pOptions->GetHeight());
    bWindowed = pOptions->IsWindowed();
    pRenderInterface->SetGamma(pOptions->GetGamma());
  }
  // Checked for windowed mode too. A requested 1234 x 700 that is not listed becomes 800 x 600,
  // while the windowed setting is kept.
  if (!m_oDisplayModes.DoesModeExist(uiWidth, uiHeight, uiColourDepth))
  {
    uiWidth = kRendererDefaultWidth;
    uiHeight = kRendererDefaultHeight;
    uiColourDepth = kDefaultColourDepth;
  }

  TRenderInterface::DISPLAYPARAMS oParams;
  oParams.uiWidth = uiWidth;
  oParams.uiHeight = uiHeight;
  oParams.bWindowed = bWindowed;
  oParams.bBorderless = AOptions::GetSingleton() ? AOptions::IsBorderless() : TFALSE;
  oParams.uiColourDepth = kDefaultColourDepth;
  // A placeholder: FindSuitableDevice overwrites it with each format it tries and leaves the one
  // that matched for CreateDisplay.
  oParams.eDepthStencilFormat = 0;

  // Colour depth outranks depth format: the last depth format at 32 bits is preferred to the first
  // at 16 bits. That makes up to ten queries before giving up.
  TRenderAdapter::Mode::Device* pDevice = FindSuitableDevice(oParams, TTRUE);
  if (!pDevice)
  {
    oParams.uiColourDepth = kFallbackColourDepth;
    pDevice = FindSuitableDevice(oParams, TTRUE);
    if (!pDevice)
    {
      pRenderInterface->OnInitializationFailureDisplay();
      return TFALSE;
    }
  }

  if (!pRenderInterface->CreateDisplay(oParams)) return TFALSE;

  // The log should describe the device actually in use; the one found by the search serves only if
  // the interface reports none.
  if (TRenderAdapter::Mode::Device* pCurrent = pRenderInterface->GetCurrentDevice()) pDevice = pCurrent;
  TRenderAdapter::Mode* pMode = pDevice->GetMode();
  TUtil::Log(TUtil::LogType_Info, "--------------\n");
  TUtil::Log(TUtil::LogType_Info, "Found Device [%s]:\n", pDevice->GetTypeString());
  TUtil::Log(TUtil::LogType_Info, "  Width=%d\n", pMode ? TINT32(pMode->GetWidth()) : 0);
  TUtil::Log(TUtil::LogType_Info, "  Height=%d\n", pMode ? TINT32(pMode->GetHeight()) : 0);
  TUtil::Log(TUtil::LogType_Info, "  ColourDepth=Supports[%s], Using [%d]\n", (pMode && pMode->Is32Bit()) ? "32" : "16",
             TINT32(oParams.uiColourDepth));
  TUtil::Log(TUtil::LogType_Info, "  SupportsHardwareTnL=%s\n", YesNo(pDevice->SupportsHardwareTransformations()));
  TUtil::Log(TUtil::LogType_Info, "  SupportsWindowed=%s, Using %s\n", YesNo(pDevice->CanRenderWindowed()),
             oParams.bWindowed ? "Windowed" : "Fullscreen");
  TUtil::Log(TUtil::LogType_Info, "--------------\n");

  ModEvent::TRenderInterface::Created oEvent{pRenderInterface};
  AModEvents::Fire(oEvent);
  return TTRUE;
}

TBOOL ARenderer::CreateTRenderResources()
{
  TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
  if (!pRenderInterface) return TTRUE;

  // A group is an empty TNullResource that serves as a parent in the resource tree, registered
  // under its fixed system slot.
  auto Group = [pRenderInterface](TUINT8 a_uiSlot, const char* a_szName, TResource* a_pParent) {
    TResource* pResource = pRenderInterface->CreateResource(&TGetClass(TNullResource), a_szName, a_pParent);
    pRenderInterface->SetResourceExplicit(pResource, a_uiSlot);
    return pResource;
  };
  // Each factory has a single stream; a_uiVertexSize is the size of one vertex in bytes. For
  // VFSYSVNDUV1, 54050 vertices of 24 bytes come to 1,297,200 bytes.
  auto VertexFactory = [pRenderInterface](TUINT8 a_uiSlot, const char* a_szName, TResource* a_pParent, TUINT16 a_uiVertexSize) {
    TResource* pResource = pRenderInterface->CreateResource(&TGetClass(TVertexFactoryResource), a_szName, a_pParent);
    if (pResource)
    {
      TVertexFactoryFormat oFormat;
      oFormat.m_uiNumStreams = 1;
      oFormat.m_aStreams[0].m_uiVertexSize = a_uiVertexSize;
      static_cast<TVertexFactoryResourceInterface*>(pResource)->Create(&oFormat, kMaxFactoryVertices, 0);
    }
    pRenderInterface->SetResourceExplicit(pResource, a_uiSlot);
  };

  TResource* pVertexFactories = Group(TRenderInterface::SYSRESOURCE_VFACTORIES, "VFactories", TNULL);
  VertexFactory(TRenderInterface::SYSRESOURCE_VFSYSVNDUV1, "VFSYSVNDUV1", pVertexFactories, 24);
  VertexFactory(TRenderInterface::SYSRESOURCE_VFSKIN, "VFSKIN", pVertexFactories, 40);
  VertexFactory(TRenderInterface::SYSRESOURCE_VFWORLD, "VFWORLD", pVertexFactories, 44);

  Group(TRenderInterface::SYSRESOURCE_SHADERS, "Shaders", TNULL);

  TResource* pIndexFactories = Group(TRenderInterface::SYSRESOURCE_IFACTORIES, "IFactories", TNULL);
  TResource* pIndexFactory = pRenderInterface->CreateResource(&TGetClass(TIndexFactoryResource), "IFSYS", pIndexFactories);
  if (pIndexFactory)
  {
    TIndexFactoryFormat oFormat;
    // Two-byte indices reach up to 65535, enough for the 54050 vertices of a factory.
    oFormat.m_uiIndexSize = 2;
    static_cast<TIndexFactoryResourceInterface*>(pIndexFactory)->Create(&oFormat, kMaxFactoryIndices, 0);
  }
  pRenderInterface->SetResourceExplicit(pIndexFactory, TRenderInterface::SYSRESOURCE_IFSYS);

  // The parent of the four groups that follow, so it has to be created before them.
  TResource* pStorage = Group(TRenderInterface::SYSRESOURCE_STORAGE, "Storage", TNULL);
  Group(TRenderInterface::SYSRESOURCE_MESHES, "Meshes", pStorage);
  Group(TRenderInterface::SYSRESOURCE_TEXTURES, "Textures", pStorage);
  Group(TRenderInterface::SYSRESOURCE_SOUNDS, "Sounds", pStorage);
  Group(TRenderInterface::SYSRESOURCE_GFXFILES, "GFXFiles", pStorage);

  TResource* pTextureFactory = pRenderInterface->CreateResource(&TGetClass(TTextureFactoryHAL), "TextureFactory", TNULL);
  if (pTextureFactory) pTextureFactory->Create();
  pRenderInterface->SetResourceExplicit(pTextureFactory, TRenderInterface::SYSRESOURCE_TEXTUREFACTORY);
  return TTRUE;
}

// a_rParams is changed. If D32 and D24X8 are refused and D24S8 is accepted, it comes back with
// format 3; if all are refused, it holds 1, the last one tried. Without a_bPreferDepth the
// caller's own format is used as it stands.
TRenderAdapter::Mode::Device* ARenderer::FindSuitableDevice(TRenderInterface::DISPLAYPARAMS& a_rParams, TBOOL a_bPreferDepth)
{
  TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
  if (!pRenderInterface) return TNULL;
  if (!a_bPreferDepth) return pRenderInterface->FindDevice(a_rParams);

  for (TUINT32 uiFormat : s_auiDepthFormatOrder)
  {
    a_rParams.eDepthStencilFormat = uiFormat;
    if (TRenderAdapter::Mode::Device* pDevice = pRenderInterface->FindDevice(a_rParams)) return pDevice;
  }
  return TNULL;
}

TBOOL ARenderer::ChangeDisplay(TINT32, TINT32, TBOOL, TBOOL)
{
  return TFALSE;
}

// One missing family does not stop the others. A mask of SHADERMASK_LINE and SHADERMASK_SYS
// creates ALineShaderHAL and then ASysShaderHAL, in table order.
void ARenderer::CreateDefaultShaders(TUINT32 a_uiMask)
{
  for (const DefaultShader& rShader : s_aDefaultShaders)
  {
    if (!(a_uiMask & rShader.uiBit)) continue;
    // A family whose back end is not in the program (or cannot be made) is
    // left out, and said so.
    TClass* pClass = TClass::Find(rShader.szHALClass);
    TObject* pObject = pClass ? pClass->CreateObject() : TNULL;
    // Keeps the cast below valid; a class of that name that is not a shader is reported as
    // missing.
    if (pObject && !pObject->IsA(&TGetClass(TShader)))
    {
      pObject->Delete();
      pObject = TNULL;
    }
    if (!pObject)
    {
      TUtil::Log(TUtil::LogType_Error, "ARenderer: the shader family '%s' (%s) is missing from the program\n", rShader.szFamily,
                 rShader.szHALClass);
      continue;
    }
    static_cast<TShader*>(pObject)->Create();
  }
}

// Needs the display to exist, because the three viewports take their size from its current
// parameters. Without an interface all of them, and the camera object, stay null.
void ARenderer::CreateMainViewport()
{
  TRenderD3DInterface* pRenderInterface = TRenderD3DInterface::Interface();
  if (!pRenderInterface) return;
  const TRenderInterface::DISPLAYPARAMS* pParams = pRenderInterface->GetCurrentDisplayParams();
  const TFLOAT fWidth = TFLOAT(pParams->uiWidth);
  const TFLOAT fHeight = TFLOAT(pParams->uiHeight);
  TMemory::MemBlock* pBlock = AMemory::GetMemBlock(AMemory::POOL_Viewport);

  // Shared set-up: the viewports all cover the full display and use the same allocator block, and
  // differ in what they clear.
  auto SetUp = [&](TViewport* a_pViewport, TBOOL a_bBackgroundClear, TBOOL a_bDepthClear) {
    a_pViewport->SetX(0.0f);
    a_pViewport->SetY(0.0f);
    a_pViewport->SetWidth(fWidth);
    a_pViewport->SetHeight(fHeight);
    a_pViewport->SetMinZ(kViewportMinZ);
    a_pViewport->SetMaxZ(kViewportMaxZ);
    a_pViewport->AllowBackgroundClear(a_bBackgroundClear);
    a_pViewport->AllowDepthClear(a_bDepthClear);
    a_pViewport->Enable(TTRUE);
    a_pViewport->EnableDefaultBeginRender(TTRUE);
    a_pViewport->SetMemoryAllocatorBlock(pBlock);
  };

  m_pMainViewport = new TViewport(TTRUE);
  SetUp(m_pMainViewport, TTRUE, TTRUE);
  m_pMainViewport->SetBackgroundColor(128, 128, 128, 0);

  // Clears the colour to black but leaves the depth buffer alone.
  m_pSecondViewport = new TViewportHAL(TTRUE);
  SetUp(m_pSecondViewport, TTRUE, TFALSE);
  m_pSecondViewport->SetBackgroundColor(0, 0, 0, 0);

  // Clears neither colour nor depth, so it adds to the picture already there and needs no
  // background colour.
  m_pThirdViewport = new TViewportHAL(TTRUE);
  SetUp(m_pThirdViewport, TFALSE, TFALSE);

  m_pCameraObject = new TCameraObject;
}
