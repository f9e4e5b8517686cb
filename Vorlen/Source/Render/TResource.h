// A render resource: a node of the render interface's resource tree with a
// short name, a unique number and state bits. Resources are destroyed in two
// phases: destroying marks a subtree dying and invalidates it; the interface
// deletes dying resources when it flushes them.
#pragma once

#include "Vorlen/TNodeTree.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TRenderInterface;

class TResource : public TObject, public TNodeTree<TResource>::TNode
{
  TDECLARE_CLASS(TResource, TObject)

public:
  typedef TNodeTree<TResource>::TNode t_Node;
  // Returning false stops the walk.
  typedef TBOOL (*t_RecurseCb)(TResource* a_pResource, void* a_pUserData);

  static constexpr TUINT32 MAXNAMELEN = 14;

  enum State : TUINT8
  {
    State_Valid = 0x01,
    State_Created = 0x02,
    State_Dying = 0x04,
    State_External = 0x08,
    State_Dead = 0x10,
    State_SceneObject = 0x20,
  };

  TResource();
  // A copy takes every field but the tree links: it starts outside the tree,
  // and an assigned resource keeps its own place in it.
  TResource(const TResource& a_rOther);
  TResource& operator=(const TResource& a_rOther);
  ~TResource() override;

  virtual TBOOL Create();
  virtual TBOOL Validate();
  virtual void Invalidate();
  virtual void DestroyResource();
  virtual TBOOL TryInvalidate();
  virtual TBOOL TryValidate();
  virtual void OnDestroy();

  const char* GetName() const { return m_szName; }
  // Null gives "res:" and the UId. A name longer than MAXNAMELEN is cut.
  void SetName(const char* a_szName);

  TUINT32 GetUId() const { return m_uiUId; }
  void SetUId(TUINT32 a_uiUId) { m_uiUId = a_uiUId; }
  TRenderInterface* GetRenderer() const { return m_pRenderer; }
  void SetRenderer(TRenderInterface* a_pRenderer) { m_pRenderer = a_pRenderer; }

  // The parent resource; null at the top level and when unlinked.
  TResource* Parent() const;
  TResource* FirstChild() const { return t_Node::Attached(); }
  TResource* Next() const { return t_Node::Next(); }
  TResource* Prev() const { return t_Node::Prev(); }

  // Moves the resource and its subtree under a_pParent (top level for null),
  // as its last child.
  void SetParent(TResource* a_pParent);

  TUINT8 GetState() const { return m_State; }
  void AddState(TUINT8 a_uiState) { m_State |= a_uiState; }
  void SetState(TUINT8 a_uiState) { m_State = a_uiState; }

  TBOOL IsValid() const { return (m_State & State_Valid) != 0; }
  TBOOL IsInvalid() const { return !IsValid(); }
  TBOOL IsCreated() const { return (m_State & State_Created) != 0; }
  TBOOL IsDying() const { return (m_State & State_Dying) != 0; }
  TBOOL IsExternal() const { return (m_State & State_External) != 0; }
  TBOOL IsDead() const { return (m_State & State_Dead) != 0; }
  TBOOL IsSceneObject() const { return (m_State & State_SceneObject) != 0; }

  // Depth first, each node before its children. With a_bWithSiblings the
  // walk covers the sibling ring from a_pStart, otherwise a_pStart alone.
  static TBOOL Recurse(t_RecurseCb a_fCallback, TResource* a_pStart, TBOOL a_bWithSiblings, void* a_pUserData);
  // a_pResource and its subtree; for null, the subtrees of this resource's
  // children.
  TBOOL RecurseSimple(t_RecurseCb a_fCallback, TResource* a_pResource, void* a_pUserData);

private:
  TRenderInterface* m_pRenderer;
  char m_szName[MAXNAMELEN + 1];
  TUINT8 m_State;
  TUINT32 m_uiUId;
};

}  // namespace Vorlen
