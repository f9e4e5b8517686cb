#include "GUI/AGUI2.h"

#include "Assets/AAssetLoader.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Mod/AModEvents.h"
#include "Platform/DX8/AGUI2RendererDX8.h"
#include "Render/TRenderInterface.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2, TTask, 0, 1)

namespace {

constexpr TFLOAT kGUI2DefaultWidth = 640.0f;
constexpr TFLOAT kGUI2DefaultHeight = 480.0f;

}  // namespace

TBOOL AGUI2::OnCreate()
{
  T2GUIContext* pContext = T2GUI::CreateContext();
  if (pContext) pContext->SetRenderer(new AGUI2RendererDX8);
  m_pRootElement = pContext ? pContext->GetRootElement() : TNULL;

  TFLOAT fWidth = kGUI2DefaultWidth;
  TFLOAT fHeight = kGUI2DefaultHeight;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pRenderer && pRenderer->IsDisplayCreated())
  {
    TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
    fWidth = TFLOAT(pParams->uiWidth);
    fHeight = TFLOAT(pParams->uiHeight);
  }
  if (m_pRootElement)
  {
    m_pRootElement->SetDimensions(fWidth, fHeight);
    m_pRootElement->SetPostRenderCallback(&AGUI2::MainPostRenderCallback);
  }

  T2GUIFontManager::Open(FONTS_FILE);
  if (T2GUITextureSectionManager::Open(TEXTURE_SECTIONS_FILE, AAssetLoader::GetAssetKVZ(AAssetType_Startup)))
    T2GUITextureSectionManager::UpdateMaterials();

  ModEvent::AGUI2::Created oEvent{this};
  AModEvents::Fire(oEvent);
  return TTask::OnCreate();
}

TBOOL AGUI2::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (T2GUIContext* pContext = T2GUI::GetContext()) pContext->Tick(a_fDeltaTime);
  return TTRUE;
}

void AGUI2::OnDestroy()
{
  T2GUIFontManager::Close(FONTS_FILE);
  T2GUITextureSectionManager::Close();
  if (T2GUIContext* pContext = T2GUI::GetContext())
  {
    delete pContext->GetRenderer();
    pContext->SetRenderer(TNULL);
  }
  T2GUI::DestroyContext();
  m_pRootElement = TNULL;
  TTask::OnDestroy();
}

void AGUI2::MainPostRenderCallback()
{
  ModEvent::AGUI2::PostRender oEvent;
  AModEvents::Fire(oEvent);
}

T2GUIRenderer* AGUI2::GetRenderer()
{
  return T2GUI::GetRenderer();
}

T2GUIContext* AGUI2::GetContext()
{
  return T2GUI::GetContext();
}
