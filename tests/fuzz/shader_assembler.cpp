// Reads shader assembly text (vs.1.1, ps.1.1-1.4) through
// D3DXAssembleShader; what assembles is decoded again, run once and
// translated to GLSL, and a refusal carries one line of error text.
#include <cstring>

#include "D3D8/D3D8ShaderCode.h"
#include "D3D8/D3D8ShaderGLSL.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "D3DX8/D3DX8.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Drives a single input from source text to translated program, treating a broken promise as a
// trap and a plain refusal as a normal end. The assembler hands back up to three buffers; error
// text is checked and released before the result is looked at, and only a success goes on to
// decoding. The decoded program picks the pixel or vertex path, and the pixel path samples through
// a callback that returns the coordinates as the colour.
void Sample(void*, UINT, const float a_aCoords[4], float a_aColour[4])
{
  memcpy(a_aColour, a_aCoords, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    ID3DXBuffer* pConstants = nullptr;
    ID3DXBuffer* pShader = nullptr;
    ID3DXBuffer* pErrors = nullptr;
    const HRESULT hResult = D3DXAssembleShader(a_pData, UINT(a_uiSize), 0, &pConstants, &pShader, &pErrors);
    if (pErrors)
    {
      // "(line N): ..." and its terminator, nothing more.
      const char* szText = static_cast<const char*>(pErrors->GetBufferPointer());
      if (pErrors->GetBufferSize() == 0 || szText[pErrors->GetBufferSize() - 1] != '\0' ||
          strlen(szText) + 1 != pErrors->GetBufferSize() || strncmp(szText, "(line ", 6) != 0)
        __builtin_trap();
      pErrors->Release();
    }
    if (pConstants) pConstants->Release();
    if (FAILED(hResult))
    {
      // A refusal must leave no shader buffer, so this early return has nothing to release.
      if (pShader) __builtin_trap();
      return;
    }

    const DWORD* pTokens = static_cast<const DWORD*>(pShader->GetBufferPointer());
    const size_t uiCount = pShader->GetBufferSize() / sizeof(DWORD);
    D3D8ShaderCode::Program oProgram;
    // The assembler checked its output with the same decoder.
    if (!D3D8ShaderCode::DecodeProgram(pTokens, uiCount, D3D8ShaderCode::KIND_ANY, &oProgram)) __builtin_trap();
    // The decoder must use up the whole buffer, with no tokens left over after the program.
    if (oProgram.uiTokenCount != uiCount) __builtin_trap();
    fuzz::Keep(double(D3D8ShaderCode::Disassemble(oProgram).size()));
    if (oProgram.IsPixel())
    {
      D3D8ShaderInterpreter::PixelInput oInput = {};
      oInput.pSample = Sample;
      D3D8ShaderInterpreter::PixelOutput oOutput;
      D3D8ShaderInterpreter::RunPixel(oProgram, oInput, &oOutput);
      const D3D8ShaderGLSL::SamplerKind aKinds[6] = {};
      if (!D3D8ShaderGLSL::TranslatePixelShader(pTokens, aKinds).bOk) __builtin_trap();
    }
    else
    {
      float aInputs[16][4] = {}, aConstants[96][4] = {};
      D3D8ShaderInterpreter::VertexOutput oOutput;
      D3D8ShaderInterpreter::RunVertex(oProgram, aInputs, aConstants, 96, &oOutput);
      const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
      if (!D3D8ShaderGLSL::TranslateVertexShader(aDeclaration, pTokens).bOk) __builtin_trap();
    }
    // pTokens points into this buffer, so it is released only after the translators have read it.
    pShader->Release();
  });
}
