// Interpreter of decoded Direct3D 8 shader programs: a vertex program on one
// vertex, a pixel program on one pixel, with Direct3D 8's arithmetic (rcp and
// rsq of 0 give +inf, log of 0 gives -FLT_MAX, pixel registers clamp to
// [-1,1] in versions 1.1-1.3 and [-8,8] in 1.4, pixel constants to [-1,1] and
// colour inputs to [0,1]).
#pragma once

#include "Platform/D3D8/D3D8DrawBackend.h"
#include "Platform/D3D8/D3D8ShaderCode.h"

namespace D3D8ShaderInterpreter {

struct VertexOutput
{
  float aPosition[4];       // oPos, in clip space
  float aDiffuse[4];        // oD0
  float aSpecular[4];       // oD1
  float aTexCoords[8][4];   // oT0-oT7
  float fFog;               // oFog
  float fPointSize;         // oPts
  DWORD uiWritten;          // D3D8ShaderCode::VertexOutputBit of the outputs the program writes
};

// Runs a vertex program. a_aInputs holds v0-v15; a_pConstants the first
// a_uiConstantCount constant registers (registers past them, and relative
// reads outside c0-c95, read 0). Outputs the program does not write keep
// the defaults: oPos (0,0,0,1), oD0 (1,1,1,1), oD1 (0,0,0,0), oT (0,0,0,1),
// oFog 1, oPts 0.
void RunVertex(const D3D8ShaderCode::Program& a_rProgram, const float a_aInputs[16][4], const float (*a_pConstants)[4],
               UINT a_uiConstantCount, VertexOutput* a_pOutput);

// Loads the constants a declaration carries (D3DVSD_CONST) into a constant
// array of a_uiCount registers, as the device does when the shader is set.
void LoadDeclarationConstants(const DWORD* a_pDeclaration, const D3D8ShaderCode::Declaration& a_rDeclaration, float (*a_pConstants)[4],
                              UINT a_uiCount);

// A texture read of a pixel program: the colour of stage a_uiStage's texture
// at a_aCoords (u, v, w, q; a cube map reads a direction, a volume u, v, w).
typedef void (*SampleFunction)(void* a_pUser, UINT a_uiStage, const float a_aCoords[4], float a_aColour[4]);

struct BumpEnv
{
  float aMatrix[4];  // BUMPENVMAT00, 01, 10, 11
  float fScale;      // BUMPENVLSCALE
  float fOffset;     // BUMPENVLOFFSET
};

struct PixelInput
{
  float aColours[2][4];    // v0, v1 (iterated diffuse and specular)
  float aTexCoords[8][4];  // iterated texture coordinates of each stage
  float aConstants[8][4];  // c0-c7
  BumpEnv aBumpEnv[8];     // per stage
  SampleFunction pSample;  // null: every texture reads (0,0,0,0)
  void* pUser;
};

struct PixelOutput
{
  float aColour[4];  // r0
  bool bKilled;      // texkill removed the pixel
  bool bDepth;       // the program wrote a depth
  float fDepth;
};

void RunPixel(const D3D8ShaderCode::Program& a_rProgram, const PixelInput& a_rInput, PixelOutput* a_pOutput);

// Recorded draws ------------------------------------------------------------

// The input registers v0-v15 of a draw's vertex (its number: the value an
// index holds, or StartVertex + i) as the draw's vertex shader declaration
// loads them from the captured streams; registers the declaration does not
// load read (0,0,0,1). False for a fixed-function draw, a shader deleted
// since, or a vertex outside the capture.
bool ReadDrawVertex(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw, UINT a_uiVertex, float a_aInputs[16][4]);

// Runs the draw's vertex program on one of its vertices with the constants
// in force at the draw. False as for ReadDrawVertex, or when the shader has
// a declaration but no program.
bool RunDrawVertex(IDirect3DDevice8* a_pDevice, const D3D8DrawRecord& a_rDraw, UINT a_uiVertex, VertexOutput* a_pOutput);

// The pixel constants and bump-environment states in force at a draw.
void FillPixelInput(const D3D8DrawRecord& a_rDraw, PixelInput* a_pInput);

}  // namespace D3D8ShaderInterpreter
