/*
 * Builds a collision model for each collision mesh of a model and hands them out by mesh index.
 * Create appends without emptying the list, so the indices match the meshes when it runs once on a
 * new set.
 */
#include "Physics/ACollisionModelSet.h"

#include "Physics/ACollisionModel.h"
#include "Render/TModel.h"

using namespace Vorlen;

ACollisionModelSet::ACollisionModelSet() : m_pModel(TNULL), m_iNumCollisionMeshes(0), m_bSeveral(TFALSE) {}

ACollisionModelSet::~ACollisionModelSet()
{
  for (TINT32 i = 0; i < m_vecCollModels.Size(); i++) delete m_vecCollModels[i];
  m_vecCollModels.Clear();
}

TBOOL ACollisionModelSet::Create(TModel* a_pModel)
{
  m_pModel = a_pModel;
  if (!TVERIFY(a_pModel != TNULL)) return TFALSE;
  TBOOL bAll = TTRUE;
  for (TINT32 i = 0; i < a_pModel->GetNumCollisionMeshes(); i++)
  {
    ACollisionModel* pModel = new ACollisionModel();
    const TBOOL bCreated = pModel->Create(i, a_pModel);
    TASSERT(bCreated == TTRUE);
    // A model that failed to build still goes in, so that the models after it keep the index of
    // their mesh.
    bAll = bAll && bCreated;
    // A model the set has no room for is not kept.
    const TINT32 iBefore = m_vecCollModels.Size();
    m_vecCollModels.PushBack(pModel);
    if (m_vecCollModels.Size() == iBefore)
    {
      delete pModel;
      bAll = TFALSE;
    }
  }
  // Counts the model's meshes, not the models kept: with 40 meshes the set holds 32 and this is
  // 40.
  m_iNumCollisionMeshes = a_pModel->GetNumCollisionMeshes();
  TASSERT(a_pModel->GetNumCollisionMeshes() == m_vecCollModels.Size());
  m_bSeveral = m_iNumCollisionMeshes > 1;
  return bAll;
}

ACollisionModel* ACollisionModelSet::GetCollisionModel(TINT32 a_iIndex) const
{
  // An index too high is reported by the check; a negative one passes it and gets null from the
  // second test.
  if (!TVERIFY_TEXT(a_iIndex < m_vecCollModels.Size(), "a_iIndex < m_iNumElements", "TASSERT") || a_iIndex < 0) return TNULL;
  return m_vecCollModels[a_iIndex];
}

const TModelCollisionData* ACollisionModelSet::GetModel(TINT32 a_iIndex) const
{
  ACollisionModel* pModel = GetCollisionModel(a_iIndex);
  return pModel ? pModel->GetCollisionMesh() : TNULL;
}
