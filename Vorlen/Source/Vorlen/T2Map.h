// Key-to-value map on a red-black tree whose nodes come from the allocator
// given at construction. Insert never looks for an existing key: an equal key
// adds another entry after the existing ones. The map frees its nodes (and
// destroys the stored pairs) when destroyed.
#pragma once

#include "Vorlen/T2Pair.h"
#include "Vorlen/T2RedBlackTree.h"

namespace Vorlen {

template <typename K, typename V, typename C = T2Comparator<K>>
class T2Map
{
public:
  typedef T2Pair<K, V, C> Pair;
  typedef T2RedBlackTree<Pair, typename Pair::Comparator> Tree;
  typedef typename Tree::Iterator Iterator;

  explicit T2Map(T2Allocator* a_pAllocator = GetGlobalAllocator()) : m_oTree(a_pAllocator) {}
  ~T2Map() { m_oTree.DeleteAll(); }

  // Both maps would free the same nodes.
  T2Map(const T2Map&) = delete;
  T2Map& operator=(const T2Map&) = delete;

  // The address of the stored value; null when no node could be allocated.
  V* Insert(const K& a_rKey, const V& a_rValue)
  {
    Iterator it = m_oTree.Insert(Pair(a_rKey, a_rValue));
    if (it == m_oTree.End()) return TNULL;
    return &it->second;
  }

  Iterator Find(const K& a_rKey) const { return m_oTree.Find(Pair(a_rKey)); }

  // Removes one entry with the key; a missing key is reported and ignored.
  void Remove(const K& a_rKey)
  {
    Iterator result = Find(a_rKey);
    if (!TVERIFY(result != End())) return;
    m_oTree.Delete(result.GetNode());
  }

  void Remove(const Iterator& it)
  {
    if (!TVERIFY(it != End())) return;
    m_oTree.Delete(it.GetNode());
  }

  void DeleteAll() { m_oTree.DeleteAll(); }

  // False at the end position.
  TBOOL IsValid(const Iterator& a_rIt) const { return a_rIt != End(); }

  Iterator Begin() const { return m_oTree.Begin(); }
  Iterator End() const { return m_oTree.End(); }

  TUINT32 GetNumElements() const { return m_oTree.GetNumElements(); }
  T2Allocator* GetAllocator() const { return m_oTree.GetAllocator(); }

private:
  Tree m_oTree;
};

}  // namespace Vorlen
