// Programs assembled here run through the interpreter (against hand-computed
// results) and the GLSL translator (which must compile).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "D3DX8DeviceFixture.h"
#include "D3DX8Shaders.h"
#include "D3D8/D3D8Layer.h"
#include "D3D8/D3D8ShaderGLSL.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "support/TTempFolder.h"

using namespace d3dxshaders;
using namespace D3D8ShaderInterpreter;

namespace {

// The expected result of rcp and rsq for an input of zero.
const float kInf = INFINITY;

// One vertex instruction or short program with the vector it must leave in oT0. Components the
// program doesn't write are expected at their default (0, 0, 0, 1), so "m3x2 oT0, v0, c0" ends in
// 0, 1.
struct VertexCase
{
  const char* szText;  // after "vs.1.1"; writes oT0
  float aExpected[4];
};

// Inputs v0-v3 and constants (see VertexInputs/VertexConstants).
const VertexCase g_aVertexCases[] = {
  {"mov oT0, v0", {1, 2, 3, 4}},
  {"add oT0, v0, c4", {3, 6, 11, 20}},
  {"sub oT0, v0, -c5.x", {0, 1, 2, 3}},
  {"mul oT0, v0, c4.yzxw", {4, 16, 6, 64}},
  {"mad oT0, v0, c4, v0", {3, 10, 27, 68}},
  {"rcp oT0, c4.y", {0.25f, 0.25f, 0.25f, 0.25f}},
  {"rcp oT0, c5", {-0.5f, -0.5f, -0.5f, -0.5f}},  // the w component without a swizzle
  {"rcp oT0, v2.x", {kInf, kInf, kInf, kInf}},
  {"rsq oT0, c4.w", {0.25f, 0.25f, 0.25f, 0.25f}},
  {"rsq oT0, c5.w", {0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f}},  // of |w|
  {"rsq oT0, v2.y", {kInf, kInf, kInf, kInf}},
  {"dp3 oT0, v0, c4", {34, 34, 34, 34}},
  {"dp4 oT0, v0, c4", {98, 98, 98, 98}},
  {"min oT0, v0, c5", {-1, 0.5f, 0.25f, -2}},
  {"max oT0, v1, c5", {0.5f, 0.5f, 0.25f, 2}},
  {"slt oT0, v1, c5", {0, 1, 1, 0}},
  {"sge oT0, v1, c5", {1, 0, 0, 1}},
  {"exp oT0, c4.z", {256, 256, 256, 256}},
  {"exp oT0, v1.y", {0.5f, 0.5f, 0.5f, 0.5f}},
  {"log oT0, c4.w", {4, 4, 4, 4}},
  {"log oT0, c5.w", {1, 1, 1, 1}},
  {"log oT0, v2.x", {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX}},
  {"expp oT0, c6.x", {4, 0.5f, 5.656854f, 1}},
  {"expp oT0, c5.x", {0.5f, 0, 0.5f, 1}},
  {"logp oT0, c6.y", {2, 1.5f, 2.5849625f, 1}},
  {"logp oT0, -c6.y", {2, 1.5f, 2.5849625f, 1}},
  {"logp oT0, v2.x", {-FLT_MAX, 1, -FLT_MAX, 1}},
  {"lit oT0, c7", {1, 0.5f, 0.0625f, 1}},
  {"lit oT0, c8", {1, 0.5f, 0, 1}},
  {"lit oT0, -c7", {1, 0, 0, 1}},
  {"dst oT0, v0, c4", {1, 8, 3, 16}},
  {"frc oT0.xy, v3", {0.75f, 0.75f, 0, 1}},
  {"m4x4 oT0, v0, c0", {1, 2, 3, 144}},
  {"m4x3 oT0, v0, c0", {1, 2, 3, 1}},
  {"m3x4 oT0, v0, c0", {1, 2, 3, 140}},
  {"m3x3 oT0, v0, c0", {1, 2, 3, 1}},
  {"m3x2 oT0, v0, c0", {1, 2, 0, 1}},
  {"mov a0.x, c6.x\nmov oT0, c[a0.x + 2]", {2, 4, 8, 16}},  // a0.x = 2
  {"mov a0.x, v3.x\nmov oT0, c[a0.x + 4]", {10, 20, 30, 1}},  // -0.25 rounds down to -1
  {"mov a0.x, c5.x\nmov oT0, c[a0.x]", {0, 0, 0, 0}},  // c-1 reads 0
  {"mov a0.x, c4.w\nm4x4 oT0, v0, c[a0.x + 78]", {1, 2, 0, 0}},  // rows c94, c95, then outside
  {"mov oT0.yw, v0", {0, 2, 0, 4}},
  {"mov r0, v0\nadd r0, r0.wzyx, r0\nmov oT0, r0", {5, 5, 5, 5}},
  {"mov r1, v1\nmul oT0, r1.x, c4", {1, 2, 4, 8}},
  {"nop\nmov oT0, -v1", {-0.5f, 1, 0, -2}},
};

// Fills the whole register file, so that the registers after v3 read as zero.
void VertexInputs(float a_aInputs[16][4])
{
  // v2 is all zero for the cases that divide by zero or take its logarithm. v3.x is -0.25 so that
  // loading a0.x shows rounding down to -1 instead of to 0.
  const float aValues[4][4] = {{1, 2, 3, 4}, {0.5f, -1, 0, 2}, {0, 0, 0, 0}, {-0.25f, 1.75f, 6, 2.5f}};
  // The size is spelled out as 16 * 4 floats because the array parameter is really a pointer, and
  // sizeof would give the pointer's size.
  memset(a_aInputs, 0, sizeof(float) * 64);
  memcpy(a_aInputs, aValues, sizeof(aValues));
}

// Lays out c0 to c8 and two rows at the very end of the file of 96 registers; the rest is zero.
void VertexConstants(float a_aConstants[96][4])
{
  // c0 to c2 are unit rows and c3 is (10, 20, 30, 1), so m4x4 on v0 copies x, y and z and gives 10
  // + 40 + 90 + 4 = 144 last. c6.x = 2.5 makes expp give 2^2 = 4, the fraction 0.5 and 2^2.5 =
  // 5.656854. c7 makes lit give 0.25^2 = 0.0625.
  const float aValues[9][4] = {{1, 0, 0, 0}, {0, 1, 0, 0},      {0, 0, 1, 0},        {10, 20, 30, 1},   {2, 4, 8, 16},
                               {-1, 0.5f, 0.25f, -2}, {2.5f, 6, 0.75f, 3}, {0.5f, 0.25f, 0, 2}, {0.5f, -0.25f, 0, 2}};
  memset(a_aConstants, 0, sizeof(float) * 96 * 4);
  memcpy(a_aConstants, aValues, sizeof(aValues));
  // With a0.x = 16 a matrix at c[a0.x + 78] starts at c94: its first two rows are these unit rows
  // and the other two fall outside the file and count as 0, which gives (1, 2, 0, 0).
  a_aConstants[94][0] = 1;
  a_aConstants[95][1] = 1;
}

// Turns tokens into the form the interpreter runs. A decoding error is recorded with EXPECT, since
// ASSERT can't be used in a function that returns a value; the test then goes on with whatever was
// decoded.
D3D8ShaderCode::Program Decode(const std::vector<DWORD>& a_rTokens)
{
  D3D8ShaderCode::Program oProgram;
  D3D8ShaderCode::Error oError;
  EXPECT_TRUE(D3D8ShaderCode::DecodeProgram(a_rTokens.data(), a_rTokens.size(), D3D8ShaderCode::KIND_ANY, &oProgram, &oError))
    << oError.oMessage;
  return oProgram;
}

void ExpectVector(const float* a_pActual, const float* a_pExpected, const std::string& a_rWhat)
{
  for (UINT c = 0; c < 4; ++c)
  {
    // Infinities and FLT_MAX are compared exactly: the difference of two infinities is NaN, and a
    // tolerance scaled by FLT_MAX would accept nearly anything. Other values get 1e-6 times their
    // size, but at least 1e-6, so 144 may be off by 0.000144.
    if (std::isinf(a_pExpected[c]) || std::fabs(a_pExpected[c]) >= FLT_MAX)
      EXPECT_EQ(a_pActual[c], a_pExpected[c]) << a_rWhat << " [" << c << "]";
    else
      EXPECT_NEAR(a_pActual[c], a_pExpected[c], 1e-6f * std::fmax(1.0f, std::fabs(a_pExpected[c]))) << a_rWhat << " [" << c << "]";
  }
}

// One pixel program with the state it must leave behind. The version matters to the arithmetic:
// adding c1 to v0 stops at 1 in ps.1.1 but reaches 1.25 in ps.1.4. The colour is compared even
// when the pixel is killed.
struct PixelCase
{
  const char* szVersion;
  const char* szText;
  float aExpected[4];  // r0
  // Expected of texkill when a tested coordinate is below 0, as with the x of t4, which is -0.5.
  bool bKilled;
  float fDepth;  // < 0: no depth written
};

// Inputs: see PixelInputs. The sampler reads back (u, v, w, stage / 8).
const PixelCase g_aPixelCases[] = {
  {"ps.1.1", "mov r0, v0", {0.25f, 0.5f, 0.75f, 1}, false, -1},
  {"ps.1.1", "add r0, v0, c1", {1, 0.5f, -0.25f, 1}, false, -1},  // clamped to [-1,1]
  {"ps.1.1", "mad_d2 r0, v0, c0, v1", {0.5625f, 0.125f, 0.4375f, 0.35f}, false, -1},
  {"ps.1.1", "sub_sat r0, v0, v1", {0, 0.5f, 0.25f, 0.8f}, false, -1},
  {"ps.1.1", "mov r0, -v0_bias", {0.25f, 0, -0.25f, -0.5f}, false, -1},
  {"ps.1.1", "mov r0, v0_bx2", {-0.5f, 0, 0.5f, 1}, false, -1},
  {"ps.1.1", "mov r0, -v0_bx2", {0.5f, 0, -0.5f, -1}, false, -1},
  {"ps.1.1", "mov r0, 1-v0", {0.75f, 0.5f, 0.25f, 0}, false, -1},
  {"ps.1.1", "mov r0, v0.a", {1, 1, 1, 1}, false, -1},
  {"ps.1.1", "mov r0, v0.b", {0.75f, 0.75f, 0.75f, 0.75f}, false, -1},
  {"ps.1.1", "mov r0, c2", {1, -1, 0.3f, 0}, false, -1},  // constants read clamped
  {"ps.1.1", "def c4, 2, -2, 0.5, 0\nmov r0, c4", {1, -1, 0.5f, 0}, false, -1},
  {"ps.1.1", "lrp r0, c0, v0, v1", {0.625f, 0.25f, 0.625f, 0.6f}, false, -1},
  {"ps.1.1", "dp3 r0, v0, c1", {-0.5f, -0.5f, -0.5f, -0.5f}, false, -1},
  {"ps.1.1", "mul_x2 r0, v0, v0", {0.125f, 0.5f, 1, 1}, false, -1},
  {"ps.1.1", "mul_x4 r0, v0, c3", {0.25f, 1, 0, 0}, false, -1},
  {"ps.1.1", "mov_x4_sat r0, -v0_bias", {1, 0, 0, 0}, false, -1},
  {"ps.1.1", "mov r0, v0\ncnd r0, r0.a, c1, c0", {1, 0, -1, 0.25f}, false, -1},
  {"ps.1.1", "mov r0, v1\ncnd r0, r0.a, c1, c0", {0.5f, 0.5f, 0.5f, 0.5f}, false, -1},
  {"ps.1.1", "mov r0, v0\nmov r0.rgb, r0.a\n+mov r0.a, r0.r", {1, 1, 1, 0.25f}, false, -1},  // the pair reads first
  {"ps.1.1", "tex t0\nmov r0, t0", {0.5f, 0.25f, 0, 0}, false, -1},
  {"ps.1.1", "texcoord t1\nmov r0, t1", {1, 0, 0, 1}, false, -1},
  {"ps.1.1", "texcoord t3\nmov r0, t3", {0.5f, 1, 1, 1}, false, -1},  // clamped to [0,1]
  {"ps.1.1", "tex t0\ntexbem t1, t0\nmov r0, t1", {1, 0.5f, 0, 0.125f}, false, -1},
  {"ps.1.1", "tex t0\ntexbeml t1, t0\nmov r0, t1", {0.75f, 0.25f, 0, 0.125f}, false, -1},
  {"ps.1.1", "tex t0\ntexbem t2, t0\nmov r0, t2", {1, 1, 0, 0.25f}, false, -1},  // a volume at stage 2 (GLSL)
  {"ps.1.1", "tex t0\ntexreg2ar t1, t0\nmov r0, t1", {0, 0.5f, 0, 0.125f}, false, -1},
  {"ps.1.1", "tex t0\ntexreg2gb t1, t0\nmov r0, t1", {0.25f, 0, 0, 0.125f}, false, -1},
  {"ps.1.1", "tex t0\ntexm3x2pad t1, t0\ntexm3x2tex t2, t0\nmov r0, t2", {0.5f, 0.75f, 0, 0.25f}, false, -1},
  {"ps.1.1", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3tex t3, t0\nmov r0, t3", {0.5f, 0.75f, 0.5f, 0.375f}, false, -1},
  {"ps.1.1", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3spec t3, t0, c0\nmov r0, t3",
   {0.32352941f, 0.73529412f, 0.32352941f, 0.375f}, false, -1},
  {"ps.1.1", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3vspec t3, t0\nmov r0, t3",
   {0.14705882f, 0.72058824f, 0.14705882f, 0.375f}, false, -1},
  {"ps.1.2", "tex t0\ntexdp3tex t1, t0\nmov r0, t1", {0.5f, 0, 0, 0.125f}, false, -1},
  {"ps.1.2", "tex t0\ntexdp3 t1, t0\nmov r0, t1", {0.5f, 0.5f, 0.5f, 0.5f}, false, -1},
  {"ps.1.2", "tex t0\ntexreg2rgb t1, t0\nmov r0, t1", {0.5f, 0.25f, 0, 0.125f}, false, -1},
  {"ps.1.2", "tex t0\ntexm3x3pad t1, t0\ntexm3x3pad t2, t0\ntexm3x3 t3, t0\nmov r0, t3", {0.5f, 0.75f, 0.5f, 1}, false, -1},
  {"ps.1.2", "tex t0\ntexm3x3pad t1, t0_bx2\ntexm3x3pad t2, t0_bx2\ntexm3x3 t3, t0_bx2\nmov r0, t3", {0, -0.5f, -1, 1}, false, -1},
  {"ps.1.2", "dp4 r0, v0, c1", {-0.25f, -0.25f, -0.25f, -0.25f}, false, -1},
  {"ps.1.2", "cmp r0, c1, v0, v1", {0.25f, 0.5f, 0.5f, 1}, false, -1},
  {"ps.1.3", "tex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, false, 0.6666667f},
  {"ps.1.1", "texkill t2\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, false, -1},
  {"ps.1.4", "add r0, v0, c1", {1.25f, 0.5f, -0.25f, 1.25f}, false, -1},
  {"ps.1.4", "mov_x8 r0, v0", {2, 4, 6, 8}, false, -1},
  {"ps.1.4", "mov_d8 r0, v0", {0.03125f, 0.0625f, 0.09375f, 0.125f}, false, -1},
  {"ps.1.4", "mov r0, -c1_x2", {-2, 0, 2, -0.5f}, false, -1},
  {"ps.1.4", "mul_x8 r0, c0, c1", {4, 0, -4, 1}, false, -1},
  {"ps.1.4", "mov_x8 r0, c1\nmov_x4 r0, r0", {8, 0, -8, 8}, false, -1},  // clamped to [-8,8]
  {"ps.1.4", "mad_sat r0.rb, v0, c0, c3", {0.375f, 0, 0.375f, 0}, false, -1},
  {"ps.1.4", "cnd r0, c1, v0, v1", {0.25f, 0, 0.5f, 0.2f}, false, -1},
  {"ps.1.4", "cmp r0, c1.b, v0, v1", {1, 0, 0.5f, 0.2f}, false, -1},
  {"ps.1.4", "texld r0, t0", {0.5f, 0.25f, 0, 0}, false, -1},
  {"ps.1.4", "texld r0, t1_dw.xyw", {2, 0, 0.5f, 0}, false, -1},
  {"ps.1.4", "texld r2, t3_dz.xyz\nmov r0, r2", {0.25f, 0.5f, 2, 0.25f}, false, -1},
  {"ps.1.4", "texcrd r0.rgb, t1\nmov r0.a, c0", {1, 0, 0, 0.5f}, false, -1},
  {"ps.1.4", "texld r1, t0\nphase\ntexld r0, r1", {0.5f, 0.25f, 0, 0}, false, -1},
  {"ps.1.4", "texld r1, t0\nbem r1.rg, c1, r1\nphase\ntexld r0, r1", {1.5f, 0.5f, 0, 0}, false, -1},
  {"ps.1.4", "texcrd r1.rgb, t4\nphase\ntexkill r1\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, true, -1},
  {"ps.1.4", "texkill t4\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, true, -1},
  {"ps.1.4", "texkill t5\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, false, -1},
  {"ps.1.4", "def c5, 0.25, 0.5, 0, 0\nmov r5, c5\nphase\ntexdepth r5\nmov r0, v0", {0.25f, 0.5f, 0.75f, 1}, false, 0.5f},
};

// Gives the coordinates back as the colour, so that a case can state which coordinates reached the
// sampler. Alpha tells the stage: 0.125 is stage 1 and 0.375 stage 3.
void Sampler(void* a_pUser, UINT a_uiStage, const float a_aCoords[4], float a_aColour[4])
{
  // The user pointer must point to a live int, which counts the samples taken.
  ++*static_cast<int*>(a_pUser);
  a_aColour[0] = a_aCoords[0];
  a_aColour[1] = a_aCoords[1];
  a_aColour[2] = a_aCoords[2];
  a_aColour[3] = float(a_uiStage) / 8.0f;
}

// Builds the inputs the pixel table is worked out from. The result keeps a_pSamples, so the
// counter must outlive it.
PixelInput PixelInputs(int* a_pSamples)
{
  PixelInput oInput = {};
  const float aColours[2][4] = {{0.25f, 0.5f, 0.75f, 1}, {1, 0, 0.5f, 0.2f}};
  // A sample of t0 gives (0.5, 0.25, 0). Its dot products with t1, t2 and t3 are 0.5, 0.75 and
  // 0.5, the coordinates that texm3x3tex samples with; texm3x2depth divides the first two, 0.5 /
  // 0.75 = 0.6667.
  const float aTexCoords[6][4] = {{0.5f, 0.25f, 0, 1}, {1, 0, 0, 0.5f},   {1, 1, 0, 0.25f},
                                  {0.5f, 1, 2, 0.5f},  {-0.5f, 0.5f, 0.5f, 1}, {0.25f, 0.25f, 0.25f, 0.25f}};
  // c2 goes past -1 and 1 on purpose: ps.1.1 must read (2, -3) as (1, -1).
  const float aConstants[4][4] = {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 0, -1, 0.25f}, {2, -3, 0.3f, 0}, {0.25f, 0.5f, 0, 0}};
  memcpy(oInput.aColours, aColours, sizeof(aColours));
  memcpy(oInput.aTexCoords, aTexCoords, sizeof(aTexCoords));
  memcpy(oInput.aConstants, aConstants, sizeof(aConstants));
  // For t0 sampled as (0.5, 0.25) the matrix adds (0.5, 0.5), so t1 moves from (1, 0) to (1.5,
  // 0.5). The luminance is 0 * 2 + 0.5 = 0.5, so texbeml expects (0.75, 0.25).
  for (UINT s = 1; s <= 2; ++s) oInput.aBumpEnv[s] = BumpEnv{{1, 0, 0, 2}, 2, 0.5f};
  oInput.pSample = Sampler;
  oInput.pUser = a_pSamples;
  return oInput;
}

// The version has to be the first line, ahead of the instructions and any def.
std::string Text(const char* a_szVersion, const char* a_szBody) { return std::string(a_szVersion) + "\n" + a_szBody + "\n"; }

}  // namespace

TEST(D3D8ShaderInterpreter, VertexInstructionsGiveTheirDocumentedResults)
{
  float aInputs[16][4], aConstants[96][4];
  VertexInputs(aInputs);
  VertexConstants(aConstants);
  for (const VertexCase& rCase : g_aVertexCases)
  {
    // Each case is assembled and decoded afresh, so a failure in the assembler or the decoder
    // shows up here too.
    D3D8ShaderCode::Program oProgram = Decode(Program(Text("vs.1.1", rCase.szText)));
    VertexOutput oOutput;
    RunVertex(oProgram, aInputs, aConstants, 96, &oOutput);
    // The program text goes along as the label, which names the failing case of the table.
    ExpectVector(oOutput.aTexCoords[0], rCase.aExpected, rCase.szText);
  }
}

TEST(D3D8ShaderInterpreter, VertexOutputsAndTheirDefaults)
{
  float aInputs[16][4], aConstants[96][4];
  VertexInputs(aInputs);
  VertexConstants(aConstants);
  VertexOutput oOutput;
  // Only oPos is written, so the other outputs must show their defaults: white diffuse, black
  // specular, (0, 0, 0, 1) in the texture coordinates, fog 1 and point size 0.
  RunVertex(Decode(Program("vs.1.1\nmov oPos, v0")), aInputs, aConstants, 96, &oOutput);
  const float aOne[4] = {1, 1, 1, 1}, aZero[4] = {0, 0, 0, 0}, aUnit[4] = {0, 0, 0, 1};
  ExpectVector(oOutput.aPosition, aInputs[0], "oPos");
  ExpectVector(oOutput.aDiffuse, aOne, "oD0");
  ExpectVector(oOutput.aSpecular, aZero, "oD1");
  for (UINT t = 0; t < 8; ++t) ExpectVector(oOutput.aTexCoords[t], aUnit, "oT");
  EXPECT_EQ(oOutput.fFog, 1.0f);
  EXPECT_EQ(oOutput.fPointSize, 0.0f);
  // The mask holds the position bit alone; a default must not count as written.
  EXPECT_EQ(oOutput.uiWritten, DWORD(D3D8ShaderCode::OUT_POSITION));

  RunVertex(Decode(Program("vs.1.1\nmov oD0, v1\nmov oD1, c4\nmov oFog, v0.z\nmov oPts.x, c6.y\nmov oT7, c5")), aInputs, aConstants, 96,
            &oOutput);
  ExpectVector(oOutput.aDiffuse, aInputs[1], "oD0");
  ExpectVector(oOutput.aSpecular, aConstants[4], "oD1");
  ExpectVector(oOutput.aTexCoords[7], aConstants[5], "oT7");
  // Fog takes the z of v0, which is 3, and the point size takes the y of c6, which is 6.
  EXPECT_EQ(oOutput.fFog, 3.0f);
  EXPECT_EQ(oOutput.fPointSize, 6.0f);

  // Constants past the count given read 0.
  RunVertex(Decode(Program("vs.1.1\nmov oT0, c4")), aInputs, aConstants, 4, &oOutput);
  // A count of 4 makes c0 to c3 valid, so c4 is the first register past the end although the array
  // behind it holds a value.
  ExpectVector(oOutput.aTexCoords[0], aZero, "c4 of 4 constants");
}

TEST(D3D8ShaderInterpreter, DefinedVertexConstantsLoadFromTheDeclaration)
{
  // The assembler hands def constants back apart from the function's tokens, in a form that
  // belongs in the vertex declaration.
  Assembled oProgram = Assemble("vs.1.1\ndef c20, 1, 2, 3, 4\nmov oT0, c20");
  ASSERT_EQ(oProgram.hResult, D3D_OK);
  std::vector<DWORD> aDeclaration = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3)};
  // They must go in before the end token, where decoding of the declaration stops.
  aDeclaration.insert(aDeclaration.end(), oProgram.aConstants.begin(), oProgram.aConstants.end());
  aDeclaration.push_back(D3DVSD_END());
  D3D8ShaderCode::Declaration oDeclaration;
  ASSERT_TRUE(D3D8ShaderCode::DecodeDeclaration(aDeclaration.data(), aDeclaration.size(), true, 96, &oDeclaration));
  // The constants start at zero, so the expected 1, 2, 3, 4 can only come from the declaration.
  float aInputs[16][4] = {}, aConstants[96][4] = {};
  // Has to run before the program, which reads c20 from this array and not from its own tokens.
  LoadDeclarationConstants(aDeclaration.data(), oDeclaration, aConstants, 96);
  VertexOutput oOutput;
  RunVertex(Decode(oProgram.aTokens), aInputs, aConstants, 96, &oOutput);
  const float aExpected[4] = {1, 2, 3, 4};
  ExpectVector(oOutput.aTexCoords[0], aExpected, "c20");
}

TEST(D3D8ShaderInterpreter, PixelInstructionsGiveTheirDocumentedResults)
{
  for (const PixelCase& rCase : g_aPixelCases)
  {
    std::string oText = Text(rCase.szVersion, rCase.szText);
    D3D8ShaderCode::Program oProgram = Decode(Program(oText));
    // Not checked in this loop, but the sampler increments it through the user pointer and so
    // needs it.
    int iSamples = 0;
    PixelInput oInput = PixelInputs(&iSamples);
    PixelOutput oOutput;
    RunPixel(oProgram, oInput, &oOutput);
    ExpectVector(oOutput.aColour, rCase.aExpected, oText);
    EXPECT_EQ(oOutput.bKilled, rCase.bKilled) << oText;
    // A negative depth in the table means that the program must not report one at all; otherwise
    // the value is compared below.
    EXPECT_EQ(oOutput.bDepth, rCase.fDepth >= 0.0f) << oText;
    if (rCase.fDepth >= 0.0f)
    {
      EXPECT_NEAR(oOutput.fDepth, rCase.fDepth, 1e-6f) << oText;
    }
  }
}

TEST(D3D8ShaderInterpreter, PixelEdgeCases)
{
  int iSamples = 0;
  PixelInput oInput = PixelInputs(&iSamples);
  PixelOutput oOutput;

  // Iterated colours clamp to [0,1]; a texture coordinate below 0 kills in 1.1.
  oInput.aColours[0][0] = 1.5f;
  oInput.aColours[0][1] = -0.5f;
  // t2 becomes (1, -0.001, 0, 0.25). One slightly negative component is enough to kill, whereas
  // the table's case with the unchanged t2 survives. The changed inputs stay in place for the runs
  // below.
  oInput.aTexCoords[2][1] = -0.001f;
  RunPixel(Decode(Program("ps.1.1\ntexkill t2\nmov r0, v0")), oInput, &oOutput);
  EXPECT_TRUE(oOutput.bKilled);
  EXPECT_EQ(oOutput.aColour[0], 1.0f);
  EXPECT_EQ(oOutput.aColour[1], 0.0f);

  // Without a sampler every texture reads 0; texture instructions sample once each.
  RunPixel(Decode(Program("ps.1.4\ntexld r0, t0\ntexld r1, t1\nadd r0, r0, r1")), oInput, &oOutput);
  // The two texld instructions account for both samples, so the texkill run before them took none.
  EXPECT_EQ(iSamples, 2);
  oInput.pSample = nullptr;
  RunPixel(Decode(Program("ps.1.4\ntexld r0, t0")), oInput, &oOutput);
  const float aZero[4] = {0, 0, 0, 0};
  ExpectVector(oOutput.aColour, aZero, "no sampler");

  // Depth: a zero divisor gives 1, results clamp to [0,1].
  RunPixel(Decode(Program("ps.1.4\ndef c5, 0.5, 0, 0, 0\nmov r5, c5\nphase\ntexdepth r5")), oInput, &oOutput);
  // 0.5 / 0 gives 1 by rule, not infinity.
  EXPECT_EQ(oOutput.fDepth, 1.0f);
  RunPixel(Decode(Program("ps.1.4\ndef c5, -0.5, 0.25, 0, 0\nmov r5, c5\nphase\ntexdepth r5")), oInput, &oOutput);
  // -0.5 / 0.25 is -2, which clamps to 0.
  EXPECT_EQ(oOutput.fDepth, 0.0f);
}

// ---------------------------------------------------------------------------
// Recorded draws

namespace {

using D3D8ShaderDraw = D3DX8DeviceFixture;

#pragma pack(push, 1)
// Packed to 12 + 4 + 4 = 20 bytes. The order and types must match the declaration in the test
// below, and the size is used as the stream's stride.
struct DrawVertex
{
  float aPosition[3];
  DWORD uiColour;
  short aShorts[2];
};
#pragma pack(pop)

}  // namespace

// Draws one triangle through the device and then runs the recorded draw's program on a single
// vertex, which covers the fetch from the buffer, the conversion of the element types and the
// constants.
TEST_F(D3D8ShaderDraw, AProgramRunsOnTheVerticesOfARecordedDraw)
{
  // Loads v0, v5 and v7. The program also reads v3, which is left out here and must come through
  // as (0, 0, 0, 1).
  const DWORD aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                                D3DVSD_REG(7, D3DVSDT_SHORT2), D3DVSD_END()};
  std::vector<DWORD> aFunction = Program("vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, v5\nmov oT0, v7\nmov oT1, v3");
  DWORD hShader = 0;
  ASSERT_EQ(m_pDevice->CreateVertexShader(aDeclaration, aFunction.data(), &hShader, 0), D3D_OK);
  const float aMatrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};  // the rows each output dots the position with
  ASSERT_EQ(m_pDevice->SetVertexShaderConstant(0, aMatrix, 4), D3D_OK);

  IDirect3DVertexBuffer8* pBuffer = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(3 * sizeof(DrawVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pBuffer), D3D_OK);
  BYTE* pData = nullptr;
  ASSERT_EQ(pBuffer->Lock(0, 0, &pData, 0), D3D_OK);
  for (UINT i = 0; i < 3; ++i)
  {
    // Vertex 2 has position (2, 1, -1) and shorts (-4, 7). The colour is red 1, green 0.2, blue 0
    // and alpha 128 / 255.
    DrawVertex oVertex = {{float(i), 1, -1}, 0x80FF3300u, {short(-2 * int(i)), 7}};
    memcpy(pData + i * sizeof(DrawVertex), &oVertex, sizeof(oVertex));
  }
  pBuffer->Unlock();
  m_pDevice->SetStreamSource(0, pBuffer, sizeof(DrawVertex));
  m_pDevice->SetVertexShader(hShader);
  m_pDevice->BeginScene();
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  m_pDevice->EndScene();
  // This reference is used only until the next draw; the later checks ask for the last record
  // again, as a growing list may move its elements.
  const D3D8DrawRecord& rDraw = D3D8Layer::GetDraws(m_pDevice).back();

  VertexOutput oOutput;
  ASSERT_TRUE(RunDrawVertex(m_pDevice, rDraw, 2, &oOutput));
  // The position (2, 1, -1, 1) is dotted with the four rows: the first three double it to (4, 2,
  // -2), and the last gives 2 + 2 - 3 + 1 = 2. Shorts arrive as plain numbers, with z and w filled
  // in as 0 and 1.
  const float aPosition[4] = {4, 2, -2, 2}, aColour[4] = {1, 0.2f, 0, 128 / 255.0f}, aShorts[4] = {-4, 7, 0, 1}, aMissing[4] = {0, 0, 0, 1};
  ExpectVector(oOutput.aPosition, aPosition, "oPos");
  ExpectVector(oOutput.aDiffuse, aColour, "oD0");
  ExpectVector(oOutput.aTexCoords[0], aShorts, "oT0");
  ExpectVector(oOutput.aTexCoords[1], aMissing, "an input the declaration does not load");
  EXPECT_FALSE(RunDrawVertex(m_pDevice, rDraw, 3, &oOutput));  // outside the draw

  // Fixed-function draws have no program.
  m_pDevice->SetVertexShader(D3DFVF_XYZ);
  // The same buffer is read with a stride of 12 to fit the bare position format; three vertices
  // need 36 of its 60 bytes.
  m_pDevice->SetStreamSource(0, pBuffer, 12);
  m_pDevice->BeginScene();
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  m_pDevice->EndScene();
  EXPECT_FALSE(RunDrawVertex(m_pDevice, D3D8Layer::GetDraws(m_pDevice).back(), 0, &oOutput));

  // The pixel constants and bump matrices in force at a draw.
  const float aConstant[4] = {0.25f, 0.5f, 0.75f, 1};
  m_pDevice->SetPixelShaderConstant(3, aConstant, 1);
  float fMatrix = -0.5f;
  DWORD uiBits;
  // Texture stage states are DWORDs, so a float state travels as its bit pattern. A plain
  // conversion would change the value.
  memcpy(&uiBits, &fMatrix, 4);
  m_pDevice->SetTextureStageState(2, D3DTSS_BUMPENVMAT10, uiBits);
  m_pDevice->BeginScene();
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  m_pDevice->EndScene();
  PixelInput oInput = {};
  FillPixelInput(D3D8Layer::GetDraws(m_pDevice).back(), &oInput);
  ExpectVector(oInput.aConstants[3], aConstant, "c3");
  // The matrix is stored as 00, 01, 10, 11, which puts BUMPENVMAT10 at index 2.
  EXPECT_EQ(oInput.aBumpEnv[2].aMatrix[2], -0.5f);

  // The buffer and the shader are taken out of use before they are released and deleted, so the
  // device doesn't keep them in its state when the fixture expects its count to fall to 0.
  m_pDevice->SetStreamSource(0, nullptr, 0);
  m_pDevice->SetVertexShader(D3DFVF_XYZ);
  m_pDevice->DeleteVertexShader(hShader);
  pBuffer->Release();
}

// ---------------------------------------------------------------------------
// GLSL

namespace {

// Stage 2 is a volume and stage 3 a cube, so that the table's programs also compile with samplers
// that take three coordinates.
const D3D8ShaderGLSL::SamplerKind g_aKinds[6] = {D3D8ShaderGLSL::SAMPLER_2D, D3D8ShaderGLSL::SAMPLER_2D,   D3D8ShaderGLSL::SAMPLER_3D,
                                                 D3D8ShaderGLSL::SAMPLER_CUBE, D3D8ShaderGLSL::SAMPLER_2D, D3D8ShaderGLSL::SAMPLER_2D};

// v0 and v3 come from stream 0 and v1 from stream 1. v2 is not declared, so the translator has to
// supply a default for programs that read it.
const DWORD g_aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3), D3DVSD_STREAM(1),
                                D3DVSD_REG(1, D3DVSDT_D3DCOLOR), D3DVSD_END()};

// The shell's "command -v" exits with 0 only when the program is found; its output is thrown away.
bool HasValidator() { return std::system("command -v glslangValidator >/dev/null 2>&1") == 0; }

// Translated programs, each with a main function around it, compiled by one
// run of the validator over all of them (a run per program cost about 0.2 s
// each); on failure each is compiled alone, so that the failing ones are named.
class ProgramBatch
{
public:
  // Wraps a translated program in a main that calls its entry function and writes it to a numbered
  // file. The extension matters, because the validator takes the shader stage from it: a vertex
  // program added third becomes program3.vert.
  void Add(const std::string& a_rSource, bool a_bVertex, const std::string& a_rWhat)
  {
    std::string oName = "program" + std::to_string(m_aPrograms.size() + 1) + (a_bVertex ? ".vert" : ".frag");
    std::string oMain = a_bVertex ? "void main()\n{\n  vec4 p, d0, d1;\n  vec4 t[8];\n  float f, s;\n  vs_main(p, d0, d1, t, f, s);\n"
                                    "  gl_Position = p + d0 + d1 + t[0] + t[7] + vec4(f, s, 0.0, 0.0);\n}\n"
                                  : "in vec4 iv0;\nin vec4 iv1;\nin vec4 it[6];\nout vec4 oColour;\n"
                                    "void main()\n{\n  vec4 t[6] = it;\n  ps_main(iv0, iv1, t, oColour);\n}\n";
    // The version line must come first in GLSL, and the translated source has none, so it is added
    // here.
    testsupport::TTempFolder::WriteFile(oName, "#version 330 core\n" + a_rSource + oMain);
    // The source is kept beside the label, so that a failure prints the GLSL the validator
    // refused.
    m_aPrograms.push_back({oName, a_rWhat + "\n" + a_rSource});
  }

  // Needs the files written by Add to be still in place, so the temporary folder must outlive this
  // call.
  void ExpectAllCompile() const
  {
    std::string oNames;
    for (const Program& rProgram : m_aPrograms) oNames += " " + rProgram.oName;
    // Exit status 0 for the joint run means that the programs compiled, and the separate runs are
    // skipped.
    if (std::system(("glslangValidator" + oNames + " > all.log 2>&1").c_str()) == 0) return;
    for (const Program& rProgram : m_aPrograms)
    {
      const int iStatus = std::system(("glslangValidator " + rProgram.oName + " > " + rProgram.oName + ".log 2>&1").c_str());
      EXPECT_EQ(iStatus, 0) << rProgram.oWhat << "\n" << testsupport::TTempFolder::ReadFile(rProgram.oName + ".log");
    }
  }

private:
  // Inside this class the name hides the assembling function Program that the tests call.
  struct Program
  {
    std::string oName;
    std::string oWhat;
  };
  std::vector<Program> m_aPrograms;
};

bool Contains(const std::string& a_rText, const std::string& a_rPart) { return a_rText.find(a_rPart) != std::string::npos; }

}  // namespace

TEST(D3D8ShaderGLSL, VertexSourceHasTheAgreedInterface)
{
  // Reads v0 to v3, of which v2 is missing from the declaration.
  std::vector<DWORD> aFunction = Program("vs.1.1\nm4x4 oPos, v0, c0\nmov oD0, v1\nmov oT0, v2\nmov oT1, v3");
  D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslateVertexShader(g_aDeclaration, aFunction.data());
  ASSERT_TRUE(oResult.bOk) << oResult.oError;
  const std::string& rSource = oResult.oSource;
  // The caller puts the version line in front, so a second one here would not compile.
  EXPECT_FALSE(Contains(rSource, "#version"));
  EXPECT_TRUE(Contains(rSource, "layout(location = 0) in vec4 v0;"));
  EXPECT_TRUE(Contains(rSource, "layout(location = 1) in vec4 v1;"));
  EXPECT_TRUE(Contains(rSource, "layout(location = 3) in vec4 v3;"));
  EXPECT_FALSE(Contains(rSource, "location = 2"));  // read but not declared: a local default
  EXPECT_TRUE(Contains(rSource, "vec4 v2 = vec4(0.0, 0.0, 0.0, 1.0);"));
  EXPECT_TRUE(Contains(rSource, "uniform vec4 vs_c[96];"));
  EXPECT_TRUE(Contains(rSource, "void vs_main(out vec4 oPos, out vec4 oD0, out vec4 oD1, out vec4 oT[8], out float oFog, out float oPts)"));
  EXPECT_FALSE(Contains(rSource, "vs_cr("));  // no relative addressing

  // A pixel program given to the vertex translator must fail and say why.
  D3D8ShaderGLSL::Result oBad = D3D8ShaderGLSL::TranslateVertexShader(g_aDeclaration, Program("ps.1.1\nmov r0, v0").data());
  EXPECT_FALSE(oBad.bOk);
  EXPECT_FALSE(oBad.oError.empty());
  // The register comes before any stream has been chosen, which makes the declaration invalid.
  const DWORD aBadDeclaration[] = {D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_END()};
  EXPECT_FALSE(D3D8ShaderGLSL::TranslateVertexShader(aBadDeclaration, aFunction.data()).bOk);
  EXPECT_FALSE(D3D8ShaderGLSL::TranslateVertexShader(nullptr, aFunction.data()).bOk);
}

TEST(D3D8ShaderGLSL, PixelSourceHasTheAgreedInterface)
{
  // In ps.1.4 the sampler follows the destination register and not the coordinate: "texld r2, t1"
  // samples stage 2, so ps_s2 is expected and ps_s1 is not.
  std::vector<DWORD> aFunction = Program("ps.1.4\ntexld r0, t0\ntexld r2, t1\ntexkill t3\nmul r0, r0, r2");
  D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslatePixelShader(aFunction.data(), g_aKinds);
  ASSERT_TRUE(oResult.bOk) << oResult.oError;
  const std::string& rSource = oResult.oSource;
  EXPECT_FALSE(Contains(rSource, "#version"));
  EXPECT_TRUE(Contains(rSource, "uniform vec4 ps_c[8];"));
  EXPECT_TRUE(Contains(rSource, "uniform sampler2D ps_s0;"));
  EXPECT_TRUE(Contains(rSource, "uniform sampler3D ps_s2;"));
  EXPECT_FALSE(Contains(rSource, "ps_s1"));
  EXPECT_FALSE(Contains(rSource, "ps_bumpenv"));
  EXPECT_FALSE(Contains(rSource, "gl_FragDepth"));
  // The translation of texkill.
  EXPECT_TRUE(Contains(rSource, "discard;"));
  EXPECT_TRUE(Contains(rSource, "void ps_main(in vec4 v0, in vec4 v1, in vec4 t[6], out vec4 r0)"));

  std::vector<DWORD> aBump = Program("ps.1.1\ntex t0\ntexbem t1, t0\ntexm3x2pad t2, t0\ntexm3x2tex t3, t0\nmov r0, t1");
  oResult = D3D8ShaderGLSL::TranslatePixelShader(aBump.data(), nullptr);  // every stage 2D
  ASSERT_TRUE(oResult.bOk) << oResult.oError;
  EXPECT_TRUE(Contains(oResult.oSource, "uniform vec4 ps_bumpenv[6];"));
  // Stage 3 is a cube in g_aKinds, so a 2D sampler here shows that null was taken as 2D.
  EXPECT_TRUE(Contains(oResult.oSource, "uniform sampler2D ps_s3;"));

  oResult = D3D8ShaderGLSL::TranslatePixelShader(Program("ps.1.4\ndef c0, 0.5, 0.5, 0, 0\nmov r5, c0\nphase\ntexdepth r5").data(), g_aKinds);
  ASSERT_TRUE(oResult.bOk);
  EXPECT_TRUE(Contains(oResult.oSource, "gl_FragDepth"));

  // The invalid kind sits at stage 1, which the program doesn't sample, and the call must still be
  // refused.
  const D3D8ShaderGLSL::SamplerKind aBadKinds[6] = {D3D8ShaderGLSL::SAMPLER_2D, D3D8ShaderGLSL::SamplerKind(3)};
  EXPECT_FALSE(D3D8ShaderGLSL::TranslatePixelShader(aFunction.data(), aBadKinds).bOk);
  EXPECT_FALSE(D3D8ShaderGLSL::TranslatePixelShader(Program("vs.1.1\nmov oPos, v0").data(), g_aKinds).bOk);
  EXPECT_FALSE(D3D8ShaderGLSL::TranslatePixelShader(nullptr, g_aKinds).bOk);
}

TEST(D3D8ShaderGLSL, EveryProgramOfTheTablesCompiles)
{
  // A missing tool skips the test, so the suite can pass on machines without it.
  if (!HasValidator()) GTEST_SKIP() << "glslangValidator is not installed (Debian's glslang-tools)";
  // Made before the batch, which writes its files and logs through this helper.
  testsupport::TTempFolder oFolder;
  ProgramBatch oBatch;
  for (const VertexCase& rCase : g_aVertexCases)
  {
    // The assembled tokens are a temporary that lives until the end of this statement, which is
    // long enough for the translation; the result owns its source text.
    D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslateVertexShader(g_aDeclaration, Program(Text("vs.1.1", rCase.szText)).data());
    ASSERT_TRUE(oResult.bOk) << oResult.oError;
    oBatch.Add(oResult.oSource, true, rCase.szText);
  }
  // Every output, relative addressing with defined registers.
  std::vector<DWORD> aRelative = Program("vs.1.1\nmov a0.x, v0.x\nmov oPos, c[a0.x + 3]\nmov oD1, v1\nmov oFog.x, v0.y\nmov oPts.x, v0.z\nmov oT7, v3");
  std::vector<DWORD> aWithDef = aRelative;
  const DWORD aDef[] = {D3DSIO_DEF, 0xA00F0004, 0x3F800000, 0x7F800000, 0, 0};  // c4 = (1, inf, 0, 0)
  // Goes in right after the version token. The six tokens are the opcode, the register and the
  // four values.
  aWithDef.insert(aWithDef.begin() + 1, aDef, aDef + 6);
  for (const std::vector<DWORD>* pTokens : {&aRelative, &aWithDef})
  {
    D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslateVertexShader(g_aDeclaration, pTokens->data());
    ASSERT_TRUE(oResult.bOk) << oResult.oError;
    // With a0 in the index the constant can't be named directly, so both variants must go through
    // the function vs_cr, which the interface test above expects to be absent without relative
    // addressing.
    EXPECT_TRUE(Contains(oResult.oSource, "vs_cr(a0 + 3)"));
    // Comparing addresses tells which of the two token lists this pass is on.
    oBatch.Add(oResult.oSource, true, pTokens == &aRelative ? "relative addressing" : "relative addressing with a definition");
  }
  for (const PixelCase& rCase : g_aPixelCases)
  {
    std::string oText = Text(rCase.szVersion, rCase.szText);
    D3D8ShaderGLSL::Result oResult = D3D8ShaderGLSL::TranslatePixelShader(Program(oText).data(), g_aKinds);
    ASSERT_TRUE(oResult.bOk) << oResult.oError;
    oBatch.Add(oResult.oSource, false, oText);
  }
  // Runs once after both tables, since starting the validator is the slow part.
  oBatch.ExpectAllCompile();
}
