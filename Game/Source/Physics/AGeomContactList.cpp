/*
 * Stores each contact by value, its normal turned according to the flip setting at that moment;
 * changing the setting later leaves earlier contacts as they are.
 */
#include "Physics/AGeomContactList.h"

using namespace Vorlen;

AGeomContactList::Contact& AGeomContactList::AddContact(const TVector3& a_rPoint, const TVector3& a_rNormal, TFLOAT a_fDepth)
{
  Contact oContact;
  oContact.m_vPoint = a_rPoint;
  oContact.m_vNormal = a_rNormal;
  if (m_bFlipNormals) oContact.m_vNormal.Set(-a_rNormal.x, -a_rNormal.y, -a_rNormal.z);
  oContact.m_fDepth = a_fDepth;
  return m_aContacts.Push(oContact);
}
