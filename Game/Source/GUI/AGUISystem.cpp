#include "GUI/AGUISystem.h"

#include "AMemory.h"
#include "Assets/AMaterialLibraryManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUISystem, TTask, 0, 1)

AGUISystem::RenderObject::~RenderObject()
{
  delete m_pViewport;
}

AGUISystem::AGUISystem() : m_apRenderObjects{}, m_bBackgroundClearAllowed(TFALSE)
{
  AMaterialLibraryManager::SetTextureListener([](AMaterialLibraryManager::TextureChange a_eChange) { OnTextureChange(a_eChange); });
}

AGUISystem::~AGUISystem()
{
  AMaterialLibraryManager::SetTextureListener(TNULL);
  DestroyRenderObjects();
}

void AGUISystem::OnTextureChange(TINT32 a_eChange)
{
  AGUISystem* pGUISystem = GetSingleton();
  if (a_eChange == AMaterialLibraryManager::GUI_LIBRARIES_CHANGED)
    T2GUITextureSectionManager::UpdateMaterials();
  else if (pGUISystem)
    pGUISystem->OnTexturesChanged(a_eChange == AMaterialLibraryManager::TEXTURES_DESTROYED);
}

TBOOL AGUISystem::OnCreate()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pRenderer && pRenderer->IsDisplayCreated())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
    for (TUINT32 i = 0; i < NUM_RENDER_OBJECTS; i++)
    {
      TViewport* pViewport = new TViewport(TTRUE);
      if (!pViewport) continue;
      pViewport->SetX(0.0f);
      pViewport->SetY(0.0f);
      pViewport->SetWidth(TFLOAT(pParams->uiWidth));
      pViewport->SetHeight(TFLOAT(pParams->uiHeight));
      pViewport->SetMinZ(0.0f);
      pViewport->SetMaxZ(1.0f);
      pViewport->SetBackgroundColor(0, 0, 0, 0);
      pViewport->AllowBackgroundClear(i == 0 && m_bBackgroundClearAllowed);
      pViewport->AllowDepthClear(TTRUE);
      pViewport->SetMemoryAllocatorBlock(AMemory::GetMemBlock(AMemory::POOL_Viewport));
      m_apRenderObjects[i] = new RenderObject(i, pViewport);
    }
  }
  return TTask::OnCreate();
}

void AGUISystem::OnDestroy()
{
  DestroyRenderObjects();
  TTask::OnDestroy();
}

void AGUISystem::DestroyRenderObjects()
{
  for (RenderObject*& rpObject : m_apRenderObjects)
  {
    delete rpObject;
    rpObject = TNULL;
  }
}

AGUISystem::RenderObject* AGUISystem::GetRenderObject(TUINT32 a_uiIndex) const
{
  if (!TVERIFY(a_uiIndex < NUM_RENDER_OBJECTS)) return TNULL;
  return m_apRenderObjects[a_uiIndex];
}

void AGUISystem::AllowBackgroundClear(TBOOL a_bAllow)
{
  m_bBackgroundClearAllowed = a_bAllow;
  if (RenderObject* pObject = m_apRenderObjects[0])
    if (TViewport* pViewport = pObject->GetViewport()) pViewport->AllowBackgroundClear(a_bAllow);
}
