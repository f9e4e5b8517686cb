// Interpreter of vertex and pixel programs.
#include "Platform/D3D8/D3D8ShaderInterpreter.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace D3D8ShaderInterpreter {

namespace {

using namespace D3D8ShaderCode;

const float g_aZero[4] = {0, 0, 0, 0};

float Dot3(const float* a_pA, const float* a_pB) { return a_pA[0] * a_pB[0] + a_pA[1] * a_pB[1] + a_pA[2] * a_pB[2]; }
float Dot4(const float* a_pA, const float* a_pB) { return Dot3(a_pA, a_pB) + a_pA[3] * a_pB[3]; }

void Set4(float* a_pOut, float a_fX, float a_fY, float a_fZ, float a_fW)
{
  a_pOut[0] = a_fX;
  a_pOut[1] = a_fY;
  a_pOut[2] = a_fZ;
  a_pOut[3] = a_fW;
}

// NaN fails both comparisons and passes through unchanged, so a clamped register can still hold
// NaN.
float Clamp(float a_fValue, float a_fLow, float a_fHigh) { return a_fValue < a_fLow ? a_fLow : (a_fValue > a_fHigh ? a_fHigh : a_fValue); }

// Reciprocal and reciprocal square root as Direct3D documents them: exact
// for 1, +inf for 0.
float Reciprocal(float a_fValue)
{
  if (a_fValue == 1.0f) return 1.0f;
  // Negative zero also compares equal here and gives +inf, where a plain division would give -inf.
  if (a_fValue == 0.0f) return INFINITY;
  return 1.0f / a_fValue;
}

float ReciprocalSqrt(float a_fValue)
{
  // The sign is dropped before the root, so -4 gives 0.5 rather than NaN.
  float fAbs = fabsf(a_fValue);
  if (fAbs == 1.0f) return 1.0f;
  if (fAbs == 0.0f) return INFINITY;
  return 1.0f / sqrtf(fAbs);
}

// Works on the magnitude, so -8 gives 3. Zero gives the lowest finite float instead of -inf, which
// keeps later multiplications by zero from producing NaN.
float Log2(float a_fValue)
{
  float fAbs = fabsf(a_fValue);
  return fAbs != 0.0f ? log2f(fAbs) : -FLT_MAX;
}

// ---------------------------------------------------------------------------
// Vertex programs

class VertexMachine
{
public:
  // Inputs and program are only referenced and must outlive the machine. Constants are copied,
  // because Run overwrites some of them with the program's own definitions and the caller's array
  // must not change.
  VertexMachine(const Program& a_rProgram, const float a_aInputs[16][4], const float (*a_pConstants)[4], UINT a_uiConstantCount)
    : m_rProgram(a_rProgram), m_aInputs(a_aInputs)
  {
    // The count is cut to the size of the register file. Registers beyond it keep the zeros of the
    // member initialiser, which runs before this body.
    UINT uiCount = a_uiConstantCount < kVertexConstants ? a_uiConstantCount : kVertexConstants;
    if (a_pConstants && uiCount) memcpy(m_aConstants, a_pConstants, sizeof(float) * 4 * uiCount);
  }

  void Run(VertexOutput* a_pOutput);

private:
  // a_uiRow is added to the register number, so a matrix instruction can read consecutive
  // registers through one parameter; other operands pass 0.
  void Fetch(const Param& a_rParam, UINT a_uiRow, float* a_pOut) const;
  void Write(const Param& a_rDest, const float* a_pValue, UINT a_uiMask);

  const Program& m_rProgram;
  const float (*m_aInputs)[4];
  float m_aConstants[kVertexConstants][4] = {};
  float m_aTemps[kVertexTemps][4] = {};
  // The address register starts valid at 0, so a relative read before any write to it behaves like
  // an absolute one.
  int m_iAddress = 0;
  bool m_bAddressValid = true;
  VertexOutput* m_pOutput = nullptr;
  // Fog and point size are kept as full registers so that Write can apply its mask to them as to
  // any other; Run hands out only their first component.
  float m_aFog[4] = {1, 1, 1, 1};
  float m_aPointSize[4] = {0, 0, 0, 0};
};

void VertexMachine::Fetch(const Param& a_rParam, UINT a_uiRow, float* a_pOut) const
{
  const float* pRegister = g_aZero;
  UINT uiNumber = a_rParam.uiNumber + a_uiRow;
  switch (a_rParam.uiFile)
  {
  case FILE_TEMP:
    if (uiNumber < kVertexTemps) pRegister = m_aTemps[uiNumber];
    break;
  case FILE_INPUT:
    if (uiNumber < kVertexInputs) pRegister = m_aInputs[uiNumber];
    break;
  case FILE_CONST:
    if (a_rParam.bRelative)
    {
      // The sum is formed in signed 64-bit arithmetic because the offset may be negative: address
      // -3 with register 10 reads c7, while address -3 with register 2 gives -1 and reads zero.
      // Unsigned arithmetic would wrap instead.
      long long iIndex = (long long)m_iAddress + uiNumber;
      if (m_bAddressValid && iIndex >= 0 && iIndex < kVertexConstants) pRegister = m_aConstants[iIndex];
    }
    else if (uiNumber < kVertexConstants)
      pRegister = m_aConstants[uiNumber];
    break;
  default: break;
  }
  // The swizzle is applied first and the negation afterwards, on the copied value, so the register
  // itself stays unchanged.
  for (UINT c = 0; c < 4; ++c) a_pOut[c] = pRegister[a_rParam.aSwizzle[c]];
  if (a_rParam.uiModifier == SRC_NEG)
    for (UINT c = 0; c < 4; ++c) a_pOut[c] = -a_pOut[c];
}

// Stores the components selected by the mask. Destination numbers index the arrays directly, so
// the program must already hold numbers within each register file.
void VertexMachine::Write(const Param& a_rDest, const float* a_pValue, UINT a_uiMask)
{
  float* pRegister = nullptr;
  VertexOutput& rOut = *m_pOutput;
  switch (a_rDest.uiFile)
  {
  case FILE_TEMP: pRegister = m_aTemps[a_rDest.uiNumber]; break;
  case FILE_ADDR:
  {
    // a0.x takes the value rounded down
    float fFloor = floorf(a_pValue[0]);
    // NaN and infinities fail this range test as well as large values. The conversion to int is
    // then skipped, as it would be undefined, and relative reads give zero until the next write to
    // the register.
    m_bAddressValid = fFloor >= -65536.0f && fFloor <= 65536.0f;
    m_iAddress = m_bAddressValid ? int(fFloor) : 0;
    return;
  }
  case FILE_RASTOUT:
    // Any output number other than position or fog lands in the point size.
    pRegister = a_rDest.uiNumber == D3DSRO_POSITION ? rOut.aPosition : a_rDest.uiNumber == D3DSRO_FOG ? m_aFog : m_aPointSize;
    break;
  case FILE_ATTROUT: pRegister = a_rDest.uiNumber == 0 ? rOut.aDiffuse : rOut.aSpecular; break;
  case FILE_TEXCRDOUT: pRegister = rOut.aTexCoords[a_rDest.uiNumber]; break;
  default: return;
  }
  for (UINT c = 0; c < 4; ++c)
    if (a_uiMask & (1u << c)) pRegister[c] = a_pValue[c];
}

void VertexMachine::Run(VertexOutput* a_pOutput)
{
  // Write reaches the outputs through this pointer, so it has to be set before the first
  // instruction executes.
  m_pOutput = a_pOutput;
  VertexOutput& rOut = *a_pOutput;
  // Defaults go in before execution, so an output that is written only in part keeps the default
  // in its other components.
  Set4(rOut.aPosition, 0, 0, 0, 1);
  Set4(rOut.aDiffuse, 1, 1, 1, 1);
  Set4(rOut.aSpecular, 0, 0, 0, 0);
  for (float* pTexCoord : rOut.aTexCoords) Set4(pTexCoord, 0, 0, 0, 1);
  rOut.uiWritten = m_rProgram.uiWrittenOutputs;

  // Definitions are loaded in a pass of their own, after the caller's constants, so they win over
  // them wherever they stand in the program.
  for (const Instruction& rInstruction : m_rProgram.aInstructions)
    if (rInstruction.uiOpcode == D3DSIO_DEF && rInstruction.oDest.uiNumber < kVertexConstants)
      memcpy(m_aConstants[rInstruction.oDest.uiNumber], rInstruction.aDefine, 16);

  for (const Instruction& rInstruction : m_rProgram.aInstructions)
  {
    DWORD uiOpcode = rInstruction.uiOpcode;
    if (uiOpcode == D3DSIO_NOP || uiOpcode == D3DSIO_DEF) continue;
    float a[4], b[4], c[4], aResult[4];
    UINT uiMask = 0xF;  // components the operation produces
    // Operands are copied to locals before anything is written, so an instruction may name the
    // same register as source and destination.
    Fetch(rInstruction.aSources[0], 0, a);
    // The second operand of a matrix instruction spans several registers; it is skipped here and
    // read row by row in the matrix case.
    if (rInstruction.uiSourceCount > 1 && SourceRows(uiOpcode, 1) == 1) Fetch(rInstruction.aSources[1], 0, b);
    if (rInstruction.uiSourceCount > 2) Fetch(rInstruction.aSources[2], 0, c);
    switch (uiOpcode)
    {
    case D3DSIO_MOV: memcpy(aResult, a, 16); break;
    case D3DSIO_ADD:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] + b[i];
      break;
    case D3DSIO_SUB:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] - b[i];
      break;
    case D3DSIO_MUL:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] * b[i];
      break;
    case D3DSIO_MAD:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] * b[i] + c[i];
      break;
    case D3DSIO_MIN:
      // When either operand is NaN the comparison fails and b is taken; the maximum below behaves
      // the same way.
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] < b[i] ? a[i] : b[i];
      break;
    case D3DSIO_MAX:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] >= b[i] ? a[i] : b[i];
      break;
    case D3DSIO_SLT:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] < b[i] ? 1.0f : 0.0f;
      break;
    case D3DSIO_SGE:
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] >= b[i] ? 1.0f : 0.0f;
      break;
    case D3DSIO_DP3: aResult[0] = aResult[1] = aResult[2] = aResult[3] = Dot3(a, b); break;
    case D3DSIO_DP4: aResult[0] = aResult[1] = aResult[2] = aResult[3] = Dot4(a, b); break;
    // Scalar operations read the fourth component after swizzling. A replicating swizzle such as
    // .x puts the chosen component there, and without a swizzle it is w.
    case D3DSIO_RCP: aResult[0] = aResult[1] = aResult[2] = aResult[3] = Reciprocal(a[3]); break;
    case D3DSIO_RSQ: aResult[0] = aResult[1] = aResult[2] = aResult[3] = ReciprocalSqrt(a[3]); break;
    case D3DSIO_EXP: aResult[0] = aResult[1] = aResult[2] = aResult[3] = exp2f(a[3]); break;
    case D3DSIO_LOG: aResult[0] = aResult[1] = aResult[2] = aResult[3] = Log2(a[3]); break;
    case D3DSIO_EXPP:
    {
      // Gives the power of the whole part, the fraction, the full power and 1. An operand of 2.5
      // gives (4, 0.5, about 5.657, 1), and x times 2^y restores z.
      float fFloor = floorf(a[3]);
      Set4(aResult, exp2f(fFloor), a[3] - fFloor, exp2f(a[3]), 1.0f);
      break;
    }
    case D3DSIO_LOGP:
    {
      float fAbs = fabsf(a[3]);
      if (fAbs != 0.0f && std::isfinite(fAbs))
      {
        int iExponent = 0;
        // frexpf puts the mantissa in [0.5, 1), while the result needs [1, 2), hence the shift by
        // one. For 10 it returns 0.625 and 4, which become exponent 3 and mantissa 1.25, with
        // about 3.32 as the full logarithm.
        float fMantissa = frexpf(fAbs, &iExponent);  // fAbs = fMantissa * 2^iExponent, fMantissa in [0.5, 1)
        Set4(aResult, float(iExponent - 1), fMantissa * 2.0f, log2f(fAbs), 1.0f);
      }
      else if (fAbs != 0.0f)
        Set4(aResult, fAbs, 1.0f, fAbs, 1.0f);  // inf or NaN carries through
      else
        Set4(aResult, -FLT_MAX, 1.0f, -FLT_MAX, 1.0f);
      break;
    }
    case D3DSIO_LIT:
    {
      // a = (N.L, N.H, -, power)
      const float kMaxPower = 127.9961f;
      // The exponent is limited on both sides before powf sees it.
      float fPower = Clamp(a[3], -kMaxPower, kMaxPower);
      Set4(aResult, 1.0f, 0.0f, 0.0f, 1.0f);
      // The specular term sits inside the diffuse test, so a surface facing away from the light
      // gets no highlight. The operand (0.5, 0.5, -, 2) gives (1, 0.5, 0.25, 1).
      if (a[0] > 0.0f)
      {
        aResult[1] = a[0];
        if (a[1] > 0.0f) aResult[2] = powf(a[1], fPower);
      }
      break;
    }
    // Builds a distance vector: with a = (-, d*d, d*d, -) and b = (-, 1/d, -, 1/d) the result is
    // (1, d, d*d, 1/d), ready for a dot product with attenuation factors.
    case D3DSIO_DST: Set4(aResult, 1.0f, a[1] * b[1], a[2], b[3]); break;
    case D3DSIO_FRC:
      // Subtracting the floor keeps the result non-negative for negative operands too: -1.25 gives
      // 0.75.
      for (UINT i = 0; i < 4; ++i) aResult[i] = a[i] - floorf(a[i]);
      break;
    case D3DSIO_M4x4:
    case D3DSIO_M4x3:
    case D3DSIO_M3x4:
    case D3DSIO_M3x3:
    case D3DSIO_M3x2:
    {
      // The first digit of the name is the vector width and picks the dot product; the second is
      // the number of rows and so of results.
      bool bFour = uiOpcode == D3DSIO_M4x4 || uiOpcode == D3DSIO_M4x3;
      UINT uiRows = SourceRows(uiOpcode, 1);
      Set4(aResult, 0, 0, 0, 0);
      for (UINT r = 0; r < uiRows; ++r)
      {
        float aRow[4];
        Fetch(rInstruction.aSources[1], r, aRow);
        aResult[r] = bFour ? Dot4(a, aRow) : Dot3(a, aRow);
      }
      // Only as many components as there are rows are produced. Three rows give mask 7, so w of
      // the destination keeps its value even if the write mask includes it.
      uiMask = (1u << uiRows) - 1;
      break;
    }
    // Leaves the instruction without a write, since aResult was never filled.
    default: continue;
    }
    Write(rInstruction.oDest, aResult, rInstruction.oDest.uiWriteMask & uiMask);
  }
  rOut.fFog = m_aFog[0];
  rOut.fPointSize = m_aPointSize[0];
}

// ---------------------------------------------------------------------------
// Pixel programs

class PixelMachine
{
public:
  PixelMachine(const Program& a_rProgram, const PixelInput& a_rInput) : m_rProgram(a_rProgram), m_rInput(a_rInput)
  {
    // The minor version decides the register range, the form of the cnd test and which texture
    // method Run calls.
    m_b14 = a_rProgram.uiMinor >= 4;
    m_fRange = m_b14 ? 8.0f : 1.0f;
    for (UINT r = 0; r < kPixelConstants; ++r)
      for (UINT c = 0; c < 4; ++c) m_aConstants[r][c] = Clamp(a_rInput.aConstants[r][c], -1.0f, 1.0f);
    for (UINT r = 0; r < 2; ++r)
      for (UINT c = 0; c < 4; ++c) m_aColours[r][c] = Clamp(a_rInput.aColours[r][c], 0.0f, 1.0f);
  }

  void Run(PixelOutput* a_pOutput);

private:
  void Fetch(const Param& a_rParam, float* a_pOut) const;
  void Arith(const Instruction& a_rInstruction, float* a_pResult) const;
  void Texture(const Instruction& a_rInstruction);
  void Texture14(const Instruction& a_rInstruction);
  void Write(const Param& a_rDest, const float* a_pValue);
  void Sample(UINT a_uiStage, const float* a_pCoords, float* a_pColour) const;
  // The mask keeps the index within the eight coordinate sets.
  const float* TexCoord(UINT a_uiStage) const { return m_rInput.aTexCoords[a_uiStage & 7]; }
  // A texture register read by a texture instruction: t_bx2 expands it to [-1,1].
  void ReadTexture(const Param& a_rParam, float* a_pOut) const;
  // Gives the writable register of a destination, or null for another register file or a number
  // out of range; Write then drops the result.
  float* Register(const Param& a_rParam);

  const Program& m_rProgram;
  const PixelInput& m_rInput;
  bool m_b14 = false;
  float m_fRange = 1.0f;
  float m_aConstants[kPixelConstants][4];
  float m_aColours[2][4];
  float m_aTemps[kPixelTemps14][4] = {};
  float m_aTextures[kPixelTextures14][4] = {};
  // Each pad instruction stores one row product here. The instruction that ends the sequence
  // computes the last row itself, uses the stored ones and sets m_uiRows back to 0.
  float m_aRows[3] = {0, 0, 0};  // texm3x2pad / texm3x3pad results
  UINT m_uiRows = 0;
  PixelOutput* m_pOutput = nullptr;
};

void PixelMachine::Sample(UINT a_uiStage, const float* a_pCoords, float* a_pColour) const
{
  // The colour is cleared first, so it is defined when there is no callback or the callback leaves
  // it alone.
  Set4(a_pColour, 0, 0, 0, 0);
  if (m_rInput.pSample) m_rInput.pSample(m_rInput.pUser, a_uiStage, a_pCoords, a_pColour);
}

float* PixelMachine::Register(const Param& a_rParam)
{
  if (a_rParam.uiFile == FILE_TEMP && a_rParam.uiNumber < kPixelTemps14) return m_aTemps[a_rParam.uiNumber];
  if (a_rParam.uiFile == FILE_TEXTURE && a_rParam.uiNumber < kPixelTextures14) return m_aTextures[a_rParam.uiNumber];
  return nullptr;
}

void PixelMachine::Fetch(const Param& a_rParam, float* a_pOut) const
{
  const float* pRegister = g_aZero;
  UINT n = a_rParam.uiNumber;
  switch (a_rParam.uiFile)
  {
  case FILE_TEMP:
    if (n < kPixelTemps14) pRegister = m_aTemps[n];
    break;
  case FILE_TEXTURE:
    if (n < kPixelTextures14) pRegister = m_aTextures[n];
    break;
  case FILE_INPUT:
    if (n < 2) pRegister = m_aColours[n];
    break;
  case FILE_CONST:
    if (n < kPixelConstants) pRegister = m_aConstants[n];
    break;
  default: break;
  }
  for (UINT c = 0; c < 4; ++c)
  {
    // The modifier acts on the swizzled component and the result is not clamped. From 0.75, bias
    // gives 0.25, sign 0.5, complement 0.25 and doubling 1.5.
    float x = pRegister[a_rParam.aSwizzle[c]];
    switch (a_rParam.uiModifier)
    {
    case SRC_NEG: x = -x; break;
    case SRC_BIAS: x = x - 0.5f; break;
    case SRC_BIASNEG: x = -(x - 0.5f); break;
    case SRC_SIGN: x = 2.0f * (x - 0.5f); break;
    case SRC_SIGNNEG: x = -2.0f * (x - 0.5f); break;
    case SRC_COMP: x = 1.0f - x; break;
    case SRC_X2: x = 2.0f * x; break;
    case SRC_X2NEG: x = -2.0f * x; break;
    default: break;
    }
    a_pOut[c] = x;
  }
}

void PixelMachine::ReadTexture(const Param& a_rParam, float* a_pOut) const
{
  const float* pRegister = a_rParam.uiNumber < kPixelTextures14 ? m_aTextures[a_rParam.uiNumber] : g_aZero;
  // Unlike Fetch, this ignores swizzles and honours only the one modifier: 0.75 expands to 0.5 and
  // 0 to -1.
  for (UINT c = 0; c < 4; ++c) a_pOut[c] = a_rParam.uiModifier == SRC_SIGN ? 2.0f * (pRegister[c] - 0.5f) : pRegister[c];
}

// The result of an arithmetic instruction, before its modifiers.
void PixelMachine::Arith(const Instruction& a_rInstruction, float* a_pResult) const
{
  float a[4] = {}, b[4] = {}, c[4] = {};
  if (a_rInstruction.uiSourceCount > 0) Fetch(a_rInstruction.aSources[0], a);
  if (a_rInstruction.uiSourceCount > 1) Fetch(a_rInstruction.aSources[1], b);
  if (a_rInstruction.uiSourceCount > 2) Fetch(a_rInstruction.aSources[2], c);
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_MOV: memcpy(a_pResult, a, 16); break;
  case D3DSIO_ADD:
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] + b[i];
    break;
  case D3DSIO_SUB:
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] - b[i];
    break;
  case D3DSIO_MUL:
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] * b[i];
    break;
  case D3DSIO_MAD:
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] * b[i] + c[i];
    break;
  case D3DSIO_LRP:
    // a weighs b against c: with a = 0.25, b = 1 and c = 0 the result is 0.25.
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] * b[i] + (1.0f - a[i]) * c[i];
    break;
  case D3DSIO_DP3: a_pResult[0] = a_pResult[1] = a_pResult[2] = a_pResult[3] = Dot3(a, b); break;
  case D3DSIO_DP4: a_pResult[0] = a_pResult[1] = a_pResult[2] = a_pResult[3] = Dot4(a, b); break;
  case D3DSIO_CND:
    // 1.1-1.3 test r0.a for the whole instruction; 1.4 each component
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = (m_b14 ? a[i] : a[3]) > 0.5f ? b[i] : c[i];
    break;
  case D3DSIO_CMP:
    for (UINT i = 0; i < 4; ++i) a_pResult[i] = a[i] >= 0.0f ? b[i] : c[i];
    break;
  case D3DSIO_BEM:
  {
    // The destination register number selects the stage whose matrix is used.
    const BumpEnv& rEnv = m_rInput.aBumpEnv[a_rInstruction.oDest.uiNumber & 7];
    // The matrix is stored as 00, 01, 10, 11, so the first result takes elements 0 and 2 and the
    // second takes 1 and 3.
    a_pResult[0] = a[0] + (rEnv.aMatrix[0] * b[0] + rEnv.aMatrix[2] * b[1]);
    a_pResult[1] = a[1] + (rEnv.aMatrix[1] * b[0] + rEnv.aMatrix[3] * b[1]);
    a_pResult[2] = a_pResult[3] = 0.0f;
    break;
  }
  default: Set4(a_pResult, 0, 0, 0, 0); break;
  }
}

// Writes a result through the destination's modifiers and the register range.
void PixelMachine::Write(const Param& a_rDest, const float* a_pValue)
{
  float* pRegister = Register(a_rDest);
  if (!pRegister) return;
  // The shift is a power of two: 1 doubles, -1 halves. Scaling comes first, then saturation, then
  // the register range, so 0.8 shifted by 1 becomes 1.6, which version 1.4 keeps without
  // saturation and earlier versions cut to 1.
  float fScale = ldexpf(1.0f, a_rDest.iShift);
  for (UINT c = 0; c < 4; ++c)
  {
    if (!(a_rDest.uiWriteMask & (1u << c))) continue;
    float x = a_pValue[c] * fScale;
    if (a_rDest.bSaturate) x = Clamp(x, 0.0f, 1.0f);
    pRegister[c] = Clamp(x, -m_fRange, m_fRange);
  }
}

void Reflect(const float* a_pNormal, const float* a_pEye, float* a_pOut)
{
  // 2 N (N.E) / (N.N) - E
  float fLength = Dot3(a_pNormal, a_pNormal);
  // Dividing by the squared length means the normal need not be unit length: N = (0,0,2) and E =
  // (0,0,1) give scale 1 and result (0,0,1). A zero normal gives scale 0 and so -E.
  float fScale = fLength != 0.0f ? 2.0f * Dot3(a_pNormal, a_pEye) / fLength : 0.0f;
  for (UINT c = 0; c < 3; ++c) a_pOut[c] = fScale * a_pNormal[c] - a_pEye[c];
  a_pOut[3] = 1.0f;
}

// Texture instructions before version 1.4. The destination number serves as stage, coordinate set
// and result register at once; the source is a texture register filled by an earlier instruction.
void PixelMachine::Texture(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  UINT uiStage = rDest.uiNumber;
  const float* pCoords = TexCoord(uiStage);
  float aSource[4] = {}, aCoords[4] = {0, 0, 0, 1}, aResult[4];
  if (a_rInstruction.uiSourceCount > 0) ReadTexture(a_rInstruction.aSources[0], aSource);
  const BumpEnv& rEnv = m_rInput.aBumpEnv[uiStage & 7];
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEX: Sample(uiStage, pCoords, aResult); break;
  case D3DSIO_TEXCOORD:
    Set4(aResult, Clamp(pCoords[0], 0.0f, 1.0f), Clamp(pCoords[1], 0.0f, 1.0f), Clamp(pCoords[2], 0.0f, 1.0f), 1.0f);
    break;
  case D3DSIO_TEXKILL:
    // The pixel is only flagged and execution goes on. The fourth coordinate is not tested and no
    // register is written.
    if (pCoords[0] < 0.0f || pCoords[1] < 0.0f || pCoords[2] < 0.0f) m_pOutput->bKilled = true;
    return;
  case D3DSIO_TEXBEM:
  case D3DSIO_TEXBEML:
    // The source's first two components, turned by the stage's matrix, displace the stage's own
    // coordinates before the lookup.
    aCoords[0] = pCoords[0] + rEnv.aMatrix[0] * aSource[0] + rEnv.aMatrix[2] * aSource[1];
    aCoords[1] = pCoords[1] + rEnv.aMatrix[1] * aSource[0] + rEnv.aMatrix[3] * aSource[1];
    Sample(uiStage, aCoords, aResult);
    if (a_rInstruction.uiOpcode == D3DSIO_TEXBEML)
    {
      float fLuminance = aSource[2] * rEnv.fScale + rEnv.fOffset;
      // Luminance scales the three colour components and leaves alpha as sampled.
      for (UINT c = 0; c < 3; ++c) aResult[c] *= fLuminance;
    }
    break;
  case D3DSIO_TEXREG2AR: Set4(aCoords, aSource[3], aSource[0], 0, 1), Sample(uiStage, aCoords, aResult); break;
  case D3DSIO_TEXREG2GB: Set4(aCoords, aSource[1], aSource[2], 0, 1), Sample(uiStage, aCoords, aResult); break;
  case D3DSIO_TEXREG2RGB: Set4(aCoords, aSource[0], aSource[1], aSource[2], 1), Sample(uiStage, aCoords, aResult); break;
  case D3DSIO_TEXM3x2PAD:
  case D3DSIO_TEXM3x3PAD: m_aRows[m_uiRows++ % 3] = Dot3(pCoords, aSource); return;
  case D3DSIO_TEXDP3TEX:
    Set4(aCoords, Dot3(pCoords, aSource), 0, 0, 1);
    Sample(uiStage, aCoords, aResult);
    break;
  case D3DSIO_TEXDP3:
  {
    float fDot = Dot3(pCoords, aSource);
    Set4(aResult, fDot, fDot, fDot, fDot);
    break;
  }
  case D3DSIO_TEXM3x2TEX:
    Set4(aCoords, m_aRows[0], Dot3(pCoords, aSource), 0, 1);
    Sample(uiStage, aCoords, aResult);
    m_uiRows = 0;
    break;
  case D3DSIO_TEXM3x2DEPTH:
  {
    float fZ = m_aRows[0], fW = Dot3(pCoords, aSource);
    m_pOutput->bDepth = true;
    // The stored row is divided by this one: 0.3 over 0.6 gives depth 0.5. A zero divisor gives
    // the far depth 1 instead of a division by zero.
    m_pOutput->fDepth = fW == 0.0f ? 1.0f : Clamp(fZ / fW, 0.0f, 1.0f);
    m_uiRows = 0;
    Set4(aResult, 0, 0, 0, 0);
    break;
  }
  default:
  {
    // the 3x3 matrix ones
    float aVector[4] = {m_aRows[0], m_aRows[1], Dot3(pCoords, aSource), 1.0f};
    // Resetting the count makes the next matrix sequence start again at row 0.
    m_uiRows = 0;
    if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3)
      memcpy(aResult, aVector, 16);
    else if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3TEX)
      Sample(uiStage, aVector, aResult);
    else
    {
      float aEye[4] = {0, 0, 0, 0};
      if (a_rInstruction.uiOpcode == D3DSIO_TEXM3x3SPEC)
      {
        UINT n = a_rInstruction.aSources[1].uiNumber;
        if (n < kPixelConstants) memcpy(aEye, m_aConstants[n], 16);
      }
      else if (uiStage >= 2)
        Set4(aEye, TexCoord(uiStage - 2)[3], TexCoord(uiStage - 1)[3], pCoords[3], 0);
      Reflect(aVector, aEye, aCoords);
      Sample(uiStage, aCoords, aResult);
    }
    break;
  }
  }
  Write(rDest, aResult);
}

// Texture instructions of version 1.4, where the destination number picks the sampler and result
// register while the source names its coordinates separately: texld r0, t3 samples stage 0 at
// coordinate set 3.
void PixelMachine::Texture14(const Instruction& a_rInstruction)
{
  const Param& rDest = a_rInstruction.oDest;
  switch (a_rInstruction.uiOpcode)
  {
  case D3DSIO_TEXKILL:
  {
    // A texture operand means the interpolated coordinates themselves, not a register filled by
    // sampling; otherwise the temporary is tested.
    const float* pValue = rDest.uiFile == FILE_TEXTURE ? TexCoord(rDest.uiNumber) : Register(rDest);
    if (pValue && (pValue[0] < 0.0f || pValue[1] < 0.0f || pValue[2] < 0.0f)) m_pOutput->bKilled = true;
    return;
  }
  case D3DSIO_TEXDEPTH:
  {
    // This instruction takes its operand from r5 whatever its parameter says: depth is the first
    // component over the second, or 1 when the second is zero.
    const float* pValue = m_aTemps[5];
    m_pOutput->bDepth = true;
    m_pOutput->fDepth = pValue[1] == 0.0f ? 1.0f : Clamp(pValue[0] / pValue[1], 0.0f, 1.0f);
    return;
  }
  default: break;
  }
  // texld and texcrd read a texture coordinate set (or, texld in the second phase, a temporary)
  const Param& rSource = a_rInstruction.aSources[0];
  const float* pRegister = rSource.uiFile == FILE_TEXTURE ? TexCoord(rSource.uiNumber) : m_aTemps[rSource.uiNumber % kPixelTemps14];
  float aCoords[4];
  for (UINT c = 0; c < 4; ++c) aCoords[c] = pRegister[rSource.aSwizzle[c]];
  // Projective read: the divisor is picked after the swizzle, and only the first two coordinates
  // are divided. With (1, 2, 4) and a division by z the lookup uses (0.25, 0.5).
  if (rSource.uiModifier == SRC_DZ || rSource.uiModifier == SRC_DW)
  {
    float fDivisor = aCoords[rSource.uiModifier == SRC_DZ ? 2 : 3];
    aCoords[0] /= fDivisor;
    aCoords[1] /= fDivisor;
  }
  float aResult[4];
  // Coordinates are passed on without the [0,1] clamp of earlier versions; Write still limits them
  // to the register range.
  if (a_rInstruction.uiOpcode == D3DSIO_TEXCOORD)
    Set4(aResult, aCoords[0], aCoords[1], aCoords[2], 1.0f);
  else
    Sample(rDest.uiNumber, aCoords, aResult);
  Write(rDest, aResult);
}

void PixelMachine::Run(PixelOutput* a_pOutput)
{
  m_pOutput = a_pOutput;
  // The results are reset on each run; fDepth means something only when bDepth is set.
  a_pOutput->bKilled = false;
  a_pOutput->bDepth = false;
  a_pOutput->fDepth = 0.0f;
  const auto& rInstructions = m_rProgram.aInstructions;
  for (const Instruction& rInstruction : rInstructions)
    if (rInstruction.uiOpcode == D3DSIO_DEF && rInstruction.oDest.uiNumber < kPixelConstants)
      for (UINT c = 0; c < 4; ++c) m_aConstants[rInstruction.oDest.uiNumber][c] = Clamp(rInstruction.aDefine[c], -1.0f, 1.0f);

  for (size_t i = 0; i < rInstructions.size(); ++i)
  {
    const Instruction& rInstruction = rInstructions[i];
    switch (rInstruction.uiOpcode)
    {
    case D3DSIO_NOP:
    case D3DSIO_DEF:
    case D3DSIO_PHASE: continue;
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
      // A co-issued pair reads its sources before either writes.
      float aResult[4], aPaired[4];
      Arith(rInstruction, aResult);
      // The flag sits on the second instruction of a pair, so the first has to look ahead by one.
      // Both results are computed before the first write, as Arith changes no state.
      const Instruction* pPaired = (i + 1 < rInstructions.size() && rInstructions[i + 1].bCoIssue) ? &rInstructions[i + 1] : nullptr;
      if (pPaired) Arith(*pPaired, aPaired);
      Write(rInstruction.oDest, aResult);
      if (pPaired)
      {
        Write(pPaired->oDest, aPaired);
        // Skips the partner, which would otherwise execute again with registers already changed.
        ++i;
      }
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
  // r0 is the colour, even for a killed pixel, so the caller has to check bKilled. Its values have
  // the register range, not [0,1].
  memcpy(a_pOutput->aColour, m_aTemps[0], 16);
}

}  // namespace

void RunVertex(const Program& a_rProgram, const float a_aInputs[16][4], const float (*a_pConstants)[4], UINT a_uiConstantCount,
               VertexOutput* a_pOutput)
{
  // A fresh machine for each vertex means that no temporary, address or changed constant carries
  // over to the next.
  VertexMachine oMachine(a_rProgram, a_aInputs, a_pConstants, a_uiConstantCount);
  oMachine.Run(a_pOutput);
}

// uiToken is the index of a constant block's first value, and each register takes four tokens:
// with uiToken 5, the third register comes from tokens 13 to 16. The bits are copied unconverted,
// and registers at or past a_uiCount are skipped.
void LoadDeclarationConstants(const DWORD* a_pDeclaration, const Declaration& a_rDeclaration, float (*a_pConstants)[4], UINT a_uiCount)
{
  for (const DeclConstant& rConstant : a_rDeclaration.aConstants)
    for (UINT r = 0; r < rConstant.uiCount && rConstant.uiRegister + r < a_uiCount; ++r)
      memcpy(a_pConstants[rConstant.uiRegister + r], &a_pDeclaration[rConstant.uiToken + r * 4], 16);
}

void RunPixel(const Program& a_rProgram, const PixelInput& a_rInput, PixelOutput* a_pOutput)
{
  PixelMachine oMachine(a_rProgram, a_rInput);
  oMachine.Run(a_pOutput);
}

}  // namespace D3D8ShaderInterpreter
