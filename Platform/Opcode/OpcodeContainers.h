// Growable lists the colliders write their results into: face numbers
// (touched primitives) and stabbed faces with their distances. Storage is
// kept between queries, so a list that has grown once allocates no more.
// When memory runs out an entry is dropped and the list is marked.
#pragma once

#include <cstdint>

namespace Opcode {

class Container
{
public:
  Container() = default;
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  // Room for at least a_uiCapacity entries; false when memory ran out.
  bool SetSize(uint32_t a_uiCapacity);
  void Reset()
  {
    m_uiNbEntries = 0;
    m_bOverflow = false;
  }

  void Add(uint32_t a_uiEntry)
  {
    if (m_uiNbEntries == m_uiCapacity && !Grow()) return;
    m_pEntries[m_uiNbEntries++] = a_uiEntry;
  }

  uint32_t GetNbEntries() const { return m_uiNbEntries; }
  const uint32_t* GetEntries() const { return m_pEntries; }
  uint32_t GetCapacity() const { return m_uiCapacity; }
  // An entry was dropped since the last Reset or SetSize.
  bool HasOverflowed() const { return m_bOverflow; }
  void ClearOverflow() { m_bOverflow = false; }

private:
  bool Grow();

  uint32_t* m_pEntries = nullptr;
  uint32_t m_uiNbEntries = 0;
  uint32_t m_uiCapacity = 0;
  bool m_bOverflow = false;
};

// A face a ray passes through: its number, the distance along the ray and
// the barycentric coordinates of the point (weights of the second and third
// corners).
struct CollisionFace
{
  uint32_t m_uiFaceID;
  float m_fDistance;
  float m_fU;
  float m_fV;
};

class CollisionFaces
{
public:
  CollisionFaces() = default;
  ~CollisionFaces();
  CollisionFaces(const CollisionFaces&) = delete;
  CollisionFaces& operator=(const CollisionFaces&) = delete;

  bool SetSize(uint32_t a_uiCapacity);
  void Reset()
  {
    m_uiNbFaces = 0;
    m_bOverflow = false;
  }

  void AddFace(const CollisionFace& a_rFace)
  {
    if (m_uiNbFaces == m_uiCapacity && !Grow()) return;
    m_pFaces[m_uiNbFaces++] = a_rFace;
  }

  uint32_t GetNbFaces() const { return m_uiNbFaces; }
  const CollisionFace* GetFaces() const { return m_pFaces; }
  CollisionFace* GetFaces() { return m_pFaces; }
  uint32_t GetCapacity() const { return m_uiCapacity; }
  bool HasOverflowed() const { return m_bOverflow; }
  void ClearOverflow() { m_bOverflow = false; }

private:
  bool Grow();

  CollisionFace* m_pFaces = nullptr;
  uint32_t m_uiNbFaces = 0;
  uint32_t m_uiCapacity = 0;
  bool m_bOverflow = false;
};

}  // namespace Opcode
