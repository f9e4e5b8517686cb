// Reads shader assembly text (vs.1.1, ps.1.1-1.4) through D3DXAssembleShader; what assembles is decoded, run and translated.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Platform/D3D8/D3D8ShaderCode.h"
#include "Platform/D3D8/D3D8ShaderGLSL.h"
#include "Platform/D3D8/D3D8ShaderInterpreter.h"
#include "Platform/D3DX8/D3DX8.h"

namespace {

// Answers a texture lookup with the coordinates themselves (16 bytes, four floats), so a pixel
// shader can be run without a texture and its result still depends on its own arithmetic.
void Sample(void*, UINT, const float a_aCoords[4], float a_aColour[4]) { memcpy(a_aColour, a_aCoords, 16); }

}  // namespace

// Text that fails to assemble ends after its message is checked; text that assembles must also
// decode and translate, and a refusal by either traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  ID3DXBuffer* pConstants = nullptr;
  ID3DXBuffer* pShader = nullptr;
  ID3DXBuffer* pErrors = nullptr;
  HRESULT hResult = D3DXAssembleShader(a_pData, UINT(a_uiSize), 0, &pConstants, &pShader, &pErrors);
  if (pErrors)
  {
    // the message is one NUL-terminated line
    const char* szText = static_cast<const char*>(pErrors->GetBufferPointer());
    // The size counts the terminator, so strlen + 1 equals it only when no NUL comes earlier and
    // nothing follows it.
    if (strlen(szText) + 1 != pErrors->GetBufferSize() || strncmp(szText, "(line ", 6) != 0) __builtin_trap();
    pErrors->Release();
  }
  // Released ahead of the result test, so that both outcomes free it.
  if (pConstants) pConstants->Release();
  if (FAILED(hResult)) return 0;

  const DWORD* pTokens = static_cast<const DWORD*>(pShader->GetBufferPointer());
  // The decoder counts tokens, not bytes: a 20-byte buffer holds 5.
  size_t uiCount = pShader->GetBufferSize() / sizeof(DWORD);
  D3D8ShaderCode::Program oProgram;
  if (!D3D8ShaderCode::DecodeProgram(pTokens, uiCount, D3D8ShaderCode::KIND_ANY, &oProgram)) __builtin_trap();  // it checked it already
  if (oProgram.IsPixel())
  {
    // The braces zero the whole input, pSample included, so the callback has to be set after them.
    D3D8ShaderInterpreter::PixelInput oInput = {};
    oInput.pSample = Sample;
    D3D8ShaderInterpreter::PixelOutput oOutput;
    D3D8ShaderInterpreter::RunPixel(oProgram, oInput, &oOutput);
    const D3D8ShaderGLSL::SamplerKind aKinds[6] = {};
    if (!D3D8ShaderGLSL::TranslatePixelShader(pTokens, aKinds).bOk) __builtin_trap();
  }
  else
  {
    // The 96 passed to RunVertex is the number of rows in aConstants; change the two together.
    float aInputs[16][4] = {}, aConstants[96][4] = {};
    D3D8ShaderInterpreter::VertexOutput oOutput;
    D3D8ShaderInterpreter::RunVertex(oProgram, aInputs, aConstants, 96, &oOutput);
    // Declares just register 0, as three floats from stream 0. The shader text may name other
    // inputs, and translation must succeed for those too.
    const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
    if (!D3D8ShaderGLSL::TranslateVertexShader(aDeclaration, pTokens).bOk) __builtin_trap();
  }
  pShader->Release();
  return 0;
}
