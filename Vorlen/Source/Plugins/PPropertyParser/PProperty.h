// One property of a tree: its name, value and comment, linked in the tree's
// list. Nodes come from the "PProperty" free list.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"

class PProperties::PProperty : public Vorlen::TGenericDList::TNode
{
public:
  // Null when the heap is exhausted (no constructor runs then).
  static void* operator new(size_t a_uiSize) noexcept;
  static void operator delete(void* a_pMem, size_t a_uiSize);
  static void* operator new(size_t, void* a_pMem) { return a_pMem; }
  static void operator delete(void*, void*) {}
  // As PProperties::SetupFreeList.
  static void SetupFreeList(Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iGrowSize);
  static Vorlen::TFreeList ms_oFreeList;

  PProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue) : m_oName(a_rName), m_oValue(a_rValue) {}
  PProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const Vorlen::TPString8& a_rComment)
      : m_oName(a_rName), m_oValue(a_rValue), m_oComment(a_rComment)
  {
  }
  ~PProperty() = default;

  PProperty(const PProperty&) = delete;
  PProperty& operator=(const PProperty&) = delete;

  const PPropertyName& GetName() const { return m_oName; }
  PPropertyValue* GetValue() { return &m_oValue; }
  const PPropertyValue* GetValue() const { return &m_oValue; }
  const Vorlen::TPString8& GetComment() const { return m_oComment; }
  void SetComment(const Vorlen::TPString8& a_rComment) { m_oComment = a_rComment; }

private:
  PPropertyName m_oName;
  PPropertyValue m_oValue;
  Vorlen::TPString8 m_oComment;
};
