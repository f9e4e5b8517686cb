// Reads bytes as Direct3D 8 shader tokens: a vertex declaration (with its
// constants loaded) and a program (vs.1.1, ps.1.1-1.4), decoded, listed, run
// once and translated to GLSL.
#include <cstring>
#include <vector>

#include "D3D8/D3D8ShaderCode.h"
#include "D3D8/D3D8ShaderGLSL.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Feeds one token array to two independent readers: first as a declaration, then, whether or not
// that was accepted, as a program. A refusal by either must come with a message, while an accepted
// program must also translate. The pixel path samples through this callback, which returns the
// coordinates with the stage number as the fourth component, so that stages given equal
// coordinates still give different colours.
void SampleStage(void*, UINT a_uiStage, const float a_aCoords[4], float a_aColour[4])
{
  memcpy(a_aColour, a_aCoords, 16);
  a_aColour[3] = float(a_uiStage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    // Exactly as many tokens as the bytes hold, so a read past them is caught.
    std::vector<DWORD> aTokens(a_uiSize / sizeof(DWORD));
    // Bytes that don't fill a token are dropped: 10 bytes make 2 tokens and the last 2 are
    // ignored. An empty vector may have a null data pointer, hence the test.
    if (!aTokens.empty()) memcpy(aTokens.data(), a_pData, aTokens.size() * sizeof(DWORD));

    D3D8ShaderCode::Declaration oDeclaration;
    D3D8ShaderCode::Error oError;
    if (D3D8ShaderCode::DecodeDeclaration(aTokens.data(), aTokens.size(), true, 96, &oDeclaration, &oError))
    {
      // The 96 rows match the limit given to both the decoder and the loader.
      float aConstants[96][4] = {};
      D3D8ShaderInterpreter::LoadDeclarationConstants(aTokens.data(), oDeclaration, aConstants, 96);
      fuzz::Keep(aConstants[0][0]);
    }
    else if (oError.oMessage.empty())
      __builtin_trap();

    D3D8ShaderCode::Program oProgram;
    if (!D3D8ShaderCode::DecodeProgram(aTokens.data(), aTokens.size(), D3D8ShaderCode::KIND_ANY, &oProgram, &oError))
    {
      if (oError.oMessage.empty()) __builtin_trap();
      return;
    }
    fuzz::Keep(double(D3D8ShaderCode::Disassemble(oProgram).size()));
    if (oProgram.IsPixel())
    {
      D3D8ShaderInterpreter::PixelInput oInput = {};
      // Each set is negative along its own axis: set 2 becomes (0, 0, -1, 0).
      for (UINT c = 0; c < 4; ++c) oInput.aTexCoords[c][c] = -1.0f;
      oInput.pSample = SampleStage;
      D3D8ShaderInterpreter::PixelOutput oOutput;
      D3D8ShaderInterpreter::RunPixel(oProgram, oInput, &oOutput);
      const D3D8ShaderGLSL::SamplerKind aKinds[6] = {D3D8ShaderGLSL::SAMPLER_2D, D3D8ShaderGLSL::SAMPLER_CUBE, D3D8ShaderGLSL::SAMPLER_3D};
      if (!D3D8ShaderGLSL::TranslatePixelShader(aTokens.data(), aKinds).bOk) __builtin_trap();
    }
    else
    {
      float aInputs[16][4] = {}, aConstants[96][4] = {};
      // Extreme operands for the arithmetic: 1e30 is finite, but its square overflows a float to
      // infinity. The negative zero below tests sign handling.
      aConstants[1][0] = 1e30f;
      aInputs[0][3] = -0.0f;
      D3D8ShaderInterpreter::VertexOutput oOutput;
      D3D8ShaderInterpreter::RunVertex(oProgram, aInputs, aConstants, 96, &oOutput);
      const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
      // The translator needs a declaration too; a fixed one is used, so the result doesn't hang on
      // whether the input's own declaration decoded.
      if (!D3D8ShaderGLSL::TranslateVertexShader(aDeclaration, aTokens.data()).bOk) __builtin_trap();
    }
  });
}
