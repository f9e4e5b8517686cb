// The contact points a geometric test produces: point, normal and depth.
// With flipping on, every normal added is turned round first.
#pragma once

#include "Math/TVector3.h"
#include "Vorlen/TArray.h"

class AGeomContactList
{
public:
  struct Contact
  {
    Vorlen::TVector3 m_vPoint;
    Vorlen::TVector3 m_vNormal;
    Vorlen::TFLOAT m_fDepth;
  };

  static constexpr Vorlen::TINT32 GROW_SIZE = 10;

  AGeomContactList() : m_bFlipNormals(TFALSE), m_aContacts(GROW_SIZE) {}
  virtual ~AGeomContactList() = default;

  Contact& AddContact(const Vorlen::TVector3& a_rPoint, const Vorlen::TVector3& a_rNormal, Vorlen::TFLOAT a_fDepth);

  void SetFlipNormals(Vorlen::TBOOL a_bFlip) { m_bFlipNormals = a_bFlip; }
  Vorlen::TBOOL GetFlipNormals() const { return m_bFlipNormals; }
  Vorlen::TINT32 GetNumContacts() const { return m_aContacts.Size(); }
  const Contact& GetContact(Vorlen::TINT32 a_iIndex) const { return m_aContacts[a_iIndex]; }
  const Vorlen::TArray<Contact>& GetContacts() const { return m_aContacts; }
  void Clear() { m_aContacts.Clear(); }

private:
  Vorlen::TBOOL m_bFlipNormals;
  Vorlen::TArray<Contact> m_aContacts;
};
