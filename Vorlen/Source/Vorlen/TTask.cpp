#include "Vorlen/TTask.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TTask, TObject, 0, 1)

TTask::~TTask()
{
  // Freed while linked: unlink it, its children going to its parent, so the
  // tree keeps no pointer to it.
  if (!TVERIFY(IsLinked() == TFALSE)) Tree()->Remove(this, TTRUE);
}

TBOOL TTask::Create()
{
  if (!TVERIFY(IsCreated() == TFALSE)) return TTRUE;

  if (OnCreate())
  {
    m_uiFlags |= Flags_Created;
    Activate(TTRUE);
    return TTRUE;
  }

  OnDestroy();
  if (Tree()) Tree()->Remove(this, TFALSE);
  Delete();
  return TFALSE;
}

TBOOL TTask::CreateFailed()
{
  if (!TVERIFY(IsCreated() == TFALSE)) return TFALSE;
  if (Tree()) Tree()->Remove(this, TFALSE);
  Delete();
  return TFALSE;
}

TBOOL TTask::Reset()
{
  TTask* pFirst = Attached();
  if (!pFirst) return TTRUE;

  TBOOL bResult = TTRUE;
  TTask* pChild = pFirst;
  do
  {
    bResult &= pChild->Reset();
    pChild = pChild->Next();
  } while (pChild != pFirst);
  return bResult;
}

void TTask::Activate(TBOOL a_bActivate)
{
  TUINT32 uiOld = m_uiFlags;
  if (a_bActivate)
    m_uiFlags |= Flags_Active;
  else
    m_uiFlags &= ~Flags_Active;
  if (uiOld == m_uiFlags) return;
  if (a_bActivate)
    OnActivate();
  else
    OnDeactivate();
}

void TTask::SetParent(TTask* a_pParent)
{
  if (!a_pParent || !Tree()) return;
  // A parent in another tree, or in this task's own subtree, would corrupt the tree.
  if (!TVERIFY_MSG(a_pParent->Tree() == Tree(), "TTask::SetParent - the parent is in another tree")) return;
  for (TTask* pAncestor = a_pParent; pAncestor; pAncestor = pAncestor->IsChildOfTop() ? TNULL : pAncestor->Parent())
    if (!TVERIFY_MSG(pAncestor != this, "TTask::SetParent - the parent is in the task's own subtree")) return;
  Tree()->ReInsert(a_pParent, this);
}

}  // namespace Vorlen
