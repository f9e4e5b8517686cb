// Decoder of shader token streams and vertex declarations.
#include "Platform/D3D8/D3D8ShaderCode.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace D3D8ShaderCode {

namespace {

// The rule set an instruction falls under in Checker::Run. Pixel programs branch on it: CAT_TEX
// must come before CAT_ARITH within a phase and each has its own count, while CAT_NOP matches no
// branch there and so counts towards neither. Vertex programs all go through CheckVertex, apart
// from CAT_DEF, which is taken out before the branch for both kinds.
enum Category
{
  CAT_NOP,
  CAT_ARITH,
  CAT_TEX,
  CAT_DEF,
  CAT_PHASE
};

// Versions an opcode exists in: vertex programs, and pixel minor versions 1-4 as bits 1-4.
constexpr UINT VS = 1u << 0;
// The bit position is the minor version itself, which is what lets VersionBit compute a bit by
// shifting instead of looking it up.
constexpr UINT PS11 = 1u << 1, PS12 = 1u << 2, PS13 = 1u << 3, PS14 = 1u << 4;
constexpr UINT PS_ALL = PS11 | PS12 | PS13 | PS14;
constexpr UINT PS_TO13 = PS11 | PS12 | PS13;

// One row describes an opcode for decoding, checking, naming and lookup by name. The operand
// counts decide how many tokens DecodeProgram consumes, so a wrong count in a row would put the
// reader out of step for the rest of the stream.
struct OpcodeInfo
{
  DWORD uiOpcode;
  const char* szName;
  const char* szName14;  // ps.1.4's name where it differs
  // Count of destination tokens, 0 or 1. texkill has 1 although it writes nothing: the register it
  // tests sits in the destination slot.
  UINT uiDest;
  UINT uiSources;
  // Source count under ps.1.4, which differs where the instruction gained an explicit coordinate
  // operand: tex takes none before 1.4, while texld takes one.
  UINT uiSources14;
  // Versions that accept the opcode. DecodeProgram rejects a token whose row lacks the program's
  // bit, and FindInstruction passes over such a row.
  UINT uiVersions;
  Category eCategory;
};

// Searched from top to bottom by opcode or by name. Neither repeats among the rows, so their order
// has no effect on the result.
const OpcodeInfo g_aOpcodes[] = {
  {D3DSIO_NOP, "nop", nullptr, 0, 0, 0, VS | PS_ALL, CAT_NOP},
  {D3DSIO_MOV, "mov", nullptr, 1, 1, 1, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_ADD, "add", nullptr, 1, 2, 2, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_SUB, "sub", nullptr, 1, 2, 2, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_MAD, "mad", nullptr, 1, 3, 3, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_MUL, "mul", nullptr, 1, 2, 2, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_RCP, "rcp", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_RSQ, "rsq", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_DP3, "dp3", nullptr, 1, 2, 2, VS | PS_ALL, CAT_ARITH},
  {D3DSIO_DP4, "dp4", nullptr, 1, 2, 2, VS | PS12 | PS13 | PS14, CAT_ARITH},
  {D3DSIO_MIN, "min", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_MAX, "max", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_SLT, "slt", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_SGE, "sge", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_EXP, "exp", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_LOG, "log", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_LIT, "lit", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_DST, "dst", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_LRP, "lrp", nullptr, 1, 3, 3, PS_ALL, CAT_ARITH},
  {D3DSIO_FRC, "frc", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_M4x4, "m4x4", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_M4x3, "m4x3", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_M3x4, "m3x4", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_M3x3, "m3x3", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_M3x2, "m3x2", nullptr, 1, 2, 2, VS, CAT_ARITH},
  {D3DSIO_TEXCOORD, "texcoord", "texcrd", 1, 0, 1, PS_ALL, CAT_TEX},
  {D3DSIO_TEXKILL, "texkill", nullptr, 1, 0, 0, PS_ALL, CAT_TEX},
  {D3DSIO_TEX, "tex", "texld", 1, 0, 1, PS_ALL, CAT_TEX},
  {D3DSIO_TEXBEM, "texbem", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXBEML, "texbeml", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXREG2AR, "texreg2ar", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXREG2GB, "texreg2gb", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x2PAD, "texm3x2pad", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x2TEX, "texm3x2tex", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x3PAD, "texm3x3pad", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x3TEX, "texm3x3tex", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x3SPEC, "texm3x3spec", nullptr, 1, 2, 2, PS_TO13, CAT_TEX},
  {D3DSIO_TEXM3x3VSPEC, "texm3x3vspec", nullptr, 1, 1, 1, PS_TO13, CAT_TEX},
  {D3DSIO_EXPP, "expp", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_LOGP, "logp", nullptr, 1, 1, 1, VS, CAT_ARITH},
  {D3DSIO_CND, "cnd", nullptr, 1, 3, 3, PS_ALL, CAT_ARITH},
  {D3DSIO_DEF, "def", nullptr, 1, 0, 0, VS | PS_ALL, CAT_DEF},
  {D3DSIO_TEXREG2RGB, "texreg2rgb", nullptr, 1, 1, 1, PS12 | PS13, CAT_TEX},
  {D3DSIO_TEXDP3TEX, "texdp3tex", nullptr, 1, 1, 1, PS12 | PS13, CAT_TEX},
  {D3DSIO_TEXM3x2DEPTH, "texm3x2depth", nullptr, 1, 1, 1, PS13, CAT_TEX},
  {D3DSIO_TEXDP3, "texdp3", nullptr, 1, 1, 1, PS12 | PS13, CAT_TEX},
  {D3DSIO_TEXM3x3, "texm3x3", nullptr, 1, 1, 1, PS12 | PS13, CAT_TEX},
  {D3DSIO_TEXDEPTH, "texdepth", nullptr, 1, 0, 0, PS14, CAT_TEX},
  {D3DSIO_CMP, "cmp", nullptr, 1, 3, 3, PS12 | PS13 | PS14, CAT_ARITH},
  {D3DSIO_BEM, "bem", nullptr, 1, 2, 2, PS14, CAT_ARITH},
  {D3DSIO_PHASE, "phase", nullptr, 0, 0, 0, PS14, CAT_PHASE},
};

// Linear search that returns null for an unknown opcode. Checker::Run uses the result without a
// test, which holds because DecodeProgram stores no instruction whose opcode is missing from the
// table.
const OpcodeInfo* FindOpcode(DWORD a_uiOpcode)
{
  for (const OpcodeInfo& rInfo : g_aOpcodes)
    if (rInfo.uiOpcode == a_uiOpcode) return &rInfo;
  return nullptr;
}

// A pixel minor must be 1 to 4 here, since bit 0 belongs to vertex programs. For example, minor 4
// gives 1 << 4, which is PS14. DecodeProgram checks the version before it calls this.
UINT VersionBit(ProgramKind a_eKind, UINT a_uiMinor) { return a_eKind == KIND_VERTEX ? VS : (1u << a_uiMinor); }

// The attribute makes GCC and Clang check the arguments against the format string at each call,
// with the format as parameter 3 and the values from parameter 4.
bool Fail(Error* a_pError, UINT a_uiToken, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
// Returns false in every case, so a caller can report and leave in one return statement. A null
// a_pError drops the text but still gives the failure.
bool Fail(Error* a_pError, UINT a_uiToken, const char* a_szFormat, ...)
{
  if (a_pError)
  {
    char szText[256];
    va_list oArgs;
    va_start(oArgs, a_szFormat);
    // vsnprintf cuts the text to the buffer and ends it with a zero, so a long message is
    // shortened to 255 characters and never overruns.
    vsnprintf(szText, sizeof(szText), a_szFormat, oArgs);
    va_end(oArgs);
    a_pError->oMessage = szText;
    a_pError->uiToken = a_uiToken;
  }
  return false;
}

// Splits a destination token into fields without judging them. The raw token is kept in the result
// because the checkers test its reserved and modifier bits directly.
Param DecodeDest(DWORD a_uiToken)
{
  Param oParam;
  oParam.uiToken = a_uiToken;
  oParam.uiFile = (a_uiToken & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT;
  oParam.uiNumber = a_uiToken & D3DSP_REGNUM_MASK;
  // Moves the mask down so that bit 0 is x or r and bit 3 is w or a. The comparisons elsewhere
  // rely on this: 0x7 is .rgb and 0x8 is .a alone.
  oParam.uiWriteMask = (a_uiToken & D3DSP_WRITEMASK_ALL) >> 16;
  oParam.bSaturate = (a_uiToken & D3DSP_DSTMOD_MASK) == D3DSPDM_SATURATE;
  int iShift = int((a_uiToken & D3DSP_DSTSHIFT_MASK) >> D3DSP_DSTSHIFT_SHIFT);
  // The shift field is a four-bit two's complement number. A raw 1 stays 1 (_x2), while a raw 15
  // becomes -1 (_d2) and a raw 13 becomes -3 (_d8).
  oParam.iShift = iShift >= 8 ? iShift - 16 : iShift;
  return oParam;
}

// Counterpart of DecodeDest for source tokens. It fills the swizzle, modifier and relative flag,
// and leaves the legality of the values to the checkers.
Param DecodeSource(DWORD a_uiToken)
{
  Param oParam;
  oParam.uiToken = a_uiToken;
  oParam.uiFile = (a_uiToken & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT;
  oParam.uiNumber = a_uiToken & D3DSP_REGNUM_MASK;
  // A source token has no write mask, so the field is filled as if all four components were named.
  oParam.uiWriteMask = 0xF;
  // Two bits select each component, x in the lowest pair. The swizzle byte 0xE4 is binary 11 10 01
  // 00 and gives 0, 1, 2, 3, the identity; 0xFF gives 3, 3, 3, 3, which is .w or .a.
  for (UINT c = 0; c < 4; ++c) oParam.aSwizzle[c] = (a_uiToken >> (D3DVS_SWIZZLE_SHIFT + c * 2)) & 3;
  oParam.uiModifier = (a_uiToken & D3DSP_SRCMOD_MASK) >> D3DSP_SRCMOD_SHIFT;
  oParam.bRelative = (a_uiToken & D3DVS_ADDRESSMODE_MASK) != 0;
  return oParam;
}

bool SwizzleIs(const Param& a_rParam, UINT a_uiX, UINT a_uiY, UINT a_uiZ, UINT a_uiW)
{
  return a_rParam.aSwizzle[0] == a_uiX && a_rParam.aSwizzle[1] == a_uiY && a_rParam.aSwizzle[2] == a_uiZ && a_rParam.aSwizzle[3] == a_uiW;
}

// Accepts .rgba or one component repeated four times, such as 3, 3, 3, 3 for .a. A mixed order
// such as 2, 1, 0, 3 fails both tests.
bool IsIdentityOrReplicate(const Param& a_rParam)
{
  if (SwizzleIs(a_rParam, 0, 1, 2, 3)) return true;
  UINT uiC = a_rParam.aSwizzle[0];
  return SwizzleIs(a_rParam, uiC, uiC, uiC, uiC);
}

// Rules of one program, checked over the decoded list.
class Checker
{
public:
  // Keeps references to the caller's objects, so both must outlive the checker. a_pError may be
  // null, as Fail allows for it.
  Checker(Program& a_rProgram, Error* a_pError) : m_rProgram(a_rProgram), m_pError(a_pError) {}

  // Walks the program once and stops at the first broken rule. It also writes to the program: the
  // phase of an instruction and the summary of inputs, outputs, stages and features are gathered
  // on the way, so they are complete only when it returns true.
  bool Run();

private:
  bool CheckVertex(const Instruction& a_rInstruction);
  bool CheckPixelArith(const Instruction& a_rInstruction);
  bool CheckPixelTex(const Instruction& a_rInstruction);
  bool CheckPixelTex14(const Instruction& a_rInstruction);
  bool CheckDef(const Instruction& a_rInstruction);
  bool Bad(const Instruction& a_rInstruction, const char* a_szWhat, const Param* a_pParam = nullptr);

  Program& m_rProgram;
  Error* m_pError;
};

// Puts the instruction's name, and the register's if one is given, into the message and returns
// false like Fail. The error position is the instruction's index in the stream, not that of the
// faulty parameter.
bool Checker::Bad(const Instruction& a_rInstruction, const char* a_szWhat, const Param* a_pParam)
{
  const char* szName = OpcodeName(a_rInstruction.uiOpcode, m_rProgram.eKind, m_rProgram.uiMajor, m_rProgram.uiMinor);
  if (a_pParam)
    return Fail(m_pError, a_rInstruction.uiToken, "%s: %s (%s)", szName, a_szWhat, RegisterName(m_rProgram, *a_pParam).c_str());
  return Fail(m_pError, a_rInstruction.uiToken, "%s: %s", szName, a_szWhat);
}

// Checks the register that a def sets. The four values are not looked at.
bool Checker::CheckDef(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  UINT uiLimit = m_rProgram.IsPixel() ? kPixelConstants : kVertexConstants;
  if (rDest.uiFile != FILE_CONST || rDest.uiNumber >= uiLimit) return Bad(a_rInstruction, "defines a register other than a constant", &rDest);
  // The mask covers the shift field, the result modifier and reserved bits 13 to 15. A def sets a
  // whole register, so a partial write mask is refused as well.
  if ((rDest.uiToken & 0x0FF0E000u) != 0 || rDest.uiWriteMask != 0xF) return Bad(a_rInstruction, "bad destination token", &rDest);
  return true;
}

// Checks one vertex instruction, destination first and then the sources, and records which outputs
// it writes and which inputs it reads.
bool Checker::CheckVertex(const Instruction& a_rInstruction)
{
  if (a_rInstruction.bCoIssue) return Bad(a_rInstruction, "co-issue in a vertex program");
  // nop has neither destination nor sources, so nothing is left to check.
  if (!a_rInstruction.bHasDest) return true;
  const Param& rDest = a_rInstruction.oDest;
  if ((rDest.uiToken & 0x0FF0E000u) != 0) return Bad(a_rInstruction, "modifiers on a vertex program's destination", &rDest);
  if (rDest.uiWriteMask == 0) return Bad(a_rInstruction, "empty write mask", &rDest);
  // The register file decides both the range of the number and which output bit is set. Input and
  // constant registers fall to the default, as a program may not write them.
  switch (rDest.uiFile)
  {
  case FILE_TEMP:
    if (rDest.uiNumber >= kVertexTemps) return Bad(a_rInstruction, "register out of range", &rDest);
    break;
  case FILE_ADDR:
    if (rDest.uiNumber != 0) return Bad(a_rInstruction, "register out of range", &rDest);
    if (a_rInstruction.uiOpcode != D3DSIO_MOV) return Bad(a_rInstruction, "only mov writes the address register");
    // Mask 1 is .x alone, the one component of a0 that RegisterName can print in a relative
    // address.
    if (rDest.uiWriteMask != 1) return Bad(a_rInstruction, "the address register is written as a0.x", &rDest);
    break;
  case FILE_RASTOUT:
    if (rDest.uiNumber > D3DSRO_POINT_SIZE) return Bad(a_rInstruction, "register out of range", &rDest);
    // The range check above leaves three numbers, so whatever is neither position nor fog must be
    // the point size.
    m_rProgram.uiWrittenOutputs |= rDest.uiNumber == D3DSRO_POSITION ? OUT_POSITION
                                   : rDest.uiNumber == D3DSRO_FOG    ? OUT_FOG
                                                                     : OUT_POINTSIZE;
    break;
  case FILE_ATTROUT:
    if (rDest.uiNumber >= 2) return Bad(a_rInstruction, "register out of range", &rDest);
    m_rProgram.uiWrittenOutputs |= rDest.uiNumber == 0 ? OUT_DIFFUSE : OUT_SPECULAR;
    break;
  case FILE_TEXCRDOUT:
    if (rDest.uiNumber >= kVertexTexCoords) return Bad(a_rInstruction, "register out of range", &rDest);
    // Relies on the texture coordinate outputs having consecutive bits: oT2 sets OUT_TEXCOORD0
    // shifted left by 2.
    m_rProgram.uiWrittenOutputs |= OUT_TEXCOORD0 << rDest.uiNumber;
    break;
  default: return Bad(a_rInstruction, "register cannot be written", &rDest);
  }
  // Any bit beyond x and y fails: mask 3 (.xy) passes, mask 7 (.xyz) does not.
  if (a_rInstruction.uiOpcode == D3DSIO_FRC && (rDest.uiWriteMask & ~3u) != 0)
    return Bad(a_rInstruction, "frc writes .x and .y only", &rDest);

  // The one constant and the one input register an instruction may read.
  bool bConstant = false, bConstantRelative = false;
  UINT uiConstant = 0;
  int iInput = -1;
  for (UINT s = 0; s < a_rInstruction.uiSourceCount; ++s)
  {
    const Param& rSource = a_rInstruction.aSources[s];
    // A matrix macro names the first register of its matrix and reads the following ones too, so
    // the range checks below must cover the whole run. With m4x4 and a second source of c4, four
    // rows are read, c4 to c7.
    UINT uiRows = SourceRows(a_rInstruction.uiOpcode, s);
    // Bits 14 and 15 alone are tested here, since bit 13 carries the relative address flag in a
    // vertex program's source.
    if ((rSource.uiToken & 0x0000C000u) != 0) return Bad(a_rInstruction, "reserved bits set", &rSource);
    if (rSource.uiModifier != SRC_NONE && rSource.uiModifier != SRC_NEG)
      return Bad(a_rInstruction, "source modifier other than negation", &rSource);
    if (rSource.bRelative && rSource.uiFile != FILE_CONST) return Bad(a_rInstruction, "relative address on a register other than a constant", &rSource);
    switch (rSource.uiFile)
    {
    case FILE_TEMP:
      if (rSource.uiNumber + uiRows > kVertexTemps) return Bad(a_rInstruction, "register out of range", &rSource);
      break;
    case FILE_INPUT:
      if (rSource.uiNumber + uiRows > kVertexInputs) return Bad(a_rInstruction, "register out of range", &rSource);
      // Reading one input register twice is allowed, reading two different ones is not: add r0,
      // v1, v1 passes and add r0, v0, v1 fails.
      if (iInput >= 0 && UINT(iInput) != rSource.uiNumber) return Bad(a_rInstruction, "more than one input register read");
      iInput = int(rSource.uiNumber);
      // Marks each row of a matrix held in inputs. m3x3 with v4 as its second source sets bits 4,
      // 5 and 6.
      for (UINT r = 0; r < uiRows; ++r) m_rProgram.uiInputsRead |= 1u << (rSource.uiNumber + r);
      break;
    case FILE_CONST:
    {
      // For a relative read just the base number is checked, because a0.x has no known value until
      // the program runs.
      if (rSource.uiNumber + (rSource.bRelative ? 1 : uiRows) > kVertexConstants)
        return Bad(a_rInstruction, "register out of range", &rSource);
      // Two constant reads count as one when number and addressing both agree. mad r0, c4, r1, c4
      // passes; c4 beside c5 fails, and so does c4 beside c[a0.x + 4].
      if (bConstant && (bConstantRelative != rSource.bRelative || uiConstant != rSource.uiNumber))
        return Bad(a_rInstruction, "more than one constant register read");
      bConstant = true;
      bConstantRelative = rSource.bRelative;
      uiConstant = rSource.uiNumber;
      if (rSource.bRelative) m_rProgram.bUsesRelative = true;
      break;
    }
    default: return Bad(a_rInstruction, "register cannot be read", &rSource);
    }
  }
  return true;
}

// Checks an arithmetic instruction of any pixel version. ps.1.4 differs from 1.1-1.3 in its
// register files, write masks, shifts and source modifiers, so most tests split on b14.
bool Checker::CheckPixelArith(const Instruction& a_rInstruction)
{
  bool b14 = m_rProgram.uiMinor >= 4;
  const Param& rDest = a_rInstruction.oDest;
  // This mask is narrower than the one for texture instructions: it lets the shift field and the
  // saturate bit (bit 20) through, since arithmetic results may carry _x2 or _sat.
  if ((rDest.uiToken & 0x00E0E000u) != 0) return Bad(a_rInstruction, "bad destination token", &rDest);
  if (b14)
  {
    if (rDest.uiFile != FILE_TEMP || rDest.uiNumber >= kPixelTemps14) return Bad(a_rInstruction, "register cannot be written", &rDest);
    if (rDest.uiWriteMask == 0) return Bad(a_rInstruction, "empty write mask", &rDest);
    // ps.1.4 allows _d8 up to _x8, which is -3 to 3. The four-bit field could hold -8 to 7.
    if (rDest.iShift < -3 || rDest.iShift > 3) return Bad(a_rInstruction, "bad instruction modifier", &rDest);
    if (a_rInstruction.uiOpcode == D3DSIO_BEM && rDest.uiWriteMask != 3) return Bad(a_rInstruction, "bem writes .rg", &rDest);
  }
  else
  {
    // Before 1.4, texture registers can be written by arithmetic like temporaries, which leaves
    // r0, r1 and t0 to t3.
    bool bWritable = (rDest.uiFile == FILE_TEMP && rDest.uiNumber < 2) || (rDest.uiFile == FILE_TEXTURE && rDest.uiNumber < 4);
    if (!bWritable) return Bad(a_rInstruction, "register cannot be written", &rDest);
    if (rDest.uiWriteMask != 0xF && rDest.uiWriteMask != 0x7 && rDest.uiWriteMask != 0x8)
      return Bad(a_rInstruction, "write mask other than .rgba, .rgb or .a", &rDest);
    // The earlier versions have the smaller range from _d2 to _x4, which is -1 to 2.
    if (rDest.iShift < -1 || rDest.iShift > 2) return Bad(a_rInstruction, "bad instruction modifier", &rDest);
  }
  for (UINT s = 0; s < a_rInstruction.uiSourceCount; ++s)
  {
    const Param& rSource = a_rInstruction.aSources[s];
    // Bit 13 is part of this mask, so a relative address, legal in a vertex program's source, is
    // refused in pixel programs.
    if ((rSource.uiToken & 0x0000E000u) != 0) return Bad(a_rInstruction, "reserved bits set", &rSource);
    // Depends on the numeric order of the modifiers: up to SRC_COMP for 1.1-1.3, up to SRC_X2NEG
    // for 1.4. SRC_DZ and SRC_DW lie above both limits, as they belong to texture coordinates.
    if (rSource.uiModifier > (b14 ? UINT(SRC_X2NEG) : UINT(SRC_COMP))) return Bad(a_rInstruction, "bad source modifier", &rSource);
    if (!IsIdentityOrReplicate(rSource)) return Bad(a_rInstruction, "swizzle other than a replicate", &rSource);
    bool bReadable = false;
    switch (rSource.uiFile)
    {
    case FILE_TEMP: bReadable = rSource.uiNumber < (b14 ? kPixelTemps14 : 2u); break;
    case FILE_TEXTURE: bReadable = !b14 && rSource.uiNumber < 4; break;
    case FILE_INPUT:
      // In 1.4 the colour inputs can be read in the second phase only. A program without a phase
      // instruction runs entirely as phase 2, so it may read them throughout.
      bReadable = rSource.uiNumber < 2 && (!b14 || a_rInstruction.uiPhase == 2);
      if (bReadable) m_rProgram.uiInputsRead |= 1u << rSource.uiNumber;
      break;
    case FILE_CONST: bReadable = rSource.uiNumber < kPixelConstants; break;
    default: break;
    }
    if (!bReadable) return Bad(a_rInstruction, "register cannot be read", &rSource);
  }
  if (a_rInstruction.uiOpcode == D3DSIO_BEM)
  {
    // A program without a phase instruction starts in phase 2, so bem is refused in it.
    if (a_rInstruction.uiPhase != 1 || !m_rProgram.bHasPhase) return Bad(a_rInstruction, "bem outside the first phase");
    // The general source check above also accepts colour inputs, which bem may not read, so its
    // two sources are tested again.
    for (UINT s = 0; s < 2; ++s)
      if (a_rInstruction.aSources[s].uiFile != FILE_TEMP && a_rInstruction.aSources[s].uiFile != FILE_CONST)
        return Bad(a_rInstruction, "bem reads temporaries and constants", &a_rInstruction.aSources[s]);
    m_rProgram.bUsesBumpEnv = true;  // the stage's matrix is read, not its texture
  }
  if (!b14 && a_rInstruction.uiOpcode == D3DSIO_CND)
  {
    // Before 1.4, cnd can test nothing but r0.a without a modifier. From 1.4 on the condition is
    // held to the general source rules alone.
    const Param& rCondition = a_rInstruction.aSources[0];
    if (rCondition.uiFile != FILE_TEMP || rCondition.uiNumber != 0 || !SwizzleIs(rCondition, 3, 3, 3, 3) ||
        rCondition.uiModifier != SRC_NONE)
      return Bad(a_rInstruction, "the condition is r0.a", &rCondition);
  }
  return true;
}

// Texture instructions of versions 1.1-1.3: the destination is the stage's
// texture register; sources are texture registers written before.
bool Checker::CheckPixelTex(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  if ((rDest.uiToken & 0x0FF0E000u) != 0 || rDest.uiWriteMask != 0xF) return Bad(a_rInstruction, "bad destination token", &rDest);
  if (rDest.uiFile != FILE_TEXTURE || rDest.uiNumber >= 4) return Bad(a_rInstruction, "destination is not a texture register", &rDest);
  for (UINT s = 0; s < a_rInstruction.uiSourceCount; ++s)
  {
    const Param& rSource = a_rInstruction.aSources[s];
    // SRC_SIGN is the _bx2 modifier, and it is accepted on the first source alone.
    bool bModifier = rSource.uiModifier != SRC_NONE && !(s == 0 && rSource.uiModifier == SRC_SIGN);  // rows may read t_bx2
    if ((rSource.uiToken & 0x0000E000u) != 0 || bModifier || !SwizzleIs(rSource, 0, 1, 2, 3))
      return Bad(a_rInstruction, "modifiers on a texture source", &rSource);
    // Among these versions texm3x3spec alone has a second source. The continue keeps that constant
    // away from the texture register test below.
    if (s == 1)
    {
      if (rSource.uiFile != FILE_CONST || rSource.uiNumber >= kPixelConstants) return Bad(a_rInstruction, "the eye ray is a constant", &rSource);
      continue;
    }
    // The number must be lower than the destination's: texbem t1, t0 passes, while texbem t1, t1
    // and texbem t1, t2 fail. A source in t0's own instruction therefore cannot pass.
    if (rSource.uiFile != FILE_TEXTURE || rSource.uiNumber >= rDest.uiNumber)
      return Bad(a_rInstruction, "source is not an earlier texture register", &rSource);
  }
  UINT uiStage = rDest.uiNumber;
  // Records what the instruction needs from outside: the stage's texture coordinates, its texture,
  // or both. The first group uses coordinates without a lookup.
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEXCOORD:
  case D3DSIO_TEXM3x2PAD:
  case D3DSIO_TEXM3x3PAD:
  case D3DSIO_TEXDP3:
  case D3DSIO_TEXM3x3:
  case D3DSIO_TEXM3x2DEPTH: m_rProgram.uiTexCoordsRead |= 1u << uiStage; break;
  case D3DSIO_TEXKILL: m_rProgram.uiTexCoordsRead |= 1u << uiStage; m_rProgram.bKills = true; break;
  // These look up the stage's texture with components of an earlier register as coordinates, so
  // the stage's own coordinate set is not read.
  case D3DSIO_TEXREG2AR:
  case D3DSIO_TEXREG2GB:
  case D3DSIO_TEXREG2RGB: m_rProgram.uiStagesSampled |= 1u << uiStage; break;
  // The rest, such as tex, texbem, texdp3tex and the closing rows of a matrix lookup, use the
  // stage's coordinates and also sample its texture.
  default:
    m_rProgram.uiTexCoordsRead |= 1u << uiStage;
    m_rProgram.uiStagesSampled |= 1u << uiStage;
    break;
  }
  if (a_rInstruction.uiOpcode == D3DSIO_TEXBEM || a_rInstruction.uiOpcode == D3DSIO_TEXBEML) m_rProgram.bUsesBumpEnv = true;
  if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x2DEPTH) m_rProgram.bWritesDepth = true;
  // At stage 3 this is 3 << 1, setting bits 1 and 2 for the two rows before; bit 3 was set in the
  // switch.
  if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3VSPEC && uiStage >= 2)
    m_rProgram.uiTexCoordsRead |= 3u << (uiStage - 2);  // the eye ray is in the rows' w
  return true;
}

// ps.1.4 separates the coordinate source from the stage, so destination and source are checked on
// their own. texkill and texdepth are finished inside the switch because they have no source for
// the code below it to read.
bool Checker::CheckPixelTex14(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  if ((rDest.uiToken & 0x0FF0E000u) != 0) return Bad(a_rInstruction, "bad destination token", &rDest);
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEXKILL:
    // A temporary can be tested in the second phase only, while a coordinate register can be
    // tested in either phase.
    if (!((rDest.uiFile == FILE_TEMP && rDest.uiNumber < kPixelTemps14 && a_rInstruction.uiPhase == 2) ||
          (rDest.uiFile == FILE_TEXTURE && rDest.uiNumber < kPixelTextures14)))
      return Bad(a_rInstruction, "register cannot be tested", &rDest);
    if (rDest.uiFile == FILE_TEXTURE) m_rProgram.uiTexCoordsRead |= 1u << rDest.uiNumber;
    m_rProgram.bKills = true;
    return true;
  case D3DSIO_TEXDEPTH:
    if (rDest.uiFile != FILE_TEMP || rDest.uiNumber != 5) return Bad(a_rInstruction, "texdepth writes r5", &rDest);
    if (a_rInstruction.uiPhase != 2) return Bad(a_rInstruction, "texdepth in the first phase");
    m_rProgram.bWritesDepth = true;
    return true;
  default: break;
  }
  if (rDest.uiFile != FILE_TEMP || rDest.uiNumber >= kPixelTemps14) return Bad(a_rInstruction, "register cannot be written", &rDest);
  const Param& rSource = a_rInstruction.aSources[0];
  if ((rSource.uiToken & 0x0000E000u) != 0) return Bad(a_rInstruction, "reserved bits set", &rSource);
  // A swizzle of three components repeats its last one: .xyz is stored as 0, 1, 2, 2 and .xyw as
  // 0, 1, 3, 3.
  bool bXyz = SwizzleIs(rSource, 0, 1, 2, 2), bXyw = SwizzleIs(rSource, 0, 1, 3, 3);
  if (!SwizzleIs(rSource, 0, 1, 2, 3) && !bXyz && !bXyw) return Bad(a_rInstruction, "swizzle other than .xyz or .xyw", &rSource);
  if (rSource.uiModifier != SRC_NONE && rSource.uiModifier != SRC_DZ && rSource.uiModifier != SRC_DW)
    return Bad(a_rInstruction, "source modifier other than _dz or _dw", &rSource);
  // _dz divides by z and _dw by w, so the divisor has to be among the components that the swizzle
  // selects.
  if (rSource.uiModifier == SRC_DZ && bXyw) return Bad(a_rInstruction, "_dz with .xyw", &rSource);
  if (rSource.uiModifier == SRC_DW && bXyz) return Bad(a_rInstruction, "_dw with .xyz", &rSource);
  if (a_rInstruction.uiOpcode == D3DSIO_TEXCOORD)
  {
    if (rDest.uiWriteMask != 0xF && rDest.uiWriteMask != 0x7 && rDest.uiWriteMask != 0x3)
      return Bad(a_rInstruction, "write mask other than .rgba, .rgb or .rg", &rDest);
    if (rSource.uiFile != FILE_TEXTURE || rSource.uiNumber >= kPixelTextures14) return Bad(a_rInstruction, "register cannot be read", &rSource);
    m_rProgram.uiTexCoordsRead |= 1u << rSource.uiNumber;
    return true;
  }
  // texld: the destination names the stage
  if (rDest.uiWriteMask != 0xF) return Bad(a_rInstruction, "texld writes all four components", &rDest);
  // Reading a coordinate register marks that set as used. The other permitted source is a
  // temporary in the second phase, which makes a lookup depend on results of the first.
  if (rSource.uiFile == FILE_TEXTURE && rSource.uiNumber < kPixelTextures14)
    m_rProgram.uiTexCoordsRead |= 1u << rSource.uiNumber;
  else if (!(rSource.uiFile == FILE_TEMP && rSource.uiNumber < kPixelTemps14 && a_rInstruction.uiPhase == 2))
    return Bad(a_rInstruction, "register cannot be read", &rSource);
  if (rSource.uiFile == FILE_TEMP && rSource.uiModifier == SRC_DW) return Bad(a_rInstruction, "_dw on a temporary", &rSource);
  // The stage comes from the destination and the coordinate set from the source, so texld r2, t0
  // marks stage 2 as sampled and coordinate set 0 as read.
  m_rProgram.uiStagesSampled |= 1u << rDest.uiNumber;
  return true;
}

bool Checker::Run()
{
  Program& rProgram = m_rProgram;
  bool bPixel = rProgram.IsPixel();
  bool b14 = bPixel && rProgram.uiMinor >= 4;
  // Programs without a phase instruction count as being in the second phase from the start.
  // DecodeProgram must have set bHasPhase for the whole stream before this runs.
  UINT uiPhase = rProgram.bHasPhase ? 1 : 2;
  bool bSeenOther = false;  // an instruction other than def
  UINT uiTex = 0, uiArith = 0;
  bool bArithInPhase = false;
  DWORD uiTexWritten = 0;  // texture registers (1.1-1.3) or temporaries (1.4, per phase) loaded by texture instructions
  // Matrix rows (1.1-1.3): the opcode and destination the next instruction must have.
  DWORD uiExpectOpcode = 0;
  UINT uiExpectDest = 0, uiExpectSource = 0;
  // The instruction just before, def included. Co-issue and matrix rows both depend on direct
  // neighbours. The pointer stays valid since the loop does not add to the vector.
  const Instruction* pPrevious = nullptr;

  for (Instruction& rInstruction : rProgram.aInstructions)
  {
    const OpcodeInfo* pInfo = FindOpcode(rInstruction.uiOpcode);
    // A phase instruction starts the second phase, so counts, ordering and loaded registers begin
    // anew: r0 may be loaded once in each phase, and texture instructions may follow the first
    // phase's arithmetic. The phase instruction itself is already marked as phase 2.
    if (rInstruction.uiOpcode == D3DSIO_PHASE)
    {
      uiPhase = 2;
      uiTex = uiArith = 0;
      bArithInPhase = false;
      uiTexWritten = 0;
    }
    // Versions without phases store 0. The checks below read this field, so it has to be set
    // before they are called.
    rInstruction.uiPhase = b14 ? uiPhase : 0;

    if (pInfo->eCategory == CAT_DEF)
    {
      // Defs must stand before everything else, and a nop or phase in front of one is enough to
      // break that.
      if (bSeenOther) return Bad(rInstruction, "def after other instructions");
      if (!CheckDef(rInstruction)) return false;
      pPrevious = &rInstruction;
      continue;
    }
    bSeenOther = true;

    if (uiExpectOpcode)
    {
      // The next row must write the following register and read the same source: after texm3x2pad
      // t1, t0 comes texm3x2tex t2, t0. An instruction of another category, even a nop, breaks the
      // sequence.
      bool bMatch = pInfo->eCategory == CAT_TEX && rInstruction.oDest.uiNumber == uiExpectDest &&
                    rInstruction.aSources[0].uiNumber == uiExpectSource &&
                    (uiExpectOpcode == D3DSIO_TEXM3x2PAD   ? (rInstruction.uiOpcode == D3DSIO_TEXM3x2TEX || rInstruction.uiOpcode == D3DSIO_TEXM3x2DEPTH)
                     : uiExpectOpcode == D3DSIO_TEXM3x3PAD ? rInstruction.uiOpcode == D3DSIO_TEXM3x3PAD
                                                           : (rInstruction.uiOpcode == D3DSIO_TEXM3x3TEX || rInstruction.uiOpcode == D3DSIO_TEXM3x3SPEC ||
                                                              rInstruction.uiOpcode == D3DSIO_TEXM3x3VSPEC || rInstruction.uiOpcode == D3DSIO_TEXM3x3));
      if (!bMatch) return Bad(rInstruction, "matrix rows out of sequence");
    }
    // The awaited row has arrived, so the expectation is cleared. A further pad sets it again
    // below.
    uiExpectOpcode = 0;

    if (rInstruction.bCoIssue)
    {
      // A co-issued instruction pairs with the arithmetic one directly before it. Refusing a
      // predecessor that is itself co-issued limits a group to two.
      if (!bPixel || pInfo->eCategory != CAT_ARITH || !pPrevious || pPrevious->bCoIssue || FindOpcode(pPrevious->uiOpcode)->eCategory != CAT_ARITH)
        return Bad(rInstruction, "co-issue without an arithmetic instruction before it");
      UINT uiA = pPrevious->oDest.uiWriteMask, uiB = rInstruction.oDest.uiWriteMask;
      // One of the pair must write alpha alone and the other must leave alpha out. Masks 0x7 and
      // 0x8 pass in either order; 0xF with 0x8 fails because both write alpha.
      bool bSplit = (uiA == 0x8 && (uiB & 0x8) == 0) || (uiB == 0x8 && (uiA & 0x8) == 0);
      if (!bSplit) return Bad(rInstruction, "co-issued instructions write colour and alpha apart");
    }

    if (!bPixel)
    {
      if (!CheckVertex(rInstruction)) return false;
      // instruction slots: a matrix macro takes one per row
      uiArith += rInstruction.uiOpcode == D3DSIO_NOP ? 0 : (rInstruction.uiSourceCount > 1 ? SourceRows(rInstruction.uiOpcode, 1) : 1);
      if (uiArith > kVertexSlots) return Bad(rInstruction, "more than 128 instruction slots");
    }
    else if (pInfo->eCategory == CAT_ARITH)
    {
      if (!CheckPixelArith(rInstruction)) return false;
      // The second half of a pair shares its partner's slot, so the count is not raised for it. In
      // 1.4 the limit applies to each phase, as the counter restarts there.
      if (!rInstruction.bCoIssue && ++uiArith > 8) return Bad(rInstruction, "more than 8 arithmetic instructions");
      bArithInPhase = true;
    }
    else if (pInfo->eCategory == CAT_TEX)
    {
      // Within a phase, texture instructions come first. The flag is cleared by a phase
      // instruction alone.
      if (bArithInPhase) return Bad(rInstruction, "texture instruction after arithmetic");
      // texkill and texdepth count here as well, although they load no texture.
      if (++uiTex > (b14 ? kPixelTextures14 : 4u)) return Bad(rInstruction, "too many texture instructions");
      if (b14)
      {
        if (!CheckPixelTex14(rInstruction)) return false;
        // texkill and texdepth are left out, since neither loads a register with new texture data.
        if (rInstruction.uiOpcode == D3DSIO_TEX || rInstruction.uiOpcode == D3DSIO_TEXCOORD)
        {
          DWORD uiBit = 1u << rInstruction.oDest.uiNumber;
          if (uiTexWritten & uiBit) return Bad(rInstruction, "register loaded twice in a phase", &rInstruction.oDest);
          uiTexWritten |= uiBit;
        }
      }
      else
      {
        if (!CheckPixelTex(rInstruction)) return false;
        // texkill tests its register without loading it, so it may name one that another
        // instruction loads.
        if (rInstruction.uiOpcode != D3DSIO_TEXKILL)
        {
          DWORD uiBit = 1u << rInstruction.oDest.uiNumber;
          if (uiTexWritten & uiBit) return Bad(rInstruction, "texture register loaded twice", &rInstruction.oDest);
          uiTexWritten |= uiBit;
        }
        switch (rInstruction.uiOpcode)
        {
        case D3DSIO_TEXM3x2PAD: uiExpectOpcode = D3DSIO_TEXM3x2PAD; break;
        case D3DSIO_TEXM3x3PAD:
          // the first of two rows expects the second; the second expects the last
          uiExpectOpcode = (pPrevious && pPrevious->uiOpcode == D3DSIO_TEXM3x3PAD && pPrevious->oDest.uiNumber + 1 == rInstruction.oDest.uiNumber)
                             ? D3DSIO_TEXM3x3TEX
                             : D3DSIO_TEXM3x3PAD;
          break;
        case D3DSIO_TEXM3x2TEX:
        case D3DSIO_TEXM3x2DEPTH:
          // The expectation above catches a pad that is not followed by its closing row. This
          // catches the reverse, a closing row without a pad in front.
          if (!pPrevious || pPrevious->uiOpcode != D3DSIO_TEXM3x2PAD) return Bad(rInstruction, "matrix rows out of sequence");
          break;
        case D3DSIO_TEXM3x3TEX:
        case D3DSIO_TEXM3x3SPEC:
        case D3DSIO_TEXM3x3VSPEC:
        case D3DSIO_TEXM3x3:
          if (!pPrevious || pPrevious->uiOpcode != D3DSIO_TEXM3x3PAD) return Bad(rInstruction, "matrix rows out of sequence");
          break;
        default: break;
        }
        if (uiExpectOpcode)
        {
          // The awaited row must write the next register and read the same source. Run compares
          // both values when it reaches the next instruction.
          uiExpectDest = rInstruction.oDest.uiNumber + 1;
          uiExpectSource = rInstruction.aSources[0].uiNumber;
        }
      }
    }
    else if (pInfo->eCategory == CAT_PHASE)
    {
      if (rInstruction.bCoIssue) return Bad(rInstruction, "co-issued phase");
    }
    // Must come last, as the matrix and co-issue tests above still need the older value.
    pPrevious = &rInstruction;
  }
  // A pad as the last instruction leaves its row awaited with no instruction left to report. The
  // error points at the end token, which is the last one counted in uiTokenCount.
  if (uiExpectOpcode) return Fail(m_pError, rProgram.uiTokenCount - 1, "matrix rows out of sequence: the program ends");
  return true;
}

}  // namespace

UINT Program::TempCount() const
{
  if (eKind == KIND_VERTEX) return kVertexTemps;
  return uiMinor >= 4 ? kPixelTemps14 : 2;
}

UINT Program::TextureCount() const { return (eKind == KIND_PIXEL && uiMinor >= 4) ? kPixelTextures14 : 4; }

UINT SourceRows(DWORD a_uiOpcode, UINT a_uiSource)
{
  // Of a macro's two sources just the second, index 1, is a matrix; the vector in source 0 takes
  // one register.
  if (a_uiSource != 1) return 1;
  switch (a_uiOpcode)
  {
  // The second digit of the name is the number of rows, so m3x4 reads four registers and m4x3
  // reads three.
  case D3DSIO_M4x4:
  case D3DSIO_M3x4: return 4;
  case D3DSIO_M4x3:
  case D3DSIO_M3x3: return 3;
  case D3DSIO_M3x2: return 2;
  default: return 1;
  }
}

const char* OpcodeName(DWORD a_uiOpcode, ProgramKind a_eKind, UINT a_uiMajor, UINT a_uiMinor)
{
  const OpcodeInfo* pInfo = FindOpcode(a_uiOpcode);
  // Gives printable text for an unknown opcode, so callers can use the result without testing for
  // null.
  if (!pInfo) return "?";
  if (a_eKind == KIND_PIXEL && a_uiMinor >= 4 && pInfo->szName14) return pInfo->szName14;
  return pInfo->szName;
}

// Reverse lookup for a name as written in the given version. The match is exact, including case.
// The three output pointers must be valid, and they are written on success only.
bool FindInstruction(const char* a_szName, ProgramKind a_eKind, UINT a_uiMinor, DWORD* a_pOpcode, bool* a_pHasDest, UINT* a_pSources)
{
  bool b14 = a_eKind == KIND_PIXEL && a_uiMinor >= 4;
  UINT uiVersionBit = VersionBit(a_eKind, a_uiMinor);
  for (const OpcodeInfo& rInfo : g_aOpcodes)
  {
    // The 1.4 name replaces the older one instead of standing beside it. With minor 4, "texld"
    // finds D3DSIO_TEX with one source and "tex" finds nothing; with minor 1 it is the other way
    // round, and "tex" has no source.
    const char* szName = (b14 && rInfo.szName14) ? rInfo.szName14 : rInfo.szName;
    if (!(rInfo.uiVersions & uiVersionBit) || strcmp(szName, a_szName) != 0) continue;
    *a_pOpcode = rInfo.uiOpcode;
    *a_pHasDest = rInfo.uiDest != 0;
    *a_pSources = b14 ? rInfo.uiSources14 : rInfo.uiSources;
    return true;
  }
  return false;
}

std::string RegisterName(const Program& a_rProgram, const Param& a_rParam)
{
  // Large enough for the longest form, a relative constant such as c[a0.x + 95].
  char szText[32];
  bool bPixel = a_rProgram.IsPixel();
  switch (a_rParam.uiFile)
  {
  case FILE_TEMP: snprintf(szText, sizeof(szText), "r%u", a_rParam.uiNumber); break;
  case FILE_INPUT: snprintf(szText, sizeof(szText), "v%u", a_rParam.uiNumber); break;
  case FILE_CONST:
    // A zero offset is left out of the text, so c[a0.x] is printed, not c[a0.x + 0].
    if (a_rParam.bRelative && a_rParam.uiNumber == 0)
      snprintf(szText, sizeof(szText), "c[a0.x]");
    else if (a_rParam.bRelative)
      snprintf(szText, sizeof(szText), "c[a0.x + %u]", a_rParam.uiNumber);
    else
      snprintf(szText, sizeof(szText), "c%u", a_rParam.uiNumber);
    break;
  // Address and texture registers share one file number, so the kind of program decides: t0 in a
  // pixel program, a0 in a vertex program.
  case FILE_ADDR: snprintf(szText, sizeof(szText), bPixel ? "t%u" : "a%u", a_rParam.uiNumber); break;
  case FILE_RASTOUT:
    if (a_rParam.uiNumber <= 2)
      snprintf(szText, sizeof(szText), "%s", a_rParam.uiNumber == 0 ? "oPos" : a_rParam.uiNumber == 1 ? "oFog" : "oPts");
    else
      snprintf(szText, sizeof(szText), "o?%u", a_rParam.uiNumber);
    break;
  case FILE_ATTROUT: snprintf(szText, sizeof(szText), "oD%u", a_rParam.uiNumber); break;
  case FILE_TEXCRDOUT: snprintf(szText, sizeof(szText), "oT%u", a_rParam.uiNumber); break;
  default: snprintf(szText, sizeof(szText), "?%u", a_rParam.uiNumber); break;
  }
  return szText;
}

namespace {

// Writes one operand in assembler notation. A destination gets its write mask and a source its
// modifier and swizzle, because those fields mean something in one of the two roles only.
std::string ListParam(const Program& a_rProgram, const Param& a_rParam, bool a_bDest)
{
  const char* szLetters = a_rProgram.IsPixel() ? "rgba" : "xyzw";
  std::string oText = RegisterName(a_rProgram, a_rParam);
  if (a_bDest)
  {
    if (a_rParam.uiWriteMask != 0xF)
    {
      oText += '.';
      for (UINT c = 0; c < 4; ++c)
        if (a_rParam.uiWriteMask & (1u << c)) oText += szLetters[c];
    }
    return oText;
  }
  // Indexed by the modifier's value, so the order must follow the SRC_ constants. Negated forms
  // share the suffix of the plain ones, since the minus sign is put in front afterwards: the
  // negated form of _bx2 on r0 becomes -r0_bx2. SRC_COMP has no suffix and gets the prefix 1-
  // instead.
  static const char* const s_aSuffixes[] = {"", "", "_bias", "_bias", "_bx2", "_bx2", "", "_x2", "_x2", "_dz", "_dw"};
  UINT uiModifier = a_rParam.uiModifier;
  if (uiModifier <= SRC_DW) oText += s_aSuffixes[uiModifier];
  if (uiModifier == SRC_NEG || uiModifier == SRC_BIASNEG || uiModifier == SRC_SIGNNEG || uiModifier == SRC_X2NEG) oText = "-" + oText;
  if (uiModifier == SRC_COMP) oText = "1-" + oText;
  // the shortest swizzle: trailing repeats are implied
  UINT uiLength = 4;
  while (uiLength > 1 && a_rParam.aSwizzle[uiLength - 1] == a_rParam.aSwizzle[uiLength - 2]) --uiLength;
  // The identity swizzle is left out of the text. Others drop their repeated tail: 3, 3, 3, 3 in a
  // pixel program prints .a, and 0, 1, 3, 3 prints .rga.
  bool bIdentity = a_rParam.aSwizzle[0] == 0 && a_rParam.aSwizzle[1] == 1 && a_rParam.aSwizzle[2] == 2 && a_rParam.aSwizzle[3] == 3;
  if (!bIdentity)
  {
    oText += '.';
    for (UINT c = 0; c < uiLength; ++c) oText += szLetters[a_rParam.aSwizzle[c]];
  }
  return oText;
}

std::string FloatText(float a_fValue)
{
  char szText[32];
  // Nine significant digits are enough to read a 32-bit float back to the same value.
  snprintf(szText, sizeof(szText), "%.9g", double(a_fValue));
  return szText;
}

}  // namespace

// Writes the version line and then one line for each instruction. Comments from the stream do not
// appear, because DecodeProgram skips them without storing them.
std::string Disassemble(const Program& a_rProgram)
{
  std::string oText = a_rProgram.IsPixel() ? "ps." : "vs.";
  oText += std::to_string(a_rProgram.uiMajor) + "." + std::to_string(a_rProgram.uiMinor) + "\n";
  for (const Instruction& rInstruction : a_rProgram.aInstructions)
  {
    if (rInstruction.bCoIssue) oText += '+';
    oText += OpcodeName(rInstruction.uiOpcode, a_rProgram.eKind, a_rProgram.uiMajor, a_rProgram.uiMinor);
    const Param& rDest = rInstruction.oDest;
    if (rInstruction.bHasDest && rInstruction.uiOpcode != D3DSIO_DEF)
    {
      // Indexed by the low four bits of the signed shift, which restores the raw field: -1 becomes
      // 15 and prints _d2, -3 becomes 13 and prints _d8. The empty entries are values that the
      // checker refuses.
      static const char* const s_aShifts[] = {"", "_x2", "_x4", "_x8", "", "", "", "", "", "", "", "", "", "_d8", "_d4", "_d2"};
      oText += s_aShifts[rDest.iShift & 0xF];
      if (rDest.bSaturate) oText += "_sat";
    }
    // Treats destination and sources as one list, so the separator depends on the position alone.
    // When there is a destination, operand p is source p - 1.
    for (UINT p = 0; p < (rInstruction.bHasDest ? 1u : 0u) + rInstruction.uiSourceCount; ++p)
    {
      bool bDest = rInstruction.bHasDest && p == 0;
      oText += p ? ", " : " ";
      oText += ListParam(a_rProgram, bDest ? rDest : rInstruction.aSources[p - (rInstruction.bHasDest ? 1 : 0)], bDest);
    }
    // A def has no source operands. Its four values are stored apart and follow the register here.
    if (rInstruction.uiOpcode == D3DSIO_DEF)
      for (float fValue : rInstruction.aDefine) oText += ", " + FloatText(fValue);
    oText += "\n";
  }
  return oText;
}

// Decodes the stream into the program and then lets Checker judge it. The layout is tested while
// reading, the rules between instructions afterwards. On failure the program may hold part of the
// result, so it should be used only after a true return.
bool DecodeProgram(const DWORD* a_pTokens, size_t a_uiMaxTokens, ProgramKind a_eKind, Program* a_pProgram, Error* a_pError)
{
  Program& rProgram = *a_pProgram;
  // Clears whatever the object held before, so the flags and lists gathered below start empty even
  // when a Program is used again.
  rProgram = Program();
  if (!a_pTokens || a_uiMaxTokens == 0) return Fail(a_pError, 0, "empty stream");
  DWORD uiVersion = a_pTokens[0];
  UINT uiMajor = (uiVersion >> 8) & 0xFF, uiMinor = uiVersion & 0xFF;
  // The upper half of the first token names the kind: 0xFFFE for vertex, 0xFFFF for pixel.
  // KIND_ANY stands for neither here, while as the argument it means that the caller accepts both.
  ProgramKind eKind = (uiVersion >> 16) == 0xFFFE ? KIND_VERTEX : (uiVersion >> 16) == 0xFFFF ? KIND_PIXEL : KIND_ANY;
  if (eKind == KIND_ANY) return Fail(a_pError, 0, "not a shader version token (0x%08x)", uiVersion);
  if (a_eKind != KIND_ANY && a_eKind != eKind)
    return Fail(a_pError, 0, "a %s program where a %s program is expected", eKind == KIND_VERTEX ? "vertex" : "pixel",
                a_eKind == KIND_VERTEX ? "vertex" : "pixel");
  // Accepts vs.1.1 and ps.1.1 to ps.1.4. The shift in VersionBit depends on this check, so it has
  // to come first.
  bool bSupported = eKind == KIND_VERTEX ? (uiMajor == 1 && uiMinor == 1) : (uiMajor == 1 && uiMinor >= 1 && uiMinor <= 4);
  if (!bSupported) return Fail(a_pError, 0, "unsupported version %s.%u.%u", eKind == KIND_VERTEX ? "vs" : "ps", uiMajor, uiMinor);
  rProgram.eKind = eKind;
  rProgram.uiVersion = uiVersion;
  rProgram.uiMajor = uiMajor;
  rProgram.uiMinor = uiMinor;
  bool b14 = eKind == KIND_PIXEL && uiMinor >= 4;
  UINT uiVersionBit = VersionBit(eKind, uiMinor);

  size_t i = 1;
  for (;;)
  {
    // Tested before each read, so a stream without an end token stops at the caller's limit.
    if (i >= a_uiMaxTokens) return Fail(a_pError, UINT(i), "the stream has no end token");
    DWORD uiToken = a_pTokens[i];
    // The whole token is compared before the opcode is masked out, so an end token never reaches
    // the table lookup.
    if (uiToken == D3DVS_END()) break;
    DWORD uiOpcode = uiToken & D3DSI_OPCODE_MASK;
    if (uiOpcode == D3DSIO_COMMENT)
    {
      if (uiToken & 0x80000000u) return Fail(a_pError, UINT(i), "bad comment token");
      size_t uiLength = (uiToken & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
      // i is below the limit here, so the subtraction cannot wrap. With a limit of 10 and a
      // comment at index 4, a length of 5 still fits (indices 5 to 9) and 6 does not.
      if (uiLength >= a_uiMaxTokens - i) return Fail(a_pError, UINT(i), "a comment runs past the stream");
      i += 1 + uiLength;
      continue;
    }
    const OpcodeInfo* pInfo = FindOpcode(uiOpcode);
    if (!pInfo || !(pInfo->uiVersions & uiVersionBit))
      return Fail(a_pError, UINT(i), "opcode %u is not an instruction of %s.%u.%u", uiOpcode, eKind == KIND_VERTEX ? "vs" : "ps",
                  uiMajor, uiMinor);
    // Leaves the opcode and the co-issue flag as the only bits that may be set in an instruction
    // token.
    if ((uiToken & ~(D3DSI_OPCODE_MASK | D3DSI_COISSUE)) != 0) return Fail(a_pError, UINT(i), "reserved bits set in an instruction token");
    if (uiOpcode == D3DSIO_PHASE)
    {
      // Seen while reading, before any rule is checked, because Checker::Run has to know from the
      // first instruction whether a phase follows.
      if (rProgram.bHasPhase) return Fail(a_pError, UINT(i), "phase: a second phase instruction");
      rProgram.bHasPhase = true;
    }
    Instruction oInstruction;
    oInstruction.uiOpcode = uiOpcode;
    oInstruction.bCoIssue = (uiToken & D3DSI_COISSUE) != 0;
    // An index into the stream, used for error positions. The uiToken of a Param holds the raw
    // token bits instead.
    oInstruction.uiToken = UINT(i);
    oInstruction.bHasDest = pInfo->uiDest != 0;
    oInstruction.uiSourceCount = b14 ? pInfo->uiSources14 : pInfo->uiSources;
    // The four values of a def are not operands in the table, so they are added here: 1 + 0 + 4 =
    // 5 tokens follow the instruction.
    size_t uiParams = pInfo->uiDest + oInstruction.uiSourceCount + (uiOpcode == D3DSIO_DEF ? 4 : 0);
    // One check covers the destination, the values and the sources, so the reads below through p
    // need none of their own.
    if (uiParams >= a_uiMaxTokens - i) return Fail(a_pError, UINT(i), "%s runs past the stream", pInfo->szName);
    size_t p = i + 1;
    if (pInfo->uiDest)
    {
      // Parameter tokens have their top bit set and instruction tokens do not, so a missing bit
      // shows that an instruction has too few operands.
      if (!(a_pTokens[p] & 0x80000000u)) return Fail(a_pError, UINT(i), "%s: a parameter token without its top bit", pInfo->szName);
      oInstruction.oDest = DecodeDest(a_pTokens[p++]);
    }
    if (uiOpcode == D3DSIO_DEF)
    {
      // Copies the bits of four floats, 16 bytes. They are exempt from the top bit test, since in
      // a float that bit is the sign.
      memcpy(oInstruction.aDefine, &a_pTokens[p], 16);
      p += 4;
    }
    for (UINT s = 0; s < oInstruction.uiSourceCount; ++s)
    {
      if (!(a_pTokens[p] & 0x80000000u)) return Fail(a_pError, UINT(i), "%s: a parameter token without its top bit", pInfo->szName);
      oInstruction.aSources[s] = DecodeSource(a_pTokens[p++]);
    }
    rProgram.aInstructions.push_back(oInstruction);
    i = p;
  }
  // Counts the version and end tokens too. It must be set before Run, which uses it for the
  // position of an error at the end.
  rProgram.uiTokenCount = UINT(i + 1);
  Checker oChecker(rProgram, a_pError);
  return oChecker.Run();
}

// ---------------------------------------------------------------------------
// Declarations

UINT ElementSize(UINT a_uiType)
{
  // Size in bytes of one vertex element in its stream, which DecodeDeclaration adds up into
  // offsets and strides.
  switch (a_uiType)
  {
  case D3DVSDT_FLOAT1: return 4;
  case D3DVSDT_FLOAT2: return 8;
  case D3DVSDT_FLOAT3: return 12;
  case D3DVSDT_FLOAT4: return 16;
  case D3DVSDT_D3DCOLOR: return 4;
  case D3DVSDT_UBYTE4: return 4;
  case D3DVSDT_SHORT2: return 4;
  case D3DVSDT_SHORT4: return 8;
  // Zero marks an unknown type, and DecodeDeclaration rejects the element on that value.
  default: return 0;
  }
}

// Reads a vertex declaration token by token, adding up the layout of each stream as it goes.
// Constant values are not copied, just located. On failure the declaration may be partly filled.
bool DecodeDeclaration(const DWORD* a_pTokens, size_t a_uiMaxTokens, bool a_bWithProgram, UINT a_uiMaxConstant,
                       Declaration* a_pDeclaration, Error* a_pError)
{
  Declaration& rDeclaration = *a_pDeclaration;
  rDeclaration = Declaration();
  if (!a_pTokens) return Fail(a_pError, 0, "no declaration");
  // Without a program the register numbers are the fixed-function ones, which end at
  // D3DVSDE_NORMAL2; with one they are its input registers.
  const UINT uiRegisters = a_bWithProgram ? kVertexInputs : UINT(D3DVSDE_NORMAL2 + 1);
  int iStream = -1;  // the stream data tokens read; -1 before a stream token
  bool bTessStream = false;
  size_t i = 0;
  for (;;)
  {
    if (i >= a_uiMaxTokens) return Fail(a_pError, UINT(i), "the declaration has no end token");
    DWORD uiToken = a_pTokens[i];
    // Must be tested before the switch, as the type bits of the end token belong to none of its
    // cases.
    if (uiToken == D3DVSD_END()) break;
    switch (uiToken >> D3DVSD_TOKENTYPESHIFT)
    {
    case D3DVSD_TOKEN_NOP:
      // The type bits of a nop are zero, so a valid one is zero as a whole.
      if (uiToken != 0) return Fail(a_pError, UINT(i), "bad nop token 0x%08x", uiToken);
      ++i;
      break;
    case D3DVSD_TOKEN_STREAM:
      if (uiToken & D3DVSD_STREAMTESSMASK)
      {
        if (uiToken & ~(D3DVSD_TOKENTYPEMASK | D3DVSD_STREAMTESSMASK)) return Fail(a_pError, UINT(i), "bad tessellator stream token");
        bTessStream = true;
        // Ends the current stream, so that stream data after a tessellator token is refused until
        // an ordinary stream token appears.
        iStream = -1;
      }
      else
      {
        if (uiToken & ~(D3DVSD_TOKENTYPEMASK | D3DVSD_STREAMNUMBERMASK)) return Fail(a_pError, UINT(i), "bad stream token 0x%08x", uiToken);
        iStream = int(uiToken & D3DVSD_STREAMNUMBERMASK);
        // A stream has to be described in one piece, since a second token for the same number is
        // an error even when the first had no elements.
        if (rDeclaration.uiStreamMask & (1u << iStream)) return Fail(a_pError, UINT(i), "stream %d declared twice", iStream);
        rDeclaration.uiStreamMask |= 1u << iStream;
        bTessStream = false;
      }
      ++i;
      break;
    case D3DVSD_TOKEN_STREAMDATA:
    {
      if (iStream < 0) return Fail(a_pError, UINT(i), "stream data before a stream token");
      // A reference to the running size of the current stream. It serves as the offset of the next
      // element and, after the last one, as the stride.
      UINT& rStride = rDeclaration.uiStreamStride[iStream];
      if (uiToken & D3DVSD_DATALOADTYPEMASK)
      {
        // a skip of some DWORDs
        if (uiToken & ~(D3DVSD_TOKENTYPEMASK | D3DVSD_DATALOADTYPEMASK | D3DVSD_SKIPCOUNTMASK)) return Fail(a_pError, UINT(i), "bad skip token");
        // The count is in DWORDs and the stride in bytes. A skip of 2 after a FLOAT3 moves the
        // stride from 12 to 20.
        rStride += ((uiToken & D3DVSD_SKIPCOUNTMASK) >> D3DVSD_SKIPCOUNTSHIFT) * 4;
      }
      else
      {
        if (uiToken & ~(D3DVSD_TOKENTYPEMASK | D3DVSD_DATATYPEMASK | D3DVSD_VERTEXREGMASK)) return Fail(a_pError, UINT(i), "bad register token");
        UINT uiRegister = uiToken & D3DVSD_VERTEXREGMASK;
        UINT uiType = (uiToken & D3DVSD_DATATYPEMASK) >> D3DVSD_DATATYPESHIFT;
        if (uiRegister >= uiRegisters) return Fail(a_pError, UINT(i), "register %u out of range", uiRegister);
        if (!ElementSize(uiType)) return Fail(a_pError, UINT(i), "unknown data type %u", uiType);
        // One mask covers all streams and the tessellator, so a register can be filled from one
        // place only.
        if (rDeclaration.uiRegisterMask & (1u << uiRegister)) return Fail(a_pError, UINT(i), "register %u loaded twice", uiRegister);
        rDeclaration.uiRegisterMask |= 1u << uiRegister;
        DeclElement oElement;
        oElement.uiStream = UINT(iStream);
        oElement.uiRegister = uiRegister;
        oElement.uiType = uiType;
        // Taken before the stride grows. A FLOAT3 followed by a D3DCOLOR gets offset 0, then 12,
        // and leaves a stride of 16.
        oElement.uiOffset = rStride;
        rDeclaration.aElements.push_back(oElement);
        rStride += ElementSize(uiType);
      }
      ++i;
      break;
    }
    case D3DVSD_TOKEN_TESSELLATOR:
    {
      if (!bTessStream) return Fail(a_pError, UINT(i), "tessellator data outside the tessellator stream");
      UINT uiOut = uiToken & D3DVSD_VERTEXREGMASK;
      UINT uiIn = (uiToken >> 20) & 0xF;
      bool bUV = (uiToken & D3DVSD_DATALOADTYPEMASK) != 0;
      if (uiToken & 0x0F00FFE0u) return Fail(a_pError, UINT(i), "bad tessellator token");
      // The input register matters only when the flag is clear. With it set, the token names just
      // an output, so uiIn is not checked.
      if (uiOut >= uiRegisters || (!bUV && uiIn >= uiRegisters)) return Fail(a_pError, UINT(i), "tessellator register out of range");
      if (rDeclaration.uiRegisterMask & (1u << uiOut)) return Fail(a_pError, UINT(i), "register %u loaded twice", uiOut);
      // Registers produced by the tessellator share the mask with loaded ones but add no element,
      // as they take no bytes from a stream.
      rDeclaration.uiRegisterMask |= 1u << uiOut;
      rDeclaration.bTessellator = true;
      ++i;
      break;
    }
    case D3DVSD_TOKEN_CONSTMEM:
    {
      if (uiToken & ~(D3DVSD_TOKENTYPEMASK | D3DVSD_CONSTCOUNTMASK | D3DVSD_CONSTADDRESSMASK)) return Fail(a_pError, UINT(i), "bad constant token");
      UINT uiCount = (uiToken & D3DVSD_CONSTCOUNTMASK) >> D3DVSD_CONSTCOUNTSHIFT;
      UINT uiRegister = uiToken & D3DVSD_CONSTADDRESSMASK;
      // The whole run must fit below the caller's limit: with a limit of 96, c92 with a count of 4
      // ends at c95 and passes, and a count of 5 fails.
      if (uiCount == 0 || uiRegister + uiCount > a_uiMaxConstant) return Fail(a_pError, UINT(i), "constants c%u-c%u out of range", uiRegister, uiRegister + uiCount - 1);
      // A constant register takes four DWORDs. The comparison leaves out the token itself, which
      // lies at i, so the data must end within the limit.
      if (size_t(uiCount) * 4 >= a_uiMaxTokens - i) return Fail(a_pError, UINT(i), "constants run past the declaration");
      DeclConstant oConstant;
      oConstant.uiRegister = uiRegister;
      oConstant.uiCount = uiCount;
      // Index of the first value, just after the token. The values stay in the caller's array,
      // which is needed again to read them.
      oConstant.uiToken = UINT(i + 1);
      rDeclaration.aConstants.push_back(oConstant);
      i += 1 + size_t(uiCount) * 4;
      break;
    }
    case D3DVSD_TOKEN_EXT:
    {
      size_t uiCount = (uiToken >> 24) & 0x1F;
      if (uiCount >= a_uiMaxTokens - i) return Fail(a_pError, UINT(i), "extension data runs past the declaration");
      // The contents of an extension are passed over without being stored. Its token gives the
      // number of DWORDs that follow.
      i += 1 + uiCount;
      break;
    }
    default: return Fail(a_pError, UINT(i), "bad declaration token 0x%08x", uiToken);
    }
  }
  // Includes the end token, so it is the full length of the declaration in DWORDs.
  rDeclaration.uiTokenCount = UINT(i + 1);
  return true;
}

}  // namespace D3D8ShaderCode
