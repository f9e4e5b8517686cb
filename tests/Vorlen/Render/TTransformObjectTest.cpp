/*
 * Checks how a transform turns its stored rotation, scale and translation into a local matrix, and
 * how a camera turns its settings into projection parameters and a view on the render context. The
 * plain tests need no renderer: they set up an object and read its values or its local matrix
 * back, often by applying the matrix to a point whose image is easy to work out. The fixture tests
 * first make a context current, because Push, Pop and Render act on it, and then compare what the
 * context holds. Angles are in radians.
 */
#include <gtest/gtest.h>

#include "Math/TMath.h"
#include "Render/TCameraObject.h"
#include "Render/TTransformObject.h"
#include "TestRenderer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

TVector3 Apply(const TMatrix44& a_rMatrix, const TVector3& a_rPoint)
{
  TVector3 vOut;
  TMatrix44::TransformVector(vOut, a_rMatrix, a_rPoint);
  return vOut;
}

TVector3 Apply(const TTransformObject& a_rTransform, const TVector3& a_rPoint)
{
  TMatrix44 oLocal;
  a_rTransform.GetLocalMatrixImp(oLocal);
  return Apply(oLocal, a_rPoint);
}

// The absolute tolerance is needed because the cosine of a float HALF_PI is not exactly 0, so
// rotated points carry small residues.
void ExpectNear(const TVector3& a_rActual, const TVector3& a_rExpected)
{
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-5f);
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-5f);
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-5f);
}

// Walks both matrices as 16 consecutive floats starting at m_f11, so it depends on the elements
// lying in memory without gaps.
void ExpectNear(const TMatrix44& a_rActual, const TMatrix44& a_rExpected)
{
  const float* pfA = &a_rActual.m_f11;
  const float* pfE = &a_rExpected.m_f11;
  for (int i = 0; i < 16; i++) EXPECT_NEAR(pfA[i], pfE[i], 1e-5f) << "element " << i;
}

// A renderer with a current context of the given size.
class TContextCounter : public TRenderContext
{
public:
  explicit TContextCounter(TRenderInterface* a_pRenderer) : TRenderContext(a_pRenderer) {}
  // Replaces the base behaviour with a count, which lets a test tell a render that updated the
  // context once from one that left it alone.
  void Update() override { m_iUpdates++; }
  int m_iUpdates = 0;
};

// The pixel aspect ratio is a plain member, so a test can change it between constructing the
// fixture and rendering.
class TRenderer : public rendertest::TTestRenderer
{
public:
  TFLOAT GetPixelAspectRatio() override { return m_fPixelAspect; }
  TFLOAT m_fPixelAspect = 1.0f;
};

class TransformWithRenderer : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_oRenderer.SetCurrentRenderContext(&m_oContext);
    SetSize(1280.0f, 720.0f);
  }
  // Detaches the context before the fixture's members are destroyed. The context goes first, being
  // declared last, and the renderer would otherwise still point to it.
  void TearDown() override { m_oRenderer.SetCurrentRenderContext(TNULL); }

  void SetSize(TFLOAT a_fWidth, TFLOAT a_fHeight)
  {
    // Starts from the current parameters so that the viewport fields other than width and height
    // keep their values.
    TRenderContext::VIEWPORTPARAMS oParams = m_oContext.GetViewportParameters();
    oParams.fWidth = a_fWidth;
    oParams.fHeight = a_fHeight;
    m_oContext.SetViewportParameters(oParams);
  }

  TRenderer m_oRenderer;
  // Must stay below m_oRenderer, whose address its initializer takes.
  TContextCounter m_oContext{&m_oRenderer};
};

}  // namespace

TEST(TransformObject, Defaults)
{
  TTransformObject oTransform;
  EXPECT_EQ(oTransform.GetMode(), TTransformObject::Mode::Quat);
  EXPECT_EQ(oTransform.GetQuat().w, 1.0f);
  ExpectNear(oTransform.GetTranslation(), TVector3(0, 0, 0));
  ExpectNear(oTransform.GetScale(), TVector3(1, 1, 1));
  const TUINT8* pOrder = oTransform.GetEulerOrder();
  EXPECT_EQ(pOrder[0], 2);
  EXPECT_EQ(pOrder[1], 1);
  EXPECT_EQ(pOrder[2], 0);
  EXPECT_FALSE(oTransform.HasChanged());
  TMatrix44 oLocal;
  oTransform.GetLocalMatrixImp(oLocal);
  ExpectNear(oLocal, TMatrix44::IDENTITY);
}

TEST(TransformObject, EulerRotatesAboutXFirstByDefaultThenTranslates)
{
  TTransformObject oTransform;
  oTransform.SetEuler(TVector3(TMath::HALF_PI, 0.0f, 0.0f));
  oTransform.SetTranslate(TVector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(oTransform.GetMode(), TTransformObject::Mode::Euler);
  // The quarter turn about X takes (0, 1, 0) to (0, 0, 1), and adding (1, 2, 3) gives (1, 2, 4).
  // Translating before rotating would give another point.
  ExpectNear(Apply(oTransform, TVector3(0, 1, 0)), TVector3(1, 2, 4));
}

TEST(TransformObject, EulerOrderMatters)
{
  // Default order 2, 1, 0: about X, then Y. Order 0, 1, 2: about Z, then Y,
  // then X.
  TTransformObject oDefault;
  oDefault.SetEuler(TVector3(TMath::HALF_PI, TMath::HALF_PI, 0.0f));
  // The copy takes over the angles, so the order is the one difference between the two transforms.
  TTransformObject oReversed = oDefault;
  oReversed.SetEulerOrder(0, 1, 2);
  // About X, (0, 1, 0) becomes (0, 0, 1), and about Y that becomes (1, 0, 0). In the reversed
  // order the Z angle is 0 and the Y turn leaves the point on its own axis, so X alone moves it,
  // to (0, 0, 1).
  ExpectNear(Apply(oDefault, TVector3(0, 1, 0)), TVector3(1, 0, 0));
  ExpectNear(Apply(oReversed, TVector3(0, 1, 0)), TVector3(0, 0, 1));

  // A code that names no axis adds no rotation.
  TTransformObject oOnlyY = oDefault;
  oOnlyY.SetEulerOrder(7, 1, 9);
  ExpectNear(Apply(oOnlyY, TVector3(1, 0, 0)), TVector3(0, 0, -1));
}

TEST(TransformObject, ScaleAppliesToBasisRowsExceptInMatrixMode)
{
  TTransformObject oTransform;
  TQuaternion oQuat;
  oQuat.SetRotation(TVector3(0, 0, 1), TMath::HALF_PI);
  oTransform.SetQuat(oQuat);
  oTransform.SetTranslate(TVector3(5, 6, 7));
  oTransform.SetScale(2.0f, 2.0f, 2.0f);
  TMatrix44 oLocal;
  oTransform.GetLocalMatrixImp(oLocal);
  // The rows of a pure rotation have length 1, so a length of 2 comes from the scale alone.
  EXPECT_NEAR(oLocal.AsBasisVector3(0).Magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(oLocal.AsBasisVector3(1).Magnitude(), 2.0f, 1e-5f);
  EXPECT_NEAR(oLocal.AsBasisVector3(2).Magnitude(), 2.0f, 1e-5f);
  ExpectNear(oLocal.GetTranslation3(), TVector3(5, 6, 7));
  // Scaled, rotated, translated.
  ExpectNear(Apply(oLocal, TVector3(1, 0, 0)), TVector3(5, 8, 7));

  TMatrix44 oStored = TMatrix44::IDENTITY;
  oStored.SetTranslation(TVector4(1, 1, 1, 1));
  // The scale of 2 and the translation (5, 6, 7) are still set from before. The stored matrix must
  // come back unchanged by either.
  oTransform.SetMatrix(oStored);
  oTransform.GetLocalMatrixImp(oLocal);
  ExpectNear(oLocal, oStored);
}

TEST(TransformObject, TranslationFollowsTheMatrixInMatrixMode)
{
  TTransformObject oTransform;
  TMatrix44 oStored = TMatrix44::IDENTITY;
  oStored.RotateY(0.3f);
  oStored.SetTranslation(TVector4(4, 5, 6, 1));
  oTransform.SetMatrix(oStored);
  ExpectNear(oTransform.GetTranslation(), TVector3(4, 5, 6));

  // In matrix mode the setter writes into the stored matrix and the getter reads from it, so the
  // two cannot drift apart. The corner element m_f44 has to stay 1 for the matrix to remain
  // affine.
  oTransform.SetTranslate(TVector3(-1, -2, -3));
  ExpectNear(oTransform.GetMatrix().GetTranslation3(), TVector3(-1, -2, -3));
  EXPECT_EQ(oTransform.GetMatrix().m_f44, 1.0f);
  ExpectNear(oTransform.GetTranslation(), TVector3(-1, -2, -3));
}

TEST(TransformObject, SetModeReinterpretsTheStoredRotation)
{
  TTransformObject oTransform;
  oTransform.SetQuat(TQuaternion(0.1f, 0.2f, 0.3f, 0.9f));
  // SetMode returns the previous mode and converts nothing: the quaternion's x, y and z are read
  // back as the three Euler angles. A caller that changes the mode has to set a new rotation as
  // well.
  EXPECT_EQ(oTransform.SetMode(TTransformObject::Mode::Euler), TTransformObject::Mode::Quat);
  ExpectNear(oTransform.GetEuler(), TVector3(0.1f, 0.2f, 0.3f));
}

TEST(TransformObject, AnUnknownModeIsReportedAndReadAsMatrixMode)
{
  testsupport::TAssertCounter oCounter;
  TTransformObject oTransform;
  TMatrix44 oStored = TMatrix44::IDENTITY;
  oStored.SetTranslation(TVector4(9, 8, 7, 1));
  oTransform.SetMatrix(oStored);
  oTransform.SetScale(3, 3, 3);
  // The value 5 matches none of the modes used here. The local matrix is then the stored one,
  // without the scale of 3, and exactly one assertion is counted over the whole test.
  oTransform.SetMode(static_cast<TTransformObject::Mode>(5));
  TMatrix44 oLocal;
  oTransform.GetLocalMatrixImp(oLocal);
  ExpectNear(oLocal, oStored);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(oCounter.Saw("m_eMode == Mode::Matrix"));
}

TEST(TransformObject, ChangesAreFlagged)
{
  TTransformObject oTransform;
  oTransform.SetTranslate(TVector3(1, 0, 0));
  EXPECT_TRUE(oTransform.HasChanged());
  oTransform.ResetChangedState();
  EXPECT_FALSE(oTransform.HasChanged());
  oTransform.SetScale(2, 2, 2);
  EXPECT_TRUE(oTransform.HasChanged());
}

TEST_F(TransformWithRenderer, PushComposesWithTheParentAndPopRestoresIt)
{
  TTransformObject oParent;
  oParent.SetEuler(TVector3(0.0f, 0.4f, 0.0f));
  oParent.SetTranslate(TVector3(10, 0, 0));
  oParent.Push();
  TMatrix44 oParentMatrix;
  oParent.GetLocalMatrixImp(oParentMatrix);
  // The model view matrix starts as identity, so after one push it equals the parent's local
  // matrix.
  ExpectNear(m_oContext.GetModelViewMatrix(), oParentMatrix);

  // One child for each way of storing a rotation: quaternion, Euler angles and matrix. The third
  // ignores the scale set in the loop, as matrix mode does.
  TTransformObject aChildren[3];
  TQuaternion oQuat;
  oQuat.SetRotation(TVector3(1, 0, 0), 0.7f);
  aChildren[0].SetQuat(oQuat);
  aChildren[1].SetEuler(TVector3(0.2f, -0.5f, 1.1f));
  TMatrix44 oStored = TMatrix44::IDENTITY;
  oStored.RotateZ(0.9f);
  aChildren[2].SetMatrix(oStored);
  for (TTransformObject& rChild : aChildren)
  {
    rChild.SetTranslate(TVector3(1, 2, 3));
    rChild.SetScale(1.0f, 2.0f, 0.5f);
    rChild.Push();
    TMatrix44 oLocal, oExpected;
    rChild.GetLocalMatrixImp(oLocal);
    // The parent is the left operand. Swapping the two would give a different matrix, since
    // rotations and translations do not commute.
    oExpected.Multiply(oParentMatrix, oLocal);
    ExpectNear(m_oContext.GetModelViewMatrix(), oExpected);
    // Two pushes are open at this point, the parent's and the child's, so a count of 3 means one
    // entry lies beneath them.
    EXPECT_EQ(m_oRenderer.GetTransforms().Count(), 3);
    rChild.Pop();
    ExpectNear(m_oContext.GetModelViewMatrix(), oParentMatrix);
  }
  oParent.Pop();
  ExpectNear(m_oContext.GetModelViewMatrix(), TMatrix44::IDENTITY);
}

TEST(CameraObject, DefaultsAndClamping)
{
  TCameraObject oCamera;
  EXPECT_EQ(oCamera.GetNear(), 1.0f);
  EXPECT_EQ(oCamera.GetFar(), 100.0f);
  EXPECT_FLOAT_EQ(oCamera.GetFOV(), TMath::HALF_PI);
  EXPECT_EQ(oCamera.GetMode(), 0u);
  EXPECT_EQ(oCamera.GetProjectionCentreX(), 0.5f);
  EXPECT_EQ(oCamera.GetProjectionCentreY(), 0.5f);
  EXPECT_TRUE(oCamera.IsEnabled());
  EXPECT_EQ(oCamera.IsFOVVertical(), 0u);

  // The setters return the previous value, here the default, while the getter shows the clamped
  // one. An angle of 0 is raised to one degree in radians, and 4 is lowered to pi.
  EXPECT_FLOAT_EQ(oCamera.SetFOV(0.0f), TMath::HALF_PI);
  EXPECT_EQ(oCamera.GetFOV(), 0.017453294f);
  oCamera.SetFOV(4.0f);
  EXPECT_EQ(oCamera.GetFOV(), 3.1415927f);
  EXPECT_EQ(oCamera.SetProjectionCentreX(1.5f), 0.5f);
  EXPECT_EQ(oCamera.GetProjectionCentreX(), 1.0f);
  oCamera.SetProjectionCentreY(-0.5f);
  EXPECT_EQ(oCamera.GetProjectionCentreY(), 0.0f);
  // The near distance is not clamped, so even a negative value is stored as given.
  EXPECT_EQ(oCamera.SetNear(-3.0f), 1.0f);
  EXPECT_EQ(oCamera.GetNear(), -3.0f);
  EXPECT_EQ(oCamera.SetFar(5.0f), 100.0f);
}

TEST_F(TransformWithRenderer, PerspectiveCameraLimitsTheReferenceWidth)
{
  TCameraObject oCamera;
  oCamera.SetProjectionCentreX(0.25f);
  oCamera.SetNear(2.0f);
  oCamera.SetFar(500.0f);
  TTransformObject& rTransform = oCamera.GetTransformObject();
  rTransform.SetEuler(TVector3(0.0f, 0.6f, 0.0f));
  rTransform.SetTranslate(TVector3(3, 4, 5));
  m_oRenderer.m_fPixelAspect = 2.0f;
  oCamera.Render();

  const TRenderContext::PROJECTIONPARAMS& rParams = m_oContext.GetProjectionParams();
  // The centre is a fraction of the viewport: 0.25 x 1280 = 320 and 0.5 x 720 = 360.
  EXPECT_FLOAT_EQ(rParams.m_Centre.x, 320.0f);
  EXPECT_FLOAT_EQ(rParams.m_Centre.y, 360.0f);
  // 720 x 4/3 = 960 wide: focal lengths 480, the y one times the pixel
  // aspect ratio.
  EXPECT_NEAR(rParams.m_Proj.x, 480.0f, 1e-3f);
  // This is 480 x 2, the pixel aspect ratio. That it equals the limited width of 960 is a
  // coincidence of the numbers.
  EXPECT_NEAR(rParams.m_Proj.y, 960.0f, 1e-3f);
  EXPECT_EQ(rParams.m_fNearClip, 2.0f);
  EXPECT_EQ(rParams.m_fFarClip, 500.0f);
  EXPECT_EQ(m_oContext.GetCameraMode(), 0u);
  EXPECT_EQ(m_oContext.m_iUpdates, 1);

  // The view takes the camera's position to the origin.
  ExpectNear(Apply(m_oContext.GetWorldViewMatrix(), TVector3(3, 4, 5)), TVector3(0, 0, 0));
  TMatrix44 oLocal, oProduct;
  rTransform.GetLocalMatrixImp(oLocal);
  // Rendering leaves the view in the model view matrix. Multiplied by the camera's local matrix it
  // must give identity, which checks the rotation as well as the position.
  oProduct.Multiply(m_oContext.GetModelViewMatrix(), oLocal);
  ExpectNear(oProduct, TMatrix44::IDENTITY);
}

TEST_F(TransformWithRenderer, CameraFocalLengthCases)
{
  // Half the field of view is pi/4, whose tangent is 1, so a focal length is half its reference
  // length: a height of 720 gives 360, and in the perspective vertical case x is 360 / 2 = 180.
  struct Case
  {
    TUINT32 uiMode;
    TUINT32 uiVertical;
    TFLOAT fWidth;
    TFLOAT fHeight;
    TFLOAT fProjX;
    TFLOAT fProjY;
  };
  // Field of view pi/2, pixel aspect ratio 2.
  const Case aCases[] = {
      {0, 0, 640, 480, 320, 640},    // narrower than 4:3: the width itself
      {1, 0, 1280, 720, 640, 640},   // orthographic: the whole width, no aspect
      {0, 1, 1280, 720, 180, 360},   // vertical: the height, x divided by the aspect
      {1, 1, 1280, 720, 360, 360},
  };
  m_oRenderer.m_fPixelAspect = 2.0f;
  for (const Case& c : aCases)
  {
    SetSize(c.fWidth, c.fHeight);
    TCameraObject oCamera;
    oCamera.SetMode(c.uiMode);
    oCamera.SetFOVVertical(c.uiVertical);
    oCamera.Render();
    const TRenderContext::PROJECTIONPARAMS& rParams = m_oContext.GetProjectionParams();
    // The message prints the mode and the vertical flag side by side, so "01" means mode 0 with a
    // vertical field of view.
    EXPECT_NEAR(rParams.m_Proj.x, c.fProjX, 1e-3f) << c.uiMode << c.uiVertical;
    EXPECT_NEAR(rParams.m_Proj.y, c.fProjY, 1e-3f) << c.uiMode << c.uiVertical;
    EXPECT_EQ(m_oContext.GetCameraMode(), c.uiMode);
  }
}

TEST_F(TransformWithRenderer, DisabledCameraChangesNothing)
{
  TCameraObject oCamera;
  oCamera.Enable(TFALSE);
  oCamera.GetTransformObject().SetTranslate(TVector3(1, 1, 1));
  // Has to be a copy: the getter is bound by reference elsewhere, and a reference would show the
  // values after rendering and make the comparison meaningless.
  const TRenderContext::PROJECTIONPARAMS oBefore = m_oContext.GetProjectionParams();
  oCamera.Render();
  const TRenderContext::PROJECTIONPARAMS& rAfter = m_oContext.GetProjectionParams();
  EXPECT_EQ(rAfter.m_Proj.x, oBefore.m_Proj.x);
  EXPECT_EQ(rAfter.m_Centre.x, oBefore.m_Centre.x);
  EXPECT_EQ(rAfter.m_fFarClip, oBefore.m_fFarClip);
  // The camera was moved to (1, 1, 1), so a view written despite the disabled state would show up
  // here.
  ExpectNear(m_oContext.GetWorldViewMatrix(), TMatrix44::IDENTITY);
  EXPECT_EQ(m_oContext.m_iUpdates, 0);
}
