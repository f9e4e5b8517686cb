/*
 * Carries one use of a model through a frame: Update moves the skeleton's time on, then Render
 * brings its state up to date, hands it to the render context and draws the meshes of the chosen
 * level. Delete must be the last call, since it frees the object itself.
 */
#include "Render/TModelInstance.h"

#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeletonInstance.h"

namespace Vorlen {

TModelInstance::TModelInstance(TModel* a_pModel)
    : m_pModel(a_pModel),
      m_pSkeletonInstance(TNULL),
      m_fnPreRenderCallback(TNULL),
      m_fnCustomRenderMethod(TNULL),
      m_pCustomRenderUserData(TNULL),
      m_iLOD(0)
{
}

void TModelInstance::Update(TFLOAT a_fDeltaTime)
{
  if (m_pSkeletonInstance) m_pSkeletonInstance->UpdateTime(a_fDeltaTime);
}

void TModelInstance::Render()
{
  // Either callback takes over completely: the skeleton state is not updated and the context is
  // not given the skeleton instance, so a callback that needs them must see to both itself.
  if (m_fnPreRenderCallback)
  {
    m_fnPreRenderCallback(this);
    return;
  }
  if (m_fnCustomRenderMethod)
  {
    m_fnCustomRenderMethod(this, m_pCustomRenderUserData);
    return;
  }

  if (m_pSkeletonInstance) m_pSkeletonInstance->UpdateState(TTRUE);
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL) pContext->SetSkeletonInstance(m_pSkeletonInstance);

  // A level the model does not have is reported and draws nothing.
  if (!m_pModel) return;
  const TModelLOD& rLOD = m_pModel->GetLOD(TUINT32(m_iLOD));
  if (!rLOD.m_ppMeshes) return;
  for (TINT32 i = 0; i < rLOD.m_iNumMeshes; i++)
    if (TMesh* pMesh = rLOD.m_ppMeshes[i]) pMesh->Render();
}

void TModelInstance::Delete()
{
  if (m_pSkeletonInstance)
  {
    m_pSkeletonInstance->Delete();
    m_pSkeletonInstance = TNULL;
  }
  if (m_pModel) m_pModel->m_iInstanceCount--;
  m_pModel = TNULL;
  delete this;
}

}  // namespace Vorlen
