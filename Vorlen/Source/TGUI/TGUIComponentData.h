// What one widget keeps for one component slot of its style: the slot's
// rectangle and the drawing data its components derived from it (frame
// metrics, laid-out text), at most one entry per component.
#pragma once

#include "TGUI/TGUIRect.h"
#include "Vorlen/TNodeList.h"

namespace Vorlen {

class TGUIComponent;

class TGUIComponentData
{
public:
  TGUIComponentData() = default;
  // The rectangle only; the cache starts empty.
  TGUIComponentData(const TGUIComponentData& a_rOther) : m_oRect(a_rOther.m_oRect) {}
  // The rectangle; the cache is emptied.
  TGUIComponentData& operator=(const TGUIComponentData& a_rOther);
  ~TGUIComponentData() { ClearCachedData(); }

  // The rectangle; the cache is emptied only when the size differs.
  void AssignKeepingCache(const TGUIComponentData& a_rOther);
  // Empties the cache when the size changes.
  void SetRect(const TGUIRect& a_rRect);
  const TGUIRect& GetRect() const { return m_oRect; }

  void* FindCachedData(const TGUIComponent* a_pComponent) const;
  // Replaces (freeing the old data through the component) or adds.
  void SetCachedData(const TGUIComponent* a_pComponent, void* a_pData);
  void ClearCachedData();
  TINT32 GetNumCachedData() const { return m_oCache.Count(); }

private:
  class Entry : public TNodeList<Entry>::TNode
  {
  public:
    Entry(const TGUIComponent* a_pComponent, void* a_pData) : pComponent(a_pComponent), pData(a_pData) {}
    virtual ~Entry() = default;
    const TGUIComponent* pComponent;
    void* pData;
  };

  Entry* FindEntry(const TGUIComponent* a_pComponent) const;

  TGUIRect m_oRect;
  TNodeList<Entry> m_oCache;
};

}  // namespace Vorlen
