// The families' vertex programs as the assembler reads them: every
// instruction and register form they use survives a round trip through the
// decoder's listing, and malformed text is refused with its line.
#include <string>

#include "D3D8/D3D8ShaderCode.h"
#include "D3DX8/D3DX8.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Game/Render/ShaderTestSupport.h"

namespace {

using namespace shadertest;

// An empty vector stands for failure, so callers test empty() instead of a result code. a_pErrors
// is written only when the assembler hands back an error buffer and otherwise keeps its old value.
std::vector<DWORD> Assemble(const std::string& a_rText, std::string* a_pErrors = nullptr)
{
  LPD3DXBUFFER pProgram = nullptr;
  LPD3DXBUFFER pErrors = nullptr;
  std::vector<DWORD> aTokens;
  // The fourth argument is where D3DX would return the constants of def lines. It is null here, so
  // this helper yields instruction tokens only; the declaration test below goes through
  // AShaderProgramD3D8::Assemble to see constants.
  if (SUCCEEDED(D3DXAssembleShader(a_rText.data(), UINT(a_rText.size()), 0, nullptr, &pProgram, &pErrors)) && pProgram)
  {
    const DWORD* pTokens = static_cast<const DWORD*>(pProgram->GetBufferPointer());
    // GetBufferSize counts bytes, hence the division. The tokens are copied because the buffer is
    // released before the function returns.
    aTokens.assign(pTokens, pTokens + pProgram->GetBufferSize() / sizeof(DWORD));
  }
  // Kept outside the success branch because refused text brings errors but no program, and done
  // before Release, which may free the text.
  if (a_pErrors && pErrors) *a_pErrors = static_cast<const char*>(pErrors->GetBufferPointer());
  if (pProgram) pProgram->Release();
  if (pErrors) pErrors->Release();
  return aTokens;
}

TEST(ShaderPrograms, RoundTripThroughTheListing)
{
  for (const char* szProgram : {AWorldShaderHAL::GetProgramText(), AGrassShaderHAL::GetProgramText()})
  {
    const std::vector<DWORD> aTokens = Assemble(szProgram);
    // An ASSERT rather than an EXPECT: the decoder below would otherwise be handed an empty token
    // array.
    ASSERT_FALSE(aTokens.empty()) << szProgram;
    D3D8ShaderCode::Program oProgram;
    ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aTokens.data(), aTokens.size(), D3D8ShaderCode::KIND_VERTEX, &oProgram));
    EXPECT_EQ(oProgram.uiMajor, 1u);
    EXPECT_EQ(oProgram.uiMinor, 1u);
    const std::string oListing = D3D8ShaderCode::Disassemble(oProgram);
    // Tokens are compared, not text, so the listing may differ from the source in spacing or
    // comments as long as it assembles to the same program.
    EXPECT_EQ(Assemble(oListing), aTokens) << oListing;
    // Only the inputs of the declaration are read.
    EXPECT_EQ(oProgram.uiInputsRead & ~0xFu, 0u);
  }
}

TEST(ShaderPrograms, MalformedTextIsRefusedWithItsLine)
{
  const struct
  {
    const char* szText;
    const char* szLine;
  } aCases[] = {
      {"vs.1.1\nmov r0, v0\nmadd r0, v0, c0, c1\n", "(line 3)"},     // no such instruction
      {"vs.1.1\ndp4 oPos.x, v0\n", "(line 2)"},                        // a source missing
      {"vs.1.1\n\nmov oPos, c96\n", "(line 3)"},                       // past the constants
      {"vs.1.1\nadd oT0.xy, v3, c7.xq\n", "(line 2)"},                 // no such swizzle
      {"vs.1.1\nmov r0, v0\nmov oD0.xyzw, r12\n", "(line 3)"},         // past the temporaries
      {"vs.1.1\nmul oT0.xy, v3, c8.w, c1\n", "(line 2)"},              // a source too many
  };
  for (const auto& rCase : aCases)
  {
    std::string oErrors;
    EXPECT_TRUE(Assemble(rCase.szText, &oErrors).empty()) << rCase.szText;
    // Only the line marker is matched, which leaves the wording of the message free to change.
    EXPECT_NE(oErrors.find(rCase.szLine), std::string::npos) << rCase.szText << " -> " << oErrors;
  }
}

TEST(ShaderPrograms, TheDeclarationGetsTheProgramsConstants)
{
  const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD aTokens[AShaderProgramD3D8::MAX_PROGRAM_TOKENS];
  DWORD aFull[AShaderProgramD3D8::MAX_DECLARATION_TOKENS];
  ASSERT_TRUE(AShaderProgramD3D8::Assemble(aDeclaration, "vs.1.1\ndef c20, 1, 2, 3, 4\nmul oPos, v0, c20\n", aTokens,
                                           AShaderProgramD3D8::MAX_PROGRAM_TOKENS, aFull, AShaderProgramD3D8::MAX_DECLARATION_TOKENS));
  D3D8ShaderCode::Declaration oDeclaration;
  ASSERT_TRUE(D3D8ShaderCode::DecodeDeclaration(aFull, AShaderProgramD3D8::MAX_DECLARATION_TOKENS, true, 96, &oDeclaration));
  ASSERT_EQ(oDeclaration.aConstants.size(), 1u);
  // The def line of the program text must come back as a constant of the declaration, under its
  // own register number: c20 gives 20.
  EXPECT_EQ(oDeclaration.aConstants[0].uiRegister, 20u);
  EXPECT_EQ(oDeclaration.aElements.size(), 1u);
  // uiTokenCount includes the end marker, so the last counted token has to be D3DVSD_END. This
  // shows the constant was put in ahead of the marker, not after it.
  EXPECT_EQ(aFull[oDeclaration.uiTokenCount - 1], D3DVSD_END());

  char szErrors[256];
  EXPECT_FALSE(AShaderProgramD3D8::Assemble(aDeclaration, "vs.1.1\nmov oPos, v0\nbogus\n", aTokens, AShaderProgramD3D8::MAX_PROGRAM_TOKENS, aFull,
                                            AShaderProgramD3D8::MAX_DECLARATION_TOKENS, szErrors, sizeof(szErrors)));
  EXPECT_NE(std::string(szErrors).find("(line 3)"), std::string::npos) << szErrors;
}

// Creating a shader needs a device, which the fixture provides; the plain tests above only handle
// text and tokens.
class ShaderProgramCreation : public ShaderTest
{
};

TEST_F(ShaderProgramCreation, TextThatDoesNotAssembleReportsTheFailure)
{
  const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  DWORD hShader = 0;
  // v99 lies past the sixteen input registers of a vs.1.1 program, so the text is refused.
  EXPECT_FALSE(AShaderProgramD3D8::CreateVertexShader(aDeclaration, "vs.1.1\nmov oPos, v99\n", "broken.vsh", &hShader));
  EXPECT_TRUE(Asserts().Saw("Failure to create the vertex shader!"));
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexShader"), 0u);
  // Forget the expected report, so that the zero count at the end covers the successful creation
  // alone.
  Asserts().Clear();
  EXPECT_TRUE(AShaderProgramD3D8::CreateVertexShader(aDeclaration, "vs.1.1\nmov oPos, v0\n", "plain.vsh", &hShader));
  EXPECT_NE(hShader, 0u);
  // The fixture destroys shaders from MakeShader, not raw handles, so the test deletes this one
  // itself.
  EXPECT_EQ(Device()->DeleteVertexShader(hShader), D3D_OK);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
