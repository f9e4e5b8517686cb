// The model renderer widgets on the recording device: the order of their
// drawing inside the GUI pass, the light each model gets, the table's limits
// and the screen variant's snapshots and update task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Animation/AnimationTestSupport.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "D3D8/D3D8Layer.h"
#include "GUI/AGUI2ModelRenderer.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Render/TCameraObject.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TSceneObject.h"
#include "Render/TViewport.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TRecordingGUIRenderer.h"

using namespace Vorlen;

namespace {

// What happened while the renderer drew, in order, with what was in force.
struct ModelViewEvent
{
  std::string oWhat;
  TBOOL bGUIViewportOpen = TFALSE;
  TRenderContext* pContext = TNULL;
  TCameraObject* pCamera = TNULL;
  TVector4 vLightDirection;
  TVector4 vLightColour;
  TVector4 vAmbient;
  size_t uiClears = 0;
  size_t uiViewports = 0;
  TMatrix44 mProjection;
};

std::vector<ModelViewEvent>* s_pModelViewLog = nullptr;
TViewport* s_pModelViewGUIViewport = nullptr;

bool ModelViewSameMatrix(const TMatrix44& a_rA, const TMatrix44& a_rB)
{
  for (TINT32 i = 0; i < 4; i++)
    if (!(a_rA.AsBasisVector4(i) == a_rB.AsBasisVector4(i))) return false;
  return true;
}

void ModelViewRecord(const char* a_szWhat)
{
  if (!s_pModelViewLog) return;
  ModelViewEvent oEvent;
  oEvent.oWhat = a_szWhat;
  oEvent.bGUIViewportOpen = s_pModelViewGUIViewport && s_pModelViewGUIViewport->IsInViewport();
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  oEvent.pContext = pRender->GetCurrentContext();
  oEvent.pCamera = oEvent.pContext ? oEvent.pContext->GetCameraObject() : TNULL;
  oEvent.vLightDirection = pRender->GetLightDirection().AsBasisVector4(0);
  oEvent.vLightColour = pRender->GetLightColour().AsBasisVector4(0);
  oEvent.vAmbient = oEvent.pContext ? oEvent.pContext->GetAmbientColour() : TVector4::VEC_ZERO;
  oEvent.uiClears = D3D8Layer::CountCalls("Clear");
  oEvent.uiViewports = D3D8Layer::CountCalls("SetViewport");
  // Only the Direct3D context keeps a projection (the fixture's own does not).
  if (auto* pD3DContext = dynamic_cast<TRenderContextD3D*>(oEvent.pContext)) oEvent.mProjection = pD3DContext->GetProjectionMatrix();
  s_pModelViewLog->push_back(oEvent);
}

// The drawing a model had before the renderer took it over.
void ModelViewDrawn(TModelInstance*, void* a_pName)
{
  ModelViewRecord(static_cast<const char*>(a_pName));
}

class ModelViewGUIRenderer : public testsupport::TRecordingGUIRenderer
{
public:
  void SuspendRendering() override { ModelViewRecord("suspend"); }
  void ResumeRendering() override { ModelViewRecord("resume"); }
};

class ModelViewChild : public T2GUIElement
{
public:
  void Render() override { ModelViewRecord("children"); }
};

class ModelRenderers : public animtest::ObjectTest
{
protected:
  void SetUp() override
  {
    ObjectTest::SetUp();
    s_pModelViewLog = &m_aLog;
    T2GUIContext* pContext = T2GUI::CreateContext();
    pContext->SetRenderer(&m_oGUIRenderer);
    m_pSystem = new AGUISystem;
    m_pSystem->OnCreate();
    s_pModelViewGUIViewport = m_pSystem->GetRenderObject(0)->GetViewport();
    m_pType = MakeType("arrow", animtest::PropertyBlock().Add("Model", animtest::PropertyValue::String("cow")));
  }
  void TearDown() override
  {
    s_pModelViewLog = nullptr;
    s_pModelViewGUIViewport = nullptr;
    m_pSystem->OnDestroy();
    delete m_pSystem;
    T2GUI::GetContext()->SetRenderer(nullptr);
    T2GUI::DestroyContext();
    ObjectTest::TearDown();
  }

  // A visible object in front of the camera that records its drawing.
  AAnimatableObject* Model(const char* a_szName, TFLOAT a_fScale = 1.0f)
  {
    AAnimatableObject* pObject = MakeObject(m_pType);
    AModelInstance* pInstance = pObject->GetModelInstance().Get();
    pInstance->SetVisible(TTRUE);
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.Scale(a_fScale);
    oMatrix.SetTranslation(TVector4(0.0f, 0.0f, 6.0f, 1.0f));
    pInstance->GetSceneObject()->GetTransform().SetMatrix(oMatrix);
    pInstance->GetSceneObject()->GetInstance()->SetCustomRenderMethod(&ModelViewDrawn, const_cast<char*>(a_szName));
    return pObject;
  }

  // One GUI pass drawing the renderer, as the game's renderer runs it.
  void DrawInGUIPass(AGUI2ModelRenderer& a_rRenderer)
  {
    Renderer()->BeginScene();
    s_pModelViewGUIViewport->Begin();
    a_rRenderer.Render();
    s_pModelViewGUIViewport->End();
    TRenderD3DInterface::FlushShaders();
    Renderer()->EndScene();
  }

  const ModelViewEvent* Find(const std::string& a_rWhat) const
  {
    for (const ModelViewEvent& rEvent : m_aLog)
      if (rEvent.oWhat == a_rWhat) return &rEvent;
    return nullptr;
  }
  std::vector<std::string> Sequence() const
  {
    std::vector<std::string> aOut;
    for (const ModelViewEvent& rEvent : m_aLog) aOut.push_back(rEvent.oWhat);
    return aOut;
  }

  std::vector<ModelViewEvent> m_aLog;
  ModelViewGUIRenderer m_oGUIRenderer;
  AGUISystem* m_pSystem = nullptr;
  AAnimatableObjectType* m_pType = nullptr;
};

}  // namespace

TEST_F(ModelRenderers, AnEmptyRendererDrawsNothingNotEvenItsChildren)
{
  AGUI2ModelRenderer oRenderer;
  ASSERT_TRUE(oRenderer.CreateViewport(64.0f, 48.0f, TFALSE, TTRUE));
  ModelViewChild oChild;
  oRenderer.AddChildTail(oChild);
  DrawInGUIPass(oRenderer);
  EXPECT_TRUE(m_aLog.empty());

  // Switched off, a renderer with a model draws nothing either.
  oRenderer.AddModel(Model("model"), nullptr, nullptr);
  oRenderer.SetRenderEnabled(TFALSE);
  DrawInGUIPass(oRenderer);
  EXPECT_TRUE(m_aLog.empty());
  oRenderer.RemoveAllModels();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ModelRenderers, ModelsAreDrawnBetweenSuspendAndResumeWithTheirOwnLight)
{
  AGUI2ModelRenderer oRenderer;
  ASSERT_TRUE(oRenderer.CreateViewport(64.0f, 48.0f, TFALSE, TTRUE));
  ModelViewChild oChild;
  oRenderer.AddChildTail(oChild);
  const TVector4 vRed(1.0f, 0.0f, 0.0f, 1.0f), vGreen(0.0f, 1.0f, 0.0f, 1.0f), vGrey(0.2f, 0.2f, 0.2f, 1.0f);
  ASSERT_TRUE(oRenderer.AddModel(Model("red"), &vRed, &vGrey));
  ASSERT_TRUE(oRenderer.AddModel(Model("green", 2.0f), &vGreen, nullptr));
  // The GUI viewport clears nothing of its own: its next begin clears depth
  // only because the renderer forces it.
  s_pModelViewGUIViewport->AllowDepthClear(TFALSE);
  s_pModelViewGUIViewport->AllowBackgroundClear(TFALSE);
  TRenderContext* pGUIContext = Renderer()->GetCurrentContext();
  D3D8Layer::EnableCallLog(true);
  D3D8Layer::ClearCalls();
  const TMatrix44 mDirection = Renderer()->GetLightDirection();
  const TMatrix44 mColour = Renderer()->GetLightColour();

  DrawInGUIPass(oRenderer);

  EXPECT_EQ(Sequence(), (std::vector<std::string>{"suspend", "red", "green", "resume", "children"}));
  const ModelViewEvent* pSuspend = Find("suspend");
  const ModelViewEvent* pRed = Find("red");
  const ModelViewEvent* pGreen = Find("green");
  const ModelViewEvent* pResume = Find("resume");
  ASSERT_TRUE(pSuspend && pRed && pGreen && pResume);
  EXPECT_TRUE(pSuspend->bGUIViewportOpen);
  // The GUI viewport ended, the own one began with its camera.
  EXPECT_FALSE(pRed->bGUIViewportOpen);
  EXPECT_EQ(pRed->pContext, oRenderer.GetViewport()->GetRenderContext());
  EXPECT_EQ(pRed->pCamera, oRenderer.GetCameraObject());
  EXPECT_EQ(pRed->uiViewports, pSuspend->uiViewports + 1);
  // Each model its own light colour and ambient, under the one direction.
  EXPECT_EQ(pRed->vLightColour, vRed);
  EXPECT_EQ(pRed->vAmbient, vGrey);
  EXPECT_EQ(pGreen->vLightColour, vGreen);
  EXPECT_EQ(pGreen->vAmbient, TVector4(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(pRed->vLightDirection.Magnitude(), 1.0f);
  EXPECT_FLOAT_EQ(pGreen->vLightDirection.Magnitude(), 2.0f);
  EXPECT_FLOAT_EQ(pGreen->vLightDirection.x, 2.0f * oRenderer.GetLightDirection().x);
  // The GUI viewport began again with a depth clear, then the GUI resumed.
  EXPECT_TRUE(pResume->bGUIViewportOpen);
  EXPECT_EQ(pResume->pContext, pGUIContext);
  EXPECT_EQ(pResume->uiClears, pGreen->uiClears + 1);
  EXPECT_EQ(pResume->uiViewports, pGreen->uiViewports + 1);
  EXPECT_FALSE(s_pModelViewGUIViewport->IsDepthClearAllowed());
  // The light matrices are as they were.
  EXPECT_TRUE(ModelViewSameMatrix(Renderer()->GetLightDirection(), mDirection));
  EXPECT_TRUE(ModelViewSameMatrix(Renderer()->GetLightColour(), mColour));
  D3D8Layer::EnableCallLog(false);
  oRenderer.RemoveAllModels();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// A view whose centre lies on a corner of the screen: the device takes the
// quarter of it on the screen, and the models are drawn as that quarter of
// the whole view (the scale of the whole, its centre on the corner).
TEST_F(ModelRenderers, AViewPartlyOffTheScreenShowsItsPartOfTheWholeView)
{
  const TRenderInterface::DISPLAYPARAMS* pDisplay = Renderer()->GetCurrentDisplayParams();
  ASSERT_TRUE(Renderer()->IsDisplayCreated() && pDisplay);
  const TFLOAT fW = TFLOAT(pDisplay->uiWidth), fH = TFLOAT(pDisplay->uiHeight);
  T2GUIElement oScreen;
  oScreen.SetDimensions(fW, fH);
  AGUI2ModelRenderer oRenderer;
  ASSERT_TRUE(oRenderer.CreateViewport(64.0f, 48.0f, TFALSE, TFALSE));
  oScreen.AddChildTail(oRenderer);
  oRenderer.AddModel(Model("model"), nullptr, nullptr);
  DrawInGUIPass(oRenderer);
  ASSERT_NE(Find("model"), nullptr);
  const TMatrix44 mWhole = Find("model")->mProjection;
  EXPECT_FLOAT_EQ(mWhole.m_f31, 0.0f) << "centred";

  const struct
  {
    T2GUIATTACHMENT eCorner;
    TFLOAT fX, fY, fCentreX, fCentreY;
  } aCases[] = {{T2GUIATTACHMENT_TOPLEFT, 0.0f, 0.0f, -1.0f, 1.0f}, {T2GUIATTACHMENT_BOTTOMRIGHT, fW - 32.0f, fH - 24.0f, 1.0f, -1.0f}};
  for (const auto& rCase : aCases)
  {
    oRenderer.SetAttachment(rCase.eCorner, T2GUIATTACHMENT_MIDDLECENTER);
    m_aLog.clear();
    D3D8Layer::EnableCallLog(true);
    D3D8Layer::ClearCalls();
    DrawInGUIPass(oRenderer);
    const TViewport* pViewport = oRenderer.GetViewport();
    EXPECT_FLOAT_EQ(pViewport->GetX(), rCase.fX) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pViewport->GetY(), rCase.fY) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pViewport->GetWidth(), 32.0f) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pViewport->GetHeight(), 24.0f) << rCase.eCorner;
    for (const D3D8Layer::Call& rCall : D3D8Layer::FindCalls("SetViewport")) EXPECT_EQ(rCall.hResult, D3D_OK) << rCall.oArguments;
    const ModelViewEvent* pModel = Find("model");
    ASSERT_NE(pModel, nullptr) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pModel->mProjection.m_f11, 2.0f * mWhole.m_f11) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pModel->mProjection.m_f22, 2.0f * mWhole.m_f22) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pModel->mProjection.m_f31, rCase.fCentreX) << rCase.eCorner;
    EXPECT_FLOAT_EQ(pModel->mProjection.m_f32, rCase.fCentreY) << rCase.eCorner;
  }
  D3D8Layer::EnableCallLog(false);
  // Wholly off the screen: no models, the children still drawn.
  ModelViewChild oChild;
  oRenderer.AddChildTail(oChild);
  oRenderer.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  oRenderer.SetTransform(-fW, 0.0f, 0.0f);
  m_aLog.clear();
  DrawInGUIPass(oRenderer);
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"children"}));
  oRenderer.RemoveAllModels();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ModelRenderers, RemovingAModelHidesItAndGivesItsDrawingBack)
{
  AGUI2ModelRenderer oRenderer;
  ASSERT_TRUE(oRenderer.CreateViewport(64.0f, 48.0f, TFALSE, TFALSE));
  AAnimatableObject* pFirst = Model("first");
  AAnimatableObject* pSecond = Model("second");
  oRenderer.AddModel(pFirst, nullptr, nullptr);
  oRenderer.AddModel(pSecond, nullptr, nullptr);
  TModelInstance* pInstance = pFirst->GetModelInstance().Get()->GetSceneObject()->GetInstance();
  EXPECT_EQ(pInstance->GetCustomRenderMethod(), &AGUI2ModelRenderer::CustomRenderMethod);

  EXPECT_EQ(oRenderer.RemoveModel(pFirst), 0);
  EXPECT_EQ(oRenderer.RemoveModel(pFirst), -1);
  EXPECT_FALSE(pFirst->GetModelInstance().Get()->IsVisible());
  EXPECT_EQ(pInstance->GetCustomRenderMethod(), &ModelViewDrawn);
  EXPECT_STREQ(static_cast<const char*>(pInstance->GetCustomRenderUserData()), "first");
  // The second moved down and still draws through its own entry.
  EXPECT_EQ(oRenderer.GetModel(0), pSecond);
  EXPECT_EQ(oRenderer.GetModel(1), nullptr);
  EXPECT_EQ(pSecond->GetModelInstance().Get()->GetSceneObject()->GetInstance()->GetCustomRenderUserData(), &oRenderer.GetEntry(0));
  // Indices outside the table are ignored.
  oRenderer.SetModelEnabled(5, TFALSE);
  oRenderer.SetModelOpacity(-1, 0.5f);
  EXPECT_TRUE(oRenderer.GetEntry(0).bEnabled);
  oRenderer.RemoveAllModels();
  EXPECT_EQ(oRenderer.GetNumModels(), 0);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ModelRenderers, AFullTableRefusesTheHundredAndFirstModel)
{
  AGUI2ModelRenderer oRenderer;
  AAnimatableObject* pModel = Model("model");
  for (TINT32 i = 0; i < AGUI2ModelRenderer::MAX_MODELS; i++) ASSERT_TRUE(oRenderer.AddModel(pModel, nullptr, nullptr));
  EXPECT_FALSE(oRenderer.AddModel(pModel, nullptr, nullptr));
  EXPECT_EQ(oRenderer.GetNumModels(), AGUI2ModelRenderer::MAX_MODELS);
  // Assertions report once per site.
  EXPECT_LE(Asserts().Count(), 1);
  // The same object a hundred times: each removal takes the first entry.
  oRenderer.RemoveAllModels();
  Asserts().Clear();
}

TEST_F(ModelRenderers, TheScreenRendererKeepsASnapshotPerModelAndStaysOnTop)
{
  AGUI2ModelRendererScreen oScreen;
  EXPECT_EQ(AGUI2ModelRendererScreen::GetInstance(), &oScreen);
  AAnimatableObject* pFirst = Model("first");
  AAnimatableObject* pSecond = Model("second");
  TMatrix44 mCamera = TMatrix44::IDENTITY;
  mCamera.SetTranslation(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  ASSERT_TRUE(oScreen.AddModelWithCamera(pFirst, TMatrix44::IDENTITY, TMatrix44::IDENTITY, TMatrix44::IDENTITY, 1.0f));
  ASSERT_TRUE(oScreen.AddModelWithCamera(pSecond, TMatrix44::IDENTITY, mCamera, TMatrix44::IDENTITY, 0.5f));
  // The model keeps its own drawing.
  EXPECT_EQ(pFirst->GetModelInstance().Get()->GetSceneObject()->GetInstance()->GetCustomRenderMethod(), &ModelViewDrawn);
  oScreen.RemoveModel(pFirst);
  oScreen.RemoveModel(pFirst);
  ASSERT_EQ(oScreen.GetNumSnapshots(), 1);
  EXPECT_TRUE(ModelViewSameMatrix(oScreen.GetSnapshot(0).mCamera, mCamera));
  EXPECT_FLOAT_EQ(oScreen.GetSnapshot(0).fFOV, 0.5f);

  // Activating twice links and creates the task once.
  oScreen.SetActive(TTRUE);
  oScreen.SetActive(TTRUE);
  EXPECT_TRUE(oScreen.GetUpdateTask().IsLinked());
  EXPECT_TRUE(oScreen.GetUpdateTask().IsCreatedAndActive());
  oScreen.SetActive(TFALSE);
  EXPECT_FALSE(oScreen.GetUpdateTask().IsLinked());
  oScreen.RemoveModel(pSecond);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(ModelRenderers, TheScreenRendererEmptiedAtOnceForgetsItsSnapshots)
{
  AGUI2ModelRendererScreen oScreen;
  TMatrix44 mOld = TMatrix44::IDENTITY, mNew = TMatrix44::IDENTITY;
  mOld.SetTranslation(TVector4(5.0f, 0.0f, 0.0f, 1.0f));
  mNew.SetTranslation(TVector4(0.0f, 7.0f, 0.0f, 1.0f));
  // More models over the cycles than the table holds: each cycle empties
  // it at once, the pair removed and shown again, then destroyed.
  AAnimatableObject* apPair[2] = {};
  for (int i = 0; i < AGUI2ModelRenderer::MAX_MODELS; i++)
  {
    if (i % 2 == 0) apPair[0] = Model("first"), apPair[1] = Model("second");
    for (AAnimatableObject* pModel : apPair)
      ASSERT_TRUE(oScreen.AddModelWithCamera(pModel, TMatrix44::IDENTITY, mOld, TMatrix44::IDENTITY, 1.0f)) << "cycle " << i;
    EXPECT_EQ(oScreen.GetNumSnapshots(), 2);
    if (i % 2 == 0)
      oScreen.RemoveAllModels();
    else
      oScreen.DestroyAllModels();
    ASSERT_EQ(oScreen.GetNumSnapshots(), 0) << "cycle " << i;
  }
  // The next model is drawn with its own camera.
  ASSERT_TRUE(oScreen.AddModelWithCamera(Model("next"), TMatrix44::IDENTITY, mNew, TMatrix44::IDENTITY, 0.25f));
  EXPECT_TRUE(ModelViewSameMatrix(oScreen.GetSnapshot(0).mCamera, mNew));
  EXPECT_FLOAT_EQ(oScreen.GetSnapshot(0).fFOV, 0.25f);
  oScreen.RemoveAllModels();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
