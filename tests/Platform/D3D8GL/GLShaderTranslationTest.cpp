// The GLSL translation of shader programs, run by OpenGL (off screen through
// EGL, Mesa's software renderer), against the layer's interpreter on the
// same sample inputs: a table of programs, one line each, every
// instruction's result reaching an output. Vertex programs are read back
// through transform feedback, pixel programs from a one-pixel float target
// (with its depth, and whether the pixel was killed).
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "D3D8/D3D8GLContext.h"
#include "D3D8/D3D8ShaderCode.h"
#include "D3D8/D3D8ShaderGLSL.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "D3DX8/D3DX8.h"

namespace gltranslation {

// Assembly text, one instruction a line, written with ';' for the line
// breaks so that a program fits on one line of the tables.
std::vector<DWORD> Assemble(const char* a_szProgram)
{
  // Works on a copy, since the tables' strings are constant. An empty result means that assembly
  // failed, and the message then names the program.
  std::string oText = a_szProgram;
  for (char& c : oText)
    if (c == ';') c = '\n';
  ID3DXBuffer* pShader = nullptr;
  ID3DXBuffer* pErrors = nullptr;
  const HRESULT hResult = D3DXAssembleShader(oText.c_str(), UINT(oText.size()), 0, nullptr, &pShader, &pErrors);
  std::vector<DWORD> aTokens;
  if (pErrors)
  {
    ADD_FAILURE() << a_szProgram << ": " << static_cast<const char*>(pErrors->GetBufferPointer());
    pErrors->Release();
  }
  if (hResult == D3D_OK && pShader)
  {
    const DWORD* pTokens = static_cast<const DWORD*>(pShader->GetBufferPointer());
    aTokens.assign(pTokens, pTokens + pShader->GetBufferSize() / 4);
  }
  if (pShader) pShader->Release();
  return aTokens;
}

// Equal as Direct3D's arithmetic can be reproduced by a GPU: the same
// infinity, or close relative to the size.
bool Close(float a_fGL, float a_fInterpreter)
{
  // A NaN matches only another NaN. It needs its own test because every comparison with NaN is
  // false, and the tolerance below would reject a matching pair.
  if (std::isnan(a_fGL) || std::isnan(a_fInterpreter)) return std::isnan(a_fGL) && std::isnan(a_fInterpreter);
  // Infinities are equal only with the same sign. Subtracting two of them would give NaN, so they
  // can't reach the last line.
  if (std::isinf(a_fGL) || std::isinf(a_fInterpreter)) return a_fGL == a_fInterpreter;
  // The tolerance is absolute up to a size of one and relative above it: 2e-5 for a wanted value
  // of 0.1, but 0.02 for 1000. Without the floor of one, results near zero would have to match
  // almost exactly.
  return std::fabs(a_fGL - a_fInterpreter) <= 2e-5f * std::fmax(1.0f, std::fabs(a_fInterpreter));
}

// Formats values for the failure messages; the count is 2 for the fog and point size pair.
std::string Vec(const float* a_pValues, int a_iCount = 4)
{
  std::string oText = "(";
  for (int i = 0; i < a_iCount; i++) oText += (i ? ", " : "") + std::to_string(a_pValues[i]);
  return oText + ")";
}

// Returns the shader even when it doesn't compile. The failure is recorded with the log and the
// full source, since the source is generated and can't be looked up elsewhere.
GLuint CompileShader(GLenum a_eKind, const std::string& a_rSource)
{
  const GLuint uiShader = glCreateShader(a_eKind);
  const char* szSource = a_rSource.c_str();
  glShaderSource(uiShader, 1, &szSource, nullptr);
  glCompileShader(uiShader);
  GLint iOk = 0;
  glGetShaderiv(uiShader, GL_COMPILE_STATUS, &iOk);
  if (!iOk)
  {
    char szLog[4096] = {};
    glGetShaderInfoLog(uiShader, sizeof(szLog), nullptr, szLog);
    ADD_FAILURE() << szLog << "\n" << a_rSource;
  }
  return uiShader;
}

// Takes over both shaders: they are deleted here and the caller keeps only the program. A fragment
// shader of 0 makes a vertex-only program, and an empty feedback list one that captures nothing.
GLuint LinkProgram(GLuint a_uiVertex, GLuint a_uiFragment, const std::vector<const char*>& a_rFeedback)
{
  const GLuint uiProgram = glCreateProgram();
  glAttachShader(uiProgram, a_uiVertex);
  if (a_uiFragment) glAttachShader(uiProgram, a_uiFragment);
  // The captured outputs are fixed at link time, so they must be named before glLinkProgram.
  // Interleaved means that one vertex's outputs lie together, in the order of the list.
  if (!a_rFeedback.empty()) glTransformFeedbackVaryings(uiProgram, GLsizei(a_rFeedback.size()), a_rFeedback.data(), GL_INTERLEAVED_ATTRIBS);
  glLinkProgram(uiProgram);
  GLint iOk = 0;
  glGetProgramiv(uiProgram, GL_LINK_STATUS, &iOk);
  if (!iOk)
  {
    char szLog[4096] = {};
    glGetProgramInfoLog(uiProgram, sizeof(szLog), nullptr, szLog);
    ADD_FAILURE() << szLog;
  }
  // An attached shader is only marked for deletion here; it goes away with the program.
  glDeleteShader(a_uiVertex);
  if (a_uiFragment) glDeleteShader(a_uiFragment);
  return uiProgram;
}

// A one-pixel float target with its depth, bound while it lives (drawing
// needs a complete framebuffer, even with nothing rasterised).
class PixelTarget
{
public:
  // Binds its textures on whichever texture unit is active, so it has to be built before the stage
  // textures are bound or it would displace one of them. It also sets the viewport to its single
  // pixel.
  PixelTarget()
  {
    glGenTextures(2, m_auiTextures);
    glBindTexture(GL_TEXTURE_2D, m_auiTextures[0]);
    // A float format keeps negative results and those above one, which a normalised format would
    // clamp.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, m_auiTextures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &m_uiFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_auiTextures[0], 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_auiTextures[1], 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 1, 1);
  }
  // Goes back to the default framebuffer before the names are deleted. The OpenGL context must
  // still be current at this point.
  ~PixelTarget()
  {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_uiFramebuffer);
    glDeleteTextures(2, m_auiTextures);
  }
  // A copy would delete the same OpenGL names a second time.
  PixelTarget(const PixelTarget&) = delete;
  PixelTarget& operator=(const PixelTarget&) = delete;

private:
  GLuint m_auiTextures[2] = {};
  GLuint m_uiFramebuffer = 0;
};

// ---------------------------------------------------------------------------
// Vertex programs: v0-v3 as four floats each.

const DWORD s_aVertexDeclaration[] = {D3DVSD_STREAM(0),
                                      D3DVSD_REG(0, D3DVSDT_FLOAT4),
                                      D3DVSD_REG(1, D3DVSDT_FLOAT4),
                                      D3DVSD_REG(2, D3DVSDT_FLOAT4),
                                      D3DVSD_REG(3, D3DVSDT_FLOAT4),
                                      D3DVSD_END()};

// Each sample vertex: v0-v3. Zeros, ones, negatives, large and small
// values, so that rcp, rsq, log, lit and the comparisons meet their edges.
const float s_aVertexSamples[][4][4] = {
    {{0.5f, -1.25f, 2.0f, 1.0f}, {3.0f, 0.25f, -0.75f, 2.0f}, {-1.5f, 1.5f, 0.0f, 4.0f}, {0.3f, 0.6f, 0.9f, 1.0f}},
    {{-2.7f, 0.0f, 7.5f, 0.0f}, {0.0f, -3.5f, 1.0f, -0.5f}, {2.25f, -0.125f, 5.0f, 16.0f}, {1.0f, 0.0f, 0.5f, 0.0f}},
    {{11.125f, 3.75f, -0.5f, -3.0f}, {-0.25f, 0.8f, 0.4f, 1e-3f}, {0.0f, 0.0f, -2.0f, -8.5f}, {-0.4f, 0.2f, 30.0f, 200.0f}},
    {{1.0f, 1.0f, 1.0f, 1e6f}, {0.75f, 0.75f, -0.75f, 1.0f}, {0.1f, -0.1f, 0.2f, 0.5f}, {2.0f, -4.0f, 3.0f, -127.0f}},
};
// Four samples, each 4 registers of 4 floats. That makes 64 bytes a sample, the stride of the
// vertex buffer.
constexpr int kNumVertexSamples = int(sizeof(s_aVertexSamples) / sizeof(s_aVertexSamples[0]));

// c0-c95, every register different.
void VertexConstants(float (*a_pConstants)[4])
{
  // The components repeat every 7, 11, 5 and 13 registers. These periods share no factor, so no
  // two of the 96 registers match in full: c7.x is 0.5 like c0.x, but c7.y is -0.125 where c0.y is
  // -1. A read of the wrong register therefore shows in the result.
  for (int i = 0; i < 96; i++)
  {
    a_pConstants[i][0] = 0.5f + 0.25f * float(i % 7);
    a_pConstants[i][1] = -1.0f + 0.125f * float(i % 11);
    a_pConstants[i][2] = 2.0f - 0.375f * float(i % 5);
    a_pConstants[i][3] = 0.75f - 0.0625f * float(i % 13);
  }
}

// The outputs read back per vertex, in this order.
const char* const s_aszVertexOutputs[] = {"xPos", "xD0", "xD1", "xT0", "xT1", "xT2", "xT3", "xT4", "xT5", "xT6", "xT7", "xFogPts"};
// Eleven vec4 outputs and one vec2, 46 floats in all: fog is float 44 and point size float 45. It
// must follow any change to s_aszVertexOutputs.
constexpr int kVertexFloats = 11 * 4 + 2;

// An instruction reads one input register at most: the others come through
// temporaries.
const char* const s_aszVertexPrograms[] = {
    "vs.1.1; mov oPos, v0; mov oD0, -v1.wzyx; mov oD1.xz, v2.y; mov oT0, c5",
    "vs.1.1; mov r1, v1; mov r3, v3; add oT0, v0, r1; sub oT1, v2, -r3.zxyw; mul oT2, v1, c7; mad oT3, v0, c3, -r1",
    "vs.1.1; mov r1, v1; mov r2, v2; min oT0, v0, r1; max oT1, v3, r2; slt oT2, v0, r2; sge oT3, v3, r1",
    "vs.1.1; mov r1, v1; mov r0, v0; dp3 oT0, v0, r1; dp4 oT1, v2, c4; dp3 oT2.y, v3, -r0",
    "vs.1.1; rcp oT0, v0.w; rcp oT1, v1.w; rsq oT2, v2.w; rsq oT3.xw, v3.w",
    "vs.1.1; exp oT0, v0.w; log oT1, v1.w; log oT2, v3.w; exp oT3, v2.x",
    "vs.1.1; expp oT0, v0.w; expp oT1, v2.x; logp oT2, v1.w; logp oT3, v2.w",
    "vs.1.1; lit oT0, v0; lit oT1, v1; lit oT2, v3.yxzw; lit oT3, v2",
    "vs.1.1; mov r1, v1; mov r3, v3; dst oT0, v0, r1; dst oT1, v2, r3; frc oT2.xy, v0; frc oT3.xy, -v2",
    "vs.1.1; m4x4 oT0, v0, c8; m4x3 oT1, v1, c12; m3x4 oT2, v2, c16; m3x3 oT3, v3, c20; m3x2 oT4, v0, c24",
    "vs.1.1; mov a0.x, v3.x; mov oT0, c[a0.x + 10]; mov oT1, c[a0.x]; mov a0.x, v1.y; mov oT2, c[a0.x + 95]",
    "vs.1.1; def c9, 1.5, -2.5, 0.25, 8.0; mov oT0, c9; add oT1, c9, v0; mov a0.x, v3.x; mov oT2, c[a0.x + 8]",
    "vs.1.1; mov r0, v0; mul r1, r0, v1; add r0, r1, r0; mov oT0, r0; mov oT1, r1.yzxw",
    "vs.1.1; mov oFog, v1.y; mov oPts, v2.w; mov oT7, v3; mov oT6.w, v0.x",
};

// The program run on every sample by OpenGL and by the interpreter.
void CompareVertexProgram(const char* a_szProgram)
{
  // Adds the program's text to every failure reported below, including those from the helpers.
  SCOPED_TRACE(a_szProgram);
  const std::vector<DWORD> aTokens = Assemble(a_szProgram);
  // A fatal assertion leaves only this function, so the remaining programs of the table still run.
  ASSERT_FALSE(aTokens.empty());
  // The same tokens go both ways: translated to GLSL here, decoded for the interpreter below.
  const D3D8ShaderGLSL::Result oGLSL = D3D8ShaderGLSL::TranslateVertexShader(s_aVertexDeclaration, aTokens.data());
  ASSERT_TRUE(oGLSL.bOk) << oGLSL.oError;
  D3D8ShaderCode::Program oProgram;
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aTokens.data(), aTokens.size(), D3D8ShaderCode::KIND_VERTEX, &oProgram));

  // The version line has to come first in a shader, so it is put before the translated source. The
  // text added after it declares the captured outputs and a main that calls vs_main and copies its
  // results into them.
  std::string oSource = "#version 330 core\n" + oGLSL.oSource;
  oSource += "out vec4 xPos, xD0, xD1, xT0, xT1, xT2, xT3, xT4, xT5, xT6, xT7;\nout vec2 xFogPts;\n"
             "void main()\n{\n  vec4 oPos, oD0, oD1, oT[8];\n  float oFog, oPts;\n"
             "  vs_main(oPos, oD0, oD1, oT, oFog, oPts);\n"
             "  xPos = oPos; xD0 = oD0; xD1 = oD1;\n"
             "  xT0 = oT[0]; xT1 = oT[1]; xT2 = oT[2]; xT3 = oT[3]; xT4 = oT[4]; xT5 = oT[5]; xT6 = oT[6]; xT7 = oT[7];\n"
             "  xFogPts = vec2(oFog, oPts);\n  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);\n}\n";
  // No fragment shader is needed, because the results are captured before rasterisation.
  const GLuint uiProgram = LinkProgram(CompileShader(GL_VERTEX_SHADER, oSource), 0,
                                       std::vector<const char*>(std::begin(s_aszVertexOutputs), std::end(s_aszVertexOutputs)));
  float aaConstants[96][4];
  VertexConstants(aaConstants);
  glUseProgram(uiProgram);
  // glUniform acts on the current program, so glUseProgram has to come first. The same array of
  // constants is handed to the interpreter later.
  glUniform4fv(glGetUniformLocation(uiProgram, "vs_c"), 96, &aaConstants[0][0]);

  PixelTarget oTarget;
  GLuint uiArray = 0, uiInputs = 0, uiOutputs = 0;
  glGenVertexArrays(1, &uiArray);
  glBindVertexArray(uiArray);
  glGenBuffers(1, &uiInputs);
  glBindBuffer(GL_ARRAY_BUFFER, uiInputs);
  glBufferData(GL_ARRAY_BUFFER, sizeof(s_aVertexSamples), s_aVertexSamples, GL_STATIC_DRAW);
  for (GLuint r = 0; r < 4; r++)
  {
    glEnableVertexAttribArray(r);
    // Attribute r reads register v<r> of each sample. For r = 2 the offset is 32 bytes, and the
    // stride of 64 steps to the next sample.
    glVertexAttribPointer(r, 4, GL_FLOAT, GL_FALSE, sizeof(s_aVertexSamples[0]), reinterpret_cast<void*>(uintptr_t(r * 16)));
  }
  glGenBuffers(1, &uiOutputs);
  glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, uiOutputs);
  // Room for every sample's outputs: 4 samples * 46 floats * 4 bytes = 736 bytes.
  glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, kNumVertexSamples * kVertexFloats * 4, nullptr, GL_STATIC_READ);
  glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, uiOutputs);
  // Nothing is to be drawn; only the captured outputs count.
  glEnable(GL_RASTERIZER_DISCARD);
  // Points keep one captured record per vertex, in drawing order, so sample v starts at float v *
  // 46.
  glBeginTransformFeedback(GL_POINTS);
  glDrawArrays(GL_POINTS, 0, kNumVertexSamples);
  glEndTransformFeedback();
  glDisable(GL_RASTERIZER_DISCARD);
  std::vector<float> aGL(size_t(kNumVertexSamples) * kVertexFloats);
  // Has to be read before the buffer is deleted below.
  glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, GLsizeiptr(aGL.size() * 4), aGL.data());
  // OpenGL holds an error until it is asked for, so this one check covers the whole sequence
  // above.
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glDeleteBuffers(1, &uiOutputs);
  glDeleteBuffers(1, &uiInputs);
  glDeleteVertexArrays(1, &uiArray);
  glDeleteProgram(uiProgram);

  for (int v = 0; v < kNumVertexSamples; v++)
  {
    float aaInputs[16][4];
    // The declaration feeds only v0-v3. The other input registers get (0, 0, 0, 1), Direct3D's
    // default for missing components.
    for (int r = 0; r < 16; r++)
      for (int c = 0; c < 4; c++) aaInputs[r][c] = r < 4 ? s_aVertexSamples[v][r][c] : (c == 3 ? 1.0f : 0.0f);
    D3D8ShaderInterpreter::VertexOutput oOut;
    // The count of 96 goes along because relative addressing can leave the range. Sample 2 has
    // v3.x = -0.4, which rounds down to -1, so c[a0.x] asks for a register before c0.
    D3D8ShaderInterpreter::RunVertex(oProgram, aaInputs, aaConstants, 96, &oOut);
    // The order must be that of s_aszVertexOutputs. The eight entries not given here start as null
    // and are filled with the texture coordinates by the next line.
    const float* apWanted[11] = {oOut.aPosition, oOut.aDiffuse, oOut.aSpecular};
    for (int t = 0; t < 8; t++) apWanted[3 + t] = oOut.aTexCoords[t];
    const float* pGot = &aGL[size_t(v) * kVertexFloats];
    // Output o takes floats o * 4 to o * 4 + 3: xT2 is the sixth, o = 5, at floats 20 to 23.
    // Outputs that a program doesn't write are compared too, so both sides must give them the same
    // value.
    for (int o = 0; o < 11; o++)
    {
      bool bSame = true;
      for (int c = 0; c < 4; c++) bSame = bSame && Close(pGot[o * 4 + c], apWanted[o][c]);
      EXPECT_TRUE(bSame) << s_aszVertexOutputs[o] << " of sample " << v << ": " << Vec(pGot + o * 4) << " against " << Vec(apWanted[o]);
    }
    const float aWantedFogPts[2] = {oOut.fFog, oOut.fPointSize};
    EXPECT_TRUE(Close(pGot[44], oOut.fFog) && Close(pGot[45], oOut.fPointSize))
        << "fog and point size of sample " << v << ": " << Vec(pGot + 44, 2) << " against " << Vec(aWantedFogPts, 2);
  }
}

// ---------------------------------------------------------------------------
// Pixel programs: the colours, texture coordinates, constants and bump
// environments of each sample are the same on both sides; every stage's
// texture is 2 x 2 texels, read at the nearest texel with coordinates
// clamped.

struct PixelSample
{
  // Registers v0 and v1.
  float aColours[2][4];
  // Registers t0-t5. Six stages are what ps.1.4 offers; the earlier versions use the first four.
  float aTexCoords[6][4];
  // Registers c0-c7. A def in a program takes the place of the value given here.
  float aConstants[8][4];
  // For each stage a 2 x 2 matrix, then the luminance scale and offset that texbeml uses.
  D3D8ShaderInterpreter::BumpEnv aBumpEnv[6];
};

// Some values lie below zero or above one so that clamping, cnd, cmp and texkill take both
// branches. For texkill t1, sample 0 has no negative coordinate and the pixel survives, while
// sample 1 has x = -0.4 and sample 2 has z = -0.3, which kill it.
const PixelSample s_aPixelSamples[] = {
    {{{0.2f, 0.4f, 0.6f, 0.8f}, {0.9f, 0.1f, 0.35f, 0.65f}},
     {{0.3f, 0.7f, 0.2f, 1.0f}, {0.8f, 0.15f, 0.6f, 0.5f}, {0.45f, 0.9f, 0.1f, 0.25f}, {0.6f, 0.3f, 0.75f, 0.7f}, {0.05f, 0.55f, 0.95f, 1.0f}, {0.7f, 0.7f, 0.2f, 0.3f}},
     {{0.5f, -0.25f, 0.75f, 0.6f}, {-0.9f, 0.3f, 0.1f, 0.45f}, {1.5f, -1.5f, 0.5f, 0.55f}, {0.25f, 0.5f, -0.75f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f}, {-0.6f, 0.8f, 0.0f, -0.2f}, {0.33f, 0.66f, 0.99f, 0.5f}, {0.7f, -0.1f, 0.45f, 0.52f}},
     {{{0.5f, -0.25f, 0.25f, 0.75f}, 2.0f, 0.25f}, {{0.1f, 0.3f, -0.4f, 0.2f}, 0.5f, 0.5f}, {{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0.0f},
      {{-0.5f, 0.5f, 0.5f, 0.5f}, 0.75f, 0.1f}, {{0.2f, 0.2f, 0.2f, 0.2f}, 1.5f, -0.25f}, {{0.0f, 1.0f, 1.0f, 0.0f}, 1.0f, 1.0f}}},
    {{{1.2f, -0.3f, 0.55f, 0.45f}, {0.0f, 1.0f, 0.5f, 0.2f}},
     {{0.65f, 0.2f, 0.8f, 2.0f}, {-0.4f, 0.9f, 0.3f, 0.25f}, {0.2f, 0.4f, -0.6f, 0.8f}, {0.9f, 0.6f, 0.3f, 0.4f}, {0.35f, -0.2f, 0.65f, 0.5f}, {0.15f, 0.85f, 0.45f, 0.6f}},
     {{-0.5f, 0.25f, -0.75f, 0.3f}, {0.9f, -0.3f, 0.6f, 0.55f}, {-1.5f, 1.5f, 0.4f, 0.45f}, {0.75f, -0.5f, 0.25f, -1.0f}, {0.8f, 0.7f, 0.6f, 0.5f}, {0.6f, -0.8f, 0.2f, 0.2f}, {-0.33f, 0.1f, 0.5f, 0.9f}, {0.05f, 0.95f, -0.45f, 0.48f}},
     {{{0.25f, 0.5f, -0.5f, 0.25f}, 1.0f, 0.5f}, {{-0.3f, 0.1f, 0.2f, 0.6f}, 2.0f, -0.5f}, {{0.0f, 1.0f, 1.0f, 0.0f}, 0.5f, 0.25f},
      {{0.5f, 0.5f, -0.5f, 0.5f}, 1.25f, 0.0f}, {{0.4f, -0.4f, 0.4f, 0.4f}, 0.5f, 0.75f}, {{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0.0f}}},
    {{{0.75f, 0.75f, 0.05f, 0.5f}, {0.4f, 0.6f, 0.8f, 1.0f}},
     {{0.1f, 0.1f, 0.9f, 0.5f}, {0.95f, 0.55f, -0.3f, 0.8f}, {0.6f, 0.35f, 0.85f, 0.1f}, {0.2f, 0.8f, 0.45f, 0.9f}, {0.7f, 0.25f, 0.15f, 0.35f}, {0.3f, 0.65f, 0.55f, 0.75f}},
     {{0.2f, 0.4f, 0.6f, 0.8f}, {-0.2f, -0.4f, -0.6f, -0.8f}, {0.0f, 1.0f, -1.0f, 0.5f}, {0.45f, 0.15f, 0.85f, 0.25f}, {-0.7f, 0.3f, 0.9f, 0.1f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.12f, 0.34f, 0.56f, 0.78f}, {0.9f, 0.8f, 0.7f, 0.6f}},
     {{{0.7f, -0.2f, 0.3f, 0.1f}, 0.25f, 0.5f}, {{0.5f, 0.5f, 0.5f, -0.5f}, 1.0f, 0.0f}, {{-0.25f, 0.25f, 0.75f, 0.5f}, 2.0f, -1.0f},
      {{0.3f, 0.3f, 0.3f, 0.3f}, 1.0f, 0.5f}, {{0.0f, -1.0f, 1.0f, 0.0f}, 0.5f, 0.5f}, {{0.6f, 0.1f, -0.1f, 0.6f}, 1.5f, 0.0f}}},
};
constexpr int kNumPixelSamples = int(sizeof(s_aPixelSamples) / sizeof(s_aPixelSamples[0]));

// Texel (x, y) of stage s.
void Texel(UINT a_uiStage, int a_iX, int a_iY, float* a_pColour)
{
  // Red and alpha depend on the stage, so sampling the wrong one is noticed. Texel (1, 0) of stage
  // 1 is (0.65, 0.2, 0.6, 0.65).
  a_pColour[0] = 0.1f + 0.5f * float(a_iX) + 0.05f * float(a_uiStage);
  a_pColour[1] = 0.2f + 0.6f * float(a_iY);
  a_pColour[2] = 0.9f - 0.3f * float(a_iX) - 0.4f * float(a_iY);
  a_pColour[3] = 0.55f + 0.1f * float(a_uiStage) - 0.25f * float(a_iX * a_iY);
}

int NearestTexel(float a_fCoord)
{
  // With two texels the border is at 0.5, and 0.5 itself belongs to the second. Coordinates out of
  // range clamp by themselves: -0.4 gives texel 0 and 2.0 gives texel 1.
  return a_fCoord < 0.5f ? 0 : 1;
}

// The interpreter's counterpart of the OpenGL textures, built on the same Texel. Only the first
// two coordinates are used, so any projective divide must be done before the call.
void SampleTexel(void*, UINT a_uiStage, const float a_aCoords[4], float a_aColour[4])
{
  Texel(a_uiStage, NearestTexel(a_aCoords[0]), NearestTexel(a_aCoords[1]), a_aColour);
}

// Each program ends with its result in r0, the only register read back. A new entry must do the
// same, or its instruction goes untested.
const char* const s_aszPixelPrograms[] = {
    // Arithmetic and source modifiers (1.1)
    "ps.1.1; mov r0, v0",
    "ps.1.1; add r0, v0, c0",
    "ps.1.1; sub r0, v1, c1",
    "ps.1.1; mul r0, v0, c2",
    "ps.1.1; mad r0, v0, c3, v1",
    "ps.1.1; lrp r0, c6, v0, v1",
    "ps.1.1; dp3 r0, v0_bx2, c5",
    "ps.1.1; mov r0.a, v0.a; cnd r0, r0.a, c1, c2",
    "ps.1.1; mov r0, 1-v1",
    "ps.1.1; mov r0, -c4",
    "ps.1.1; add r0, v0_bias, -v1_bx2",
    "ps.1.1; mul_x2 r0, v0, c7",
    "ps.1.1; mul_x4 r0, v1, c2",
    "ps.1.1; mad_d2 r0, c0, c1, v0",
    "ps.1.1; add_sat r0, v0, c2",
    "ps.1.1; mov r1, c0; mul r0.rgb, v0, r1; +add r0.a, r1, v1.b",
    "ps.1.1; def c3, 0.5, -0.75, 1.5, 0.25; add r0, c3, v0",
    // Texture instructions (1.1-1.3)
    "ps.1.1; tex t0; tex t3; add r0, t0, t3",
    "ps.1.1; texcoord t1; mov r0, t1",
    "ps.1.1; texkill t1; mov r0, v0",
    "ps.1.1; tex t0; texbem t1, t0; mov r0, t1",
    "ps.1.1; tex t0; texbeml t1, t0; mov r0, t1",
    "ps.1.1; tex t0; texreg2ar t1, t0; mov r0, t1",
    "ps.1.1; tex t1; texreg2gb t2, t1; mov r0, t2",
    "ps.1.1; texcoord t0; texm3x2pad t1, t0; texm3x2tex t2, t0; mov r0, t2",
    "ps.1.1; tex t0; texm3x2pad t1, t0_bx2; texm3x2tex t2, t0_bx2; mov r0, t2",
    "ps.1.1; texcoord t0; texm3x3pad t1, t0; texm3x3pad t2, t0; texm3x3tex t3, t0; mov r0, t3",
    "ps.1.1; texcoord t0; texm3x3pad t1, t0; texm3x3pad t2, t0; texm3x3spec t3, t0, c4; mov r0, t3",
    "ps.1.1; texcoord t0; texm3x3pad t1, t0; texm3x3pad t2, t0; texm3x3vspec t3, t0; mov r0, t3",
    "ps.1.2; dp4 r0, v0, c0",
    "ps.1.2; cmp r0, c1, v0, v1",
    "ps.1.2; tex t0; texreg2rgb t1, t0; mov r0, t1",
    "ps.1.2; texcoord t0; texdp3tex t1, t0; mov r0, t1",
    "ps.1.2; texcoord t2; texdp3 t3, t2; mov r0, t3",
    "ps.1.2; texcoord t0; texm3x3pad t1, t0; texm3x3pad t2, t0; texm3x3 t3, t0; mov r0, t3",
    "ps.1.3; texcoord t0; texm3x2pad t1, t0; texm3x2depth t2, t0; mov r0, v0",
    // 1.4: its range of [-8, 8], phases, dependent reads, bem and the
    // projected coordinates
    "ps.1.4; texld r0, t0",
    "ps.1.4; texld r1, t4; texld r2, t5; mul r0, r1, r2",
    "ps.1.4; texcrd r0.rgb, t1; mov r0.a, c0.b",
    "ps.1.4; texcrd r0.rgb, t0_dz.xyz; mov r0.a, v0.a",
    "ps.1.4; texcrd r1.rgb, t3_dw.xyw; mov r0, r1",
    "ps.1.4; texld r2, t0_dw.xyw; mov r0, r2",
    "ps.1.4; add_x4 r0, c2, c2",
    "ps.1.4; mul r0, c0_x2, v0",
    "ps.1.4; cnd r0, c5, v0, v1",
    "ps.1.4; cmp r0, c1, c2, v1",
    "ps.1.4; texcrd r1.rg, t1; bem r1.rg, c0, r1; phase; texld r2, r1; mov r0, r2",
    "ps.1.4; texcrd r1.rgb, t2; phase; texld r3, r1; add r0, r3, c4",
    "ps.1.4; texkill t1; mov r0, v1",
    "ps.1.4; mov r1, c1; phase; texkill r1; mov r0, v0",
    "ps.1.4; texcrd r5.rgb, t3; texdepth r5; mov r0, v1",
};

// Gives each test an off-screen OpenGL context of its own; the comparison functions rely on it
// being current.
class GLTranslationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string oError;
    m_pContext.reset(D3D8GLContext::CreateOffscreen(&oError));
    // A fatal failure in SetUp keeps googletest from running the test body, which would otherwise
    // call OpenGL without a context.
    ASSERT_NE(m_pContext, nullptr) << oError;
  }
  void TearDown() override { m_pContext.reset(); }

  std::unique_ptr<D3D8GLContext> m_pContext;
};

// The program run on every sample by OpenGL and by the interpreter.
void ComparePixelProgram(const char* a_szProgram)
{
  SCOPED_TRACE(a_szProgram);
  const std::vector<DWORD> aTokens = Assemble(a_szProgram);
  ASSERT_FALSE(aTokens.empty());
  // Zero-initialised, so all six stages take the sampler kind whose value is zero. It has to suit
  // the 2D textures bound below.
  const D3D8ShaderGLSL::SamplerKind aKinds[6] = {};
  const D3D8ShaderGLSL::Result oGLSL = D3D8ShaderGLSL::TranslatePixelShader(aTokens.data(), aKinds);
  ASSERT_TRUE(oGLSL.bOk) << oGLSL.oError;
  D3D8ShaderCode::Program oProgram;
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aTokens.data(), aTokens.size(), D3D8ShaderCode::KIND_PIXEL, &oProgram));

  // A triangle over the one pixel at depth 0.5 (0.75 in the target).
  const std::string oVertex = "#version 330 core\nvoid main()\n{\n"
                              "  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.5, 1.0);\n}\n";
  std::string oFragment = "#version 330 core\n" + oGLSL.oSource;
  // The coordinates are copied into a local array because a uniform can't be written to, whereas a
  // local can be passed to a function that changes it.
  oFragment += "uniform vec4 uV0, uV1;\nuniform vec4 uT[6];\nout vec4 oColour;\n"
               "void main()\n{\n  vec4 t[6];\n  for (int i = 0; i < 6; ++i) t[i] = uT[i];\n"
               "  vec4 r;\n  ps_main(uV0, uV1, t, r);\n  oColour = r;\n}\n";
  const GLuint uiProgram = LinkProgram(CompileShader(GL_VERTEX_SHADER, oVertex), CompileShader(GL_FRAGMENT_SHADER, oFragment), {});
  // Needed before the glUniform calls below, which set values in the current program.
  glUseProgram(uiProgram);

  // Comes before the stage textures: its constructor binds to the active unit, and the loop below
  // then puts the right texture on all six.
  PixelTarget oTarget;
  GLuint uiArray = 0;
  // OpenGL writes depth only while the depth test is enabled. GL_ALWAYS lets every fragment
  // through, whatever depth the program gives it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  // The depth clear for each sample obeys this mask too.
  glDepthMask(GL_TRUE);
  glGenVertexArrays(1, &uiArray);
  glBindVertexArray(uiArray);

  // Each stage's texture.
  GLuint auiTextures[6] = {};
  glGenTextures(6, auiTextures);
  for (UINT s = 0; s < 6; s++)
  {
    float aTexels[2][2][4];
    // The row index comes first because glTexImage2D reads the texels row by row, with x running
    // fastest.
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 2; x++) Texel(s, x, y, aTexels[y][x]);
    glActiveTexture(GL_TEXTURE0 + s);
    glBindTexture(GL_TEXTURE_2D, auiTextures[s]);
    // Stored as floats, the texels are the very values that SampleTexel returns.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 2, 2, 0, GL_RGBA, GL_FLOAT, aTexels);
    // The default minification filter expects mipmaps. With only one level the texture would be
    // incomplete and not give its texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Matches NearestTexel, which gives the edge texel for coordinates outside 0..1. The default,
    // repeat, would wrap -0.4 round to the second texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Stage s reads texture unit s. If the program doesn't use a stage, its sampler may have no
    // location; glUniform ignores the resulting -1, as it does for the other uniforms below.
    glUniform1i(glGetUniformLocation(uiProgram, ("ps_s" + std::to_string(s)).c_str()), GLint(s));
  }

  for (int iSample = 0; iSample < kNumPixelSamples; iSample++)
  {
    const PixelSample& rSample = s_aPixelSamples[iSample];
    glUniform4fv(glGetUniformLocation(uiProgram, "uV0"), 1, rSample.aColours[0]);
    glUniform4fv(glGetUniformLocation(uiProgram, "uV1"), 1, rSample.aColours[1]);
    glUniform4fv(glGetUniformLocation(uiProgram, "uT"), 6, &rSample.aTexCoords[0][0]);
    glUniform4fv(glGetUniformLocation(uiProgram, "ps_c"), 8, &rSample.aConstants[0][0]);
    float aBumpMatrices[6][4], aBumpLuminance[6][2];
    for (int s = 0; s < 6; s++)
    {
      // The four matrix entries travel as one vec4 and the scale and offset as one vec2, so the
      // structure is split into two arrays.
      memcpy(aBumpMatrices[s], rSample.aBumpEnv[s].aMatrix, 16);
      aBumpLuminance[s][0] = rSample.aBumpEnv[s].fScale;
      aBumpLuminance[s][1] = rSample.aBumpEnv[s].fOffset;
    }
    glUniform4fv(glGetUniformLocation(uiProgram, "ps_bumpenv"), 6, &aBumpMatrices[0][0]);
    glUniform2fv(glGetUniformLocation(uiProgram, "ps_bumplum"), 6, &aBumpLuminance[0][0]);
    // A marker far from any colour these programs produce. If the pixel is killed, nothing is
    // written and the marker is still there when read back.
    const float aUntouched[4] = {-123.0f, -123.0f, -123.0f, -123.0f};
    glClearBufferfv(GL_COLOR, 0, aUntouched);
    // Differs from the triangle's own 0.75, so a depth that was never written can't pass for one
    // that was.
    const float fClearDepth = 0.25f;
    glClearBufferfv(GL_DEPTH, 0, &fClearDepth);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    float aGot[4] = {}, fDepth = 0.0f;
    // Read as floats from a float target, so the values arrive without clamping or rounding to
    // bytes.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, aGot);
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The interpreter gets the same sample as the uniforms above. Whatever isn't copied stays
    // zero.
    D3D8ShaderInterpreter::PixelInput oInput = {};
    memcpy(oInput.aColours, rSample.aColours, sizeof(rSample.aColours));
    for (int s = 0; s < 6; s++)
    {
      memcpy(oInput.aTexCoords[s], rSample.aTexCoords[s], 16);
      oInput.aBumpEnv[s] = rSample.aBumpEnv[s];
    }
    memcpy(oInput.aConstants, rSample.aConstants, sizeof(rSample.aConstants));
    oInput.pSample = &SampleTexel;
    D3D8ShaderInterpreter::PixelOutput oWanted;
    D3D8ShaderInterpreter::RunPixel(oProgram, oInput, &oWanted);

    // An exact comparison works because the cleared value is stored unchanged in the float target.
    // Red and alpha are enough to recognise it.
    const bool bKilled = aGot[0] == aUntouched[0] && aGot[3] == aUntouched[3];
    EXPECT_EQ(bKilled, oWanted.bKilled) << "sample " << iSample;
    // A killed pixel has no colour or depth to compare. If only one side killed it, the check
    // above has already reported that.
    if (bKilled || oWanted.bKilled) continue;
    bool bSame = true;
    for (int c = 0; c < 4; c++) bSame = bSame && Close(aGot[c], oWanted.aColour[c]);
    EXPECT_TRUE(bSame) << "r0 of sample " << iSample << ": " << Vec(aGot) << " against " << Vec(oWanted.aColour);
    // A program that writes no depth leaves the triangle's: z = 0.5 becomes (0.5 + 1) / 2 = 0.75
    // in the target.
    EXPECT_TRUE(Close(fDepth, oWanted.bDepth ? oWanted.fDepth : 0.75f))
        << "depth of sample " << iSample << ": " << fDepth << " against " << (oWanted.bDepth ? oWanted.fDepth : 0.75f);
  }

  // The context serves the whole table, so each program removes its own objects. The target
  // removes itself when the function ends.
  glDeleteTextures(6, auiTextures);
  glDeleteVertexArrays(1, &uiArray);
  glDeleteProgram(uiProgram);
}

}  // namespace gltranslation

using gltranslation::GLTranslationTest;

TEST_F(GLTranslationTest, VertexProgramsGiveTheInterpretersResults)
{
  // All programs share the test's one context. A program that fails doesn't stop the loop, and its
  // text in the trace tells which one it was.
  for (const char* szProgram : gltranslation::s_aszVertexPrograms) gltranslation::CompareVertexProgram(szProgram);
}

TEST_F(GLTranslationTest, PixelProgramsGiveTheInterpretersResults)
{
  // Each program runs on all the samples before the next is assembled, so a failure names both the
  // program and the sample.
  for (const char* szProgram : gltranslation::s_aszPixelPrograms) gltranslation::ComparePixelProgram(szProgram);
}
