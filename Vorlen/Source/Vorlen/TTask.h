// A node of the scheduler's task tree: everything that runs once per frame.
#pragma once

#include "Vorlen/TNodeTree.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

namespace Vorlen {

class TTask : public TObject, public TRefCounted, public TNodeTree<TTask>::TNode
{
  TDECLARE_CLASS(TTask, TObject)

public:
  enum Flags : TUINT32
  {
    Flags_Created = 1,
    Flags_Active = 2,
    Flags_Dying = 4,
  };

  TTask() : m_uiFlags(0) {}
  ~TTask() override;

  // OnCreate, then created and active; on failure OnDestroy and the task is
  // unlinked and freed (drop the pointer).
  virtual TBOOL Create();
  // Unlinks and frees a task that was never created; always false.
  virtual TBOOL CreateFailed();
  // Resets the children, first to last; true when every one did.
  virtual TBOOL Reset();
  virtual TBOOL OnCreate() { return TTRUE; }
  virtual TBOOL OnUpdate(TFLOAT a_fDeltaTime) { return TTRUE; }
  virtual void OnPreDestroy() {}
  virtual void OnDestroy() {}
  // False keeps the child alive: it is tried again next frame.
  virtual TBOOL OnChildDying(TTask* a_pChild) { return TTRUE; }
  // The child is already freed: the pointer only identifies it.
  virtual void OnChildDied(TClass* a_pClass, TTask* a_pDeletedTask) {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

  void Activate(TBOOL a_bActivate);
  // Moves the task with its subtree under a_pParent as its last child.
  void SetParent(TTask* a_pParent);

  TUINT32& GetFlags() { return m_uiFlags; }
  TBOOL IsCreated() const { return (m_uiFlags & Flags_Created) != 0; }
  TBOOL IsActive() const { return (m_uiFlags & Flags_Active) != 0; }
  TBOOL IsDying() const { return (m_uiFlags & Flags_Dying) != 0; }
  TBOOL IsCreatedAndActive() const { return (m_uiFlags & (Flags_Created | Flags_Active)) == (Flags_Created | Flags_Active); }

private:
  TUINT32 m_uiFlags;
};

}  // namespace Vorlen
