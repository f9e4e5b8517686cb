// GLSL for Direct3D 8 shader programs: a vertex program (with its
// declaration) or a pixel program becomes GLSL 3.30 core source with no
// #version line, to be joined with a main function of the caller's. The
// programs are checked by the shared decoder (D3D8ShaderCode.h) first; a
// stream it refuses gives bOk false and its message in oError.
//
// Vertex source:
//   layout(location = N) in vec4 v<N>;   one per input register the declaration maps (N = 0-15)
//   uniform vec4 vs_c[96];
//   void vs_main(out vec4 oPos, out vec4 oD0, out vec4 oD1, out vec4 oT[8], out float oFog, out float oPts);
// oPos is in Direct3D clip space; the caller converts to GL's. Outputs the
// program leaves unwritten: oPos (0,0,0,1), oD0 (1,1,1,1), oD1 (0,0,0,0)
// (a vertex without colours under the fixed pipeline), oT (0,0,0,1), oFog 1
// (no fog) and oPts 0 (0: the point size comes from the render state; the
// decoder's uiWrittenOutputs tells whether a program writes it). An input
// register the program reads but the declaration does not map reads
// (0,0,0,1). A relative constant outside c0-c95 reads (0,0,0,0).
//
// Pixel source:
//   uniform vec4 ps_c[8];
//   uniform sampler2D|samplerCube|sampler3D ps_s0 .. ps_s5;   as a_aKinds says, for the stages the program samples
//   void ps_main(in vec4 v0, in vec4 v1, in vec4 t[6], out vec4 r0);   t[] are the texture coordinates
// Programs that use the bump-environment instructions (texbem, texbeml, bem)
// also declare
//   uniform vec4 ps_bumpenv[6];   per stage: (BUMPENVMAT00, BUMPENVMAT01, BUMPENVMAT10, BUMPENVMAT11)
//   uniform vec2 ps_bumplum[6];   per stage: (BUMPENVLSCALE, BUMPENVLOFFSET)
// texkill discards the fragment; texdepth and texm3x2depth write
// gl_FragDepth (ps_main then writes it on every path). Register values are
// clamped as Direct3D 8 does: [-1,1] for versions 1.1-1.3, [-8,8] for 1.4.
#pragma once

#include <string>

#include "Platform/D3D8/D3D8.h"

namespace D3D8ShaderGLSL {

struct Result
{
  bool bOk;
  std::string oSource;
  std::string oError;
};

enum SamplerKind
{
  SAMPLER_2D,
  SAMPLER_CUBE,
  SAMPLER_3D
};

// Vertex program: declaration tokens and function tokens (vs.1.1).
Result TranslateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction);

// Pixel program (ps.1.1-1.4); a_aKinds gives the texture kind bound at each stage 0-5.
Result TranslatePixelShader(const DWORD* a_pFunction, const SamplerKind a_aKinds[6]);

}  // namespace D3D8ShaderGLSL
