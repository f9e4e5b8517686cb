// Decoder of Direct3D 8 shader token streams: checks a vertex program
// (vs.1.1), a pixel program (ps.1.1-1.4) or a vertex declaration against the
// rules of its version (opcodes, register files and numbers, modifiers,
// parameter counts, instruction counts and order, a stream that ends inside
// its buffer) and turns it into a list the device, the interpreter, the GLSL
// translator and the assembler share.
#pragma once

#include <string>

#include "Platform/D3D8/D3D8.h"
#include "Platform/D3D8/D3D8Memory.h"

namespace D3D8ShaderCode {

// Longest streams read through a bare pointer (the device's entry points).
constexpr size_t kMaxProgramTokens = 65536;
constexpr size_t kMaxDeclarationTokens = 4096;

// Register files of vs.1.1 and ps.1.x.
constexpr UINT kVertexTemps = 12;
constexpr UINT kVertexInputs = 16;
constexpr UINT kVertexConstants = 96;
constexpr UINT kVertexTexCoords = 8;
constexpr UINT kVertexSlots = 128;  // instruction slots of a vertex program
constexpr UINT kPixelConstants = 8;
constexpr UINT kPixelTextures14 = 6;  // ps.1.4; earlier versions have 4
constexpr UINT kPixelTemps14 = 6;     // ps.1.4; earlier versions have 2

enum ProgramKind
{
  KIND_ANY,
  KIND_VERTEX,
  KIND_PIXEL
};

// Register file of a parameter (the D3DSPR_ value shifted down). A pixel
// program's texture registers share the vertex program's address file.
enum RegisterFile
{
  FILE_TEMP = 0,
  FILE_INPUT = 1,
  FILE_CONST = 2,
  FILE_ADDR = 3,
  FILE_TEXTURE = 3,
  FILE_RASTOUT = 4,
  FILE_ATTROUT = 5,
  FILE_TEXCRDOUT = 6
};

// Source modifiers (the D3DSPSM_ value shifted down).
enum SourceModifier
{
  SRC_NONE = 0,
  SRC_NEG = 1,
  SRC_BIAS = 2,
  SRC_BIASNEG = 3,
  SRC_SIGN = 4,
  SRC_SIGNNEG = 5,
  SRC_COMP = 6,
  SRC_X2 = 7,
  SRC_X2NEG = 8,
  SRC_DZ = 9,
  SRC_DW = 10
};

struct Param
{
  DWORD uiToken = 0;
  UINT uiFile = 0;    // RegisterFile
  UINT uiNumber = 0;  // register number; the offset for a relative constant
  // Destination
  UINT uiWriteMask = 0;  // bit 0 x/r ... bit 3 w/a
  bool bSaturate = false;
  int iShift = 0;  // result scale 2^iShift: 1 _x2, 2 _x4, 3 _x8, -1 _d2, -2 _d4, -3 _d8
  // Source
  UINT aSwizzle[4] = {0, 1, 2, 3};  // component read for x, y, z, w
  UINT uiModifier = SRC_NONE;       // SourceModifier
  bool bRelative = false;           // c[a0.x + uiNumber]
};

struct Instruction
{
  DWORD uiOpcode = D3DSIO_NOP;  // D3DSIO_ value
  bool bCoIssue = false;        // runs with the instruction before it
  bool bHasDest = false;
  UINT uiSourceCount = 0;
  Param oDest;
  Param aSources[3];
  float aDefine[4] = {0, 0, 0, 0};  // def
  UINT uiToken = 0;                 // index of the instruction token in the stream
  UINT uiPhase = 0;                 // ps.1.4: 1 before a phase instruction, 2 after it (and without one)
};

// Bits of Program::uiWrittenOutputs (vertex programs).
enum VertexOutputBit
{
  OUT_POSITION = 1u << 0,
  OUT_DIFFUSE = 1u << 1,
  OUT_SPECULAR = 1u << 2,
  OUT_FOG = 1u << 3,
  OUT_POINTSIZE = 1u << 4,
  OUT_TEXCOORD0 = 1u << 8  // oTn is bit 8 + n
};

struct Program
{
  ProgramKind eKind = KIND_ANY;
  DWORD uiVersion = 0;  // the version token
  UINT uiMajor = 0;
  UINT uiMinor = 0;
  D3D8Memory::SysVector<Instruction> aInstructions;  // comments left out; def and phase kept
  UINT uiTokenCount = 0;                              // end token included
  DWORD uiInputsRead = 0;                             // vertex: v registers read; pixel: bit 0 v0, bit 1 v1
  DWORD uiWrittenOutputs = 0;                         // vertex: VertexOutputBit
  DWORD uiStagesSampled = 0;                          // pixel: texture stages read by a sampling instruction
  DWORD uiTexCoordsRead = 0;                          // pixel: texture coordinate sets read
  bool bHasPhase = false;
  bool bUsesRelative = false;
  bool bUsesBumpEnv = false;  // texbem, texbeml or bem
  bool bWritesDepth = false;  // texdepth, texm3x2depth
  bool bKills = false;        // texkill

  bool IsPixel() const { return eKind == KIND_PIXEL; }
  // Temporary registers and texture registers of the program's version.
  UINT TempCount() const;
  UINT TextureCount() const;
};

struct Error
{
  std::string oMessage;
  UINT uiToken = 0;  // stream index of the instruction (or token) at fault
};

// Decodes a program of at most a_uiMaxTokens tokens. a_eKind KIND_ANY takes
// either kind. On failure a_pError (optional) says why and where.
bool DecodeProgram(const DWORD* a_pTokens, size_t a_uiMaxTokens, ProgramKind a_eKind, Program* a_pProgram,
                   Error* a_pError = nullptr);

// Declarations -------------------------------------------------------------

struct DeclElement
{
  UINT uiStream = 0;
  UINT uiRegister = 0;  // input register (or D3DVSDE_ element without a program)
  UINT uiType = 0;      // D3DVSDT_ type
  UINT uiOffset = 0;    // bytes from the start of the stream's vertex
};

struct DeclConstant
{
  UINT uiRegister = 0;
  UINT uiCount = 0;
  UINT uiToken = 0;  // index of the first of the uiCount * 4 value tokens
};

struct Declaration
{
  D3D8Memory::SysVector<DeclElement> aElements;
  D3D8Memory::SysVector<DeclConstant> aConstants;
  DWORD uiStreamMask = 0;    // streams read
  DWORD uiRegisterMask = 0;  // registers loaded from streams or by the tessellator
  UINT uiStreamStride[16] = {};  // bytes each stream's elements and skips cover
  UINT uiTokenCount = 0;         // end token included
  bool bTessellator = false;
};

// Bytes of an element of a D3DVSDT_ type; 0 for an unknown type.
UINT ElementSize(UINT a_uiType);

// Decodes a declaration of at most a_uiMaxTokens tokens. With a program,
// registers are v0-v15; without one, the D3DVSDE_ elements of the fixed
// pipeline (0-16). a_uiMaxConstant bounds the constants it loads.
bool DecodeDeclaration(const DWORD* a_pTokens, size_t a_uiMaxTokens, bool a_bWithProgram, UINT a_uiMaxConstant,
                       Declaration* a_pDeclaration, Error* a_pError = nullptr);

// Names, for messages and listings: "dp3", "r0", "c[a0.x + 4]".
const char* OpcodeName(DWORD a_uiOpcode, ProgramKind a_eKind, UINT a_uiMajor, UINT a_uiMinor);
std::string RegisterName(const Program& a_rProgram, const Param& a_rParam);

// The program as assembly text, one instruction a line (the form the
// assembler reads back to the same tokens).
std::string Disassemble(const Program& a_rProgram);

// The instruction a name stands for in a version: its opcode, whether it has
// a destination and its source count. False for a name the version lacks.
bool FindInstruction(const char* a_szName, ProgramKind a_eKind, UINT a_uiMinor, DWORD* a_pOpcode, bool* a_pHasDest,
                     UINT* a_pSources);

// Count of consecutive registers an instruction's source reads (the matrix
// macros read 2-4 rows from their second source); 1 otherwise.
UINT SourceRows(DWORD a_uiOpcode, UINT a_uiSource);

}  // namespace D3D8ShaderCode
