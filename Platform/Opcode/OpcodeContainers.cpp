/*
 * Grows the storage behind the two result lists. An entry added to a full list calls Grow, which
 * picks a larger capacity and has Reallocate move the entries; SetSize asks for a capacity
 * directly. When no more room can be had, Grow sets the overflow mark and the stored entries stay
 * as they were.
 */
#include "OpcodeContainers.h"

#include <cstring>
#include <new>

namespace Opcode {

namespace {

// The new capacity: doubled, at least 16, never past 2^31 entries.
uint32_t NextCapacity(uint32_t a_uiCapacity)
{
  // Doubling 2^31 would wrap to 0 in 32 bits; Grow takes an unchanged capacity as a refusal.
  if (a_uiCapacity >= 0x80000000u) return a_uiCapacity;
  return a_uiCapacity < 16 ? 16 : a_uiCapacity * 2;
}

template <typename T>
bool Reallocate(T*& a_rpData, uint32_t a_uiCount, uint32_t& a_ruiCapacity, uint32_t a_uiNewCapacity)
{
  if (a_uiNewCapacity <= a_ruiCapacity) return true;
  T* pNew = new (std::nothrow) T[a_uiNewCapacity];
  if (!pNew) return false;
  // T must be plain data for this. An empty list may have a null array, which memcpy must not be
  // given.
  if (a_uiCount) memcpy(pNew, a_rpData, sizeof(T) * a_uiCount);
  delete[] a_rpData;
  a_rpData = pNew;
  a_ruiCapacity = a_uiNewCapacity;
  return true;
}

}  // namespace

Container::~Container()
{
  delete[] m_pEntries;
}

bool Container::SetSize(uint32_t a_uiCapacity)
{
  m_bOverflow = false;
  return Reallocate(m_pEntries, m_uiNbEntries, m_uiCapacity, a_uiCapacity);
}

bool Container::Grow()
{
  const uint32_t uiNew = NextCapacity(m_uiCapacity);
  if (uiNew == m_uiCapacity || !Reallocate(m_pEntries, m_uiNbEntries, m_uiCapacity, uiNew))
  {
    m_bOverflow = true;
    return false;
  }
  return true;
}

CollisionFaces::~CollisionFaces()
{
  delete[] m_pFaces;
}

bool CollisionFaces::SetSize(uint32_t a_uiCapacity)
{
  m_bOverflow = false;
  return Reallocate(m_pFaces, m_uiNbFaces, m_uiCapacity, a_uiCapacity);
}

bool CollisionFaces::Grow()
{
  const uint32_t uiNew = NextCapacity(m_uiCapacity);
  if (uiNew == m_uiCapacity || !Reallocate(m_pFaces, m_uiNbFaces, m_uiCapacity, uiNew))
  {
    m_bOverflow = true;
    return false;
  }
  return true;
}

}  // namespace Opcode
