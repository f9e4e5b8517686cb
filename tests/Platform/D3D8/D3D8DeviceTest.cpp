/*
 * Drives a Direct3D 8 device through its COM interfaces and checks the answers against the D3D8
 * rules for states, state blocks, draws, shaders, clears, copies, lost devices and reference
 * counts. The fixture supplies the device, and the D3D8Layer functions give the view from behind
 * it: the call log, recorded draws, raw surface memory, live resource counts and scripted
 * failures. A typical test sets states or binds resources, makes a call, then reads the result
 * back through a getter or the layer. Draws count only between BeginScene and EndScene, and
 * resources are released at the end because the live counts and Reset depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "D3D8Fixture.h"

namespace {

using D3D8Device = D3D8Fixture;

// Render states are DWORDs, so a float state such as D3DRS_FOGEND travels as the float's bit
// pattern: 1.0f is 0x3F800000, not 1. memcpy takes the bits without breaking the aliasing rules.
DWORD Bits(float a_fValue)
{
  DWORD uiBits;
  memcpy(&uiBits, &a_fValue, 4);
  return uiBits;
}

// Direct3D multiplies row vectors from the left, so the offsets sit in the fourth row and read
// back as _41, _42 and _43. With three zeros the result is the identity, which the state block
// test uses.
D3DMATRIX Translation(float a_fX, float a_fY, float a_fZ)
{
  D3DMATRIX oMatrix = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, a_fX, a_fY, a_fZ, 1}}};
  return oMatrix;
}

// The fields must stay in the order and sizes that kVertexFormat promises: 12 bytes of position,
// then 4 of colour, 16 in all. The tests use sizeof(Vertex) as the stream stride, so an added
// field would put both out of step.
struct Vertex
{
  float x, y, z;
  D3DCOLOR uiColour;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Fills vertex i with x = i, so that an x read back from a recorded draw tells which vertex of the
// buffer it came from. The caller owns the returned reference. The checks are EXPECT, not ASSERT,
// because an ASSERT returns without a value and cannot stand in a function that returns one.
IDirect3DVertexBuffer8* MakeVertices(IDirect3DDevice8* a_pDevice, UINT a_uiCount, D3DPOOL a_ePool = D3DPOOL_MANAGED)
{
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  EXPECT_EQ(a_pDevice->CreateVertexBuffer(a_uiCount * sizeof(Vertex), D3DUSAGE_WRITEONLY, kVertexFormat, a_ePool, &pBuffer), D3D_OK);
  BYTE* pData = nullptr;
  // An offset and size of 0 lock the whole buffer.
  EXPECT_EQ(pBuffer->Lock(0, 0, &pData, 0), D3D_OK);
  for (UINT i = 0; i < a_uiCount; ++i)
  {
    // For i = 3 this gives x 3, y 6 and colour 0xFF000003.
    Vertex oVertex = {float(i), float(i) * 2.0f, 0.5f, 0xFF000000u | i};
    memcpy(pData + i * sizeof(Vertex), &oVertex, sizeof(Vertex));
  }
  EXPECT_EQ(pBuffer->Unlock(), D3D_OK);
  return pBuffer;
}

// Position comes first in Vertex, so x is the first four bytes. The bytes may come from a recorded
// copy with no promise of alignment, hence memcpy.
float VertexX(const BYTE* a_pVertex)
{
  float fX;
  memcpy(&fX, a_pVertex, 4);
  return fX;
}

DWORD RenderState(IDirect3DDevice8* a_pDevice, D3DRENDERSTATETYPE a_eState)
{
  // The odd start value shows up in the comparison if the getter reports success without writing
  // anything.
  DWORD uiValue = 0xDEADBEEF;
  EXPECT_EQ(a_pDevice->GetRenderState(a_eState, &uiValue), D3D_OK);
  return uiValue;
}

DWORD StageState(IDirect3DDevice8* a_pDevice, DWORD a_uiStage, D3DTEXTURESTAGESTATETYPE a_eType)
{
  DWORD uiValue = 0xDEADBEEF;
  EXPECT_EQ(a_pDevice->GetTextureStageState(a_uiStage, a_eType, &uiValue), D3D_OK);
  return uiValue;
}

}  // namespace

// Reads the states of a device nothing has been set on. The expected depth test, D3DZB_TRUE, holds
// because the fixture's device has a depth buffer; the end of the test makes a device without one
// to show the other default.
TEST_F(D3D8Device, StatesStartAtTheirDirect3DDefaults)
{
  struct Case
  {
    D3DRENDERSTATETYPE eState;
    DWORD uiValue;
  };
  const Case aCases[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},  // the device has a depth buffer
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGEND, Bits(1.0f)},
    {D3DRS_ZBIAS, 0},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_SOFTWAREVERTEXPROCESSING, FALSE},
    {D3DRS_POINTSIZE_MAX, Bits(64.0f)},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
  };
  // The state's number is added to the message because the table loop would otherwise not tell
  // which entry failed.
  for (const Case& rCase : aCases) EXPECT_EQ(RenderState(m_pDevice, rCase.eState), rCase.uiValue) << int(rCase.eState);

  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_ALPHAOP), DWORD(D3DTOP_SELECTARG1));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_COLORARG1), DWORD(D3DTA_TEXTURE));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_COLORARG2), DWORD(D3DTA_CURRENT));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_MINFILTER), DWORD(D3DTEXF_POINT));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_MIPFILTER), DWORD(D3DTEXF_NONE));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_MAXANISOTROPY), 1u);
  // Stage 0 starts out modulating and the later stages start disabled. Each stage's texture
  // coordinate index starts as the stage's own number, so stage 3 gives 3.
  EXPECT_EQ(StageState(m_pDevice, 3, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
  EXPECT_EQ(StageState(m_pDevice, 3, D3DTSS_TEXCOORDINDEX), 3u);

  D3DMATRIX oWorld;
  ASSERT_EQ(m_pDevice->GetTransform(D3DTS_WORLD, &oWorld), D3D_OK);
  EXPECT_EQ(oWorld._11, 1.0f);
  EXPECT_EQ(oWorld._41, 0.0f);
  D3DVIEWPORT8 oViewport;
  ASSERT_EQ(m_pDevice->GetViewport(&oViewport), D3D_OK);
  EXPECT_EQ(oViewport.Width, 64u);
  EXPECT_EQ(oViewport.Height, 48u);
  EXPECT_EQ(oViewport.MaxZ, 1.0f);

  DWORD uiValue;
  // State numbers that fall in a gap of the enumeration, or beyond it, are refused and not stored.
  // Texture stages run from 0 to 7, so stage 8 is refused as well.
  EXPECT_EQ(m_pDevice->GetRenderState(D3DRENDERSTATETYPE(11), &uiValue), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetRenderState(D3DRENDERSTATETYPE(200), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_MODULATE), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(12), 0), D3DERR_INVALIDCALL);

  // Without a depth buffer the depth test starts off.
  IDirect3DDevice8* pPlain = nullptr;
  ASSERT_EQ(CreateDevice(32, 32, false, &pPlain), D3D_OK);
  EXPECT_EQ(RenderState(pPlain, D3DRS_ZENABLE), DWORD(D3DZB_FALSE));
  pPlain->Release();
}

// Checks that set values come back from the getters, then looks at the same calls in the log. The
// counts rely on the exact calls made above them: one more SetRenderState or SetTransform here
// changes the expected numbers.
TEST_F(D3D8Device, StatesAreKeptAndCallsLogged)
{
  EXPECT_EQ(m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
  EXPECT_EQ(m_pDevice->SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
  D3DMATRIX oMove = Translation(1, 2, 3);
  EXPECT_EQ(m_pDevice->SetTransform(D3DTS_PROJECTION, &oMove), D3D_OK);
  // Multiplying the translation by itself adds the offsets: (1, 2, 3) twice is (2, 4, 6), so _41
  // becomes 2 and _43 becomes 6.
  EXPECT_EQ(m_pDevice->MultiplyTransform(D3DTS_PROJECTION, &oMove), D3D_OK);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(StageState(m_pDevice, 1, D3DTSS_MAGFILTER), DWORD(D3DTEXF_LINEAR));
  D3DMATRIX oProjection;
  m_pDevice->GetTransform(D3DTS_PROJECTION, &oProjection);
  EXPECT_EQ(oProjection._41, 2.0f);
  EXPECT_EQ(oProjection._43, 6.0f);
  EXPECT_EQ(m_pDevice->SetTransform(D3DTRANSFORMSTATETYPE(5), &oMove), D3DERR_INVALIDCALL);

  // FindCalls accepts the method name without its interface, while the entry found carries the
  // full name. Arguments are logged as numbers: D3DRS_ALPHABLENDENABLE is 27 and TRUE is 1.
  std::vector<D3D8Layer::Call> aCalls = D3D8Layer::FindCalls("SetRenderState");
  ASSERT_EQ(aCalls.size(), 1u);
  EXPECT_EQ(aCalls[0].oMethod, "IDirect3DDevice8::SetRenderState");
  EXPECT_EQ(aCalls[0].oArguments, "27, 1");
  EXPECT_EQ(aCalls[0].hResult, D3D_OK);
  // The count is 2 although one of the two SetTransform calls was refused: the log keeps failed
  // calls too. MultiplyTransform is logged under its own name and adds nothing here.
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DDevice8::SetTransform"), 2u);
  D3D8Layer::ClearCalls();
  EXPECT_EQ(D3D8Layer::GetCalls().size(), 0u);
  D3D8Layer::EnableCallLog(false);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  EXPECT_EQ(D3D8Layer::GetCalls().size(), 0u);
}

// Follows the save, change and restore pattern built on two blocks that name the same states:
// capture into the first, apply the second, draw, apply the first. It works only if both blocks
// record the same set of states, since a state missing from the first would not be restored.
TEST_F(D3D8Device, RecordedStateBlocksCaptureAndApply)
{
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &pTexture), D3D_OK);

  // Two blocks over the same states, recorded without touching the device.
  DWORD ahBlocks[2];
  for (DWORD& rhBlock : ahBlocks)
  {
    ASSERT_EQ(m_pDevice->BeginStateBlock(), D3D_OK);
    // Between BeginStateBlock and EndStateBlock the Set calls go into the block and leave the
    // device as it was, which the checks after the loop confirm.
    m_pDevice->SetTexture(0, pTexture);
    m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    ASSERT_EQ(m_pDevice->EndStateBlock(&rhBlock), D3D_OK);
  }
  EXPECT_NE(ahBlocks[0], ahBlocks[1]);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ALPHABLENDENABLE), 0u);
  IDirect3DBaseTexture8* pBound = nullptr;
  m_pDevice->GetTexture(0, &pBound);
  EXPECT_EQ(pBound, nullptr);

  // The caller's states, then draw under the second block, then restore.
  m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  // Capturing replaces the values in the block with the device's present ones, but only for the
  // states the block recorded. Block 0 now holds depth test on, blending off, linear filtering and
  // no texture, so applying it later undoes block 1.
  ASSERT_EQ(m_pDevice->CaptureStateBlock(ahBlocks[0]), D3D_OK);
  ASSERT_EQ(m_pDevice->ApplyStateBlock(ahBlocks[1]), D3D_OK);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ZENABLE), DWORD(D3DZB_FALSE));
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_MINFILTER), DWORD(D3DTEXF_POINT));
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_CULLMODE), DWORD(D3DCULL_CW));  // not in the block
  m_pDevice->GetTexture(0, &pBound);
  EXPECT_EQ(pBound, pTexture);
  // GetTexture adds a reference for the caller, so a non-null result has to be released. The other
  // two reads in this test give null and need no release.
  pBound->Release();
  ASSERT_EQ(m_pDevice->ApplyStateBlock(ahBlocks[0]), D3D_OK);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_ALPHABLENDENABLE), 0u);
  EXPECT_EQ(StageState(m_pDevice, 0, D3DTSS_MINFILTER), DWORD(D3DTEXF_LINEAR));
  m_pDevice->GetTexture(0, &pBound);
  EXPECT_EQ(pBound, nullptr);

  // Misuse is refused.
  DWORD hBlock;
  // Ending needs a recording in progress; beginning a second one or applying a block during a
  // recording is refused, and the refusal leaves the recording open. The EndStateBlock that
  // follows still succeeds and returns a block with no states in it.
  EXPECT_EQ(m_pDevice->EndStateBlock(&hBlock), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_pDevice->BeginStateBlock(), D3D_OK);
  EXPECT_EQ(m_pDevice->BeginStateBlock(), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->ApplyStateBlock(ahBlocks[0]), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_pDevice->EndStateBlock(&hBlock), D3D_OK);
  for (DWORD hDelete : {ahBlocks[0], ahBlocks[1], hBlock}) EXPECT_EQ(m_pDevice->DeleteStateBlock(hDelete), D3D_OK);
  // A deleted handle is dead for both deleting and applying, and 0 is never a valid block.
  EXPECT_EQ(m_pDevice->DeleteStateBlock(ahBlocks[0]), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->ApplyStateBlock(ahBlocks[1]), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->ApplyStateBlock(0), D3DERR_INVALIDCALL);
  pTexture->Release();
}

// CreateStateBlock takes the device's values at the moment of the call, with no recording needed.
// The test sets values, makes one block of each kind, changes the values, and then applies the
// blocks from the narrowest to the widest to see what each brings back.
TEST_F(D3D8Device, CreatedStateBlocksHoldTheirKindOfState)
{
  IDirect3DVertexBuffer8* pVertices = MakeVertices(m_pDevice, 4);
  D3DMATRIX oMove = Translation(5, 0, 0);
  D3DVIEWPORT8 oViewport = {1, 2, 30, 20, 0.0f, 1.0f};
  m_pDevice->SetStreamSource(0, pVertices, sizeof(Vertex));
  m_pDevice->SetTransform(D3DTS_WORLD, &oMove);
  m_pDevice->SetViewport(&oViewport);
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);

  DWORD hAll, hPixel, hVertex;
  ASSERT_EQ(m_pDevice->CreateStateBlock(D3DSBT_ALL, &hAll), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateStateBlock(D3DSBT_PIXELSTATE, &hPixel), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateStateBlock(D3DSBT_VERTEXSTATE, &hVertex), D3D_OK);

  D3DMATRIX oIdentity = Translation(0, 0, 0);
  D3DVIEWPORT8 oSmall = {0, 0, 4, 4, 0.0f, 1.0f};
  m_pDevice->SetStreamSource(0, nullptr, 0);
  m_pDevice->SetTransform(D3DTS_WORLD, &oIdentity);
  m_pDevice->SetViewport(&oSmall);
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // The pixel block brings back blending, not the vertex side's cull mode.
  ASSERT_EQ(m_pDevice->ApplyStateBlock(hPixel), D3D_OK);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  ASSERT_EQ(m_pDevice->ApplyStateBlock(hVertex), D3D_OK);
  // The cull mode was still at its default when the block was made, so D3DCULL_CCW comes back over
  // the D3DCULL_NONE set afterwards.
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_CULLMODE), DWORD(D3DCULL_CCW));

  // The whole block brings back streams, transforms and the viewport too.
  ASSERT_EQ(m_pDevice->ApplyStateBlock(hAll), D3D_OK);
  IDirect3DVertexBuffer8* pStream = nullptr;
  UINT uiStride = 0;
  m_pDevice->GetStreamSource(0, &pStream, &uiStride);
  EXPECT_EQ(pStream, pVertices);
  EXPECT_EQ(uiStride, sizeof(Vertex));
  if (pStream) pStream->Release();
  D3DMATRIX oWorld;
  m_pDevice->GetTransform(D3DTS_WORLD, &oWorld);
  EXPECT_EQ(oWorld._41, 5.0f);
  D3DVIEWPORT8 oNow;
  m_pDevice->GetViewport(&oNow);
  EXPECT_EQ(oNow.Width, 30u);
  EXPECT_EQ(oNow.Y, 2u);

  // A block keeps what it holds alive until it is deleted.
  m_pDevice->SetStreamSource(0, nullptr, 0);
  // Release returns the program's own count, which reaches 0 while the block still keeps the
  // buffer alive. The live count drops to 0 as soon as hAll is deleted, with the pixel and vertex
  // blocks still there: those two do not hold the stream.
  EXPECT_EQ(pVertices->Release(), 0u);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 1u);
  m_pDevice->DeleteStateBlock(hAll);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);
  m_pDevice->DeleteStateBlock(hPixel);
  m_pDevice->DeleteStateBlock(hVertex);
}

// Makes one accepted draw between several refused ones and reads its record. The record must show
// the states as they were at the draw, even though blending is switched off right after it, and
// the refused draws must leave no record.
TEST_F(D3D8Device, DrawsAreRecordedWithTheStatesInForce)
{
  IDirect3DVertexBuffer8* pVertices = MakeVertices(m_pDevice, 4);
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  D3DMATRIX oMove = Translation(7, 8, 9);
  m_pDevice->SetStreamSource(0, pVertices, sizeof(Vertex));
  m_pDevice->SetVertexShader(kVertexFormat);
  m_pDevice->SetTexture(0, pTexture);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetTransform(D3DTS_WORLD, &oMove);
  const float aConstant[4] = {1, 2, 3, 4};
  m_pDevice->SetVertexShaderConstant(10, aConstant, 1);

  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 1), D3DERR_INVALIDCALL);  // outside a scene
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  // A strip of one triangle from vertex 1 uses vertices 1, 2 and 3, which just fits the
  // four-vertex buffer. The list from vertex 2 below would need vertex 4 and is refused.
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 1), D3D_OK);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1), D3DERR_INVALIDCALL);  // past the buffer's end
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);

  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 1u);
  const D3D8DrawRecord& rDraw = rDraws[0];
  EXPECT_EQ(rDraw.eKind, D3D8DrawRecord::DRAW_PRIMITIVE);
  EXPECT_EQ(rDraw.ePrimitiveType, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(rDraw.uiPrimitiveCount, 1u);
  EXPECT_EQ(rDraw.uiStartVertex, 1u);
  EXPECT_EQ(rDraw.uiNumVertices, 3u);
  EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHABLENDENABLE), 1u);  // as at the draw, not as now
  EXPECT_EQ(rDraw.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
  EXPECT_EQ(rDraw.TextureStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_SELECTARG1));
  EXPECT_EQ(rDraw.apTextures[0], pTexture);
  EXPECT_EQ(rDraw.uiVertexShader, kVertexFormat);
  EXPECT_EQ(rDraw.aWorld[0]._42, 8.0f);
  // The constants are stored as one flat array of floats, four to a register: register 10,
  // component 2 is element 42, which holds the 3 of {1, 2, 3, 4}.
  EXPECT_EQ(rDraw.oVertexShaderConstants[10 * 4 + 2], 3.0f);
  EXPECT_EQ(rDraw.oViewport.Width, 64u);
  EXPECT_EQ(rDraw.aStreams[0].pBuffer, pVertices);
  EXPECT_EQ(rDraw.aStreams[0].uiStride, sizeof(Vertex));
  // The record holds just the vertices the draw used, 3 times 16 bytes, and not the whole buffer.
  ASSERT_EQ(rDraw.aStreams[0].oData.size(), 3 * sizeof(Vertex));
  ASSERT_NE(rDraw.Vertex(0, 3), nullptr);
  // Vertex takes the stream and the vertex's number in the buffer, not its place in the recorded
  // bytes. The draw used 1 to 3, so 3 is found with x = 3, while 0 and 4 give null.
  EXPECT_EQ(VertexX(rDraw.Vertex(0, 3)), 3.0f);
  EXPECT_EQ(rDraw.Vertex(0, 0), nullptr);
  EXPECT_EQ(rDraw.Vertex(0, 4), nullptr);
  EXPECT_EQ(rDraw.aStreams[1].pBuffer, nullptr);
  EXPECT_NE(rDraw.pRenderTarget, nullptr);
  // rDraw refers to an entry of this list, so it must not be used once the list is cleared.
  D3D8Layer::ClearDraws(m_pDevice);
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 0u);

  m_pDevice->SetTexture(0, nullptr);
  m_pDevice->SetStreamSource(0, nullptr, 0);
  pTexture->Release();
  pVertices->Release();
}

// Draws from buffers with a base vertex index, then from program memory, and checks that indices
// and vertices resolve to the right data. The x values identify the vertices: 0 to 4 in the
// buffer, 10 to 12 in program memory.
TEST_F(D3D8Device, IndexedDrawsReadTheirIndicesAndVertexRange)
{
  IDirect3DVertexBuffer8* pVertices = MakeVertices(m_pDevice, 5);
  IDirect3DIndexBuffer8* pIndices = nullptr;
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices), D3D_OK);
  BYTE* pData = nullptr;
  ASSERT_EQ(pIndices->Lock(0, 0, &pData, 0), D3D_OK);
  const WORD aIndices[6] = {0, 1, 2, 2, 1, 3};
  memcpy(pData, aIndices, sizeof(aIndices));
  pIndices->Unlock();

  m_pDevice->SetStreamSource(0, pVertices, sizeof(Vertex));
  m_pDevice->SetVertexShader(kVertexFormat);
  m_pDevice->BeginScene();
  EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 1), D3DERR_INVALIDCALL);  // no indices set
  m_pDevice->SetIndices(pIndices, 1);
  // Starting at index 3, the triangle reads indices 2, 1, 3, and the base of 1 turns them into
  // buffer vertices 3, 2, 4. The declared range of 4 vertices from 0 covers buffer vertices 1 to
  // 4, the last of the five.
  ASSERT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 3, 1), D3D_OK);
  EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 5, 3, 1), D3DERR_INVALIDCALL);  // base 1 + 5 vertices
  // A triangle from index 4 needs indices 4, 5 and 6, but the buffer ends at 5.
  EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 4, 1), D3DERR_INVALIDCALL);  // indices past the end

  // Program memory: stream 0 and then the indices are unset afterwards.
  const Vertex aVertices[3] = {{10, 0, 0, 1}, {11, 0, 0, 2}, {12, 0, 0, 3}};
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aVertices, sizeof(Vertex)), D3D_OK);
  // The pointer starts as a non-null dummy so that the check proves the getter wrote null. It must
  // never be used as a pointer.
  IDirect3DVertexBuffer8* pStream = reinterpret_cast<IDirect3DVertexBuffer8*>(1);
  UINT uiStride = 99;
  m_pDevice->GetStreamSource(0, &pStream, &uiStride);
  EXPECT_EQ(pStream, nullptr);
  // The reversed order makes the first index name the last vertex, so a record that ignored the
  // indices would show x = 10 instead of 12.
  const WORD aUserIndices[3] = {2, 1, 0};
  ASSERT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, aUserIndices, D3DFMT_INDEX16, aVertices, sizeof(Vertex)),
            D3D_OK);
  IDirect3DIndexBuffer8* pNowIndices = reinterpret_cast<IDirect3DIndexBuffer8*>(1);
  UINT uiBase = 99;
  m_pDevice->GetIndices(&pNowIndices, &uiBase);
  EXPECT_EQ(pNowIndices, nullptr);
  m_pDevice->EndScene();

  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 3u);
  const D3D8DrawRecord& rIndexed = rDraws[0];
  EXPECT_EQ(rIndexed.eKind, D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE);
  EXPECT_EQ(rIndexed.uiBaseVertexIndex, 1u);
  EXPECT_EQ(rIndexed.pIndexBuffer, pIndices);
  EXPECT_EQ(rIndexed.uiIndexCount, 3u);
  // Index counts from the start of the draw, not of the buffer: Index(0) is element 3 of the
  // buffer, which is 2, and Index(2) is element 5, which is 3. Past the draw's three indices it
  // returns 0xFFFFFFFF.
  EXPECT_EQ(rIndexed.Index(0), 2u);
  EXPECT_EQ(rIndexed.Index(2), 3u);
  EXPECT_EQ(rIndexed.Index(3), 0xFFFFFFFFu);
  // Index 3 reads vertex 4 of the buffer (base vertex index 1).
  ASSERT_NE(rIndexed.Vertex(0, rIndexed.Index(2)), nullptr);
  EXPECT_EQ(VertexX(rIndexed.Vertex(0, rIndexed.Index(2))), 4.0f);

  EXPECT_EQ(rDraws[1].eKind, D3D8DrawRecord::DRAW_PRIMITIVE_UP);
  EXPECT_EQ(rDraws[1].aStreams[0].pBuffer, nullptr);
  EXPECT_EQ(VertexX(rDraws[1].Vertex(0, 2)), 12.0f);
  EXPECT_EQ(rDraws[2].eKind, D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE_UP);
  EXPECT_EQ(VertexX(rDraws[2].Vertex(0, rDraws[2].Index(0))), 12.0f);

  // No unbinding is needed first: the draws from program memory have already unset stream 0 and
  // the indices.
  pVertices->Release();
  pIndices->Release();
}

// Takes shaders through their whole life: create, query, set, draw, delete. The programs are not
// run; what counts is the version, the size, the streams the declaration reads and the constants
// it loads.
TEST_F(D3D8Device, ShadersAreOpaqueProgramsWithTheirStreamsAndConstants)
{
  const float aLoaded[4] = {0.5f, 1.5f, 2.5f, 3.5f};
  DWORD aLoadedBits[4];
  memcpy(aLoadedBits, aLoaded, sizeof(aLoaded));
  // Stream 0 carries a three-float position and stream 1 a colour. The constant token loads one
  // register, number 4, from the four DWORDs after it, which is why the floats are passed as their
  // bits.
  const DWORD aDeclaration[] = {D3DVSD_STREAM(0),
                                D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3),
                                D3DVSD_STREAM(1),
                                D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                D3DVSD_CONST(4, 1),
                                aLoadedBits[0],
                                aLoadedBits[1],
                                aLoadedBits[2],
                                aLoadedBits[3],
                                D3DVSD_END()};
  // A token ending in 0xFFFE opens a comment, with its length in DWORDs in the upper half. Here
  // the length is 2, so the next two tokens are skipped, and 0x0000FFFF among them must not be
  // taken for the end of the program.
  const DWORD aProgram[] = {D3DVS_VERSION(1, 1), 0x0002FFFE, 0x0000FFFF, 0x12345678, 0x00000001, 0x800F0000, 0x90E40000, D3DVS_END()};
  const DWORD aTooNew[] = {D3DVS_VERSION(2, 0), D3DVS_END()};
  DWORD hShader = 0;
  ASSERT_EQ(m_pDevice->CreateVertexShader(aDeclaration, aProgram, &hShader, 0), D3D_OK);
  EXPECT_TRUE(hShader & 1);  // never a vertex format
  DWORD hRefusedShader = 0;
  EXPECT_EQ(m_pDevice->CreateVertexShader(aDeclaration, aTooNew, &hRefusedShader, 0), D3DERR_INVALIDCALL);
  DWORD uiSize = 0;
  // With a null buffer the call just reports the size in bytes. Given a buffer, uiSize is first
  // the room offered: the 8 bytes of aSmall cannot take the 32-byte program, so the later call
  // returns D3DERR_MOREDATA.
  ASSERT_EQ(m_pDevice->GetVertexShaderDeclaration(hShader, nullptr, &uiSize), D3D_OK);
  EXPECT_EQ(uiSize, sizeof(aDeclaration));
  ASSERT_EQ(m_pDevice->GetVertexShaderFunction(hShader, nullptr, &uiSize), D3D_OK);
  EXPECT_EQ(uiSize, sizeof(aProgram));  // the comment's end-like token does not end it
  DWORD aSmall[2];
  uiSize = sizeof(aSmall);
  EXPECT_EQ(m_pDevice->GetVertexShaderFunction(hShader, aSmall, &uiSize), D3DERR_MOREDATA);

  ASSERT_EQ(m_pDevice->SetVertexShader(hShader), D3D_OK);
  float aConstant[4];
  m_pDevice->GetVertexShaderConstant(4, aConstant, 1);
  EXPECT_EQ(aConstant[3], 3.5f);  // declaration constants load with the shader
  // Two registers from 95 would reach 96, one past the last. The pixel shader constants below have
  // the same rule with eight registers, so one from 7 fits and two do not.
  EXPECT_EQ(m_pDevice->SetVertexShaderConstant(95, aConstant, 2), D3DERR_INVALIDCALL);  // 96 registers

  IDirect3DVertexBuffer8* pPositions = MakeVertices(m_pDevice, 3);
  IDirect3DVertexBuffer8* pColours = MakeVertices(m_pDevice, 3);
  // The strides of 12 and 4 follow the declaration, not Vertex: a float3 from stream 0 and a
  // colour from stream 1. The buffers serve as plain bytes here, and three vertices of stream 1
  // make the 12 bytes checked below.
  m_pDevice->SetStreamSource(0, pPositions, 12);
  m_pDevice->BeginScene();
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // stream 1 is read but unset
  m_pDevice->SetStreamSource(1, pColours, 4);
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  m_pDevice->EndScene();
  const D3D8DrawRecord& rDraw = D3D8Layer::GetDraws(m_pDevice).back();
  EXPECT_EQ(rDraw.uiVertexShader, hShader);
  EXPECT_EQ(rDraw.aStreams[1].pBuffer, pColours);
  EXPECT_EQ(rDraw.aStreams[1].oData.size(), 12u);

  const DWORD aPixelProgram[] = {D3DPS_VERSION(1, 4), D3DPS_END()};
  const DWORD aPixelTooNew[] = {D3DPS_VERSION(2, 0), D3DPS_END()};
  DWORD hPixel = 0;
  ASSERT_EQ(m_pDevice->CreatePixelShader(aPixelProgram, &hPixel), D3D_OK);
  EXPECT_NE(hPixel, 0u);
  DWORD hRefused = 0;
  EXPECT_EQ(m_pDevice->CreatePixelShader(aPixelTooNew, &hRefused), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->CreatePixelShader(aProgram, &hRefused), D3DERR_INVALIDCALL);  // a vertex program
  EXPECT_EQ(m_pDevice->SetPixelShader(hPixel), D3D_OK);
  EXPECT_EQ(m_pDevice->SetPixelShader(hPixel + 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetPixelShaderConstant(7, aConstant, 1), D3D_OK);
  EXPECT_EQ(m_pDevice->SetPixelShaderConstant(7, aConstant, 2), D3DERR_INVALIDCALL);

  // The shader is still the current one, and deleting it succeeds all the same. After that the
  // handle is refused for deleting and for setting.
  EXPECT_EQ(m_pDevice->DeleteVertexShader(hShader), D3D_OK);
  EXPECT_EQ(m_pDevice->DeleteVertexShader(hShader), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->SetVertexShader(hShader), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->DeletePixelShader(hPixel), D3D_OK);
  EXPECT_EQ(m_pDevice->DeletePixelShader(hPixel), D3DERR_INVALIDCALL);
  // The scripted failure is used up by one call, so the second attempt succeeds. The null program
  // asks for a declaration with the fixed-function pipeline.
  D3D8Layer::FailNext("CreateVertexShader", D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(m_pDevice->CreateVertexShader(aDeclaration, nullptr, &hShader, 0), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(m_pDevice->CreateVertexShader(aDeclaration, nullptr, &hShader, 0), D3D_OK);

  m_pDevice->SetStreamSource(0, nullptr, 0);
  m_pDevice->SetStreamSource(1, nullptr, 0);
  pPositions->Release();
  pColours->Release();
}

// Clears through a viewport smaller than the surface and checks pixels on both sides of its edges,
// then the same with a rectangle. Untouched pixels are expected to be 0, the content of a new
// surface.
TEST_F(D3D8Device, ClearWritesPixelsInsideTheViewportAndRects)
{
  // Position and size, not corners: the viewport covers x 8 to 23 and y 4 to 11. So (23, 11) is
  // the last pixel cleared, while (24, 11) and (8, 12) lie just outside.
  D3DVIEWPORT8 oViewport = {8, 4, 16, 8, 0.0f, 1.0f};
  ASSERT_EQ(m_pDevice->SetViewport(&oViewport), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF112233, 0.5f, 7), D3D_OK);
  EXPECT_EQ(BackBufferPixel(8, 4), 0xFF112233u);
  EXPECT_EQ(BackBufferPixel(23, 11), 0xFF112233u);
  EXPECT_EQ(BackBufferPixel(7, 4), 0u);
  EXPECT_EQ(BackBufferPixel(24, 11), 0u);
  EXPECT_EQ(BackBufferPixel(8, 12), 0u);

  IDirect3DSurface8* pDepth = nullptr;
  ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&pDepth), D3D_OK);
  UINT uiPitch = 0;
  // The pointer is taken once and read again after the stencil clear. That suits clears cut down
  // by the viewport; a clear of a whole surface can stay pending, so after one of those the bits
  // should be fetched anew.
  const BYTE* pDepthBits = D3D8Layer::GetSurfaceBits(pDepth, &uiPitch);
  auto Depth = [&](int a_iX, int a_iY) {
    DWORD uiValue;
    memcpy(&uiValue, pDepthBits + a_iY * uiPitch + a_iX * 4, 4);
    return uiValue;
  };
  // Half of the 24-bit maximum 0xFFFFFF rounds to 0x800000, which sits above the stencil value 7.
  EXPECT_EQ(Depth(8, 4), 0x80000007u);  // 24-bit depth 0.5 above 8 bits of stencil
  EXPECT_EQ(Depth(0, 0), 0u);
  // The stencil alone keeps the depth; a depth buffer of this format cannot be locked.
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0xFF), D3D_OK);
  EXPECT_EQ(Depth(8, 4), 0x800000FFu);
  D3DLOCKED_RECT oLocked;
  EXPECT_EQ(pDepth->LockRect(&oLocked, nullptr, 0), D3DERR_INVALIDCALL);

  // Rectangles are cut to the viewport.
  const D3DRECT oRect = {0, 0, 10, 6};
  ASSERT_EQ(m_pDevice->Clear(1, &oRect, D3DCLEAR_TARGET, 0xFFABCDEF, 1.0f, 0), D3D_OK);
  // The rectangle ends before x 10 and y 6 and the viewport begins at (8, 4), so x 8 to 9 and y 4
  // to 5 are written. Pixel (10, 5) keeps the first clear's colour, and (5, 2) is in the rectangle
  // but outside the viewport.
  EXPECT_EQ(BackBufferPixel(9, 5), 0xFFABCDEFu);
  EXPECT_EQ(BackBufferPixel(10, 5), 0xFF112233u);
  EXPECT_EQ(BackBufferPixel(5, 2), 0u);

  // A rectangle count without rectangles is refused, and so is a depth outside 0 to 1.
  EXPECT_EQ(m_pDevice->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->Clear(0, nullptr, 0, 0, 0.0f, 0), D3D_OK);  // nothing asked, nothing done
  // Without a depth buffer only the target can be cleared.
  ASSERT_EQ(m_pDevice->SetRenderTarget(nullptr, nullptr), D3D_OK);
  // A null render target keeps the current one, while a null depth surface takes the depth buffer
  // away. The getter then has to report D3DERR_NOTFOUND and also set the pointer to null, which
  // the dummy value makes visible.
  EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  IDirect3DSurface8* pNone = reinterpret_cast<IDirect3DSurface8*>(1);
  EXPECT_EQ(m_pDevice->GetDepthStencilSurface(&pNone), D3DERR_NOTFOUND);
  EXPECT_EQ(pNone, nullptr);
  ASSERT_EQ(m_pDevice->SetRenderTarget(nullptr, pDepth), D3D_OK);
  pDepth->Release();
}

// Runs each clear twice over identical noise, once with each fill, and compares the full memory of
// both surfaces. Noise instead of zeros exposes bytes written outside the cleared area and bits of
// a pixel that should have been kept.
TEST_F(D3D8Device, RowClearsWriteWhatThePixelByPixelClearWrites)
{
  // Every colour format a target can have and every depth format, on odd
  // sizes and offsets over noise: the row fill and the pixel-by-pixel fill
  // must leave the same bytes, and must have written something.
  const D3DFORMAT aTargets[] = {D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,
                                D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,       D3DFMT_A8R3G3B2,
                                D3DFMT_X4R4G4B4, D3DFMT_A2B10G10R10, D3DFMT_G16R16, D3DFMT_L8,      D3DFMT_A8L8,
                                D3DFMT_A4L4};
  const D3DFORMAT aDepths[] = {D3DFMT_D16, D3DFMT_D16_LOCKABLE, D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4, D3DFMT_D32};
  // The script has to list the formats before the device is created, since a device keeps the
  // support it was created with.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].aRenderTargetFormats.assign(std::begin(aTargets), std::end(aTargets));
  oScript.aAdapters[0].aDepthFormats.assign(std::begin(aDepths), std::end(aDepths));
  D3D8Layer::SetScript(oScript);
  IDirect3DDevice8* pDevice = nullptr;
  ASSERT_EQ(CreateDevice(64, 48, true, &pDevice), D3D_OK);

  struct Clear
  {
    DWORD uiFlags;
    D3DCOLOR uiColour;
    float fZ;
    DWORD uiStencil;
  };
  const Clear aClears[] = {{D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xC0125634, 0.3f, 0x5A},
                           {D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0},
                           {D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 0.71f, 0},
                           {D3DCLEAR_STENCIL, 0x80808080, 0.0f, 0x0F}};
  // Cut to the viewport set below, x 3 to 33 and y 1 to 9, the first rectangle leaves x 3 to 5 and
  // y 1 to 9, the second x 9 to 33 and y 2 to 6. Both stick out of the viewport, so the cutting is
  // tested too.
  const D3DRECT aRects[] = {{1, 0, 6, 11}, {9, 2, 36, 7}};
  constexpr UINT kWidth = 37, kHeight = 11;

  // Hides the float helper of the same name inside this test. The byte count is pitch times
  // height, so any padding at the end of a row is compared as well.
  auto Bits = [](IDirect3DSurface8* a_pSurface, size_t* a_pBytes) {
    UINT uiPitch = 0;
    BYTE* pBits = D3D8Layer::GetSurfaceBits(a_pSurface, &uiPitch);
    *a_pBytes = size_t(uiPitch) * kHeight;
    return pBits;
  };

  for (size_t t = 0; t < std::size(aTargets); ++t)
  {
    // Sixteen target formats share seven depth formats in turn, so each depth format comes up at
    // least twice.
    const D3DFORMAT eDepthFormat = aDepths[t % std::size(aDepths)];
    SCOPED_TRACE(testing::Message() << "target format " << aTargets[t] << ", depth format " << eDepthFormat);
    IDirect3DSurface8* pTarget = nullptr;
    IDirect3DSurface8* pDepth = nullptr;
    ASSERT_EQ(pDevice->CreateRenderTarget(kWidth, kHeight, aTargets[t], D3DMULTISAMPLE_NONE, FALSE, &pTarget), D3D_OK);
    ASSERT_EQ(pDevice->CreateDepthStencilSurface(kWidth, kHeight, eDepthFormat, D3DMULTISAMPLE_NONE, &pDepth), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderTarget(pTarget, pDepth), D3D_OK);
    // Set after the render target, because SetRenderTarget puts the viewport back to the full
    // surface. It must stay smaller than the surface: the bits are fetched once, before the
    // clears, and a clear of the whole surface could stay pending and leave the noise in view.
    D3DVIEWPORT8 oViewport = {3, 1, 31, 9, 0.0f, 1.0f};
    ASSERT_EQ(pDevice->SetViewport(&oViewport), D3D_OK);
    size_t uiTargetBytes = 0, uiDepthBytes = 0;
    BYTE* pTargetBits = Bits(pTarget, &uiTargetBytes);
    BYTE* pDepthBits = Bits(pDepth, &uiDepthBytes);

    for (const Clear& rClear : aClears)
    {
      const bool bStencil = eDepthFormat == D3DFMT_D15S1 || eDepthFormat == D3DFMT_D24S8 || eDepthFormat == D3DFMT_D24X4S4;
      // The stencil flag is dropped for formats without stencil bits. The stencil-only clear then
      // has no flags left and is skipped, as it would write nothing and fail the last check.
      const DWORD uiFlags = bStencil ? rClear.uiFlags : rClear.uiFlags & ~DWORD(D3DCLEAR_STENCIL);
      if (!uiFlags) continue;
      for (UINT uiRects : {0u, 2u})
      {
        std::vector<BYTE> aResults[2][2];
        for (int iPixelByPixel = 0; iPixelByPixel < 2; ++iPixelByPixel)
        {
          // A new generator with the same seed in each pass gives both fills the same starting
          // bytes, target first and depth second. The final check replays the sequence in that
          // order, so the order must match there.
          std::mt19937 oNoise(11);
          for (size_t i = 0; i < uiTargetBytes; ++i) pTargetBits[i] = BYTE(oNoise());
          for (size_t i = 0; i < uiDepthBytes; ++i) pDepthBits[i] = BYTE(oNoise());
          D3D8Layer::ClearPixelByPixel(iPixelByPixel != 0);
          ASSERT_EQ(pDevice->Clear(uiRects, uiRects ? aRects : nullptr, uiFlags, rClear.uiColour, rClear.fZ, rClear.uiStencil), D3D_OK);
          aResults[iPixelByPixel][0].assign(pTargetBits, pTargetBits + uiTargetBytes);
          aResults[iPixelByPixel][1].assign(pDepthBits, pDepthBits + uiDepthBytes);
        }
        EXPECT_EQ(aResults[0][0], aResults[1][0]) << "colour, flags " << uiFlags << ", rects " << uiRects;
        EXPECT_EQ(aResults[0][1], aResults[1][1]) << "depth, flags " << uiFlags << ", rects " << uiRects;
        // Something was written.
        std::mt19937 oNoise(11);
        size_t uiChanged = 0;
        // A cleared byte can happen to equal the noise it replaced, so the check asks for more
        // than zero changes and not for an exact number. Target and depth are counted together
        // because some clears write just one of them.
        for (size_t i = 0; i < uiTargetBytes; ++i) uiChanged += aResults[0][0][i] != BYTE(oNoise());
        for (size_t i = 0; i < uiDepthBytes; ++i) uiChanged += aResults[0][1][i] != BYTE(oNoise());
        EXPECT_GT(uiChanged, 0u) << "flags " << uiFlags;
      }
    }
    D3D8Layer::ClearPixelByPixel(false);
    ASSERT_EQ(pDevice->SetRenderTarget(nullptr, nullptr), D3D_OK);
    pTarget->Release();
    pDepth->Release();
  }
  // A count of 0 shows that none of the surfaces created in the loop still holds the device.
  EXPECT_EQ(pDevice->Release(), 0u);
}

// The back buffer cannot be locked, so its pixels are copied to an image surface of the same size
// and format, and that one is locked. The rest of the test covers partial copies and the copies
// that are refused.
TEST_F(D3D8Device, BackBufferIsReadThroughAnImageSurface)
{
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  IDirect3DSurface8* pBackBuffer = nullptr;
  ASSERT_EQ(m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer), D3D_OK);
  IDirect3DSurface8* pSecond = nullptr;
  EXPECT_EQ(m_pDevice->GetBackBuffer(1, D3DBACKBUFFER_TYPE_MONO, &pSecond), D3DERR_INVALIDCALL);
  D3DSURFACE_DESC oDesc;
  ASSERT_EQ(pBackBuffer->GetDesc(&oDesc), D3D_OK);
  EXPECT_EQ(oDesc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(oDesc.Width, 64u);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_RENDERTARGET));
  D3DLOCKED_RECT oLocked;
  EXPECT_EQ(pBackBuffer->LockRect(&oLocked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);  // not lockable

  IDirect3DSurface8* pImage = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(oDesc.Width, oDesc.Height, oDesc.Format, &pImage), D3D_OK);
  ASSERT_EQ(m_pDevice->CopyRects(pBackBuffer, nullptr, 0, pImage, nullptr), D3D_OK);
  ASSERT_EQ(pImage->LockRect(&oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The last pixel, (63, 47), shows that the copy reached the far corner. In memory the low byte
  // comes first, so 0xFF102030 reads as blue 0x30, green 0x20, red 0x10.
  const BYTE* pPixel = static_cast<const BYTE*>(oLocked.pBits) + 47 * oLocked.Pitch + 63 * 4;
  EXPECT_EQ(pPixel[0], 0x30);
  EXPECT_EQ(pPixel[1], 0x20);
  EXPECT_EQ(pPixel[2], 0x10);
  EXPECT_EQ(pImage->UnlockRect(), D3D_OK);
  EXPECT_EQ(pImage->UnlockRect(), D3DERR_INVALIDCALL);

  // Part of a surface to a point; formats must match.
  IDirect3DSurface8* pSmall = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(4, 4, D3DFMT_X8R8G8B8, &pSmall), D3D_OK);
  // Right and bottom are exclusive, so this is a 2 by 2 block. Placed at (1, 1) it fills pixels 1
  // to 2 each way and leaves (0, 0) untouched; at (3, 3) it would reach past the 4 by 4 surface
  // and is refused.
  const RECT oPart = {2, 2, 4, 4};
  const POINT oAt = {1, 1};
  ASSERT_EQ(m_pDevice->CopyRects(pBackBuffer, &oPart, 1, pSmall, &oAt), D3D_OK);
  UINT uiPitch = 0;
  const BYTE* pSmallBits = D3D8Layer::GetSurfaceBits(pSmall, &uiPitch);
  EXPECT_EQ(pSmallBits[1 * uiPitch + 1 * 4], 0x30);
  EXPECT_EQ(pSmallBits[0], 0x00);
  const POINT oOutside = {3, 3};
  EXPECT_EQ(m_pDevice->CopyRects(pBackBuffer, &oPart, 1, pSmall, &oOutside), D3DERR_INVALIDCALL);
  IDirect3DSurface8* p16 = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(64, 48, D3DFMT_R5G6B5, &p16), D3D_OK);
  EXPECT_EQ(m_pDevice->CopyRects(pBackBuffer, nullptr, 0, p16, nullptr), D3DERR_INVALIDCALL);

  p16->Release();
  pSmall->Release();
  pImage->Release();
  pBackBuffer->Release();
}

// Walks the device through the states a program's recovery loop has to handle: lost, ready to be
// reset, reset refused, and working again. The order matters, since each answer depends on the
// calls before it.
TEST_F(D3D8Device, LostDeviceAnswersUntilAResetSucceeds)
{
  IDirect3DVertexBuffer8* pDynamic = MakeVertices(m_pDevice, 4, D3DPOOL_DEFAULT);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // The next successful Present is the one that loses the device. The attempt inside the scene is
  // refused first and does not set it off.
  D3D8Layer::LoseDeviceOnPresent(m_pDevice, 1);
  EXPECT_FALSE(D3D8Layer::IsDeviceLost(m_pDevice));
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);  // inside the scene
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_TRUE(D3D8Layer::IsDeviceLost(m_pDevice));
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
  // The second poll already reports that a reset is possible. Present goes on answering
  // D3DERR_DEVICELOST until a reset succeeds.
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

  // Drawing goes on quietly while lost, and nothing is recorded.
  m_pDevice->SetVertexShader(kVertexFormat);
  m_pDevice->SetStreamSource(0, pDynamic, sizeof(Vertex));
  m_pDevice->BeginScene();
  EXPECT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  m_pDevice->EndScene();
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 0u);

  // A default-pool resource still alive makes the reset fail.
  D3DPRESENT_PARAMETERS oParameters = Parameters(32, 16, true);
  EXPECT_EQ(m_pDevice->Reset(&oParameters), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Giving up the program's reference is enough for the later reset, although stream 0 was never
  // set to null: the binding alone does not block it.
  EXPECT_EQ(pDynamic->Release(), 0u);
  D3D8Layer::FailNext("Reset", E_OUTOFMEMORY);
  EXPECT_EQ(m_pDevice->Reset(&oParameters), E_OUTOFMEMORY);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_EQ(m_pDevice->Reset(&oParameters), D3D_OK);
  EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(RenderState(m_pDevice, D3DRS_CULLMODE), DWORD(D3DCULL_CCW));  // state back to its defaults
  D3DVIEWPORT8 oViewport;
  m_pDevice->GetViewport(&oViewport);
  EXPECT_EQ(oViewport.Width, 32u);
  EXPECT_EQ(BackBufferPixel(31, 15), 0u);
  EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Only the Present that succeeded is counted, not the refused one or those that reported the
  // loss.
  EXPECT_EQ(D3D8Layer::GetPresentCount(m_pDevice), 1u);

  // Lost until told otherwise: no reset meanwhile; a held back buffer blocks the reset.
  D3D8Layer::LoseDevice(m_pDevice, D3D8Layer::kLostUntilResettable);
  // Unlike the first loss, polling does not move this one on; the device becomes resettable when
  // MakeDeviceResettable is called.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_pDevice->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(m_pDevice->Reset(&oParameters), D3DERR_DEVICELOST);
  D3D8Layer::MakeDeviceResettable(m_pDevice);
  IDirect3DSurface8* pBackBuffer = nullptr;
  m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
  EXPECT_EQ(m_pDevice->Reset(&oParameters), D3DERR_INVALIDCALL);
  pBackBuffer->Release();
  EXPECT_EQ(m_pDevice->Reset(&oParameters), D3D_OK);
  // The log counts attempts, not successes: four of the six resets failed.
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DDevice8::Reset"), 6u);
}

// Keeps two kinds of hold apart. Release returns the program's count, while a binding keeps the
// resource alive without showing in that count, so 0 does not mean destroyed while a stage still
// uses it.
TEST_F(D3D8Device, ResourcesOutliveTheirBindingsAndKeepTheirDevice)
{
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  ASSERT_EQ(m_pDevice->SetTexture(0, pTexture), D3D_OK);
  EXPECT_EQ(pTexture->Release(), 0u);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 1u);  // the stage still holds it
  EXPECT_EQ(pTexture->Release(), 0u);                          // once too often: ignored
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 1u);
  IDirect3DBaseTexture8* pBound = nullptr;
  ASSERT_EQ(m_pDevice->GetTexture(0, &pBound), D3D_OK);
  EXPECT_EQ(pBound, pTexture);
  EXPECT_EQ(pBound->Release(), 0u);
  m_pDevice->SetTexture(0, nullptr);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);

  // A device lives while a resource of it does.
  IDirect3DDevice8* pOther = nullptr;
  ASSERT_EQ(CreateDevice(16, 16, false, &pOther), D3D_OK);
  IDirect3DIndexBuffer8* pIndices = nullptr;
  ASSERT_EQ(pOther->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &pIndices), D3D_OK);
  IDirect3DDevice8* pOwner = nullptr;
  ASSERT_EQ(pIndices->GetDevice(&pOwner), D3D_OK);
  EXPECT_EQ(pOwner, pOther);
  pOwner->Release();
  // The 1 left over is the index buffer's hold on its device. Releasing the buffer ends the device
  // too, which the next count of m_pDirect3D shows by falling from 4 to 3.
  EXPECT_EQ(pOther->Release(), 1u);
  // AddRef returns the count including the reference it adds: the test, two devices and this call
  // make 4. The Release that follows takes it back.
  EXPECT_EQ(m_pDirect3D->AddRef(), 4u);  // this test, and the two devices
  m_pDirect3D->Release();
  EXPECT_EQ(pIndices->Release(), 0u);
  EXPECT_EQ(m_pDirect3D->AddRef(), 3u);
  m_pDirect3D->Release();
}

// Gives the device a memory budget a little above what it already uses, so that small allocations
// decide between success and failure. The second half scripts failures by method name.
TEST_F(D3D8Device, VideoMemoryRunsOutAndFailuresCanBeScripted)
{
  UINT uiUsed = D3D8Layer::GetVideoMemoryUsed(m_pDevice);
  EXPECT_EQ(uiUsed, 64u * 48u * 4u * 2u);  // back buffer and depth buffer
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // The existing device follows the new limit. With 8192 bytes left, the 64 by 64 texture at 4
  // bytes a pixel needs 16384 and fails in the default pool, but the managed one is not charged
  // and succeeds.
  oScript.uiVideoMemory = uiUsed + 8192;
  D3D8Layer::SetScript(oScript);
  IDirect3DTexture8* pTexture = nullptr;
  EXPECT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTexture), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(pTexture, nullptr);
  ASSERT_EQ(m_pDevice->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  EXPECT_EQ(m_pDevice->GetAvailableTextureMem(), 0u);  // less than a megabyte left
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  // 8000 of the 8192 bytes leave 192, so a second buffer of that size fails. Releasing the first
  // brings the usage back to where it started.
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(8000, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &pBuffer), D3D_OK);
  IDirect3DVertexBuffer8* pMore = nullptr;
  EXPECT_EQ(m_pDevice->CreateVertexBuffer(8000, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &pMore), D3DERR_OUTOFVIDEOMEMORY);
  pBuffer->Release();
  EXPECT_EQ(D3D8Layer::GetVideoMemoryUsed(m_pDevice), uiUsed);

  // The last argument makes the next two calls fail and the third go through; without it a single
  // call fails. Names work with the interface, as here, or without it, as with LockRect below.
  D3D8Layer::FailNext("IDirect3DDevice8::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY, 2);
  EXPECT_EQ(m_pDevice->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &pBuffer), D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(m_pDevice->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &pBuffer), D3DERR_OUTOFVIDEOMEMORY);
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &pBuffer), D3D_OK);
  D3D8Layer::FailNext("LockRect", D3DERR_INVALIDCALL);
  D3DLOCKED_RECT oLocked;
  EXPECT_EQ(pTexture->LockRect(0, &oLocked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(pTexture->LockRect(0, &oLocked, nullptr, 0), D3D_OK);
  pTexture->UnlockRect(0);
  pBuffer->Release();
  pTexture->Release();
}

TEST_F(D3D8Device, GammaCursorAndCapsAreKept)
{
  D3DGAMMARAMP oRamp;
  m_pDevice->GetGammaRamp(&oRamp);
  // The identity ramp spreads 0 to 255 over 16 bits in steps of 257, so entry 255 is 65535. The
  // inverted ramp set next runs from 65535 down to 0 and stays within a WORD.
  EXPECT_EQ(oRamp.red[1], 257);  // identity to start with
  for (int i = 0; i < 256; ++i) oRamp.red[i] = oRamp.green[i] = oRamp.blue[i] = WORD(65535 - i * 257);
  m_pDevice->SetGammaRamp(D3DSGR_NO_CALIBRATION, &oRamp);
  D3DGAMMARAMP oBack;
  m_pDevice->GetGammaRamp(&oBack);
  EXPECT_EQ(memcmp(&oRamp, &oBack, sizeof(oRamp)), 0);
  EXPECT_EQ(D3D8Layer::GetGammaRampFlags(m_pDevice), DWORD(D3DSGR_NO_CALIBRATION));

  // ShowCursor returns the previous visibility, so the first call answers FALSE and the second
  // TRUE.
  EXPECT_FALSE(m_pDevice->ShowCursor(TRUE));
  EXPECT_TRUE(m_pDevice->ShowCursor(TRUE));
  EXPECT_TRUE(D3D8Layer::IsCursorVisible(m_pDevice));
  m_pDevice->SetCursorPosition(10, 20, 0);
  EXPECT_EQ(D3D8Layer::GetCursorPosition(m_pDevice).y, 20);

  D3DCAPS8 oDeviceCaps, oAdapterCaps;
  ASSERT_EQ(m_pDevice->GetDeviceCaps(&oDeviceCaps), D3D_OK);
  ASSERT_EQ(m_pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &oAdapterCaps), D3D_OK);
  EXPECT_EQ(memcmp(&oDeviceCaps, &oAdapterCaps, sizeof(oDeviceCaps)), 0);
  D3DDISPLAYMODE oMode;
  ASSERT_EQ(m_pDevice->GetDisplayMode(&oMode), D3D_OK);
  EXPECT_EQ(oMode.Width, 1920u);  // windowed: the desktop
}

TEST_F(D3D8Device, ADrawBackEndTakesThePlaceOfTheRecorder)
{
  // Counts what reaches it and keeps the last primitive count. The layer is given its address, so
  // it has to live until another back end, or null, is set.
  struct Counter : public D3D8DrawBackend
  {
    void Draw(IDirect3DDevice8*, const D3D8DrawRecord& a_rDraw) override
    {
      ++iDraws;
      uiLastCount = a_rDraw.uiPrimitiveCount;
    }
    void Clear(IDirect3DDevice8*, DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override { ++iClears; }
    void Present(IDirect3DDevice8*) override { ++iPresents; }
    int iDraws = 0, iClears = 0, iPresents = 0;
    UINT uiLastCount = 0;
  } oCounter;
  D3D8Layer::SetDrawBackend(m_pDevice, &oCounter);
  const Vertex aVertices[6] = {};
  m_pDevice->SetVertexShader(kVertexFormat);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  m_pDevice->BeginScene();
  m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, aVertices, sizeof(Vertex));
  m_pDevice->EndScene();
  m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(oCounter.iDraws, 1);
  EXPECT_EQ(oCounter.uiLastCount, 2u);
  EXPECT_EQ(oCounter.iClears, 1);
  EXPECT_EQ(oCounter.iPresents, 1);
  // While the back end is set the draw goes to it and is not recorded.
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 0u);
  // Null brings the recorder back, so the next draw is listed again. It also ends the use of
  // oCounter before it goes out of scope.
  D3D8Layer::SetDrawBackend(m_pDevice, nullptr);
  m_pDevice->BeginScene();
  m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, aVertices, sizeof(Vertex));
  m_pDevice->EndScene();
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 1u);
}

// Takes the adapters away under a living device. The Direct3D object follows the new script at
// once, while the device goes on answering with the display mode and texture formats it had.
TEST_F(D3D8Device, KeepsWhatItSupportsWhenTheScriptChanges)
{
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters.clear();
  D3D8Layer::SetScript(oScript);
  EXPECT_EQ(m_pDirect3D->GetAdapterCount(), 0u);
  D3DDISPLAYMODE oMode;
  EXPECT_EQ(m_pDevice->GetDisplayMode(&oMode), D3D_OK);
  EXPECT_EQ(oMode.Format, D3DFMT_X8R8G8B8);
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  pTexture->Release();
  // A reset checks its parameters against the adapters there are now.
  D3DPRESENT_PARAMETERS oParameters = Parameters(64, 48, true);
  // The same kind of parameters would pass with the default script; with no adapter left they are
  // refused.
  EXPECT_EQ(m_pDevice->Reset(&oParameters), D3DERR_INVALIDCALL);
}
