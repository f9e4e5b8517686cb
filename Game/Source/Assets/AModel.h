// One loaded model and every instance made of it. The repository owns
// models; while unused a model waits in the repository's cache through its
// list node. A model whose file did not load has no levels of detail: its
// instances are never in view and never drawn.
#pragma once

#include "Assets/AModelInstance.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

namespace Vorlen {
class TKVZ;
class TManagedModel;
class TSkeleton;
}

class AModel : public Vorlen::T2GenericDList::Node
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_INSTANCES = 250;
  typedef Vorlen::T2Vector<Vorlen::TObjectRef<AModelInstance>, MAX_NUM_INSTANCES> t_Instances;

  // Loads the model "<name in lower case>[.kvz]", from a_pKVZ when it holds
  // the model.
  AModel(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);
  // Instances that others still hold lose their scene objects, then every
  // reference is released, then the model goes.
  virtual ~AModel();
  AModel(const AModel&) = delete;
  AModel& operator=(const AModel&) = delete;

  // Frustum test of every instance against the current render context, and
  // the update of the shown ones.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // Draws the shown, in-view instances of one pass.
  void Render(Vorlen::TBOOL a_bSecondPass);
  // A new hidden instance; the out reference stays empty when the model has
  // MAX_NUM_INSTANCES already.
  Vorlen::TObjectRef<AModelInstance>& CreateInstance(Vorlen::TObjectRef<AModelInstance>& a_rOut);
  // Drops the model's reference to the instance; the last instance takes
  // its place.
  void DestroyInstance(AModelInstance* a_pInstance);
  Vorlen::TINT32 GetNumInstances() const { return m_Instances.Size(); }
  t_Instances& GetInstances() { return m_Instances; }

  Vorlen::TManagedModel* GetManagedModel() const { return m_pManagedModel; }
  const Vorlen::TPString8& GetName() const { return m_Name; }
  Vorlen::TSkeleton* GetSkeleton() const;
  // The engine model when it loaded with at least one level of detail.
  Vorlen::TModel* GetLoadedModel() const;

  static Vorlen::TManagedModel* CreateManagedModel(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ);

private:
  Vorlen::TManagedModel* m_pManagedModel;
  Vorlen::TPString8 m_Name;
  t_Instances m_Instances;
};
