/*
 * Implements the state and naming of a node in the renderer's resource tree, together with a walk
 * over subtrees. A resource moves through flag bits: Create and Validate set theirs, Invalidate
 * and OnDestroy clear them, and the dying flag bars any further validation. DestroyResource just
 * passes the request to the renderer, which marks the resource now and deletes it in a later
 * flush.
 */
#include "Render/TResource.h"

#include <cstdio>
#include <cstring>

#include "Render/TRenderInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TStringManager.h"

namespace Vorlen {

TDEFINE_CLASS(TResource, TObject, 0, 1)

TResource::TResource() : m_pRenderer(TNULL), m_State(0), m_uiUId(0)
{
  m_szName[0] = '\0';
}

// The node base starts fresh, so a copy is in no tree, though it shares the original's number,
// name and state flags. Assignment likewise leaves the target's place in the tree alone.
TResource::TResource(const TResource& a_rOther)
    : TObject(a_rOther), t_Node(), m_pRenderer(a_rOther.m_pRenderer), m_State(a_rOther.m_State), m_uiUId(a_rOther.m_uiUId)
{
  memcpy(m_szName, a_rOther.m_szName, sizeof(m_szName));
}

TResource& TResource::operator=(const TResource& a_rOther)
{
  if (this == &a_rOther) return *this;
  TObject::operator=(a_rOther);
  m_pRenderer = a_rOther.m_pRenderer;
  memcpy(m_szName, a_rOther.m_szName, sizeof(m_szName));
  m_State = a_rOther.m_State;
  m_uiUId = a_rOther.m_uiUId;
  return *this;
}

TResource::~TResource()
{
  m_State |= State_Dead;
}

TBOOL TResource::Create()
{
  TASSERT_MSG(TFALSE == IsCreated(), "This resource is already created");
  m_State |= State_Created;
  return TTRUE;
}

TBOOL TResource::Validate()
{
  TASSERT_MSG(IsDying() == TFALSE, "Resource is dying and cannot be validated");
  TASSERT_MSG(Parent() == TNULL || Parent()->IsDying() == TFALSE, "Parent resource is dying");
  // Repeats the first assertion as a real test, so a dying resource is refused even where
  // assertions do not stop the program.
  if (IsDying()) return TFALSE;
  m_State |= State_Valid;
  return TTRUE;
}

void TResource::Invalidate()
{
  m_State &= ~State_Valid;
}

void TResource::DestroyResource()
{
  if (m_pRenderer) m_pRenderer->DestroyResource(this);
}

TBOOL TResource::TryInvalidate()
{
  return TTRUE;
}

TBOOL TResource::TryValidate()
{
  return TTRUE;
}

void TResource::OnDestroy()
{
  TASSERT_MSG(TTRUE == IsCreated(), "Tried to destroy resource that wasn't created");
  // With this flag cleared, DeleteResourceAtomic will not call OnDestroy a second time.
  m_State &= ~State_Created;
  m_State |= State_Dying;
}

void TResource::SetName(const char* a_szName)
{
  // Formatted before the name is set; "res:" and ten digits fit.
  char szDefault[MAXNAMELEN + 1];
  snprintf(szDefault, sizeof(szDefault), "res:%u", m_uiUId);

  const char* name = a_szName ? a_szName : szDefault;
  TASSERT_MSG(TStringManager::String8Length( name ) <= MAXNAMELEN, "Name is too long");
  // An over-long name is cut to what the buffer holds.
  T2String8::CopySafe(m_szName, name, sizeof(m_szName));
}

TResource* TResource::Parent() const
{
  // A top-level resource hangs from the tree's own top, so it is reported as having no parent.
  if (!IsLinked() || IsChildOfTop()) return TNULL;
  return t_Node::Parent();
}

void TResource::SetParent(TResource* a_pParent)
{
  // A living resource may not move under a dying parent, since the flush would delete it along
  // with that parent.
  TASSERT(( TNULL == a_pParent ) || ( TTRUE == IsDying() ) || ( TFALSE == a_pParent->IsDying() ));
  if (!TVERIFY(TNULL != Tree())) return;
  Tree()->ReInsert(a_pParent, this);
}

TBOOL TResource::Recurse(t_RecurseCb a_fCallback, TResource* a_pStart, TBOOL a_bWithSiblings, void* a_pUserData)
{
  if (!a_pStart) return TTRUE;

  // Without siblings the start is also the last node, so just it and its subtree are visited.
  TResource* pLast = a_bWithSiblings ? a_pStart->Prev() : a_pStart;
  TResource* pNode = a_pStart;
  for (;;)
  {
    TResource* pNext = pNode->Next();
    const TBOOL bWasLast = (pNode == pLast);
    // Parents are visited before their children, and a TFALSE from the callback ends the whole
    // walk. The callback must not delete the node, because its children are read right after.
    if (!a_fCallback(pNode, a_pUserData)) return TFALSE;
    if (TResource* pChild = pNode->FirstChild())
    {
      if (!Recurse(a_fCallback, pChild, TTRUE, a_pUserData)) return TFALSE;
    }
    if (bWasLast) break;
    pNode = pNext;
  }
  return TTRUE;
}

TBOOL TResource::RecurseSimple(t_RecurseCb a_fCallback, TResource* a_pResource, void* a_pUserData)
{
  // With a resource given, the walk includes it; with null it covers the descendants of this one
  // but not this one itself.
  if (a_pResource) return Recurse(a_fCallback, a_pResource, TFALSE, a_pUserData);
  return Recurse(a_fCallback, FirstChild(), TTRUE, a_pUserData);
}

}  // namespace Vorlen
