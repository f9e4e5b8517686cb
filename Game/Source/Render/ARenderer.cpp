#include "Render/ARenderer.h"

#include "AOptions.h"
#include "GUI/AGUI2.h"
#include "Mod/AModEvents.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ARenderer, TTask, 0, 1)

namespace {

const char* const kWindowTitle = "Pastrel";
constexpr TUINT32 kColourDepth = 32;
// "D24_S8"
constexpr TUINT32 kDepthStencilFormat = 3;
constexpr TFLOAT kForcedDeltaTime = 1.0f / 30.0f;

}  // namespace

ARenderer::ARenderer() : m_pRenderInterface(TNULL), m_uiNumFramesDrawn(0) {}

ARenderer::~ARenderer()
{
  DestroyTRender();
}

TBOOL ARenderer::OnCreate()
{
  if (!CreateTRender())
  {
    DestroyTRender();
    return TFALSE;
  }

  ModEvent::ARenderer::Created oEvent{this};
  AModEvents::Fire(oEvent);
  return TTask::OnCreate();
}

TBOOL ARenderer::CreateTRender()
{
  m_pRenderInterface = new TRenderD3DInterface;
  if (!m_pRenderInterface || !m_pRenderInterface->Create(kWindowTitle))
  {
    TUtil::Log(TUtil::LogType_Error, "ARenderer: Couldn't create the render interface\n");
    return TFALSE;
  }

  TRenderInterface::DISPLAYPARAMS oParams;
  oParams.uiWidth = 640;
  oParams.uiHeight = 480;
  oParams.bWindowed = TTRUE;
  oParams.bBorderless = AOptions::IsBorderless();
  if (AOptions* pOptions = AOptions::GetSingleton())
  {
    oParams.uiWidth = TUINT32(pOptions->GetWidth());
    oParams.uiHeight = TUINT32(pOptions->GetHeight());
    oParams.bWindowed = pOptions->IsWindowed();
  }
  oParams.uiColourDepth = kColourDepth;
  oParams.eDepthStencilFormat = kDepthStencilFormat;

  if (!m_pRenderInterface->CreateDisplay(oParams))
  {
    TUtil::Log(TUtil::LogType_Error, "ARenderer: Couldn't create a display of %ux%u (%s)\n", oParams.uiWidth, oParams.uiHeight,
               oParams.bWindowed ? "windowed" : "full screen");
    return TFALSE;
  }
  TUtil::Log(TUtil::LogType_Info, "Display: %ux%u, %u bits, %s\n", oParams.uiWidth, oParams.uiHeight, oParams.uiColourDepth,
             oParams.bWindowed ? "windowed" : "full screen");

  m_pRenderInterface->SetDeviceLostCallback(&ARenderer::OnDeviceLost);
  m_pRenderInterface->SetDeviceFoundCallback(&ARenderer::OnDeviceFound);

  ModEvent::TRenderInterface::Created oEvent{m_pRenderInterface};
  AModEvents::Fire(oEvent);
  return TTRUE;
}

void ARenderer::DestroyTRender()
{
  if (!m_pRenderInterface) return;
  TRenderD3DInterface* pRenderInterface = m_pRenderInterface;
  m_pRenderInterface = TNULL;
  delete pRenderInterface;
}

TBOOL ARenderer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_pRenderInterface) return TTRUE;

  // The window's messages: a close ends the program from in here.
  if (!m_pRenderInterface->Update(a_fDeltaTime)) return TTRUE;
  if (m_pRenderInterface->IsDeviceLost()) return TTRUE;

  if (m_pRenderInterface->BeginScene())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = m_pRenderInterface->GetCurrentDisplayParams();
    m_pRenderInterface->ClearRegion(0, 0, TINT32(pParams->uiWidth), TINT32(pParams->uiHeight),
                                    TRenderD3DInterface::CLEARFLAGS_TARGET | TRenderD3DInterface::CLEARFLAGS_DEPTH, 0, 0, 0,
                                    1.0f, 0);
    if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->PostRender();
    m_pRenderInterface->EndScene();
    m_uiNumFramesDrawn++;
  }
  return TTRUE;
}

void ARenderer::OnDestroy()
{
  DestroyTRender();
  TTask::OnDestroy();
}

TBOOL ARenderer::Reset()
{
  return TTRUE;
}

void ARenderer::ForceUpdate30FPS()
{
  OnUpdate(kForcedDeltaTime);
}

TBOOL ARenderer::OnDeviceLost()
{
  ModEvent::TRenderInterface::DeviceLost oEvent;
  AModEvents::Fire(oEvent);
  return TTRUE;
}

TBOOL ARenderer::OnDeviceFound()
{
  if (ARenderer* pRenderer = GetSingleton()) pRenderer->m_oSkyDome.MarkDirty();
  ModEvent::TRenderInterface::DeviceFound oEvent;
  AModEvents::Fire(oEvent);
  return TTRUE;
}
