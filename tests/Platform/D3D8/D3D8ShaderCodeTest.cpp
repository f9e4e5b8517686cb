/*
 * Checks which shader programs and vertex declarations the Direct3D 8 layer accepts, and what its
 * decoder makes of them. Streams are written as raw DWORD tokens and go in by two ways: through
 * the device, which answers only with a result code, and straight into D3D8ShaderCode, which also
 * reports the failing token and the decoded fields. Tables of streams with one named fault each
 * are set against well-formed ones, so that a decoder refusing everything would fail as well. The
 * last test replaces the fixture's device with one of lower caps to show that a valid program can
 * still be refused for its version.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "D3D8Fixture.h"
#include "D3D8/D3D8ShaderCode.h"

namespace {

using D3D8Shaders = D3D8Fixture;
using Tokens = std::vector<DWORD>;

constexpr DWORD kVS = D3DVS_VERSION(1, 1);
constexpr DWORD kPS11 = D3DPS_VERSION(1, 1);
constexpr DWORD kPS14 = D3DPS_VERSION(1, 4);
// Pixel programs here end with the same token, so one constant serves both kinds.
constexpr DWORD kEnd = D3DVS_END();

// mov r0, v0 and the like
constexpr DWORD kMov = D3DSIO_MOV;
// A parameter token has its top bit set, the register type below it and the register number in the
// low bits. A destination carries its write mask where this one has F, all four components; a
// source carries a swizzle there, E4 for the plain x, y, z, w order. The tables below change one
// of these parts at a time.
constexpr DWORD kR0 = 0x800F0000;
constexpr DWORD kV0 = 0x90E40000;
constexpr DWORD kR0Source = 0x80E40000;

const DWORD g_aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};

}  // namespace

TEST_F(D3D8Shaders, MalformedProgramsAreRefused)
{
  struct Case
  {
    const char* szWhat;
    Tokens aTokens;
  };
  // Apart from the named fault each stream is complete and ends properly, so the refusal can be
  // traced to that fault. Register cases use the first number past the range: r12 follows r11, v16
  // follows v15 and oT8 follows oT7.
  const Case aVertexCases[] = {
    {"vs.2.0", {D3DVS_VERSION(2, 0), kEnd}},
    {"a pixel program", {kPS11, kEnd}},
    {"no version", {0x12345678, kEnd}},
    {"unknown opcode", {kVS, 0x00000030, kEnd}},
    {"a pixel instruction", {kVS, D3DSIO_TEX, 0xB00F0000, kEnd}},
    {"reserved instruction bits", {kVS, 0x00010001, kR0, kV0, kEnd}},
    {"co-issue", {kVS, D3DSI_COISSUE | kMov, kR0, kV0, kEnd}},
    {"a parameter without its top bit", {kVS, kMov, 0x000F0000, kV0, kEnd}},
    {"the end token as a parameter", {kVS, kMov, kR0, kEnd}},
    {"r12", {kVS, kMov, 0x800F000C, kV0, kEnd}},
    {"v16", {kVS, kMov, kR0, 0x90E40010, kEnd}},
    {"written input", {kVS, kMov, 0x900F0000, kV0, kEnd}},
    {"relative input", {kVS, kMov, kR0, kV0 | D3DVS_ADDRMODE_RELATIVE, kEnd}},
    {"bias in a vertex program", {kVS, kMov, kR0, kV0 | D3DSPSM_BIAS, kEnd}},
    {"saturate in a vertex program", {kVS, kMov, kR0 | D3DSPDM_SATURATE, kV0, kEnd}},
    {"empty write mask", {kVS, kMov, 0x80000000, kV0, kEnd}},
    {"oT8", {kVS, kMov, 0xE00F0008, kV0, kEnd}},
    {"two constants", {kVS, D3DSIO_ADD, kR0, 0xA0E40000, 0xA0E40001, kEnd}},
  };
  for (const Case& rCase : aVertexCases)
  {
    DWORD hShader = 0;
    EXPECT_EQ(m_pDevice->CreateVertexShader(g_aDeclaration, rCase.aTokens.data(), &hShader, 0), D3DERR_INVALIDCALL) << rCase.szWhat;
  }
  // Several of these are faults only for their version or place: r2 does not exist in 1.1, texbem
  // was dropped from 1.4, and a co-issued instruction needs one before it to pair with.
  const Case aPixelCases[] = {
    {"r2 in 1.1", {kPS11, kMov, 0x800F0002, kV0, kEnd}},
    {"texture after arithmetic", {kPS11, kMov, kR0, kV0, D3DSIO_TEX, 0xB00F0000, kEnd}},
    {"texbem in 1.4", {kPS14, D3DSIO_TEXBEM, 0xB00F0001, 0xB0E40000, kEnd}},
    {"co-issue first", {kPS11, D3DSI_COISSUE | kMov, 0x80080000, kV0, kEnd}},
    {"two phases", {kPS14, D3DSIO_PHASE, D3DSIO_PHASE, kEnd}},
    {"a swizzle in 1.1", {kPS11, kMov, kR0, 0x90540000, kEnd}},
    {"_x2 source in 1.1", {kPS11, kMov, kR0, kV0 | D3DSPSM_X2, kEnd}},
    {"a vertex program", {kVS, kEnd}},
  };
  for (const Case& rCase : aPixelCases)
  {
    DWORD hShader = 0;
    EXPECT_EQ(m_pDevice->CreatePixelShader(rCase.aTokens.data(), &hShader), D3DERR_INVALIDCALL) << rCase.szWhat;
  }

  // The device reads a bare program up to its longest length: a stream of
  // exactly that length, two comments long. Ending the second comment one
  // token before the end token passes; running it one token past the
  // stream's last token is refused, and nothing past the stream is read.
  Tokens aLong(D3D8ShaderCode::kMaxProgramTokens, 0);
  aLong[0] = kPS11;
  aLong[1] = D3DSHADER_COMMENT(0x7FFF);
  // Index 0 holds the version, index 1 the first comment and the next 0x7FFF tokens its contents,
  // so the second comment starts at 32769.
  const size_t uiSecond = 2 + 0x7FFF;
  aLong.back() = kEnd;
  // Ties the numbers to kMaxProgramTokens: 32769 + 1 + 32765 = 65535 is the last index, where the
  // end token sits. If the limit changes, this stops the test before it checks the wrong boundary.
  ASSERT_EQ(uiSecond + 1 + 0x7FFD, aLong.size() - 1);
  aLong[uiSecond] = D3DSHADER_COMMENT(0x7FFD);
  {
    DWORD hShader = 0;
    EXPECT_EQ(m_pDevice->CreatePixelShader(aLong.data(), &hShader), D3D_OK) << "comments up to the end token";
    if (hShader) m_pDevice->DeletePixelShader(hShader);
  }
  // Two tokens more than before: the contents now run from 32770 to 65536, swallowing the end
  // token at 65535 and going one past it.
  aLong[uiSecond] = D3DSHADER_COMMENT(0x7FFF);
  {
    DWORD hShader = 0;
    EXPECT_EQ(m_pDevice->CreatePixelShader(aLong.data(), &hShader), D3DERR_INVALIDCALL) << "a comment past the program";
    D3D8ShaderCode::Program oProgram;
    D3D8ShaderCode::Error oError;
    EXPECT_FALSE(D3D8ShaderCode::DecodeProgram(aLong.data(), aLong.size(), D3D8ShaderCode::KIND_PIXEL, &oProgram, &oError));
    // The error names the comment token itself, not the place where the stream runs out.
    EXPECT_EQ(oError.uiToken, uiSecond) << oError.oMessage;
  }

  // The same streams well formed pass.
  DWORD hShader = 0;
  // The comment's one token is the end token. Comment contents have to be skipped unread, or the
  // program would stop there.
  const Tokens aVertex = {kVS, D3DSHADER_COMMENT(1), kEnd, kMov, kR0, kV0, D3DSIO_ADD, 0xC00F0000, kR0Source, 0xA0E40000, kEnd};
  EXPECT_EQ(m_pDevice->CreateVertexShader(g_aDeclaration, aVertex.data(), &hShader, 0), D3D_OK);
  // The co-issued pair splits one register between two instructions: mask 7 writes the colour of
  // r0 and mask 8 its alpha.
  const Tokens aPixel = {kPS11, D3DSIO_TEX, 0xB00F0000, kMov, 0x80070000, kV0, D3DSI_COISSUE | kMov, 0x80080000, 0xB0E40000, kEnd};
  EXPECT_EQ(m_pDevice->CreatePixelShader(aPixel.data(), &hShader), D3D_OK);
}

TEST_F(D3D8Shaders, MalformedDeclarationsAreRefused)
{
  struct Case
  {
    const char* szWhat;
    Tokens aTokens;
  };
  const float fOne = 1.0f;
  // Constants travel in the declaration as DWORDs, so the bits of 1.0f are copied unchanged; a
  // cast would store the integer 1.
  DWORD uiOne;
  memcpy(&uiOne, &fOne, 4);
  // Only the named fault differs from a valid declaration. The case past c95, for example, brings
  // all 8 DWORDs for its two constants, so what fails is the range c95 to c96 and not a missing
  // value.
  const Case aCases[] = {
    {"data before a stream", {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()}},
    {"v16 with a program", {D3DVSD_STREAM(0), D3DVSD_REG(16, D3DVSDT_FLOAT3), D3DVSD_END()}},
    {"unknown type", {D3DVSD_STREAM(0), D3DVSD_REG(0, 8), D3DVSD_END()}},
    {"a register loaded twice", {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(0, D3DVSDT_FLOAT2), D3DVSD_END()}},
    {"a stream declared twice", {D3DVSD_STREAM(0), D3DVSD_STREAM(0), D3DVSD_END()}},
    {"stream 16", {D3DVSD_STREAM(0) | 0x10, D3DVSD_END()}},
    {"constants past c95", {D3DVSD_STREAM(0), D3DVSD_CONST(95, 2), uiOne, uiOne, uiOne, uiOne, uiOne, uiOne, uiOne, uiOne, D3DVSD_END()}},
    {"no constants", {D3DVSD_STREAM(0), D3DVSD_CONST(4, 0), D3DVSD_END()}},
    {"token type 6", {D3DVSD_STREAM(0), 0xC0000000, D3DVSD_END()}},
    {"an end token with other bits", {D3DVSD_STREAM(0), 0xE0000000, D3DVSD_END()}},
    {"a nop with other bits", {D3DVSD_STREAM(0), 0x00000001, D3DVSD_END()}},
    {"tessellator data outside its stream", {D3DVSD_STREAM(0), 0x60010001, D3DVSD_END()}},
  };
  const Tokens aProgram = {kVS, kMov, 0xC00F0000, kV0, kEnd};
  for (const Case& rCase : aCases)
  {
    DWORD hShader = 0;
    EXPECT_EQ(m_pDevice->CreateVertexShader(rCase.aTokens.data(), aProgram.data(), &hShader, 0), D3DERR_INVALIDCALL) << rCase.szWhat;
  }

  // The device reads a declaration up to its longest length: an end token
  // at its last place passes, one a token later is refused unread.
  for (size_t uiLength : {D3D8ShaderCode::kMaxDeclarationTokens, D3D8ShaderCode::kMaxDeclarationTokens + 1})
  {
    // Nops pad the declaration to the wanted length. It loads no register although the program
    // reads v0, and that alone does not make creation fail.
    Tokens aLong(uiLength, D3DVSD_NOP());
    aLong[0] = D3DVSD_STREAM(0);
    aLong.back() = D3DVSD_END();
    DWORD hShader = 0;
    const HRESULT hExpected = uiLength > D3D8ShaderCode::kMaxDeclarationTokens ? D3DERR_INVALIDCALL : D3D_OK;
    EXPECT_EQ(m_pDevice->CreateVertexShader(aLong.data(), aProgram.data(), &hShader, 0), hExpected) << uiLength;
    if (hShader) m_pDevice->DeleteVertexShader(hShader);
  }

  // Every kind of token, well formed; the fixed pipeline's declarations reach element 16.
  const Tokens aGood = {D3DVSD_NOP(),
                        D3DVSD_STREAM(0),
                        D3DVSD_REG(0, D3DVSDT_FLOAT3),
                        D3DVSD_SKIP(2),
                        D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                        D3DVSD_STREAM(3),
                        D3DVSD_REG(7, D3DVSDT_SHORT2),
                        D3DVSD_STREAM_TESS(),
                        0x70010008,  // tessellator uv into v8
                        D3DVSD_CONST(10, 1),
                        uiOne,
                        uiOne,
                        uiOne,
                        uiOne,
                        0xA1000000,  // an extension with one token
                        0x12345678,
                        D3DVSD_END()};
  DWORD hShader = 0;
  ASSERT_EQ(m_pDevice->CreateVertexShader(aGood.data(), aProgram.data(), &hShader, 0), D3D_OK);
  DWORD uiSize = 0;
  ASSERT_EQ(m_pDevice->GetVertexShaderDeclaration(hShader, nullptr, &uiSize), D3D_OK);
  // A null buffer asks for the size only. It comes back in bytes and covers the whole declaration,
  // nop and end token included: 17 tokens, 68 bytes.
  EXPECT_EQ(uiSize, aGood.size() * sizeof(DWORD));
  const Tokens aFixed = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3), D3DVSD_REG(D3DVSDE_NORMAL2, D3DVSDT_FLOAT3),
                         D3DVSD_END()};
  EXPECT_EQ(m_pDevice->CreateVertexShader(aFixed.data(), nullptr, &hShader, 0), D3D_OK);

  D3D8ShaderCode::Declaration oDeclaration;
  ASSERT_TRUE(D3D8ShaderCode::DecodeDeclaration(aGood.data(), aGood.size(), true, 96, &oDeclaration));
  EXPECT_EQ(oDeclaration.uiStreamMask, (1u << 0) | (1u << 3));
  EXPECT_EQ(oDeclaration.uiRegisterMask, (1u << 0) | (1u << 5) | (1u << 7) | (1u << 8));
  // Only data read from a stream becomes an element: v0, v5 and v7. The tessellator's v8 appears
  // in the register mask but not here.
  ASSERT_EQ(oDeclaration.aElements.size(), 3u);
  EXPECT_EQ(oDeclaration.aElements[1].uiOffset, 20u);  // after 12 bytes and a skip of 2 DWORDs
  // Twelve bytes for v0, eight skipped and four for the colour in v5 make 24; skipped bytes count
  // towards the stride.
  EXPECT_EQ(oDeclaration.uiStreamStride[0], 24u);
  EXPECT_EQ(oDeclaration.uiStreamStride[3], 4u);
  ASSERT_EQ(oDeclaration.aConstants.size(), 1u);
  EXPECT_EQ(oDeclaration.aConstants[0].uiRegister, 10u);
  EXPECT_TRUE(oDeclaration.bTessellator);
}

TEST_F(D3D8Shaders, StreamsAreReadOnlyWithinTheirBuffer)
{
  // Every cut of a well-formed stream fails, reading no further than the cut
  // (each copy is exactly as long as the cut).
  const Tokens aProgram = {kPS14, D3DSHADER_COMMENT(2), 1, 2, D3DSIO_DEF, 0xA00F0000, 0, 0, 0, 0, D3DSIO_TEX, 0x800F0000, 0xB0E40000,
                           D3DSIO_PHASE, D3DSIO_MAD, kR0, kV0, 0xA0E40000, kR0Source, kEnd};
  D3D8ShaderCode::Program oProgram;
  // The uncut stream has to pass first, or the failures in the loop would prove nothing about
  // cutting.
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aProgram.data(), aProgram.size(), D3D8ShaderCode::KIND_PIXEL, &oProgram));
  EXPECT_EQ(oProgram.uiTokenCount, aProgram.size());
  // The cuts run from an empty stream, where even the version is missing, to one that lacks only
  // its end token. Between them they fall inside the comment, the four values of the def and the
  // parameters of the mad.
  for (size_t uiCut = 0; uiCut < aProgram.size(); ++uiCut)
  {
    // A copy of its own is needed because a short length on aProgram would leave the remaining
    // tokens readable behind it, and reading too far would go unnoticed.
    std::vector<DWORD> aCopy(aProgram.begin(), aProgram.begin() + uiCut);
    D3D8ShaderCode::Error oError;
    EXPECT_FALSE(D3D8ShaderCode::DecodeProgram(aCopy.data(), aCopy.size(), D3D8ShaderCode::KIND_ANY, &oProgram, &oError)) << uiCut;
    EXPECT_FALSE(oError.oMessage.empty());
  }
  const Tokens aDeclaration = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_CONST(0, 1), 0, 0, 0, 0, 0xA2000000, 7, 8,
                               D3DVSD_END()};
  D3D8ShaderCode::Declaration oDeclaration;
  ASSERT_TRUE(D3D8ShaderCode::DecodeDeclaration(aDeclaration.data(), aDeclaration.size(), true, 96, &oDeclaration));
  for (size_t uiCut = 0; uiCut < aDeclaration.size(); ++uiCut)
  {
    std::vector<DWORD> aCopy(aDeclaration.begin(), aDeclaration.begin() + uiCut);
    EXPECT_FALSE(D3D8ShaderCode::DecodeDeclaration(aCopy.data(), aCopy.size(), true, 96, &oDeclaration)) << uiCut;
  }
}

TEST_F(D3D8Shaders, TheCapsDecideWhichVersionsRun)
{
  // The default device: vertex shaders 1.1, pixel shaders 1.4, hardware transforms.
  D3DCAPS8 oCaps;
  ASSERT_EQ(m_pDevice->GetDeviceCaps(&oCaps), D3D_OK);
  EXPECT_EQ(oCaps.VertexShaderVersion, D3DVS_VERSION(1, 1));
  EXPECT_EQ(oCaps.PixelShaderVersion, D3DPS_VERSION(1, 4));
  EXPECT_TRUE(oCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);

  // A low-end card: no vertex shaders in hardware, pixel shaders 1.1.
  m_pDevice->Release();
  // Cleared at once, so that an ASSERT failing before the new device exists does not leave the
  // fixture with a released pointer.
  m_pDevice = nullptr;
  m_pDirect3D->Release();
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].oHALCaps.VertexShaderVersion = 0;
  oScript.aAdapters[0].oHALCaps.PixelShaderVersion = D3DPS_VERSION(1, 1);
  // Set after the old objects are gone and before Direct3DCreate8, so that the new device is made
  // from the lowered caps.
  D3D8Layer::SetScript(oScript);
  m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(m_pDirect3D, nullptr);
  D3DPRESENT_PARAMETERS oParameters = Parameters(64, 48, true);
  ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &oParameters, &m_pDevice), D3D_OK);
  const Tokens aVertex = {kVS, kMov, 0xC00F0000, kV0, kEnd};
  DWORD hShader = 0;
  EXPECT_EQ(m_pDevice->CreateVertexShader(g_aDeclaration, aVertex.data(), &hShader, 0), D3DERR_INVALIDCALL);
  // The same program passes once software processing is asked for, which the device allows because
  // it was created with mixed vertex processing. Without a program, as in the next call, the
  // vertex shader version plays no part.
  EXPECT_EQ(m_pDevice->CreateVertexShader(g_aDeclaration, aVertex.data(), &hShader, D3DUSAGE_SOFTWAREPROCESSING), D3D_OK);
  EXPECT_EQ(m_pDevice->CreateVertexShader(g_aDeclaration, nullptr, &hShader, 0), D3D_OK);
  const Tokens aPixel11 = {kPS11, kMov, kR0, kV0, kEnd};
  const Tokens aPixel14 = {kPS14, kMov, kR0, 0xA0E40000, kEnd};
  EXPECT_EQ(m_pDevice->CreatePixelShader(aPixel11.data(), &hShader), D3D_OK);
  EXPECT_EQ(m_pDevice->CreatePixelShader(aPixel14.data(), &hShader), D3DERR_INVALIDCALL);
}
