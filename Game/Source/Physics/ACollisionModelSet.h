// The collision models of one model, one per collision mesh (at most 32).
// The set owns them; the model and its resource file must outlive it.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Vector.h"

namespace Vorlen {
class TModel;
class TModelCollisionData;
}  // namespace Vorlen

class ACollisionModel;

class ACollisionModelSet
{
public:
  static constexpr Vorlen::TINT32 MAX_MODELS = 32;

  ACollisionModelSet();
  // Deletes the models.
  ~ACollisionModelSet();
  ACollisionModelSet(const ACollisionModelSet&) = delete;
  ACollisionModelSet& operator=(const ACollisionModelSet&) = delete;

  // One collision model per collision mesh of the model; false when one of
  // them failed to build (it is kept) or the model has more meshes than a
  // set holds (those beyond are not kept).
  Vorlen::TBOOL Create(Vorlen::TModel* a_pModel);

  // The collision mesh of model a_iIndex; null for an index the set does
  // not hold.
  const Vorlen::TModelCollisionData* GetModel(Vorlen::TINT32 a_iIndex) const;

  Vorlen::TINT32 GetNumModels() const { return m_vecCollModels.Size(); }
  ACollisionModel* GetCollisionModel(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TModel* GetTModel() const { return m_pModel; }
  Vorlen::TINT32 GetNumCollisionMeshes() const { return m_iNumCollisionMeshes; }
  Vorlen::TBOOL HasSeveral() const { return m_bSeveral; }

private:
  friend class ACollisionData;

  Vorlen::T2Vector<ACollisionModel*, MAX_MODELS> m_vecCollModels;
  Vorlen::TModel* m_pModel;
  Vorlen::TINT32 m_iNumCollisionMeshes;
  Vorlen::TBOOL m_bSeveral;
};
