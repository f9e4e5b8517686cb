// Rigid-body shapes: the pair table, contacts, ray casts; and the contact
// list they fill.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Physics/AGeomContactList.h"
#include "Physics/AGeomIntersectResult.h"
#include "Physics/APrim.h"
#include "Physics/APrimCollide.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// The matrix only translates. Tests that need a turned shape rotate the result, or an identity
// matrix, themselves.
TMatrix44 At(float x, float y, float z)
{
  TMatrix44 m = TMatrix44::IDENTITY;
  m.SetTranslation(TVector4(x, y, z, 1.0f));
  return m;
}

// The three values are half extents, so PrimBox(1, 2, 3) spans 2 by 4 by 6 about its centre.
APrimBox PrimBox(float x, float y, float z)
{
  APrimBox oBox;
  oBox.m_vHalfExtents.Set(x, y, z);
  return oBox;
}

// The length is that of the axis between the centres of the two end spheres, so the capsule
// measures a_fLength plus twice a_fRadius from tip to tip. It lies along z until it is turned.
APrimCapsule Capsule(float a_fRadius, float a_fLength)
{
  APrimCapsule oCapsule;
  oCapsule.m_fRadius = a_fRadius;
  oCapsule.m_fLength = a_fLength;
  return oCapsule;
}

// A custom shape that logs the calls it gets, so a test can check which hooks the collide and ray
// functions use and in what order. Its answers are fixed by the arguments and involve no geometry.
class TTestCustom : public APrimCustom
{
public:
  void GetBoundingSphere(TVector4& a_rOut) override { a_rOut.Set(0, 0, 0, 1); }
  TBOOL CollideWith(const TMatrix44&, APrim* a_pOther, const TMatrix44&, AGeomContactList*) override
  {
    m_oCalls += "collide ";
    // The answer depends on the other shape's type alone, which shows that the custom shape is
    // handed its partner and that its result comes back unchanged.
    return a_pOther->GetType() == Type_Sphere;
  }
  TFLOAT CastRay(const TMatrix44&, const TVector4&, const TVector4&, TArray<TFLOAT>& a_rHits, TFLOAT a_fValue, TFLOAT) override
  {
    m_oCalls += "ray ";
    // One entry goes into the hit list and the same value is returned, so the caller's a_fValue
    // can be recognised in the result.
    a_rHits.Push(a_fValue);
    return a_fValue;
  }
  void PrepareAgainst(APrim*) override { m_oCalls += "prepare "; }

  // Each hook adds its word and a space, so the whole history can be compared as one string,
  // trailing space included.
  std::string m_oCalls;
};

}  // namespace

TEST(APrim, ShapesGiveTheirBoundingSpheres)
{
  TVector4 v;
  APrimSphere(2.0f).GetBoundingSphere(v);
  EXPECT_EQ(v.w, 2.0f);
  APrimBox oBox = PrimBox(1.0f, -3.0f, 2.0f);
  oBox.GetBoundingSphere(v);
  // The radius is the largest half extent with its sign dropped, here 3 from -3. It is not the
  // half diagonal, which would be about 3.74.
  EXPECT_EQ(v.w, 3.0f);
  Capsule(0.5f, 4.0f).GetBoundingSphere(v);
  // Half the axis plus one end radius: 4 / 2 + 0.5 = 2.5.
  EXPECT_EQ(v.w, 2.5f);
  APrimComposite().GetBoundingSphere(v);
  EXPECT_EQ(v.w, 0.0f);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(APrimSphere().m_fRadius, 0.0f);

  // The base cannot be made by class; the kinds can.
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(APrim::ms_oClass.CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
  // CreateObject returns the base object type, so the null check comes before the cast, and the
  // object is given back through Delete.
  TObject* pBox = APrimBox::ms_oClass.CreateObject();
  ASSERT_NE(pBox, nullptr);
  EXPECT_EQ(static_cast<APrim*>(pBox)->GetType(), APrim::Type_Box);
  pBox->Delete();
}

TEST(APrim, SpheresOverlapWhenTheyTouchAndGiveOneContact)
{
  APrimSphere oA(1.0f), oB(2.0f);
  // Touching counts as overlap for two spheres: the radii add up to 3 and so does the distance. At
  // 3.001 they are apart.
  EXPECT_TRUE(APrimCollide(&oA, At(0, 0, 0), &oB, At(3, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oA, At(0, 0, 0), &oB, At(3.001f, 0, 0)));

  AGeomContactList oContacts;
  ASSERT_TRUE(APrimSphereSphere(&oA, At(0, 0, 0), &oB, At(2, 0, 0), &oContacts));
  ASSERT_EQ(oContacts.GetNumContacts(), 1);
  const AGeomContactList::Contact& rContact = oContacts.GetContact(0);
  // The point lies midway between the two facing surfaces. A's surface is at x = 1 and B's at 2 -
  // 2 = 0, which gives 0.5. The depth is 3 - 2 = 1, and the normal runs from the first sphere to
  // the second.
  EXPECT_FLOAT_EQ(rContact.m_vPoint.x, (1.0f - 2.0f + 2.0f) * 0.5f);
  EXPECT_FLOAT_EQ(rContact.m_vNormal.x, 1.0f);
  EXPECT_FLOAT_EQ(rContact.m_fDepth, 1.0f);
  // At one place: the normal is +z and the depth the sum.
  ASSERT_TRUE(APrimSphereSphere(&oA, At(5, 5, 5), &oB, At(5, 5, 5), &oContacts));
  // The list is not cleared between calls, so this contact has index 1. Coincident centres give no
  // direction to normalise, which is why a fixed normal is needed.
  EXPECT_FLOAT_EQ(oContacts.GetContact(1).m_vNormal.z, 1.0f);
  EXPECT_FLOAT_EQ(oContacts.GetContact(1).m_fDepth, 3.0f);
  EXPECT_FLOAT_EQ(oContacts.GetContact(1).m_vPoint.x, 5.0f);
}

TEST(APrim, ASphereMeetsACapsuleAtTheNearestPointOfItsAxis)
{
  APrimSphere oSphere(1.0f);
  APrimCapsule oCapsule = Capsule(0.5f, 4.0f);  // z from -2 to 2
  // The radii add up to 1.5. At z = 1 the nearest axis point is level with the sphere, so 1.4
  // overlaps and 1.6 does not.
  EXPECT_TRUE(APrimCollide(&oSphere, At(1.4f, 0, 1.0f), &oCapsule, At(0, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oSphere, At(1.6f, 0, 1.0f), &oCapsule, At(0, 0, 0)));
  // Past an end: the end's centre.
  EXPECT_TRUE(APrimCollide(&oSphere, At(0, 0, 3.4f), &oCapsule, At(0, 0, 0)));
  // The axis ends at z = 2, so the distance is 3.6 - 2 = 1.6, again past the reach of 1.5.
  EXPECT_FALSE(APrimCollide(&oSphere, At(0, 0, 3.6f), &oCapsule, At(0, 0, 0)));
  // Turned to lie along x, the other way round through the table.
  TMatrix44 oTurned = TMatrix44::IDENTITY;
  // The quarter turn brings the axis ends to x = -2 and 2. The sphere at x = 3.3 is then 1.3 from
  // an end, while against the unturned capsule it would be 3.3 from the axis and miss.
  oTurned.RotateY(TMath::HALF_PI);
  EXPECT_TRUE(APrimCollide(&oCapsule, oTurned, &oSphere, At(3.3f, 0, 0)));
  AGeomContactList oContacts;
  ASSERT_TRUE(APrimSphereCapsule(&oSphere, At(1.2f, 0, 1.0f), &oCapsule, At(0, 0, 0), &oContacts));
  EXPECT_NEAR(oContacts.GetContact(0).m_vNormal.x, -1.0f, 1e-6f);
  // The reach of 1.5 less the distance of 1.2 to the axis leaves 0.3.
  EXPECT_NEAR(oContacts.GetContact(0).m_fDepth, 0.3f, 1e-6f);
}

TEST(APrim, SpheresAgainstBoxes)
{
  APrimSphere oSphere(1.0f);
  APrimBox oBox = PrimBox(1.0f, 2.0f, 3.0f);
  AGeomContactList oContacts;

  // Outside: the normal runs from the sphere's centre to the box's.
  ASSERT_TRUE(APrimSphereBox(&oSphere, At(1.5f, 0, 0), &oBox, At(0, 0, 0), &oContacts));
  EXPECT_NEAR(oContacts.GetContact(0).m_vNormal.x, -1.0f, 1e-6f);
  // The nearest box point is x = 1 on the face, 0.5 from the centre, so the depth is the radius
  // less that gap: 1 - 0.5.
  EXPECT_NEAR(oContacts.GetContact(0).m_fDepth, 0.5f, 1e-6f);
  EXPECT_NEAR(oContacts.GetContact(0).m_vPoint.x, 1.0f, 1e-6f);
  // Here the gap equals the radius exactly and does not count, unlike two spheres that just touch.
  EXPECT_FALSE(APrimCollide(&oSphere, At(2.0f, 0, 0), &oBox, At(0, 0, 0)));

  // Centre exactly on a face: counted inside, the face's axis gives the normal.
  ASSERT_TRUE(APrimSphereBox(&oSphere, At(0, 2.0f, 0), &oBox, At(0, 0, 0), &oContacts));
  EXPECT_FLOAT_EQ(oContacts.GetContact(1).m_vNormal.y, -1.0f);
  EXPECT_FLOAT_EQ(oContacts.GetContact(1).m_fDepth, 1.0f);
  // Inside, deepest along z; ties keep the lower axis.
  ASSERT_TRUE(APrimSphereBox(&oSphere, At(0.5f, 0.5f, -2.5f), &oBox, At(0, 0, 0), &oContacts));
  EXPECT_FLOAT_EQ(oContacts.GetContact(2).m_vNormal.z, 1.0f);
  // From inside, the depth is the distance to the face plus the radius: 3 - 2.5 = 0.5, then 1
  // more. The x face is also 0.5 away, yet the normal is expected along z, where the centre is
  // farthest from the box's own.
  EXPECT_FLOAT_EQ(oContacts.GetContact(2).m_fDepth, 0.5f + 1.0f);
  ASSERT_TRUE(APrimSphereBox(&oSphere, At(0.5f, 0.5f, 0), &oBox, At(0, 0, 0), &oContacts));
  EXPECT_FLOAT_EQ(oContacts.GetContact(3).m_vNormal.x, -1.0f);

  // Just outside a face, closer than the square root of the epsilon: no
  // overlap.
  EXPECT_FALSE(APrimCollide(&oSphere, At(1.0002f, 0, 0), &oBox, At(0, 0, 0)));
  EXPECT_TRUE(APrimCollide(&oSphere, At(1.001f, 0, 0), &oBox, At(0, 0, 0)));
  // The box turned a quarter about z: its x extent lies along y.
  TMatrix44 oTurned = At(0, 0, 0);
  // After the turn the box reaches 2 along x and 1 along y. A sphere 2.5 out is therefore 0.5 from
  // the face along x but 1.5 from it along y.
  oTurned.RotateZ(TMath::HALF_PI);
  EXPECT_TRUE(APrimCollide(&oBox, oTurned, &oSphere, At(2.5f, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oBox, oTurned, &oSphere, At(0, 2.5f, 0)));
}

TEST(APrim, PairsWithoutATestNeverOverlap)
{
  APrimBox oBox = PrimBox(1, 1, 1);
  APrimCapsule oCapsule = Capsule(1, 2);
  // The two boxes coincide, so the false answer comes from the pair having no test and says
  // nothing about where the shapes are.
  EXPECT_FALSE(APrimCollide(&oBox, At(0, 0, 0), &oBox, At(0, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oBox, At(0, 0, 0), &oCapsule, At(0, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oCapsule, At(0, 0, 0), &oBox, At(0, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oCapsule, At(0, 0, 0), &oCapsule, At(0, 0, 0)));
  // The table holds the sphere and box pair with the sphere first only. APrimCollide still accepts
  // a box first, as the sphere and box test shows, but code that reads the table directly has to
  // try both orders.
  EXPECT_EQ(APrimGetPairFunction(APrim::Type_Box, APrim::Type_Sphere), nullptr);
  EXPECT_EQ(APrimGetPairFunction(APrim::Type_Sphere, APrim::Type_Composite), nullptr);
}

TEST(APrim, CompositesTestTheirPlacedChildren)
{
  APrimSphere oSmall(0.5f), oProbe(1.0f);
  APrimComposite oComposite;
  // One sphere serves as two children, since the placement is given with each child and not stored
  // in the shape.
  oComposite.AddChild(&oSmall, At(10, 0, 0));
  oComposite.AddChild(&oSmall, At(-10, 0, 0));
  // A child's place is combined with the composite's: (-10, 0, 0) under (0, 5, 0) gives (-10, 5,
  // 0). That is 1 from the probe, within the reach of 1.5.
  EXPECT_TRUE(APrimCollide(&oComposite, At(0, 5, 0), &oProbe, At(-10, 6, 0)));
  EXPECT_TRUE(APrimCollide(&oProbe, At(10, 6.4f, 0), &oComposite, At(0, 5, 0)));
  // The probe sits on the composite's own origin, 10 away from either child. The composite has no
  // substance of its own there.
  EXPECT_FALSE(APrimCollide(&oProbe, At(0, 5, 0), &oComposite, At(0, 5, 0)));
  // A composite with no children overlaps nothing.
  APrimComposite oEmpty;
  EXPECT_FALSE(APrimCollide(&oEmpty, At(0, 0, 0), &oProbe, At(0, 0, 0)));
}

TEST(APrim, RaysEnterSpheresBoxesAndCapsules)
{
  TArray<TFLOAT> oHits;
  APrimSphere oSphere(1.0f);
  // The direction has length 2, yet the entry is 4 and the exit 6, so a sphere's hits are true
  // distances and not multiples of the direction.
  EXPECT_FLOAT_EQ(APrimRayCast(&oSphere, At(5, 0, 0), TVector4(0, 0, 0, 1), TVector4(2, 0, 0, 1), oHits, 1.0f, 0.0f), 4.0f);
  ASSERT_EQ(oHits.Size(), 2);
  EXPECT_FLOAT_EQ(oHits[1], 6.0f);
  // A direction of zero length is answered as a miss, -1.
  EXPECT_EQ(APrimRayCast(&oSphere, At(5, 0, 0), TVector4(0, 0, 0, 1), TVector4(0, 0, 0, 1), oHits, 1.0f, 0.0f), -1.0f);
  EXPECT_EQ(APrimRayCast(&oSphere, At(5, 3, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), -1.0f);

  // A box from inside: a negative entry, both distances appended, in units
  // of the direction.
  APrimBox oBox = PrimBox(1, 1, 1);
  oHits.Clear();
  // Along x the faces are at -1 and 1 and the start at 0.5. Divided by the direction's 2, that
  // gives -1.5 / 2 = -0.75 and 0.5 / 2 = 0.25.
  EXPECT_FLOAT_EQ(APrimRayCast(&oBox, At(0, 0, 0), TVector4(0.5f, 0, 0, 1), TVector4(2, 0, 0, 1), oHits, 1.0f, 0.0f), -0.75f);
  ASSERT_EQ(oHits.Size(), 2);
  EXPECT_FLOAT_EQ(oHits[1], 0.25f);
  oHits.Clear();
  EXPECT_FLOAT_EQ(APrimRayCast(&oBox, At(10, 0, 0), TVector4(0, 0.5f, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 9.0f);
  EXPECT_EQ(APrimRayCast(&oBox, At(10, 0, 0), TVector4(0, 1.5f, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), -1.0f);
  // Behind the ray: the line still crosses it, at negative distances.
  EXPECT_EQ(APrimRayCast(&oBox, At(10, 0, 0), TVector4(0, 0, 0, 1), TVector4(-1, 0, 0, 1), oHits, 1.0f, 0.0f), -11.0f);

  // A capsule along z (length 4, radius 1): its side, its ends, and along
  // its axis from the end spheres alone; the direction scaled by the value.
  APrimCapsule oCapsule = Capsule(1.0f, 4.0f);
  oHits.Clear();
  EXPECT_FLOAT_EQ(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(-5, 0, 1, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 4.0f);
  ASSERT_EQ(oHits.Size(), 2);
  EXPECT_FLOAT_EQ(oHits[1], 6.0f);
  // The same ray as before with a value of 2: the doubled direction covers the distance of 4 in 2
  // units.
  EXPECT_FLOAT_EQ(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(-5, 0, 1, 1), TVector4(1, 0, 0, 1), oHits, 2.0f, 0.0f), 2.0f);
  // The ray passes 0.6 beyond the end centre at z = 2, so it meets the end sphere. Half its chord
  // is sqrt(1 - 0.36) = 0.8, and the entry lies that far before x = 0.
  EXPECT_NEAR(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(-5, 0, 2.6f, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 5.0f - 0.8f, 1e-5f);
  // The lower tip is at z = -2 - 1 = -3, which is 7 from the start at -10.
  EXPECT_FLOAT_EQ(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(0, 0, -10, 1), TVector4(0, 0, 1, 1), oHits, 1.0f, 0.0f), 7.0f);
  EXPECT_EQ(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(2, 0, -10, 1), TVector4(0, 0, 1, 1), oHits, 1.0f, 0.0f), -1.0f);
  // From inside: the exit.
  EXPECT_FLOAT_EQ(APrimRayCast(&oCapsule, At(0, 0, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 1.0f);
  // A capsule of no length is a sphere.
  APrimCapsule oBall = Capsule(1.0f, 0.0f);
  EXPECT_FLOAT_EQ(APrimRayCast(&oBall, At(5, 0, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 4.0f);
}

TEST(APrim, ACompositeRayTakesTheNearestPositiveChildAndIgnoresZero)
{
  APrimBox oBox = PrimBox(1, 1, 1);
  APrimComposite oComposite;
  TArray<TFLOAT> oHits;
  EXPECT_EQ(APrimRayCast(&oComposite, At(0, 0, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), -1.0f);
  oComposite.AddChild(&oBox, At(1, 0, 0));   // entered at exactly 0
  oComposite.AddChild(&oBox, At(11, 0, 0));  // at 10
  oComposite.AddChild(&oBox, At(6, 0, 0));   // at 5
  // The children are entered at 0, 10 and 5. Zero is passed over and the nearest of the rest wins,
  // whatever the order they were added in.
  EXPECT_FLOAT_EQ(APrimRayCast(&oComposite, At(0, 0, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 1.0f, 0.0f), 5.0f);
  // Three children give two hits each. The child passed over for the result still leaves its hits
  // in the list, and the earlier cast on the empty composite added none.
  EXPECT_EQ(oHits.Size(), 6);
  EXPECT_EQ(oHits[0], 0.0f);
}

TEST(APrim, CustomShapesAnswerForThemselves)
{
  TTestCustom oCustom;
  APrimSphere oSphere(1.0f);
  APrimBox oBox = PrimBox(1, 1, 1);
  // The sphere comes first in the call, yet the custom shape is the one asked, with the sphere as
  // its partner.
  EXPECT_TRUE(APrimCollide(&oSphere, At(0, 0, 0), &oCustom, At(0, 0, 0)));
  EXPECT_FALSE(APrimCollide(&oCustom, At(0, 0, 0), &oBox, At(0, 0, 0)));
  TArray<TFLOAT> oHits;
  EXPECT_EQ(APrimRayCast(&oCustom, At(0, 0, 0), TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 1), oHits, 7.0f, 0.0f), 7.0f);
  // Each collision prepares the custom shape before asking it; the ray cast does not prepare it.
  EXPECT_EQ(oCustom.m_oCalls, "prepare collide prepare collide ray ");
}

TEST(AGeomContactList, GrowsByTenKeepingOrderAndFlipsWhenAsked)
{
  AGeomContactList oList;
  // Each depth equals its index, so a contact lost or moved when the eleventh makes the list grow
  // would show in the check below.
  for (int i = 0; i < 11; i++) oList.AddContact(TVector3(float(i), 0, 0), TVector3(0, 1, 0), float(i));
  EXPECT_GE(oList.GetContacts().GetNumAllocElements(), 11);
  ASSERT_EQ(oList.GetNumContacts(), 11);
  for (int i = 0; i < 11; i++) EXPECT_EQ(oList.GetContact(i).m_fDepth, float(i));

  // The flag acts on a contact as it is added. Those already stored keep their normals, as contact
  // 0 shows.
  oList.SetFlipNormals(TTRUE);
  const AGeomContactList::Contact& rFlipped = oList.AddContact(TVector3(0, 0, 0), TVector3(0, 1, 0), 1.0f);
  EXPECT_EQ(rFlipped.m_vNormal.y, -1.0f);
  EXPECT_EQ(oList.GetContact(0).m_vNormal.y, 1.0f);
}

TEST(AGeomContactList, ResultsAreMadeByClass)
{
  testsupport::TAssertCounter oCounter;
  ASSERT_EQ(TClass::Find("AGeomIntersectResult"), &AGeomIntersectResult::ms_oClass);
  TObject* pResult = AGeomIntersectResult::ms_oClass.CreateObject();
  ASSERT_NE(pResult, nullptr);
  AGeomIntersectResult* pIntersect = static_cast<AGeomIntersectResult*>(pResult);
  EXPECT_FALSE(pIntersect->GetFlipNormals());
  EXPECT_EQ(pIntersect->GetNumContacts(), 0);
  EXPECT_FALSE(pIntersect->IsLinked());
  pResult->Delete();
  TObject* pRay = AGeomRayIntersectResult::ms_oClass.CreateObject();
  ASSERT_NE(pRay, nullptr);
  // The starting distance is the largest finite float, so a real hit compares as nearer.
  EXPECT_EQ(static_cast<AGeomRayIntersectResult*>(pRay)->m_fDistance, 3.4028235e38f);
  EXPECT_EQ(static_cast<AGeomRayIntersectResult*>(pRay)->m_uiWord, 0u);
  pRay->Delete();
  EXPECT_EQ(oCounter.Count(), 0);
}
