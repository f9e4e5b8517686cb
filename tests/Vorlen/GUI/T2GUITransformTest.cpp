/*
 * Checks the 2D transform type, two axes and a translation, by comparing the result of each
 * operation with six expected numbers and by mapping a point through a product. Together the cases
 * fix the order conventions that callers depend on: which factor of a product acts first, and
 * which operations keep the translation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "GUITestSupport.h"
#include "GUI/T2GUITransform.h"

using namespace Vorlen;

namespace transformtest {

// The arguments are the x axis, the y axis and the translation, so a point maps to (x * a + y * c
// + tx, x * b + y * d + ty). Starting uninitialised and setting all six values keeps the expected
// results independent of the default constructor under test.
T2GUITransform Make(float a, float b, float c, float d, float tx, float ty)
{
  T2GUITransform o(T2GUITransform::TUninitialised{});
  o.Set(TVector2(a, b), TVector2(c, d), TVector2(tx, ty));
  return o;
}

// The operation is stored as a function so that it runs inside the loop, under the trace that
// names its case.
struct TransformCase
{
  const char* szName;
  std::function<T2GUITransform()> fnBuild;
  T2GUITransform oExpected;
};

}  // namespace transformtest

using namespace transformtest;

TEST(T2GUITransform, OperationsGiveTheDocumentedAxesAndTranslation)
{
  const float fHalfPi = 1.5707964f;
  // In the premultiply case the argument's axes (0, 1) and (1, 0) pick out the old axes in swapped
  // order, giving (3, 4) and (1, 2). In the inverse case the translation is scaled back and
  // negated: -10 * 0.5 = -5 and -20 * 0.25 = -5.
  const std::vector<TransformCase> aCases = {
      {"default is the identity", [] { return T2GUITransform(); }, Make(1, 0, 0, 1, 0, 0)},
      {"zero", [] { T2GUITransform o = Make(2, 3, 4, 5, 6, 7); o.SetZero(); return o; }, Make(0, 0, 0, 0, 0, 0)},
      {"rotate a quarter turn keeps the translation",
       [&] { T2GUITransform o; o.SetTranslation(3, 4); o.Rotate(fHalfPi); return o; }, Make(0, 1, -1, 0, 3, 4)},
      {"scale after rotate scales along the rotated axes",
       [&] { T2GUITransform o; o.Rotate(fHalfPi); o.Scale(2, 3); return o; }, Make(0, 2, -3, 0, 0, 0)},
      {"premultiply ignores the other translation",
       [] { T2GUITransform o = Make(1, 2, 3, 4, 5, 6); o.PreMultiply(Make(0, 1, 1, 0, 9, 9)); return o; }, Make(3, 4, 1, 2, 5, 6)},
      {"set scale keeps the translation", [] { T2GUITransform o = Make(1, 2, 3, 4, 5, 6); o.SetScale(2, 3); return o; }, Make(2, 0, 0, 3, 5, 6)},
      {"set from scale clears it", [] { T2GUITransform o = Make(1, 2, 3, 4, 5, 6); o.SetFromScale(2, 3); return o; }, Make(2, 0, 0, 3, 0, 0)},
      {"multiply: translation after scale",
       [] { T2GUITransform o; T2GUITransform::Multiply(o, Make(1, 0, 0, 1, 5, 0), Make(2, 0, 0, 2, 0, 0)); return o; }, Make(2, 0, 0, 2, 5, 0)},
      {"inverse of a scale and translation",
       [] { T2GUITransform o; Make(2, 0, 0, 4, 10, 20).GetInverse(o); return o; }, Make(0.5f, 0, 0, 0.25f, -5, -5)},
  };
  for (const TransformCase& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    // The tolerance is needed because the cosine of a float half pi is not exactly zero.
    guitest::ExpectSame(rCase.fnBuild(), rCase.oExpected, 1e-6f);
  }
}

TEST(T2GUITransform, PointsMapThroughProductsAndInverses)
{
  T2GUITransform oProduct;
  // The second factor acts first: (1, 1) is scaled to (2, 2) and then moved by 5 to (7, 2). In the
  // other order x would be (1 + 5) * 2 = 12.
  T2GUITransform::Multiply(oProduct, Make(1, 0, 0, 1, 5, 0), Make(2, 0, 0, 2, 0, 0));
  TVector2 vOut;
  oProduct.Transform(vOut, TVector2(1, 1));
  EXPECT_EQ(vOut.x, 7.0f);
  EXPECT_EQ(vOut.y, 2.0f);
  EXPECT_EQ(Make(3, 0, 0, 5, 1, 1).GetScaleX(), 3.0f);
  EXPECT_EQ(Make(3, 0, 0, 5, 1, 1).GetScaleY(), 5.0f);

  // A transform times its inverse is the identity, rotated and unevenly scaled too.
  T2GUITransform oRotated = Make(1, 0, 0, 1, 7, -3);
  oRotated.Rotate(0.7f);
  oRotated.Scale(2.5f, 0.5f);
  T2GUITransform oInverse, oIdentity;
  oRotated.GetInverse(oInverse);
  T2GUITransform::Multiply(oIdentity, oRotated, oInverse);
  // Looser than in the table above, as rounding from the rotation, the inverse and the product
  // adds up.
  guitest::ExpectSame(oIdentity, T2GUITransform(), 1e-5f);
}
