// GLSL for decoded vertex and pixel programs. Each instruction becomes a
// block that computes its whole result into a temporary and then writes the
// destination's components, so a destination that is also a source reads
// its old value, as the interpreter does.
#include "D3D8/D3D8ShaderGLSL.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "D3D8/D3D8ShaderCode.h"

namespace D3D8ShaderGLSL {

namespace {

using namespace D3D8ShaderCode;

// Translates Direct3D 8 vertex and pixel token streams into GLSL functions named vs_main and
// ps_main. The two Translate functions decode their input first and return a failed Result with a
// message if that is refused; otherwise a writer walks the decoded instructions and builds text.
// Each writer gathers the statements in m_oBody, while Write puts uniforms, helper functions and
// register declarations ahead of them. Registers become local variables initialised on entry, so a
// read before any write is defined. A writer keeps a reference to its program and appends to its
// body, so it serves for one Write call while that program is alive.
const char g_aComponents[] = "xyzw";

// A float literal GLSL reads back as the same value.
std::string D3D8ShaderGLSLFloat(float a_fValue)
{
  char szText[48];
  // "%.9g" would print inf or nan, which are not GLSL literals, so these values are passed as
  // their bit pattern.
  if (!std::isfinite(a_fValue))
  {
    DWORD uiBits;
    memcpy(&uiBits, &a_fValue, 4);
    snprintf(szText, sizeof(szText), "uintBitsToFloat(0x%08Xu)", uiBits);
    return szText;
  }
  // Nine significant digits are enough to restore any 32-bit float exactly.
  snprintf(szText, sizeof(szText), "%.9g", double(a_fValue));
  std::string oText = szText;
  // A whole number prints without a point, and "3" would be an int in GLSL, so it becomes "3.0";
  // "1e+10" is already a float literal.
  if (oText.find_first_of(".e") == std::string::npos) oText += ".0";
  return oText;
}

std::string Vec4(const float* a_pValues)
{
  return "vec4(" + D3D8ShaderGLSLFloat(a_pValues[0]) + ", " + D3D8ShaderGLSLFloat(a_pValues[1]) + ", " + D3D8ShaderGLSLFloat(a_pValues[2]) + ", " + D3D8ShaderGLSLFloat(a_pValues[3]) + ")";
}

std::string Mask(UINT a_uiMask)
{
  std::string oText;
  // Letters come out in x, y, z, w order whatever the program wrote: mask 0xB gives "xyw". The
  // same text is used on both sides of an assignment, which keeps the components aligned.
  for (UINT c = 0; c < 4; ++c)
    if (a_uiMask & (1u << c)) oText += g_aComponents[c];
  return oText;
}

std::string Swizzle(const Param& a_rParam)
{
  std::string oText = ".";
  // All four components are written even for an identity swizzle, so every source is a vec4 and a
  // later ".w" picks the fourth swizzled component, not the register's own w.
  for (UINT c = 0; c < 4; ++c) oText += g_aComponents[a_rParam.aSwizzle[c] & 3];
  return oText;
}

std::string Number(UINT a_uiValue) { return std::to_string(a_uiValue); }

Result D3D8ShaderGLSLFailure(const std::string& a_rMessage)
{
  Result oResult;
  oResult.bOk = false;
  oResult.oError = a_rMessage;
  return oResult;
}

// ---------------------------------------------------------------------------
// Vertex programs

class VertexWriter
{
public:
  // Collects the def constants before any code is written, because Source needs to know which
  // registers have a literal value. If a register is defined twice, the later values win.
  VertexWriter(const Program& a_rProgram, const Declaration& a_rDeclaration) : m_rProgram(a_rProgram), m_rDeclaration(a_rDeclaration)
  {
    for (const Instruction& rInstruction : a_rProgram.aInstructions)
      if (rInstruction.uiOpcode == D3DSIO_DEF && rInstruction.oDest.uiNumber < kVertexConstants)
      {
        // One bit per register in three 32-bit words: c37 is bit 5 of word 1. The bound check
        // above keeps the index inside the 96 registers.
        m_uiDefined[rInstruction.oDest.uiNumber / 32] |= 1u << (rInstruction.oDest.uiNumber % 32);
        memcpy(m_aDefined[rInstruction.oDest.uiNumber], rInstruction.aDefine, 16);
      }
  }

  std::string Write();

private:
  bool Defined(UINT a_uiRegister) const { return a_uiRegister < kVertexConstants && (m_uiDefined[a_uiRegister / 32] >> (a_uiRegister % 32)) & 1; }
  std::string Source(const Param& a_rParam, UINT a_uiRow) const;
  std::string Dest(const Param& a_rDest) const;
  void Emit(const D3D8ShaderCode::Instruction& a_rInstruction);

  const Program& m_rProgram;
  const Declaration& m_rDeclaration;
  DWORD m_uiDefined[3] = {0, 0, 0};
  float m_aDefined[kVertexConstants][4] = {};
  std::string m_oBody;
};

// Builds the text of one source operand. a_uiRow is added to the register number so that the
// matrix macros can step through their rows: with c4 as the matrix, row 2 reads c6.
std::string VertexWriter::Source(const Param& a_rParam, UINT a_uiRow) const
{
  UINT uiNumber = a_rParam.uiNumber + a_uiRow;
  std::string oRegister;
  switch (a_rParam.uiFile)
  {
  case FILE_TEMP: oRegister = "r" + Number(uiNumber); break;
  case FILE_INPUT: oRegister = "v" + Number(uiNumber); break;
  case FILE_CONST:
    // The address is known only when the shader runs, so a relative read can't be replaced by a
    // literal here; vs_cr makes the choice between def values and uniforms at run time.
    if (a_rParam.bRelative)
      oRegister = "vs_cr(a0 + " + Number(uiNumber) + ")";
    else if (Defined(uiNumber))
      oRegister = Vec4(m_aDefined[uiNumber]);
    else
      oRegister = "vs_c[" + Number(uiNumber) + "]";
    break;
  default: oRegister = "vec4(0.0)"; break;
  }
  std::string oText = oRegister + Swizzle(a_rParam);
  // The parentheses keep the sign with its operand when the text is placed after another operator,
  // as in "a - (-b)".
  return a_rParam.uiModifier == SRC_NEG ? "(-" + oText + ")" : oText;
}

std::string VertexWriter::Dest(const Param& a_rDest) const
{
  switch (a_rDest.uiFile)
  {
  case FILE_TEMP: return "r" + Number(a_rDest.uiNumber);
  // Fog and point size go to vec4 locals rather than the float outputs, so an ordinary write mask
  // can be applied to them; vs_main copies their x at the end.
  case FILE_RASTOUT: return a_rDest.uiNumber == D3DSRO_POSITION ? "oPos" : a_rDest.uiNumber == D3DSRO_FOG ? "vs_fog" : "vs_pts";
  case FILE_ATTROUT: return a_rDest.uiNumber == 0 ? "oD0" : "oD1";
  case FILE_TEXCRDOUT: return "oT[" + Number(a_rDest.uiNumber) + "]";
  default: return "";
  }
}

// Appends one block for an instruction. The operand texts are either a swizzled register or
// parenthesised, so they can be joined with operators without changing precedence.
void VertexWriter::Emit(const D3D8ShaderCode::Instruction& a_rInstruction)
{
  DWORD uiOpcode = a_rInstruction.uiOpcode;
  if (uiOpcode == D3DSIO_NOP || uiOpcode == D3DSIO_DEF) return;
  std::string a = Source(a_rInstruction.aSources[0], 0);
  std::string b = a_rInstruction.uiSourceCount > 1 ? Source(a_rInstruction.aSources[1], 0) : "";
  std::string c = a_rInstruction.uiSourceCount > 2 ? Source(a_rInstruction.aSources[2], 0) : "";
  std::string oValue;
  UINT uiMask = 0xF;
  switch (uiOpcode)
  {
  case D3DSIO_MOV: oValue = a; break;
  case D3DSIO_ADD: oValue = a + " + " + b; break;
  case D3DSIO_SUB: oValue = a + " - " + b; break;
  case D3DSIO_MUL: oValue = a + " * " + b; break;
  case D3DSIO_MAD: oValue = a + " * " + b + " + " + c; break;
  case D3DSIO_MIN: oValue = "vs_min(" + a + ", " + b + ")"; break;
  case D3DSIO_MAX: oValue = "vs_max(" + a + ", " + b + ")"; break;
  // The bvec4 converts to 1.0 where the comparison holds and 0.0 elsewhere, component by
  // component.
  case D3DSIO_SLT: oValue = "vec4(lessThan(" + a + ", " + b + "))"; break;
  case D3DSIO_SGE: oValue = "vec4(greaterThanEqual(" + a + ", " + b + "))"; break;
  case D3DSIO_DP3: oValue = "vec4(vs_dot3(" + a + ", " + b + "))"; break;
  case D3DSIO_DP4: oValue = "vec4(vs_dot4(" + a + ", " + b + "))"; break;
  // Scalar instructions take the fourth swizzled component: a source of r1.x is written r1.xxxx,
  // whose .w is r1.x. The result is replicated to all four components before masking.
  case D3DSIO_RCP: oValue = "vec4(vs_rcp((" + a + ").w))"; break;
  case D3DSIO_RSQ: oValue = "vec4(vs_rsq((" + a + ").w))"; break;
  case D3DSIO_EXP: oValue = "vec4(exp2((" + a + ").w))"; break;
  case D3DSIO_LOG: oValue = "vec4(vs_log((" + a + ").w))"; break;
  case D3DSIO_EXPP: oValue = "vs_expp((" + a + ").w)"; break;
  case D3DSIO_LOGP: oValue = "vs_logp((" + a + ").w)"; break;
  case D3DSIO_LIT: oValue = "vs_lit(" + a + ")"; break;
  // The operands are combined per component as (1, a.y * b.y, a.z, b.w), so a supplies z and b
  // supplies w.
  case D3DSIO_DST: oValue = "vec4(1.0, (" + a + ").y * (" + b + ").y, (" + a + ").z, (" + b + ").w)"; break;
  case D3DSIO_FRC: oValue = a + " - floor(" + a + ")"; break;
  case D3DSIO_M4x4:
  case D3DSIO_M4x3:
  case D3DSIO_M3x4:
  case D3DSIO_M3x3:
  case D3DSIO_M3x2:
  {
    // A matrix macro becomes one dot product per row, all computed before the destination is
    // written; a destination equal to the vector source therefore doesn't disturb later rows. M4x3
    // uses four-component products over three rows.
    bool bFour = uiOpcode == D3DSIO_M4x4 || uiOpcode == D3DSIO_M4x3;
    UINT uiRows = SourceRows(uiOpcode, 1);
    oValue = "vec4(";
    for (UINT r = 0; r < 4; ++r)
    {
      if (r) oValue += ", ";
      oValue += r < uiRows ? std::string(bFour ? "vs_dot4(" : "vs_dot3(") + a + ", " + Source(a_rInstruction.aSources[1], r) + ")" : "0.0";
    }
    oValue += ")";
    // Limits the write to the rows that exist: three rows give mask 7, so the "0.0" that fills w
    // is not stored.
    uiMask = (1u << uiRows) - 1;
    break;
  }
  default: return;
  }
  const Param& rDest = a_rInstruction.oDest;
  UINT uiWrite = rDest.uiWriteMask & uiMask;
  // With no component left to write there is nothing to emit, and an empty swizzle would not
  // compile.
  if (!uiWrite) return;
  m_oBody += "  { vec4 q = " + oValue + "; ";
  // The address register is a single int, rounded down: -1.5 becomes -2. Clamping before int()
  // keeps the conversion in range, and the limits still lie far enough out that adding an offset
  // below 96 can't bring them back into c0-c95.
  if (rDest.uiFile == FILE_ADDR)
    m_oBody += "a0 = int(clamp(floor(q.x), -65537.0, 65537.0)); }\n";
  else
    m_oBody += Dest(rDest) + "." + Mask(uiWrite) + " = q." + Mask(uiWrite) + "; }\n";
}

// Assembles the whole vertex source. Emit runs after the helpers have been written but its output
// waits in m_oBody, since the body must come after the register declarations in vs_main.
std::string VertexWriter::Write()
{
  std::string oSource;
  // Attribute locations equal the register numbers, so v3 has to be bound at location 3. Registers
  // the declaration doesn't load get no attribute.
  for (UINT r = 0; r < kVertexInputs; ++r)
    if (m_rDeclaration.uiRegisterMask & (1u << r)) oSource += "layout(location = " + Number(r) + ") in vec4 v" + Number(r) + ";\n";
  // In the helpers below, vs_min and vs_max return b when the comparison fails, which includes NaN
  // operands. vs_logp corrects its exponent by one if log2 rounded across a power of two, keeping
  // the mantissa in [1, 2): for 10 it gives exponent 3 and mantissa 1.25. vs_lit calls pow only
  // for a positive base, as GLSL leaves other bases undefined.
  oSource += "uniform vec4 vs_c[96];\n";
  // Direct3D's scalar rules: rcp and rsq exact at 1 and +inf at 0, log of 0 -FLT_MAX.
  oSource +=
    "float vs_rcp(float f) { return f == 1.0 ? 1.0 : (f == 0.0 ? uintBitsToFloat(0x7F800000u) : 1.0 / f); }\n"
    "float vs_rsq(float f) { f = abs(f); return f == 1.0 ? 1.0 : (f == 0.0 ? uintBitsToFloat(0x7F800000u) : 1.0 / sqrt(f)); }\n"
    "float vs_log(float f) { f = abs(f); return f != 0.0 ? log2(f) : -3.40282347e38; }\n"
    "float vs_dot3(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }\n"
    "float vs_dot4(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }\n"
    "vec4 vs_min(vec4 a, vec4 b) { return mix(b, a, lessThan(a, b)); }\n"
    "vec4 vs_max(vec4 a, vec4 b) { return mix(b, a, greaterThanEqual(a, b)); }\n"
    "vec4 vs_expp(float w) { float f = floor(w); return vec4(exp2(f), w - f, exp2(w), 1.0); }\n"
    "vec4 vs_logp(float w)\n"
    "{\n"
    "  float v = abs(w);\n"
    "  if (v == 0.0) return vec4(-3.40282347e38, 1.0, -3.40282347e38, 1.0);\n"
    "  if (isinf(v) || isnan(v)) return vec4(v, 1.0, v, 1.0);\n"
    "  float e = floor(log2(v));\n"
    "  float m = v / exp2(e);\n"
    "  if (m >= 2.0) { e += 1.0; m *= 0.5; } else if (m < 1.0) { e -= 1.0; m *= 2.0; }\n"
    "  return vec4(e, m, log2(v), 1.0);\n"
    "}\n"
    "vec4 vs_lit(vec4 s)\n"
    "{\n"
    "  vec4 d = vec4(1.0, 0.0, 0.0, 1.0);\n"
    "  float p = clamp(s.w, -127.9961, 127.9961);\n"
    "  if (s.x > 0.0) { d.y = s.x; if (s.y > 0.0) d.z = pow(s.y, p); }\n"
    "  return d;\n"
    "}\n";
  if (m_rProgram.bUsesRelative)
  {
    // c[a0.x + n]: defined registers, then the uniforms; 0 outside c0-c95
    oSource += "vec4 vs_cr(int i)\n{\n";
    // The def values are tested first so that they take precedence over the uniform of the same
    // number, matching what Source does for a direct read.
    for (UINT r = 0; r < kVertexConstants; ++r)
      if (Defined(r)) oSource += "  if (i == " + Number(r) + ") return " + Vec4(m_aDefined[r]) + ";\n";
    oSource += "  return (i >= 0 && i < 96) ? vs_c[i] : vec4(0.0);\n}\n";
  }

  for (const D3D8ShaderCode::Instruction& rInstruction : m_rProgram.aInstructions) Emit(rInstruction);

  // The outputs receive defaults before the body runs, so one that the program leaves unwritten,
  // or writes only in part, still has a value in every component.
  oSource += "void vs_main(out vec4 oPos, out vec4 oD0, out vec4 oD1, out vec4 oT[8], out float oFog, out float oPts)\n{\n";
  oSource += "  oPos = vec4(0.0, 0.0, 0.0, 1.0);\n  oD0 = vec4(1.0);\n  oD1 = vec4(0.0);\n";
  oSource += "  for (int i = 0; i < 8; ++i) oT[i] = vec4(0.0, 0.0, 0.0, 1.0);\n";
  oSource += "  vec4 vs_fog = vec4(1.0);\n  vec4 vs_pts = vec4(0.0);\n  int a0 = 0;\n";
  for (UINT r = 0; r < kVertexTemps; ++r) oSource += "  vec4 r" + Number(r) + " = vec4(0.0);\n";
  // A register that the program reads but the declaration doesn't load has no attribute above;
  // without this local the name would be undeclared and the shader wouldn't compile.
  for (UINT r = 0; r < kVertexInputs; ++r)
    if ((m_rProgram.uiInputsRead & (1u << r)) && !(m_rDeclaration.uiRegisterMask & (1u << r)))
      oSource += "  vec4 v" + Number(r) + " = vec4(0.0, 0.0, 0.0, 1.0);  // not in the declaration\n";
  oSource += m_oBody;
  // Only x of the fog and point size locals leaves the function.
  oSource += "  oFog = vs_fog.x;\n  oPts = vs_pts.x;\n}\n";
  return oSource;
}

// ---------------------------------------------------------------------------
// Pixel programs

class PixelWriter
{
public:
  // Without a kinds array every stage is treated as 2D. The minor version decides both how texture
  // instructions are translated and the range that Store clamps to: 8 for ps.1.4, 1 for the
  // earlier versions.
  PixelWriter(const Program& a_rProgram, const SamplerKind a_aKinds[6]) : m_rProgram(a_rProgram)
  {
    for (UINT s = 0; s < 6; ++s) m_aKinds[s] = a_aKinds ? a_aKinds[s] : SAMPLER_2D;
    m_b14 = a_rProgram.uiMinor >= 4;
    m_oRange = m_b14 ? "8.0" : "1.0";
  }

  std::string Write();

private:
  std::string Source(const Param& a_rParam) const;
  std::string Register(const Param& a_rParam) const;
  std::string Sample(UINT a_uiStage, const std::string& a_rCoords) const;
  std::string Store(const Param& a_rDest, const std::string& a_rValue) const;
  std::string Arith(const Instruction& a_rInstruction) const;
  void Texture(const Instruction& a_rInstruction);
  void Texture14(const Instruction& a_rInstruction);

  const Program& m_rProgram;
  SamplerKind m_aKinds[6];
  bool m_b14 = false;
  std::string m_oRange;
  std::string m_oBody;
  UINT m_uiRows = 0;  // matrix rows computed so far
};

// The pr, pt, pv and pc names are locals of ps_main, distinct from its parameters r0, v0, v1 and
// t, so the body works on the clamped copies of the colours and not on the raw inputs.
std::string PixelWriter::Register(const Param& a_rParam) const
{
  switch (a_rParam.uiFile)
  {
  case FILE_TEMP: return "pr" + Number(a_rParam.uiNumber);
  case FILE_TEXTURE: return "pt" + Number(a_rParam.uiNumber);
  case FILE_INPUT: return "pv" + Number(a_rParam.uiNumber);
  case FILE_CONST: return "pc" + Number(a_rParam.uiNumber);
  default: return "vec4(0.0)";
  }
}

// Applies the modifier after the swizzle. SRC_SIGN maps 0..1 to -1..1, so 0.75 becomes 0.5, and
// SRC_SIGNNEG gives -0.5. The divide modifiers SRC_DZ and SRC_DW fall to the default and come back
// unchanged; Texture14 handles them.
std::string PixelWriter::Source(const Param& a_rParam) const
{
  std::string x = Register(a_rParam) + Swizzle(a_rParam);
  switch (a_rParam.uiModifier)
  {
  case SRC_NEG: return "(-" + x + ")";
  case SRC_BIAS: return "(" + x + " - 0.5)";
  case SRC_BIASNEG: return "(-(" + x + " - 0.5))";
  case SRC_SIGN: return "(2.0 * (" + x + " - 0.5))";
  case SRC_SIGNNEG: return "(-2.0 * (" + x + " - 0.5))";
  case SRC_COMP: return "(1.0 - " + x + ")";
  case SRC_X2: return "(2.0 * " + x + ")";
  case SRC_X2NEG: return "(-2.0 * " + x + ")";
  default: return x;
  }
}

std::string PixelWriter::Sample(UINT a_uiStage, const std::string& a_rCoords) const
{
  std::string oSampler = "ps_s" + Number(a_uiStage);
  // Cube and volume samplers need three coordinates, a 2D sampler two. Callers pass a vec4
  // expression in either case and the unused components are dropped here.
  if (a_uiStage < 6 && m_aKinds[a_uiStage] != SAMPLER_2D) return "texture(" + oSampler + ", (" + a_rCoords + ").xyz)";
  return "texture(" + oSampler + ", (" + a_rCoords + ").xy)";
}

// The statement that writes q through the destination's modifiers and the register range.
std::string PixelWriter::Store(const Param& a_rDest, const std::string& a_rValue) const
{
  std::string oValue = a_rValue;
  // The order matters: scale, then saturate, then clamp to the register range. With _x2, 0.75
  // becomes 1.5, which _sat cuts to 1.0; without _sat, ps.1.4 keeps 1.5 while earlier versions
  // clamp it to 1.0. A shift of -1 multiplies by 0.5.
  if (a_rDest.iShift) oValue = "(" + oValue + " * " + D3D8ShaderGLSLFloat(ldexpf(1.0f, a_rDest.iShift)) + ")";
  if (a_rDest.bSaturate) oValue = "clamp(" + oValue + ", 0.0, 1.0)";
  oValue = "clamp(" + oValue + ", -" + m_oRange + ", " + m_oRange + ")";
  std::string oMask = Mask(a_rDest.uiWriteMask);
  return Register(a_rDest) + "." + oMask + " = (" + oValue + ")." + oMask + ";";
}

// Returns the bare expression of an arithmetic instruction and leaves masking, scaling and
// clamping to Store, so that Write can evaluate two co-issued instructions before storing either.
std::string PixelWriter::Arith(const Instruction& a_rInstruction) const
{
  std::string a = a_rInstruction.uiSourceCount > 0 ? Source(a_rInstruction.aSources[0]) : "";
  std::string b = a_rInstruction.uiSourceCount > 1 ? Source(a_rInstruction.aSources[1]) : "";
  std::string c = a_rInstruction.uiSourceCount > 2 ? Source(a_rInstruction.aSources[2]) : "";
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_MOV: return a;
  case D3DSIO_ADD: return a + " + " + b;
  case D3DSIO_SUB: return a + " - " + b;
  case D3DSIO_MUL: return a + " * " + b;
  case D3DSIO_MAD: return a + " * " + b + " + " + c;
  // a weighs b against c: with a = 0.25 the result is a quarter of b and three quarters of c.
  case D3DSIO_LRP: return a + " * " + b + " + (1.0 - " + a + ") * " + c;
  case D3DSIO_DP3: return "vec4(ps_dot3(" + a + ", " + b + "))";
  case D3DSIO_DP4: return "vec4(ps_dot4(" + a + ", " + b + "))";
  case D3DSIO_CND:
    // ps.1.4 chooses for each component; earlier versions test only the fourth component of the
    // first source and take b or c as a whole. Exactly 0.5 selects c.
    if (m_b14) return "mix(" + c + ", " + b + ", greaterThan(" + a + ", vec4(0.5)))";
    return "((" + a + ").w > 0.5 ? " + b + " : " + c + ")";
  // Zero counts as passing, so it selects b.
  case D3DSIO_CMP: return "mix(" + c + ", " + b + ", greaterThanEqual(" + a + ", vec4(0.0)))";
  case D3DSIO_BEM:
  {
    // The destination's number selects the bump matrix. Its x and z weigh the two offsets for the
    // first coordinate, its y and w for the second: with matrix (1, 0, 0, 1) the offsets are
    // simply added.
    std::string m = "ps_bumpenv[" + Number(a_rInstruction.oDest.uiNumber) + "]";
    return "vec4((" + a + ").x + (" + m + ".x * (" + b + ").x + " + m + ".z * (" + b + ").y), (" + a + ").y + (" + m + ".y * (" + b +
           ").x + " + m + ".w * (" + b + ").y), 0.0, 0.0)";
  }
  default: return "vec4(0.0)";
  }
}

// Handles the texture instructions before ps.1.4, where the destination number names the stage,
// the coordinate set and the result register at once: tex t2 samples stage 2 at t[2] into pt2.
// Sources are earlier results in pt registers.
void PixelWriter::Texture(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  UINT n = rDest.uiNumber;
  std::string oCoords = "t[" + Number(n) + "]";
  std::string s;
  if (a_rInstruction.uiSourceCount > 0)
  {
    const Param& rSource = a_rInstruction.aSources[0];
    s = "pt" + Number(rSource.uiNumber);
    // SRC_SIGN is the one source modifier applied here; the expansion is done on the whole
    // register, before components are picked.
    if (rSource.uiModifier == SRC_SIGN) s = "(2.0 * (" + s + " - 0.5))";
  }
  std::string m = "ps_bumpenv[" + Number(n) + "]";
  std::string oValue;
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEX: oValue = Sample(n, oCoords); break;
  case D3DSIO_TEXCOORD: oValue = "vec4(clamp(" + oCoords + ".xyz, 0.0, 1.0), 1.0)"; break;
  // Tests the unclamped coordinates and writes no register, so it returns before the common store
  // at the end.
  case D3DSIO_TEXKILL: m_oBody += "  if (any(lessThan(" + oCoords + ".xyz, vec3(0.0)))) discard;\n"; return;
  case D3DSIO_TEXBEM:
  case D3DSIO_TEXBEML:
    oValue = Sample(n, "vec4(" + oCoords + ".x + " + m + ".x * " + s + ".x + " + m + ".z * " + s + ".y, " + oCoords + ".y + " + m + ".y * " +
                         s + ".x + " + m + ".w * " + s + ".y, 0.0, 1.0)");
    // The third component of the bump source, scaled and offset by the stage's luminance pair,
    // multiplies the colour; alpha stays as sampled.
    if (a_rInstruction.uiOpcode == D3DSIO_TEXBEML)
      oValue = "ps_luminance(" + oValue + ", " + s + ".z * ps_bumplum[" + Number(n) + "].x + ps_bumplum[" + Number(n) + "].y)";
    break;
  case D3DSIO_TEXREG2AR: oValue = Sample(n, "vec4(" + s + ".w, " + s + ".x, 0.0, 1.0)"); break;
  case D3DSIO_TEXREG2GB: oValue = Sample(n, "vec4(" + s + ".y, " + s + ".z, 0.0, 1.0)"); break;
  case D3DSIO_TEXREG2RGB: oValue = Sample(n, "vec4(" + s + ".xyz, 1.0)"); break;
  // Each pad stores one matrix row for the instruction that ends the sequence. The counter runs
  // during translation, not in the shader: the first pad writes ps_row0 and the second ps_row1.
  // The ending instruction computes the last row itself and resets the counter, so the next matrix
  // starts at row 0 again.
  case D3DSIO_TEXM3x2PAD:
  case D3DSIO_TEXM3x3PAD: m_oBody += "  ps_row" + Number(m_uiRows++ % 3) + " = ps_dot3(" + oCoords + ", " + s + ");\n"; return;
  case D3DSIO_TEXDP3TEX: oValue = Sample(n, "vec4(ps_dot3(" + oCoords + ", " + s + "), 0.0, 0.0, 1.0)"); break;
  case D3DSIO_TEXDP3: oValue = "vec4(ps_dot3(" + oCoords + ", " + s + "))"; break;
  case D3DSIO_TEXM3x2TEX:
    oValue = Sample(n, "vec4(ps_row0, ps_dot3(" + oCoords + ", " + s + "), 0.0, 1.0)");
    m_uiRows = 0;
    break;
  case D3DSIO_TEXM3x2DEPTH:
    // Depth is the first row's product over the second's, limited to 0..1; a zero divisor gives
    // 1.0 instead of dividing. The destination register is then set to zero by the common store.
    m_oBody += "  { float z = ps_row0; float w = ps_dot3(" + oCoords + ", " + s + "); gl_FragDepth = w == 0.0 ? 1.0 : clamp(z / w, 0.0, 1.0); }\n";
    oValue = "vec4(0.0)";
    m_uiRows = 0;
    break;
  default:
  {
    m_uiRows = 0;
    // The remaining opcodes are the three-row matrix forms, which differ only in what they do with
    // the vector: keep it, sample with it, or reflect an eye vector about it and sample with that.
    std::string oVector = "vec4(ps_row0, ps_row1, ps_dot3(" + oCoords + ", " + s + "), 1.0)";
    if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3)
      oValue = oVector;
    else if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3TEX)
      oValue = Sample(n, oVector);
    else
    {
      // The eye vector is a constant for TEXM3x3SPEC; otherwise it comes from the w of the three
      // stages involved, so n must be at least 2. For n = 3 these are t[1].w, t[2].w and t[3].w.
      std::string oEye = a_rInstruction.uiOpcode == D3DSIO_TEXM3x3SPEC
                           ? "pc" + Number(a_rInstruction.aSources[1].uiNumber)
                           : "vec4(t[" + Number(n - 2) + "].w, t[" + Number(n - 1) + "].w, t[" + Number(n) + "].w, 0.0)";
      oValue = Sample(n, "ps_reflect(" + oVector + ", " + oEye + ")");
    }
    break;
  }
  }
  m_oBody += "  { vec4 q = " + oValue + "; " + Store(rDest, "q") + " }\n";
}

// In ps.1.4 the destination number still selects the stage, but the coordinates come from the
// source register: a load into r1 from t0 samples stage 1 at coordinate set 0. The source may also
// be a temporary, which allows a second lookup with computed coordinates.
void PixelWriter::Texture14(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEXKILL:
  {
    std::string oValue = rDest.uiFile == FILE_TEXTURE ? "t[" + Number(rDest.uiNumber) + "]" : Register(rDest);
    m_oBody += "  if (any(lessThan(" + oValue + ".xyz, vec3(0.0)))) discard;\n";
    return;
  }
  // The registers are fixed: depth is r5.x / r5.y whatever the instruction names, and a zero
  // divisor gives 1.0.
  case D3DSIO_TEXDEPTH: m_oBody += "  gl_FragDepth = pr5.y == 0.0 ? 1.0 : clamp(pr5.x / pr5.y, 0.0, 1.0);\n"; return;
  default: break;
  }
  const Param& rSource = a_rInstruction.aSources[0];
  std::string oCoords = (rSource.uiFile == FILE_TEXTURE ? "t[" + Number(rSource.uiNumber) + "]" : Register(rSource)) + Swizzle(rSource);
  std::string oBlock = "  { vec4 q = " + oCoords + "; ";
  // The division acts on the swizzled value and changes only x and y: (2, 4, 2) with SRC_DZ
  // becomes (1, 2, 2).
  if (rSource.uiModifier == SRC_DZ) oBlock += "q.xy = q.xy / q.z; ";
  if (rSource.uiModifier == SRC_DW) oBlock += "q.xy = q.xy / q.w; ";
  if (a_rInstruction.uiOpcode == D3DSIO_TEXCOORD)
    oBlock += "q.w = 1.0; ";
  else
    oBlock += "q = " + Sample(rDest.uiNumber, "q") + "; ";
  m_oBody += oBlock + Store(rDest, "q") + " }\n";
}

// Assembles the pixel source. Declarations and helpers come first, then the instructions are
// turned into m_oBody, and ps_main is written last with the register locals ahead of that body.
std::string PixelWriter::Write()
{
  const Program& rProgram = m_rProgram;
  std::string oSource = "uniform vec4 ps_c[8];\n";
  static const char* const s_aSamplers[] = {"sampler2D", "samplerCube", "sampler3D"};
  // A sampler is declared just for the stages that a sampling instruction reads. The kind indexes
  // s_aSamplers, so the array's order has to match SamplerKind.
  for (UINT s = 0; s < 6; ++s)
    if (rProgram.uiStagesSampled & (1u << s)) oSource += std::string("uniform ") + s_aSamplers[m_aKinds[s]] + " ps_s" + Number(s) + ";\n";
  if (rProgram.bUsesBumpEnv) oSource += "uniform vec4 ps_bumpenv[6];\nuniform vec2 ps_bumplum[6];\n";
  // ps_reflect divides by the squared length of the normal, so the matrix result needn't be
  // normalised; a zero normal skips the division and yields -e.
  oSource +=
    "float ps_dot3(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }\n"
    "float ps_dot4(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }\n"
    "vec4 ps_luminance(vec4 c, float l) { return vec4(c.xyz * l, c.w); }\n"
    "vec4 ps_reflect(vec4 n, vec4 e)\n"
    "{\n"
    "  float l = ps_dot3(n, n);\n"
    "  float s = l != 0.0 ? 2.0 * ps_dot3(n, e) / l : 0.0;\n"
    "  return vec4(s * n.xyz - e.xyz, 1.0);\n"
    "}\n";

  const auto& rInstructions = rProgram.aInstructions;
  for (size_t i = 0; i < rInstructions.size(); ++i)
  {
    const Instruction& rInstruction = rInstructions[i];
    switch (rInstruction.uiOpcode)
    {
    case D3DSIO_NOP:
    case D3DSIO_DEF: continue;
    case D3DSIO_PHASE: m_oBody += "  // phase\n"; continue;
    case D3DSIO_MOV:
    case D3DSIO_ADD:
    case D3DSIO_SUB:
    case D3DSIO_MUL:
    case D3DSIO_MAD:
    case D3DSIO_LRP:
    case D3DSIO_DP3:
    case D3DSIO_DP4:
    case D3DSIO_CND:
    case D3DSIO_CMP:
    case D3DSIO_BEM:
    {
      // a co-issued pair reads its sources before either writes
      const Instruction* pPaired = (i + 1 < rInstructions.size() && rInstructions[i + 1].bCoIssue) ? &rInstructions[i + 1] : nullptr;
      std::string oBlock = "  { vec4 q = " + Arith(rInstruction) + "; ";
      // Both expressions are evaluated into q and p first, so if one half writes r0.rgb and the
      // other reads r0.b, the reader still gets the old value.
      if (pPaired) oBlock += "vec4 p = " + Arith(*pPaired) + "; ";
      oBlock += Store(rInstruction.oDest, "q");
      if (pPaired)
      {
        oBlock += " " + Store(pPaired->oDest, "p");
        // The partner has been written in this block already; without the extra step the loop
        // would emit it a second time.
        ++i;
      }
      m_oBody += oBlock + " }\n";
      continue;
    }
    default:
      if (m_b14)
        Texture14(rInstruction);
      else
        Texture(rInstruction);
      continue;
    }
  }

  oSource += "void ps_main(in vec4 v0, in vec4 v1, in vec4 t[6], out vec4 r0)\n{\n";
  // Interpolated colours can leave 0..1, so the program works on clamped copies. Texture
  // coordinates are passed on unclamped, as texkill and the divide modifiers need their full
  // range.
  oSource += "  vec4 pv0 = clamp(v0, 0.0, 1.0);\n  vec4 pv1 = clamp(v1, 0.0, 1.0);\n";
  // Entries are filled only for registers with a def; abDefined has to be checked before one is
  // read.
  float aDefined[kPixelConstants][4];
  bool abDefined[kPixelConstants] = {};
  for (const Instruction& rInstruction : rInstructions)
    if (rInstruction.uiOpcode == D3DSIO_DEF && rInstruction.oDest.uiNumber < kPixelConstants)
    {
      abDefined[rInstruction.oDest.uiNumber] = true;
      // Constants are held to -1..1 whether they come from def or from the uniforms: a def of 2.0
      // acts as 1.0.
      for (UINT c = 0; c < 4; ++c) aDefined[rInstruction.oDest.uiNumber][c] = fminf(fmaxf(rInstruction.aDefine[c], -1.0f), 1.0f);
    }
  for (UINT r = 0; r < kPixelConstants; ++r)
    oSource += "  vec4 pc" + Number(r) + " = " + (abDefined[r] ? Vec4(aDefined[r]) : "clamp(ps_c[" + Number(r) + "], -1.0, 1.0)") + ";\n";
  // All six temporaries and texture registers are declared for every version, including those with
  // fewer, so the body can name any of them; a compiler can drop the rest.
  for (UINT r = 0; r < kPixelTemps14; ++r) oSource += "  vec4 pr" + Number(r) + " = vec4(0.0);\n";
  for (UINT r = 0; r < kPixelTextures14; ++r) oSource += "  vec4 pt" + Number(r) + " = vec4(0.0);\n";
  oSource += "  float ps_row0 = 0.0;\n  float ps_row1 = 0.0;\n  float ps_row2 = 0.0;\n";
  oSource += m_oBody;
  // The program's colour is whatever r0 holds at the end.
  oSource += "  r0 = pr0;\n}\n";
  return oSource;
}

}  // namespace

// The streams arrive as bare pointers without a length, so the token limits bound how far decoding
// may read before it finds an end token. The declaration is decoded as one used with a program,
// which makes its registers v0-v15. The writer refers to both decoded objects, so they have to
// outlive its Write call.
Result TranslateVertexShader(const DWORD* a_pDeclaration, const DWORD* a_pFunction)
{
  if (!a_pDeclaration || !a_pFunction) return D3D8ShaderGLSLFailure("a vertex program needs its declaration and function");
  Declaration oDeclaration;
  Error oError;
  if (!DecodeDeclaration(a_pDeclaration, kMaxDeclarationTokens, true, kVertexConstants, &oDeclaration, &oError))
    return D3D8ShaderGLSLFailure("declaration: " + oError.oMessage);
  Program oProgram;
  if (!DecodeProgram(a_pFunction, kMaxProgramTokens, KIND_VERTEX, &oProgram, &oError)) return D3D8ShaderGLSLFailure(oError.oMessage);
  VertexWriter oWriter(oProgram, oDeclaration);
  Result oResult;
  oResult.bOk = true;
  oResult.oSource = oWriter.Write();
  return oResult;
}

// The kinds array is optional. When given, it is checked before decoding because its values later
// index the table of sampler type names; even stages the program doesn't sample must hold a valid
// kind.
Result TranslatePixelShader(const DWORD* a_pFunction, const SamplerKind a_aKinds[6])
{
  if (!a_pFunction) return D3D8ShaderGLSLFailure("no pixel program");
  if (a_aKinds)
    for (UINT s = 0; s < 6; ++s)
      if (a_aKinds[s] != SAMPLER_2D && a_aKinds[s] != SAMPLER_CUBE && a_aKinds[s] != SAMPLER_3D) return D3D8ShaderGLSLFailure("bad sampler kind");
  Program oProgram;
  Error oError;
  if (!DecodeProgram(a_pFunction, kMaxProgramTokens, KIND_PIXEL, &oProgram, &oError)) return D3D8ShaderGLSLFailure(oError.oMessage);
  PixelWriter oWriter(oProgram, a_aKinds);
  Result oResult;
  oResult.bOk = true;
  oResult.oSource = oWriter.Write();
  return oResult;
}

}  // namespace D3D8ShaderGLSL
