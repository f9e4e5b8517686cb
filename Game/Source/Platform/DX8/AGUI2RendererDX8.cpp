/*
 * Draws a 2D GUI at once through the Direct3D 8 fixed-function pipeline. BeginScene writes the
 * base scale into the current stack entry and sets the device states. After that, pushes and pops
 * change the top transform, SetMaterial turns a material into blend, depth and texture stage
 * states, and the Render methods fill a vertex array that Draw submits. The selected material also
 * decides the z of the vertices, which lets one material mask another through the depth buffer.
 * Drawing with other states in mid-scene belongs between SuspendRendering and ResumeRendering. The
 * vertex array, the z and the layer flag are static, so instances share them.
 */
#include "Platform/DX8/AGUI2RendererDX8.h"

#include <cmath>
#include <cstring>

#include "Assets/AMaterialLibraryManager.h"
#include "GUI/AGUI2Material.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIElement.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"

using namespace Vorlen;

AGUI2RendererDX8::Vertex AGUI2RendererDX8::ms_aVertices[AGUI2RendererDX8::MAX_NUM_VERTICES];
TFLOAT AGUI2RendererDX8::ms_fGUIDepth = 0.1f;
TBOOL AGUI2RendererDX8::ms_bDepthLayer = TFALSE;

namespace {

// Smaller values are nearer, as the depth tests here use LESSEQUAL. Without a layer, a masked draw
// at 0.1 fails where the mask wrote 0.05, so it shows only outside the mask.
constexpr TFLOAT kDefaultDepth = 0.1f;
// Below the mask and layer depths, so it passes a LESSEQUAL test against them.
constexpr TFLOAT kFrontDepth = 0.01f;
// With a layer at 0.04, the mask at 0.02 passes over it. A masked draw at 0.03 then passes on the
// layer but fails on the mask. The order 0.02 < 0.03 < 0.04 has to hold for this.
constexpr TFLOAT kMaskDepthOverLayer = 0.02f;
constexpr TFLOAT kMaskDepth = 0.05f;
constexpr TFLOAT kMaskedDepthUnderLayer = 0.03f;
constexpr TFLOAT kLayerDepth = 0.04f;
// On the 0 to 255 scale of D3DRS_ALPHAREF, so about 0.24 of full alpha.
constexpr DWORD kMaskAlphaReference = 60;

// Null while there is no render interface, so callers test the result before they use it.
IDirect3DDevice8* GUI2RendererDevice()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  return pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
}

// Builds a 2D affine matrix for Direct3D's row vectors: the axes are the first two rows and the
// translation is the fourth. z passes through unchanged, so a GUI depth such as 0.05 reaches the
// depth buffer as it is with the full 0 to 1 viewport range.
D3DMATRIX Matrix(TFLOAT a_f11, TFLOAT a_f12, TFLOAT a_f21, TFLOAT a_f22, TFLOAT a_f41, TFLOAT a_f42)
{
  D3DMATRIX oMatrix;
  memset(&oMatrix, 0, sizeof(oMatrix));
  oMatrix._11 = a_f11;
  oMatrix._12 = a_f12;
  oMatrix._21 = a_f21;
  oMatrix._22 = a_f22;
  oMatrix._33 = 1.0f;
  oMatrix._41 = a_f41;
  oMatrix._42 = a_f42;
  oMatrix._44 = 1.0f;
  return oMatrix;
}

// Stage 0 passes the vertex colour and alpha on and ignores its texture, so a texture still bound
// there does not show.
void SetStageToDiffuse(IDirect3DDevice8* a_pDevice)
{
  a_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_MIPMAPLODBIAS, 0);
}

void DisableStage1(IDirect3DDevice8* a_pDevice)
{
  a_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  a_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Also puts the blend operation back to ADD, which a subtractive material leaves at REVSUBTRACT.
void SetAlphaBlending(IDirect3DDevice8* a_pDevice, DWORD a_uiDestBlend)
{
  a_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  a_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  a_pDevice->SetRenderState(D3DRS_DESTBLEND, a_uiDestBlend);
}

// Sets only the comparison and the reference. Whether the test runs is D3DRS_ALPHATESTENABLE,
// which callers set apart from this.
void SetAlphaTest(IDirect3DDevice8* a_pDevice, DWORD a_uiFunc, DWORD a_uiReference)
{
  a_pDevice->SetRenderState(D3DRS_ALPHAFUNC, a_uiFunc);
  a_pDevice->SetRenderState(D3DRS_ALPHAREF, a_uiReference);
}

// The class check guards the static_cast: a null texture or one of another class gives null, which
// ApplyMaterial treats as no texture. Validate comes before the Direct3D pointer is read.
IDirect3DBaseTexture8* D3DTextureOf(TTexture* a_pTexture)
{
  if (!a_pTexture || !a_pTexture->IsA(&TGetClass(TTextureResourceHAL))) return TNULL;
  TTextureResourceHAL* pTexture = static_cast<TTextureResourceHAL*>(a_pTexture);
  pTexture->Validate();
  return pTexture->GetD3DTexture();
}

}  // namespace

// m_iTransformCount is the index of the top entry, not the number of entries, so 0 means that only
// the base is there. BeginScene gives the base its value and so has to run before the first push.
AGUI2RendererDX8::AGUI2RendererDX8()
    : m_pTransforms(TNULL), m_iTransformCount(0), m_iRefusedPushes(0), m_uiColour(0xFFFFFFFF), m_bTransformDirty(TFALSE), m_pMaterial(TNULL)
{
  m_pTransforms = new T2GUITransform[MAX_NUM_TRANSFORMS];
}

AGUI2RendererDX8::~AGUI2RendererDX8()
{
  delete[] m_pTransforms;
}

// Materials and textures

T2GUIMaterial* AGUI2RendererDX8::CreateMaterial(const char* a_szTextureName)
{
  return CreateMaterial(GetTexture(a_szTextureName));
}

// A null texture is accepted and gives a material that draws in the vertex colour. Returns null
// when the allocation fails; otherwise the material is released through DestroyMaterial.
T2GUIMaterial* AGUI2RendererDX8::CreateMaterial(TTexture* a_pTexture)
{
  AGUI2Material* pMaterial = new (std::nothrow) AGUI2Material;
  if (!pMaterial) return TNULL;
  pMaterial->Create();
  pMaterial->SetTexture(a_pTexture);
  return pMaterial;
}

void AGUI2RendererDX8::DestroyMaterial(T2GUIMaterial* a_pMaterial)
{
  if (!a_pMaterial) return;
  // A material still selected is forgotten, not applied again later.
  if (a_pMaterial == m_pMaterial) m_pMaterial = TNULL;
  a_pMaterial->OnDestroy();
  delete a_pMaterial;
}

TTexture* AGUI2RendererDX8::GetTexture(const char* a_szName)
{
  AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
  return (pLibraries && a_szName) ? pLibraries->FindTexture(a_szName) : TNULL;
}

TUINT32 AGUI2RendererDX8::GetWidth(T2GUIMaterial* a_pMaterial)
{
  TTexture* pTexture = a_pMaterial ? a_pMaterial->GetTexture() : TNULL;
  return pTexture ? pTexture->GetWidth() : 0;
}

TUINT32 AGUI2RendererDX8::GetHeight(T2GUIMaterial* a_pMaterial)
{
  TTexture* pTexture = a_pMaterial ? a_pMaterial->GetTexture() : TNULL;
  return pTexture ? pTexture->GetHeight() : 0;
}

// Frame

void AGUI2RendererDX8::GetSizes(TFLOAT& a_rDisplayWidth, TFLOAT& a_rDisplayHeight, TFLOAT& a_rGUIWidth, TFLOAT& a_rGUIHeight) const
{
  a_rDisplayWidth = 640.0f;
  a_rDisplayHeight = 480.0f;
  // Without a render interface the size stays at 640 by 480.
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
    a_rDisplayWidth = TFLOAT(pParams->uiWidth);
    a_rDisplayHeight = TFLOAT(pParams->uiHeight);
  }
  a_rGUIWidth = a_rDisplayWidth;
  a_rGUIHeight = a_rDisplayHeight;
  T2GUIContext* pContext = T2GUI::GetContext();
  T2GUIElement* pRoot = pContext ? pContext->GetRootElement() : TNULL;
  // A root with a zero or negative side is passed over and the display size stands in, because
  // BeginScene and ScaleCoords divide by the GUI size.
  if (pRoot && pRoot->GetWidth() > 0.0f && pRoot->GetHeight() > 0.0f) pRoot->GetDimensions(a_rGUIWidth, a_rGUIHeight);
}

void AGUI2RendererDX8::SetSceneStates()
{
  IDirect3DDevice8* pDevice = GUI2RendererDevice();
  if (!pDevice) return;
  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);

  const D3DMATRIX oIdentity = Matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
  pDevice->SetTransform(D3DTS_WORLD, &oIdentity);
  pDevice->SetTransform(D3DTS_VIEW, &oIdentity);
  // Maps pixels counted from the centre to clip space: on a display 640 wide, x = 320 gives 1 and
  // x = -320 gives -1. y is not flipped here because the base transform already does that.
  const D3DMATRIX oProjection = Matrix(2.0f / fWidth, 0.0f, 0.0f, 2.0f / fHeight, 0.0f, 0.0f);
  pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);

  // Direct3D 8 takes a vertex format code in place of a shader handle, which selects
  // fixed-function vertex processing. With pixel shader 0, the texture stage states decide the
  // colour.
  pDevice->SetVertexShader(VERTEX_FORMAT);
  pDevice->SetPixelShader(0);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  // Until a material sets another depth function, primitives cover each other in call order,
  // whatever their z.
  pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void AGUI2RendererDX8::BeginScene()
{
  // Queued 3D packets are drawn before the GUI replaces the transforms and render states.
  TRenderD3DInterface::FlushShaders();

  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);
  // The base entry is the current top: the count is kept.
  T2GUITransform& rTop = m_pTransforms[m_iTransformCount];
  // Scales GUI units to pixels and turns y upwards. With a 1280 by 960 display and a 640 by 480
  // root the scales are 2 and -2, so the GUI point (100, 50) becomes (200, -100), right of and
  // below the centre.
  rTop.Set(TVector2(fWidth / fGUIWidth, 0.0f), TVector2(0.0f, -(fHeight / fGUIHeight)), TVector2(0.0f, 0.0f));

  SetSceneStates();
  SetColour(0xFFFFFFFF);
  // SetMaterial returns early for the material already selected, so the blend and stage states
  // that go with no material are set directly below.
  m_pMaterial = TNULL;

  if (IDirect3DDevice8* pDevice = GUI2RendererDevice())
  {
    SetAlphaBlending(pDevice, D3DBLEND_INVSRCALPHA);
    SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
    pDevice->SetRenderState(D3DRS_ZBIAS, 0);
    SetStageToDiffuse(pDevice);
    DisableStage1(pDevice);
  }
  ms_bDepthLayer = TFALSE;
}

void AGUI2RendererDX8::SetEndSceneStates()
{
  IDirect3DDevice8* pDevice = GUI2RendererDevice();
  if (!pDevice) return;
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  pDevice->SetRenderState(D3DRS_ZBIAS, 0);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Needed after a subtractive material, whose REVSUBTRACT would otherwise stay on for later
  // blending.
  pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
  SetStageToDiffuse(pDevice);
  pDevice->SetTexture(1, TNULL);
  DisableStage1(pDevice);
}

void AGUI2RendererDX8::EndScene()
{
  SetEndSceneStates();
  // Materials may leave stage 0 on clamp or mirror addressing.
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface())
    pRenderer->SetTextureAddress(0, ADDRESSINGMODE_WRAP, TRenderD3DInterface::TEXCOORD_UV);
}

void AGUI2RendererDX8::SuspendRendering()
{
  if (IDirect3DDevice8* pDevice = GUI2RendererDevice()) pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  SetEndSceneStates();
}

// The transform stack, the colour and the selected material are kept across the suspension; only
// device state is sent again.
void AGUI2RendererDX8::ResumeRendering()
{
  SetSceneStates();
  ms_fGUIDepth = kDefaultDepth;
  // Called directly because SetMaterial would return early for the same material. It has to follow
  // SetSceneStates, whose depth function ALWAYS would otherwise undo the LESSEQUAL of the mask
  // modes.
  ApplyMaterial(m_pMaterial);
  // SetSceneStates left the world matrix at identity, so the top transform must be sent again.
  m_bTransformDirty = TTRUE;
}

// Materials

void AGUI2RendererDX8::SetMaterial(T2GUIMaterial* a_pMaterial)
{
  if (a_pMaterial == m_pMaterial) return;
  ApplyMaterial(a_pMaterial);
}

// The selection is stored before the device is looked up, so ResumeRendering can still apply it
// later. The z goes back to the default first; the mask, masked and layer modes below then replace
// it where they need to.
void AGUI2RendererDX8::ApplyMaterial(T2GUIMaterial* a_pMaterial)
{
  m_pMaterial = a_pMaterial;
  ms_fGUIDepth = kDefaultDepth;
  IDirect3DDevice8* pDevice = GUI2RendererDevice();
  if (!pDevice) return;
  // Off by default; the mask mode turns it on again below.
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  if (!a_pMaterial)
  {
    SetAlphaBlending(pDevice, D3DBLEND_INVSRCALPHA);
    SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
    SetStageToDiffuse(pDevice);
    DisableStage1(pDevice);
    return;
  }

  // A material without a texture draws in the vertex colour.
  IDirect3DBaseTexture8* pTexture = D3DTextureOf(a_pMaterial->GetTexture());
  pDevice->SetTexture(0, pTexture);

  switch (a_pMaterial->GetBlendMode())
  {
    case T2GUIMaterial::BLENDMODE_OPAQUE:
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      break;
    case T2GUIMaterial::BLENDMODE_ALPHA:
      SetAlphaBlending(pDevice, D3DBLEND_INVSRCALPHA);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      break;
    case T2GUIMaterial::BLENDMODE_ADDITIVE:
      SetAlphaBlending(pDevice, D3DBLEND_ONE);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      break;
    // Computes destination minus source times its alpha, so bright texels darken the screen. The
    // states are written out because SetAlphaBlending would choose ADD.
    case T2GUIMaterial::BLENDMODE_SUBTRACTIVE:
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
      pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      break;
    case T2GUIMaterial::BLENDMODE_MASK:
      // No colour; a depth where the texture's alpha reaches the reference.
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
      // Zero times the source plus one times the destination leaves the colour buffer as it was.
      pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
      pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
      pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      // Without the test the whole primitive would write depth, not just the shape in the texture.
      pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
      // The alpha tested is the texture's times the vertex colour's. A texel alpha of 100 with a
      // vertex alpha of 128 gives about 50, which is under 60 and writes no depth.
      SetAlphaTest(pDevice, D3DCMP_GREATEREQUAL, kMaskAlphaReference);
      ms_fGUIDepth = ms_bDepthLayer ? kMaskDepthOverLayer : kMaskDepth;
      break;
    case T2GUIMaterial::BLENDMODE_MASKED:
      pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      // The flag is used up here: the next masked material draws at the default depth unless a
      // layer has been selected again in between.
      if (ms_bDepthLayer)
      {
        ms_fGUIDepth = kMaskedDepthUnderLayer;
        ms_bDepthLayer = TFALSE;
      }
      break;
    case T2GUIMaterial::BLENDMODE_ALPHADEPTH:
      pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      SetAlphaBlending(pDevice, D3DBLEND_INVSRCALPHA);
      // Unlike plain alpha blending this writes depth, which gives later mask and masked draws a
      // surface to test against.
      pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
      pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      ms_fGUIDepth = kLayerDepth;
      ms_bDepthLayer = TTRUE;
      break;
    // An unknown blend mode is drawn as plain alpha blending.
    default:
      SetAlphaBlending(pDevice, D3DBLEND_INVSRCALPHA);
      SetAlphaTest(pDevice, D3DCMP_GREATER, 0);
      break;
  }

  // Address modes other than clamp and mirror fall back to wrapping.
  DWORD uiAddress = D3DTADDRESS_WRAP;
  if (a_pMaterial->GetAddressMode() == T2GUIMaterial::ADDRESSMODE_CLAMP)
    uiAddress = D3DTADDRESS_CLAMP;
  else if (a_pMaterial->GetAddressMode() == T2GUIMaterial::ADDRESSMODE_MIRROR)
    uiAddress = D3DTADDRESS_MIRROR;
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, uiAddress);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, uiAddress);
  pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);

  if (pTexture)
  {
    // Texture times vertex colour, for colour and alpha alike, so SetColour can tint and fade a
    // textured primitive.
    pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    pDevice->SetTextureStageState(0, D3DTSS_MIPMAPLODBIAS, a_pMaterial->GetMipMapBias());
  }
  else
  {
    SetStageToDiffuse(pDevice);
  }
  DisableStage1(pDevice);
}

// Transforms

void AGUI2RendererDX8::PushTransform(const T2GUITransform& a_rTransform, const TVector2& a_rAnchor, const TVector2& a_rPivot)
{
  // Once one push is refused, the deeper ones are refused too, even without a new report, so that
  // each pop can be matched to its own push.
  if (m_iRefusedPushes > 0 || !TVERIFY_TEXT(m_iTransformCount + 1 < MAX_NUM_TRANSFORMS, "m_iTransformCount < MAX_NUM_TRANSFORMS", "TASSERT"))
  {
    m_iRefusedPushes++;
    return;
  }

  // A copy, because its translation is overwritten below and the parent's entry must be intact
  // when this push is popped.
  T2GUITransform oParent = m_pTransforms[m_iTransformCount];
  m_iTransformCount++;

  TVector2 vAnchor;
  oParent.Transform(vAnchor, a_rAnchor);
  oParent.SetTranslation(vAnchor);
  T2GUITransform oChild = a_rTransform;
  TVector2 vPivot;
  a_rTransform.Transform(vPivot, a_rPivot);
  oChild.SetTranslation(vPivot);

  T2GUITransform::Multiply(m_pTransforms[m_iTransformCount], oParent, oChild);
  m_bTransformDirty = TTRUE;
}

void AGUI2RendererDX8::PopTransform()
{
  // Cancels a refused push without touching the stack, whose top still belongs to an outer level.
  if (m_iRefusedPushes > 0)
  {
    m_iRefusedPushes--;
    return;
  }
  if (!TVERIFY_TEXT(m_iTransformCount > 0, "m_iTransformCount >= 0", "TASSERT")) return;
  m_iTransformCount--;
  m_bTransformDirty = TTRUE;
}

// Replaces the top entry outright, without combining it with the parent. A later pop brings the
// parent's entry back unchanged.
void AGUI2RendererDX8::SetTransform(const T2GUITransform& a_rTransform)
{
  m_pTransforms[m_iTransformCount] = a_rTransform;
  m_bTransformDirty = TTRUE;
}

// Called before each draw; the flag lets a run of pushes and pops between two draws cost a single
// SetTransform.
void AGUI2RendererDX8::FlushTransform()
{
  if (!m_bTransformDirty) return;
  m_bTransformDirty = TFALSE;
  IDirect3DDevice8* pDevice = GUI2RendererDevice();
  if (!pDevice) return;
  const T2GUITransform& rTop = m_pTransforms[m_iTransformCount];
  const D3DMATRIX oWorld = Matrix(rTop.GetXAxis().x, rTop.GetXAxis().y, rTop.GetYAxis().x, rTop.GetYAxis().y, rTop.GetTranslation().x,
                                  rTop.GetTranslation().y);
  pDevice->SetTransform(D3DTS_WORLD, &oWorld);
}

// Clipping

void AGUI2RendererDX8::SetClipRectangle(TINT32 a_iLeft, TINT32 a_iTop, TINT32 a_iWidth, TINT32 a_iHeight)
{
  IDirect3DDevice8* pDevice = GUI2RendererDevice();
  if (!pDevice) return;
  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);

  D3DVIEWPORT8 oViewport;
  oViewport.X = DWORD(a_iLeft);
  oViewport.Y = DWORD(a_iTop);
  oViewport.Width = DWORD(a_iWidth);
  oViewport.Height = DWORD(a_iHeight);
  oViewport.MinZ = 0.0f;
  oViewport.MaxZ = 1.0f;
  pDevice->SetViewport(&oViewport);

  const D3DMATRIX oIdentity = Matrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
  pDevice->SetTransform(D3DTS_WORLD, &oIdentity);
  pDevice->SetTransform(D3DTS_VIEW, &oIdentity);
  // Centred pixel coordinates keep their place on the screen.
  const TFLOAT fLeft = TFLOAT(a_iLeft);
  const TFLOAT fRight = TFLOAT(a_iLeft + a_iWidth);
  const TFLOAT fTop = TFLOAT(a_iTop);
  const TFLOAT fBottom = TFLOAT(a_iTop + a_iHeight);
  // On a 640 by 480 display with left 320, top 0, width 160 and height 240, both offsets are -1.
  // The centred point (80, 120), which is screen pixel (400, 120), gives 80 * 2 / 160 - 1 = 0 and
  // 120 * 2 / 240 - 1 = 0, the middle of the viewport.
  const D3DMATRIX oProjection = Matrix(2.0f / (fRight - fLeft), 0.0f, 0.0f, 2.0f / (fBottom - fTop), (fWidth - fLeft - fRight) / (fRight - fLeft),
                                       (fHeight - fTop - fBottom) / (fTop - fBottom));
  pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);
}

// Takes the two corners through the top transform into centred pixels with y upwards, then into
// screen pixels with y downwards. Only these two corners are used, so the result is an upright
// rectangle even under a rotation.
void AGUI2RendererDX8::SetScissor(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1)
{
  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);

  const T2GUITransform& rTop = m_pTransforms[m_iTransformCount];
  TVector2 vFirst, vSecond;
  rTop.Transform(vFirst, TVector2(a_fX0, a_fY0));
  rTop.Transform(vSecond, TVector2(a_fX1, a_fY1));

  // The left and right edges round outwards, the top and bottom edges inwards. On 640 by 480,
  // corners at (-100, -50) and (100.5, 50) give left 220, right 421, top 190 and bottom 290.
  const TFLOAT fLeft = std::fmax(std::floor(fWidth * 0.5f + vFirst.x), 0.0f);
  const TFLOAT fRight = std::fmin(std::ceil(fWidth * 0.5f + vSecond.x), fWidth);
  const TFLOAT fTop = std::fmax(std::ceil(fHeight * 0.5f - vSecond.y), 0.0f);
  const TFLOAT fBottom = std::fmin(std::floor(fHeight * 0.5f - vFirst.y), fHeight);

  // At least one pixel each way, and inside the screen.
  TINT32 iLeft = TINT32(std::fmin(fLeft, fWidth - 1.0f));
  TINT32 iTop = TINT32(std::fmin(fTop, fHeight - 1.0f));
  TINT32 iWidth = TINT32(fRight) - iLeft;
  TINT32 iHeight = TINT32(fBottom) - iTop;
  // A rectangle wholly off the left side has a right edge below 0 and so a negative width. One
  // pixel is kept, since SetClipRectangle divides by the size.
  if (iWidth < 1) iWidth = 1;
  if (iHeight < 1) iHeight = 1;
  SetClipRectangle(iLeft, iTop, iWidth, iHeight);
}

// With the full display as the rectangle both projection offsets come out as 0, which is the
// projection of SetSceneStates.
void AGUI2RendererDX8::ClearScissor()
{
  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);
  SetClipRectangle(0, 0, TINT32(fWidth), TINT32(fHeight));
}

// Drawing

void AGUI2RendererDX8::SetVertex(TUINT32 a_uiIndex, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fU, TFLOAT a_fV)
{
  Vertex& rVertex = ms_aVertices[a_uiIndex];
  rVertex.x = a_fX;
  rVertex.y = a_fY;
  rVertex.z = a_fZ;
  rVertex.uiColour = m_uiColour;
  rVertex.u = a_fU;
  rVertex.v = a_fV;
}

void AGUI2RendererDX8::Draw(TUINT32 a_ePrimitiveType, TUINT32 a_uiNumPrimitives)
{
  FlushTransform();
  // DrawPrimitiveUP is done with the vertex memory when it returns, so the next primitive may
  // overwrite the array at once.
  if (IDirect3DDevice8* pDevice = GUI2RendererDevice())
    pDevice->DrawPrimitiveUP(D3DPRIMITIVETYPE(a_ePrimitiveType), a_uiNumPrimitives, ms_aVertices, sizeof(Vertex));
}

void AGUI2RendererDX8::RenderRectangle(const TVector2& a_rMin, const TVector2& a_rMax, const TVector2& a_rUV0, const TVector2& a_rUV1)
{
  const TFLOAT fZ = ms_fGUIDepth;
  // Strip order: the two corners at the minimum y, then the two at the maximum y, so both
  // triangles share the diagonal between vertices 1 and 2.
  SetVertex(0, a_rMin.x, a_rMin.y, fZ, a_rUV0.x, a_rUV0.y);
  SetVertex(1, a_rMax.x, a_rMin.y, fZ, a_rUV1.x, a_rUV0.y);
  SetVertex(2, a_rMin.x, a_rMax.y, fZ, a_rUV0.x, a_rUV1.y);
  SetVertex(3, a_rMax.x, a_rMax.y, fZ, a_rUV1.x, a_rUV1.y);
  Draw(D3DPT_TRIANGLESTRIP, 2);
}

void AGUI2RendererDX8::RenderTriStrip(TVector2* a_pVertices, TVector2* a_pUVs, TUINT32 a_uiNumVertices)
{
  if (a_uiNumVertices < 3 || !a_pVertices || !a_pUVs) return;
  // Pieces that start at an even vertex keep the strip's winding; each
  // repeats the two vertices before it.
  TUINT32 uiStart = 0;
  for (;;)
  {
    TUINT32 uiCount = a_uiNumVertices - uiStart;
    if (uiCount > MAX_NUM_VERTICES) uiCount = MAX_NUM_VERTICES;
    for (TUINT32 i = 0; i < uiCount; i++)
    {
      const TVector2& rPosition = a_pVertices[uiStart + i];
      const TVector2& rUV = a_pUVs[uiStart + i];
      SetVertex(i, rPosition.x, rPosition.y, ms_fGUIDepth, rUV.x, rUV.y);
    }
    Draw(D3DPT_TRIANGLESTRIP, uiCount - 2);
    if (uiStart + uiCount >= a_uiNumVertices) break;
    // With 300 vertices the first piece takes 0 to 255 and draws 254 triangles. The second starts
    // at 254, takes 46 and draws 44, together the 298 of an unbroken strip. A further piece has at
    // least 3 vertices, as the loop ends once the last one is drawn.
    uiStart += uiCount - 2;
  }
}

void AGUI2RendererDX8::RenderLine(const TVector2& a_rStart, const TVector2& a_rEnd)
{
  RenderLine(a_rStart.x, a_rStart.y, a_rEnd.x, a_rEnd.y);
}

void AGUI2RendererDX8::RenderLine(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1)
{
  T2GUIMaterial* pMaterial = m_pMaterial;
  SetMaterial(TNULL);
  // Lines use z 0, in front of the GUI depths, and not the current one.
  SetVertex(0, a_fX0, a_fY0, 0.0f, 0.0f, 0.0f);
  SetVertex(1, a_fX1, a_fY1, 0.0f, 0.0f, 0.0f);
  Draw(D3DPT_LINELIST, 1);
  // Selecting a material resets the z, so a depth from ResetZCoordinate is lost if a material was
  // selected before the line.
  SetMaterial(pMaterial);
}

void AGUI2RendererDX8::RenderOutlineRectangle(const TVector2& a_rMin, const TVector2& a_rMax)
{
  T2GUIMaterial* pMaterial = m_pMaterial;
  SetMaterial(TNULL);
  // Read after SetMaterial, which may just have put the z back to the default.
  const TFLOAT fZ = ms_fGUIDepth;
  SetVertex(0, a_rMin.x, a_rMin.y, fZ, 0.0f, 0.0f);
  SetVertex(1, a_rMax.x, a_rMin.y, fZ, 0.0f, 0.0f);
  SetVertex(2, a_rMax.x, a_rMax.y, fZ, 0.0f, 0.0f);
  SetVertex(3, a_rMin.x, a_rMax.y, fZ, 0.0f, 0.0f);
  // Repeats the first corner to close the outline: five points make four segments.
  SetVertex(4, a_rMin.x, a_rMin.y, fZ, 0.0f, 0.0f);
  Draw(D3DPT_LINESTRIP, 4);
  SetMaterial(pMaterial);
}

void AGUI2RendererDX8::RenderFilledRectangle(const TVector2& a_rMin, const TVector2& a_rMax)
{
  T2GUIMaterial* pMaterial = m_pMaterial;
  SetMaterial(TNULL);
  const TVector2 vZero(0.0f, 0.0f);
  // The texture coordinates do not matter, since stage 0 uses only the vertex colour here.
  RenderRectangle(a_rMin, a_rMax, vZero, vZero);
  SetMaterial(pMaterial);
}

// Other

void AGUI2RendererDX8::ScaleCoords(TFLOAT& a_rX, TFLOAT& a_rY)
{
  TFLOAT fWidth, fHeight, fGUIWidth, fGUIHeight;
  GetSizes(fWidth, fHeight, fGUIWidth, fGUIHeight);
  a_rX /= fWidth / fGUIWidth;
  a_rY /= fHeight / fGUIHeight;
}

// Affects only vertices written afterwards, and sends nothing to the device.
void AGUI2RendererDX8::ResetZCoordinate()
{
  ms_fGUIDepth = kFrontDepth;
}
