// Vertex programs run on the vertices of recorded draws.
#include <cstring>

#include "D3D8/D3D8Objects.h"
#include "D3D8/D3D8ShaderInterpreter.h"

namespace D3D8ShaderInterpreter {

namespace {

using namespace D3D8ShaderCode;

// Turns the vertex data of a recorded draw into shader inputs and can run the draw's vertex
// program on them. ReadDrawVertex and RunDrawVertex find the shader record through the device,
// decode its declaration and fetch each element from the draw's streams into sixteen four-float
// registers. RunDrawVertex then also decodes the program and hands both to RunVertex with the
// constants stored in the draw. FillPixelInput prepares the pixel side from the same record:
// constants and bump states. Nothing is cached, so declaration and program are decoded again for
// every vertex asked for.
float D3D8ShaderDrawFloat(const BYTE* a_pBytes)
{
  float fValue;
  memcpy(&fValue, a_pBytes, 4);
  return fValue;
}

float Short(const BYTE* a_pBytes)
{
  int16_t iValue;
  memcpy(&iValue, a_pBytes, 2);
  return float(iValue);
}

// One element as the vertex shader reads it.
void D3D8ShaderDrawExpand(UINT a_uiType, const BYTE* a_pBytes, float* a_pOut)
{
  // Components a type doesn't supply keep these defaults, so an unknown type yields (0, 0, 0, 1).
  float aValue[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  switch (a_uiType)
  {
  // Each case enters at its last component and falls through to x: FLOAT2 reads bytes 4 and 0 and
  // leaves z = 0, w = 1.
  case D3DVSDT_FLOAT4: aValue[3] = D3D8ShaderDrawFloat(a_pBytes + 12); [[fallthrough]];
  case D3DVSDT_FLOAT3: aValue[2] = D3D8ShaderDrawFloat(a_pBytes + 8); [[fallthrough]];
  case D3DVSDT_FLOAT2: aValue[1] = D3D8ShaderDrawFloat(a_pBytes + 4); [[fallthrough]];
  case D3DVSDT_FLOAT1: aValue[0] = D3D8ShaderDrawFloat(a_pBytes); break;
  case D3DVSDT_D3DCOLOR:
  {
    // ARGB in memory as B, G, R, A bytes; read as (R, G, B, A)
    aValue[0] = a_pBytes[2] / 255.0f;
    aValue[1] = a_pBytes[1] / 255.0f;
    aValue[2] = a_pBytes[0] / 255.0f;
    aValue[3] = a_pBytes[3] / 255.0f;
    break;
  }
  case D3DVSDT_UBYTE4:
    for (UINT c = 0; c < 4; ++c) aValue[c] = float(a_pBytes[c]);
    break;
  case D3DVSDT_SHORT4:
    aValue[2] = Short(a_pBytes + 4);
    aValue[3] = Short(a_pBytes + 6);
    [[fallthrough]];
  case D3DVSDT_SHORT2:
    aValue[0] = Short(a_pBytes);
    aValue[1] = Short(a_pBytes + 2);
    break;
  default: break;
  }
  memcpy(a_pOut, aValue, 16);
}

const D3D8Impl::VertexShaderRecord* ShaderOf(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw)
{
  D3D8Impl::Device* pDevice = D3D8Impl::DeviceOf(a_pDevice);
  // Bit 0 marks a shader handle; an even value is a fixed-function vertex format and has no record
  // to look up.
  if (!pDevice || !(a_rDraw.uiVertexShader & 1)) return nullptr;
  return pDevice->LookUpVertexShader(a_rDraw.uiVertexShader);
}

bool ReadInputs(const D3D8Impl::VertexShaderRecord& a_rShader, const D3D8DrawRecord& a_rDraw, UINT a_uiVertex, float a_aInputs[16][4])
{
  Declaration oDeclaration;
  // An empty function selects the fixed pipeline's element numbers, which run to 16 instead of 15.
  if (!DecodeDeclaration(a_rShader.oDeclaration.data(), a_rShader.oDeclaration.size(), !a_rShader.oFunction.empty(),
                         D3D8Layer::kMaxVertexShaderConstants, &oDeclaration))
    return false;
  for (UINT r = 0; r < 16; ++r)
  {
    a_aInputs[r][0] = a_aInputs[r][1] = a_aInputs[r][2] = 0.0f;
    a_aInputs[r][3] = 1.0f;
  }
  for (const DeclElement& rElement : oDeclaration.aElements)
  {
    const BYTE* pVertex = a_rDraw.Vertex(rElement.uiStream, a_uiVertex);
    if (!pVertex) return false;
    // The element must end within the stride: a FLOAT3 at offset 12 needs a stride of at least 24.
    // On failure here, registers filled earlier stay written, so callers must not use the array.
    if (rElement.uiOffset + ElementSize(rElement.uiType) > a_rDraw.aStreams[rElement.uiStream].uiStride) return false;
    // Element 16, possible without a program, has no slot in the array and is skipped.
    if (rElement.uiRegister < 16) D3D8ShaderDrawExpand(rElement.uiType, pVertex + rElement.uiOffset, a_aInputs[rElement.uiRegister]);
  }
  return true;
}

}  // namespace

bool ReadDrawVertex(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw, UINT a_uiVertex, float a_aInputs[16][4])
{
  const D3D8Impl::VertexShaderRecord* pShader = ShaderOf(a_pDevice, a_rDraw);
  return pShader && ReadInputs(*pShader, a_rDraw, a_uiVertex, a_aInputs);
}

bool RunDrawVertex(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw, UINT a_uiVertex, VertexOutput* a_pOutput)
{
  const D3D8Impl::VertexShaderRecord* pShader = ShaderOf(a_pDevice, a_rDraw);
  if (!pShader || pShader->oFunction.empty()) return false;
  float aInputs[16][4];
  if (!ReadInputs(*pShader, a_rDraw, a_uiVertex, aInputs)) return false;
  Program oProgram;
  if (!DecodeProgram(pShader->oFunction.data(), pShader->oFunction.size(), KIND_VERTEX, &oProgram)) return false;
  const auto& rConstants = a_rDraw.oVertexShaderConstants;
  // The constants lie flat, four to a register, so 384 values are passed as 96 registers.
  RunVertex(oProgram, aInputs, reinterpret_cast<const float(*)[4]>(rConstants.data()), UINT(rConstants.size() / 4), a_pOutput);
  return true;
}

void FillPixelInput(const D3D8DrawRecord& a_rDraw, PixelInput* a_pInput)
{
  memcpy(a_pInput->aConstants, a_rDraw.aPixelShaderConstants, sizeof(a_pInput->aConstants));
  for (UINT s = 0; s < 8; ++s)
  {
    BumpEnv& rEnv = a_pInput->aBumpEnv[s];
    const D3DTEXTURESTAGESTATETYPE aMatrix[4] = {D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01, D3DTSS_BUMPENVMAT10, D3DTSS_BUMPENVMAT11};
    for (UINT m = 0; m < 4; ++m)
    {
      // Stage states are DWORDs that carry float bits, so they are copied rather than converted:
      // 0x3F800000 must become 1.0f, not 1065353216.0f.
      DWORD uiBits = a_rDraw.TextureStageState(s, aMatrix[m]);
      memcpy(&rEnv.aMatrix[m], &uiBits, 4);
    }
    DWORD uiScale = a_rDraw.TextureStageState(s, D3DTSS_BUMPENVLSCALE), uiOffset = a_rDraw.TextureStageState(s, D3DTSS_BUMPENVLOFFSET);
    memcpy(&rEnv.fScale, &uiScale, 4);
    memcpy(&rEnv.fOffset, &uiOffset, 4);
  }
}

}  // namespace D3D8ShaderInterpreter
