// Buffers and the shader assembler: vs.1.1 and ps.1.1-1.4 assembly text into
// Direct3D 8 token streams, checked by the device's decoder.
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/D3D8/D3D8Memory.h"
#include "Platform/D3D8/D3D8ShaderCode.h"
#include "Platform/D3DX8/D3DX8.h"

namespace D3DX8Impl {

namespace {

using D3D8Memory::SysVector;
using namespace D3D8ShaderCode;

// Owns a block from calloc and frees it with free(), so the bytes must not come from new. It
// starts with one reference, which belongs to whoever receives it, and the private destructor
// leaves Release as the way to destroy it.
class Buffer final : public ID3DXBuffer, public D3D8Memory::SysObject
{
public:
  explicit Buffer(void* a_pBytes, DWORD a_uiSize) : m_pBytes(a_pBytes), m_uiSize(a_uiSize) {}

  ULONG AddRef() override { return ++m_uiReferences; }
  ULONG Release() override
  {
    // The count is kept in a local because the member is gone once the object has been deleted.
    // The atomic decrement lets just one caller see zero.
    ULONG uiLeft = --m_uiReferences;
    if (uiLeft == 0) delete this;
    return uiLeft;
  }
  void* GetBufferPointer() override { return m_pBytes; }
  DWORD GetBufferSize() override { return m_uiSize; }

private:
  ~Buffer() override { free(m_pBytes); }

  void* m_pBytes;
  DWORD m_uiSize;
  std::atomic<ULONG> m_uiReferences{1};
};

// Copies the bytes, so the caller keeps its own. A null source leaves the block zeroed, which is
// what D3DXCreateBuffer asks for. The output pointer is written only on success.
HRESULT MakeBuffer(const void* a_pBytes, DWORD a_uiSize, LPD3DXBUFFER* a_ppBuffer)
{
  // At least one byte is requested, so a null result means failure even for an empty buffer, whose
  // reported size stays 0.
  void* pBytes = calloc(a_uiSize ? a_uiSize : 1, 1);
  if (!pBytes) return E_OUTOFMEMORY;
  if (a_pBytes && a_uiSize) memcpy(pBytes, a_pBytes, a_uiSize);
  Buffer* pBuffer = new Buffer(pBytes, a_uiSize);
  if (!pBuffer)
  {
    // No Buffer has taken over the bytes on this path, so they are released here.
    free(pBytes);
    return E_OUTOFMEMORY;
  }
  *a_ppBuffer = pBuffer;
  return D3D_OK;
}

// One source line: its text (comments removed) and number.
struct Line
{
  std::string oText;
  UINT uiNumber;
};

// The newline is left out because SplitLines has already consumed it as the line separator.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& a_rText)
{
  size_t uiStart = 0, uiEnd = a_rText.size();
  while (uiStart < uiEnd && IsSpace(a_rText[uiStart])) ++uiStart;
  while (uiEnd > uiStart && IsSpace(a_rText[uiEnd - 1])) --uiEnd;
  return a_rText.substr(uiStart, uiEnd - uiStart);
}

// Splits the text into lines without their comments (";", "//" and "/* */").
// False, with the line it starts on, for a block comment that never ends.
bool SplitLines(const char* a_pText, size_t a_uiLength, SysVector<Line>* a_pLines, UINT* a_pOpenComment)
{
  bool bInBlock = false, bLineComment = false;
  UINT uiNumber = 1, uiStart = 1, uiBlockStart = 0;
  std::string oCurrent;
  // Runs one step past the end and feeds in a newline there, so a last line without one is still
  // stored.
  for (size_t i = 0; i <= a_uiLength; ++i)
  {
    char c = i < a_uiLength ? a_pText[i] : '\n';
    bool bNext = i + 1 < a_uiLength;
    if (bInBlock)
    {
      if (c == '*' && bNext && a_pText[i + 1] == '/')
      {
        bInBlock = false;
        oCurrent += ' ';
        if (Trim(oCurrent).empty()) uiStart = uiNumber;  // the line's text begins after the comment
        ++i;
      }
      else if (c == '\n' && i < a_uiLength)
        ++uiNumber;
      continue;
    }
    if (c == '\n')
    {
      a_pLines->push_back(Line{oCurrent, uiStart});
      oCurrent.clear();
      bLineComment = false;
      uiStart = ++uiNumber;
      continue;
    }
    if (bLineComment) continue;
    if (c == ';' || (c == '/' && bNext && a_pText[i + 1] == '/'))
    {
      bLineComment = true;
      continue;
    }
    if (c == '/' && bNext && a_pText[i + 1] == '*')
    {
      bInBlock = true;
      uiBlockStart = uiNumber;
      ++i;
      continue;
    }
    // Everything is lowered here, so the parsers below compare with lower-case names only.
    oCurrent += char(tolower(static_cast<unsigned char>(c)));
  }
  *a_pOpenComment = uiBlockStart;
  return !bInBlock;
}

// Assembles one program per object, since tokens and version carry over between calls. Run drives
// it: ParseVersion fixes the kind and minor version on which register names, modifiers and
// instructions depend, and ParseInstruction appends tokens. After a failure only m_oError is
// meaningful; the token vectors may hold part of an instruction.
class Assembler
{
public:
  bool Run(const char* a_pText, size_t a_uiLength);

  SysVector<DWORD> m_aTokens;
  SysVector<DWORD> m_aConstants;  // a vertex program's defs, as a declaration fragment
  std::string m_oError;

private:
  // The format positions are 3 and 4 because the hidden this counts as the first argument.
  bool Error(UINT a_uiLine, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
  bool ParseVersion(const std::string& a_rText, UINT a_uiLine);
  bool ParseInstruction(const std::string& a_rText, UINT a_uiLine);
  bool ParseRegister(const std::string& a_rText, size_t* a_pPos, UINT a_uiLine, UINT* a_pFile, UINT* a_pNumber, bool* a_pRelative);
  bool ParseDest(const std::string& a_rText, UINT a_uiLine, DWORD* a_pToken);
  bool ParseSource(const std::string& a_rText, UINT a_uiLine, DWORD* a_pToken);
  bool ParseFloat(const std::string& a_rText, UINT a_uiLine, float* a_pValue);

  // KIND_ANY means that no version line has been read yet.
  ProgramKind m_eKind = KIND_ANY;
  UINT m_uiMinor = 0;
  // Runs parallel to m_aTokens, so that a fault the decoder finds at a token index can be reported
  // with a line number.
  SysVector<UINT> m_aTokenLines;  // source line of each token
};

// Returns false so that a parser can report and fail in one statement. The prefix takes at most 19
// characters, so there is room left for the message, which is cut off at the end of the buffer.
bool Assembler::Error(UINT a_uiLine, const char* a_szFormat, ...)
{
  char szText[320];
  int iLength = snprintf(szText, sizeof(szText), "(line %u): ", a_uiLine);
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  vsnprintf(szText + iLength, sizeof(szText) - size_t(iLength), a_szFormat, oArgs);
  va_end(oArgs);
  m_oError = szText;
  return false;
}

bool Assembler::ParseVersion(const std::string& a_rText, UINT a_uiLine)
{
  // vs.1.1, ps.1.4, or the same with underscores
  if (a_rText.size() != 6 || (a_rText.compare(0, 2, "vs") != 0 && a_rText.compare(0, 2, "ps") != 0) ||
      !((a_rText[2] == '.' && a_rText[4] == '.') || (a_rText[2] == '_' && a_rText[4] == '_')) || !isdigit((unsigned char)a_rText[3]) ||
      !isdigit((unsigned char)a_rText[5]))
    return Error(a_uiLine, "a program begins with its version (vs.1.1, ps.1.1 to ps.1.4), not '%s'", a_rText.c_str());
  // The text is exactly six characters here, with digits at 3 and 5: "ps.1.4" gives major 1 and
  // minor 4. Both separators must be the same, so "ps_1.4" has already been refused.
  bool bVertex = a_rText[0] == 'v';
  UINT uiMajor = UINT(a_rText[3] - '0'), uiMinor = UINT(a_rText[5] - '0');
  bool bSupported = bVertex ? (uiMajor == 1 && uiMinor == 1) : (uiMajor == 1 && uiMinor >= 1 && uiMinor <= 4);
  if (!bSupported) return Error(a_uiLine, "unsupported version %s", a_rText.c_str());
  m_eKind = bVertex ? KIND_VERTEX : KIND_PIXEL;
  m_uiMinor = uiMinor;
  m_aTokens.push_back(bVertex ? D3DVS_VERSION(uiMajor, uiMinor) : D3DPS_VERSION(uiMajor, uiMinor));
  m_aTokenLines.push_back(a_uiLine);
  return true;
}

// Reads up to five digits, so the value stays within 99999 and cannot overflow. On failure neither
// output changes, and the caller can still look at the character where the number should have
// begun.
bool ParseNumber(const std::string& a_rText, size_t* a_pPos, UINT* a_pValue)
{
  size_t uiPos = *a_pPos;
  UINT uiValue = 0, uiDigits = 0;
  while (uiPos < a_rText.size() && isdigit((unsigned char)a_rText[uiPos]))
  {
    if (++uiDigits > 5) return false;
    uiValue = uiValue * 10 + UINT(a_rText[uiPos++] - '0');
  }
  if (uiDigits == 0) return false;
  *a_pPos = uiPos;
  *a_pValue = uiValue;
  return true;
}

void SkipSpaces(const std::string& a_rText, size_t* a_pPos)
{
  while (*a_pPos < a_rText.size() && IsSpace(a_rText[*a_pPos])) ++*a_pPos;
}

// Reads one register name at *a_pPos and moves the position past it, leaving any mask, swizzle or
// modifier to the caller. The position must not lie beyond the end of the text, or compare would
// throw.
bool Assembler::ParseRegister(const std::string& a_rText, size_t* a_pPos, UINT a_uiLine, UINT* a_pFile, UINT* a_pNumber, bool* a_pRelative)
{
  size_t uiPos = *a_pPos;
  *a_pRelative = false;
  bool bVertex = m_eKind == KIND_VERTEX;
  struct Named
  {
    const char* szName;
    UINT uiFile;
    int iNumber;  // -1: a number follows
    bool bVertex;
    bool bPixel;
  };
  static const Named s_aNames[] = {
    {"opos", FILE_RASTOUT, D3DSRO_POSITION, true, false}, {"ofog", FILE_RASTOUT, D3DSRO_FOG, true, false},
    {"opts", FILE_RASTOUT, D3DSRO_POINT_SIZE, true, false}, {"od", FILE_ATTROUT, -1, true, false},
    {"ot", FILE_TEXCRDOUT, -1, true, false}, {"r", FILE_TEMP, -1, true, true},
    {"v", FILE_INPUT, -1, true, true}, {"c", FILE_CONST, -1, true, true},
    {"a", FILE_ADDR, -1, true, false}, {"t", FILE_TEXTURE, -1, false, true},
  };
  for (const Named& rNamed : s_aNames)
  {
    size_t uiLength = strlen(rNamed.szName);
    // The program kind is part of the match: "t0" is a texture register in a pixel program but
    // ends as an unknown register in a vertex program.
    if (a_rText.compare(uiPos, uiLength, rNamed.szName) != 0 || !(bVertex ? rNamed.bVertex : rNamed.bPixel)) continue;
    size_t uiAfter = uiPos + uiLength;
    if (rNamed.iNumber >= 0)
    {
      // A name without a number must end here, so "oposx" is not taken for "opos".
      if (uiAfter < a_rText.size() && isalnum((unsigned char)a_rText[uiAfter])) continue;
      *a_pFile = rNamed.uiFile;
      *a_pNumber = UINT(rNamed.iNumber);
      *a_pPos = uiAfter;
      return true;
    }
    if (rNamed.uiFile == FILE_CONST && uiAfter < a_rText.size() && a_rText[uiAfter] == '[')
    {
      // c[a0.x + n], c[n + a0.x], c[a0.x], c[n]
      size_t uiClose = a_rText.find(']', uiAfter);
      if (uiClose == std::string::npos) return Error(a_uiLine, "'[' without ']'");
      std::string oInside = a_rText.substr(uiAfter + 1, uiClose - uiAfter - 1);
      UINT uiOffset = 0;
      // bExpectTerm alternates between a term and a '+'. For "a0.x + 5" it goes from true to
      // false, back to true at the '+', then false after the 5, giving number 5 with relative
      // addressing. Each kind of term may appear once, in either order.
      bool bAddress = false, bOffset = false, bExpectTerm = true;
      size_t p = 0;
      while (true)
      {
        SkipSpaces(oInside, &p);
        if (p >= oInside.size()) break;
        if (!bExpectTerm)
        {
          if (oInside[p] != '+') return Error(a_uiLine, "a relative address is c[a0.x + n]");
          ++p;
          bExpectTerm = true;
          continue;
        }
        if (oInside.compare(p, 4, "a0.x") == 0 && !bAddress)
        {
          bAddress = true;
          p += 4;
        }
        else if (isdigit((unsigned char)oInside[p]) && !bOffset)
        {
          if (!ParseNumber(oInside, &p, &uiOffset)) return Error(a_uiLine, "bad constant offset");
          bOffset = true;
        }
        else
          return Error(a_uiLine, "a relative address is c[a0.x + n]");
        bExpectTerm = false;
      }
      // Still expecting a term means that the brackets were empty or ended in a '+'.
      if (bExpectTerm || (!bAddress && !bOffset)) return Error(a_uiLine, "a relative address is c[a0.x + n]");
      // A pixel program may still write c[3]; only the a0.x term is refused.
      if (bAddress && m_eKind != KIND_VERTEX) return Error(a_uiLine, "relative addressing in a pixel program");
      *a_pFile = FILE_CONST;
      *a_pNumber = uiOffset;
      *a_pRelative = bAddress;
      *a_pPos = uiClose + 1;
      return true;
    }
    UINT uiNumber = 0;
    if (!ParseNumber(a_rText, &uiAfter, &uiNumber))
    {
      // ParseNumber fails both for no digits and for more than five. A digit still standing here
      // means the second case, which deserves its own message; otherwise the remaining names are
      // tried.
      if (uiAfter < a_rText.size() && isdigit((unsigned char)a_rText[uiAfter])) return Error(a_uiLine, "register number too large");
      continue;
    }
    // The number is later ORed into the token, where a larger one would spill into the
    // neighbouring bits.
    if (uiNumber > D3DSP_REGNUM_MASK) return Error(a_uiLine, "register number too large");
    *a_pFile = rNamed.uiFile;
    *a_pNumber = uiNumber;
    *a_pPos = uiAfter;
    return true;
  }
  size_t uiEnd = uiPos;
  while (uiEnd < a_rText.size() && (isalnum((unsigned char)a_rText[uiEnd]) || a_rText[uiEnd] == '[')) ++uiEnd;
  return Error(a_uiLine, "unknown register '%s'", a_rText.substr(uiPos, uiEnd - uiPos).c_str());
}

// Component letters: x y z w or r g b a. -1 for another character.
int Component(char c, bool* a_pColour)
{
  switch (c)
  {
  case 'x': *a_pColour = false; return 0;
  case 'y': *a_pColour = false; return 1;
  case 'z': *a_pColour = false; return 2;
  case 'w': *a_pColour = false; return 3;
  case 'r': *a_pColour = true; return 0;
  case 'g': *a_pColour = true; return 1;
  case 'b': *a_pColour = true; return 2;
  case 'a': *a_pColour = true; return 3;
  default: return -1;
  }
}

// Accepts a register and an optional write mask, with nothing after them. The mask goes in from
// bit 16, one bit per component: "r1.xz" sets bits 0 and 2, mask 0x5. Without a mask all four
// components are written.
bool Assembler::ParseDest(const std::string& a_rText, UINT a_uiLine, DWORD* a_pToken)
{
  size_t uiPos = 0;
  UINT uiFile = 0, uiNumber = 0;
  bool bRelative = false;
  if (!ParseRegister(a_rText, &uiPos, a_uiLine, &uiFile, &uiNumber, &bRelative)) return false;
  if (bRelative) return Error(a_uiLine, "a destination cannot be addressed relatively");
  UINT uiMask = 0xF;
  if (uiPos < a_rText.size() && a_rText[uiPos] == '.')
  {
    ++uiPos;
    uiMask = 0;
    int iLast = -1;
    bool bFirstColour = false, bHave = false;
    while (uiPos < a_rText.size())
    {
      bool bColour = false;
      int iComponent = Component(a_rText[uiPos], &bColour);
      if (iComponent < 0) break;
      if (bHave && bColour != bFirstColour) return Error(a_uiLine, "write mask mixes xyzw and rgba");
      // Components must strictly ascend, which refuses repeats as well: "xz" passes, "zx" and "xx"
      // do not.
      if (iComponent <= iLast) return Error(a_uiLine, "write mask components out of order");
      bFirstColour = bColour;
      bHave = true;
      iLast = iComponent;
      uiMask |= 1u << iComponent;
      ++uiPos;
    }
    if (!bHave) return Error(a_uiLine, "empty write mask");
  }
  if (uiPos != a_rText.size()) return Error(a_uiLine, "unexpected '%s' after the destination", a_rText.substr(uiPos).c_str());
  *a_pToken = 0x80000000u | (DWORD(uiFile) << D3DSP_REGTYPE_SHIFT) | uiNumber | (DWORD(uiMask) << 16);
  return true;
}

// Reads an optional "-" or "1 -", a register, then a swizzle and a modifier in either order, each
// at most once. The sign and the named modifier share one field of the token, so they are merged
// at the end.
bool Assembler::ParseSource(const std::string& a_rText, UINT a_uiLine, DWORD* a_pToken)
{
  size_t uiPos = 0;
  bool bNegate = false, bComplement = false;
  if (uiPos < a_rText.size() && a_rText[uiPos] == '-')
  {
    bNegate = true;
    ++uiPos;
    SkipSpaces(a_rText, &uiPos);
  }
  // No register name starts with a digit, so a leading 1 can only open a complement such as "1 -
  // r0".
  if (a_rText.compare(uiPos, 1, "1") == 0)
  {
    size_t uiMinus = uiPos + 1;
    SkipSpaces(a_rText, &uiMinus);
    if (uiMinus >= a_rText.size() || a_rText[uiMinus] != '-') return Error(a_uiLine, "bad source '%s'", a_rText.c_str());
    if (bNegate) return Error(a_uiLine, "negation of a complement");
    bComplement = true;
    uiPos = uiMinus + 1;
    SkipSpaces(a_rText, &uiPos);
  }
  UINT uiFile = 0, uiNumber = 0;
  bool bRelative = false;
  if (!ParseRegister(a_rText, &uiPos, a_uiLine, &uiFile, &uiNumber, &bRelative)) return false;
  UINT uiSwizzle = 0xE4;  // xyzw
  bool bSwizzle = false;
  UINT uiModifier = SRC_NONE;
  bool bModifier = false;
  while (uiPos < a_rText.size())
  {
    if (a_rText[uiPos] == '.' && !bSwizzle)
    {
      ++uiPos;
      UINT aComponents[4];
      UINT uiCount = 0;
      bool bFirstColour = false;
      // Stops after four letters; a fifth is then rejected by the outer loop as unexpected text.
      while (uiPos < a_rText.size() && uiCount < 4)
      {
        bool bColour = false;
        int iComponent = Component(a_rText[uiPos], &bColour);
        if (iComponent < 0) break;
        if (uiCount && bColour != bFirstColour) return Error(a_uiLine, "swizzle mixes xyzw and rgba");
        bFirstColour = bColour;
        aComponents[uiCount++] = UINT(iComponent);
        ++uiPos;
      }
      if (uiCount == 0) return Error(a_uiLine, "empty swizzle");
      uiSwizzle = 0;
      // Two bits per component, x lowest, with the last letter repeated for those not given. "xy"
      // becomes x y y y: 0 + (1 << 2) + (1 << 4) + (1 << 6) = 0x54, and "w" alone gives 0xFF.
      for (UINT c = 0; c < 4; ++c) uiSwizzle |= aComponents[c < uiCount ? c : uiCount - 1] << (c * 2);
      bSwizzle = true;
      continue;
    }
    if (a_rText[uiPos] == '_' && !bModifier)
    {
      size_t uiEnd = uiPos + 1;
      while (uiEnd < a_rText.size() && isalnum((unsigned char)a_rText[uiEnd])) ++uiEnd;
      std::string oName = a_rText.substr(uiPos + 1, uiEnd - uiPos - 1);
      if (oName == "bias")
        uiModifier = SRC_BIAS;
      else if (oName == "bx2")
        uiModifier = SRC_SIGN;
      else if (oName == "x2")
        uiModifier = SRC_X2;
      else if (oName == "dz" || oName == "db")
        uiModifier = SRC_DZ;
      else if (oName == "dw" || oName == "da")
        uiModifier = SRC_DW;
      else
        return Error(a_uiLine, "unknown source modifier '_%s'", oName.c_str());
      if (m_eKind == KIND_VERTEX) return Error(a_uiLine, "source modifier '_%s' in a vertex program", oName.c_str());
      bModifier = true;
      uiPos = uiEnd;
      continue;
    }
    return Error(a_uiLine, "unexpected '%s' in a source", a_rText.substr(uiPos).c_str());
  }
  if (bComplement)
  {
    if (bModifier) return Error(a_uiLine, "complement with another modifier");
    uiModifier = SRC_COMP;
  }
  else if (bNegate)
  {
    // Negation has no bit of its own, so it selects the negated twin of the modifier. The
    // projected forms _dz and _dw have no twin and are refused.
    switch (uiModifier)
    {
    case SRC_NONE: uiModifier = SRC_NEG; break;
    case SRC_BIAS: uiModifier = SRC_BIASNEG; break;
    case SRC_SIGN: uiModifier = SRC_SIGNNEG; break;
    case SRC_X2: uiModifier = SRC_X2NEG; break;
    default: return Error(a_uiLine, "negation of a projected source");
    }
  }
  *a_pToken = 0x80000000u | (DWORD(uiFile) << D3DSP_REGTYPE_SHIFT) | uiNumber | (bRelative ? D3DVS_ADDRMODE_RELATIVE : 0u) |
              (DWORD(uiSwizzle) << D3DVS_SWIZZLE_SHIFT) | (DWORD(uiModifier) << D3DSP_SRCMOD_SHIFT);
  return true;
}

// The whole operand must be a number, with one optional trailing 'f' as in "1.5f". The output is
// written only on success.
bool Assembler::ParseFloat(const std::string& a_rText, UINT a_uiLine, float* a_pValue)
{
  std::string oText = a_rText;
  if (!oText.empty() && oText.back() == 'f') oText.pop_back();
  if (oText.empty()) return Error(a_uiLine, "missing number");
  const char* szStart = oText.c_str();
  char* pEnd = nullptr;
  // strtof sets errno on a range error but never clears it, so an old value would look like a
  // failure.
  errno = 0;
  float fValue = strtof(szStart, &pEnd);
  bool bDigits = false;
  // strtof also accepts words such as "nan" and "infinity"; asking for a digit turns those away.
  for (char c : oText) bDigits |= isdigit((unsigned char)c) != 0;
  if (!bDigits || pEnd != szStart + oText.size() || errno == ERANGE) return Error(a_uiLine, "bad number '%s'", a_rText.c_str());
  *a_pValue = fValue;
  return true;
}

// Splits one line into name, modifiers and operands, then appends its tokens. The text must be
// trimmed and not empty, and the version must be known, because both checks and encoding depend on
// it.
bool Assembler::ParseInstruction(const std::string& a_rText, UINT a_uiLine)
{
  size_t uiPos = 0;
  bool bCoIssue = false;
  // A leading '+' pairs this pixel instruction with the one before it.
  if (a_rText[0] == '+')
  {
    bCoIssue = true;
    ++uiPos;
    SkipSpaces(a_rText, &uiPos);
  }
  size_t uiNameEnd = uiPos;
  while (uiNameEnd < a_rText.size() && (isalnum((unsigned char)a_rText[uiNameEnd]) || a_rText[uiNameEnd] == '_')) ++uiNameEnd;
  std::string oWord = a_rText.substr(uiPos, uiNameEnd - uiPos);
  if (oWord.empty()) return Error(a_uiLine, "expected an instruction, not '%s'", a_rText.c_str());
  if (uiNameEnd < a_rText.size() && !IsSpace(a_rText[uiNameEnd]))
    return Error(a_uiLine, "unexpected '%c' after '%s'", a_rText[uiNameEnd], oWord.c_str());

  // Instruction modifiers follow the name: mul_x2_sat
  size_t uiUnderscore = oWord.find('_');
  // For "mul_x2_sat" the name is "mul" and the loop below reads "x2" as shift 1, then "sat" as
  // saturation. Without an underscore the whole word is the name.
  std::string oName = oWord.substr(0, uiUnderscore);
  int iShift = 0;
  bool bSaturate = false, bShift = false;
  while (uiUnderscore != std::string::npos)
  {
    size_t uiNext = oWord.find('_', uiUnderscore + 1);
    std::string oModifier = oWord.substr(uiUnderscore + 1, uiNext == std::string::npos ? std::string::npos : uiNext - uiUnderscore - 1);
    static const struct
    {
      const char* szName;
      int iShift;
    } s_aShifts[] = {{"x2", 1}, {"x4", 2}, {"x8", 3}, {"d2", -1}, {"d4", -2}, {"d8", -3}};
    // A saturation and a shift are each accepted once, in either order. A repeat such as "_x2_x4"
    // finds its slot taken and is reported as unknown.
    bool bKnown = false;
    if (oModifier == "sat" && !bSaturate)
      bSaturate = bKnown = true;
    for (const auto& rShift : s_aShifts)
      if (!bKnown && !bShift && oModifier == rShift.szName)
      {
        iShift = rShift.iShift;
        bShift = bKnown = true;
      }
    if (!bKnown) return Error(a_uiLine, "unknown instruction modifier '_%s'", oModifier.c_str());
    uiUnderscore = uiNext;
  }
  if ((bSaturate || bShift) && m_eKind == KIND_VERTEX) return Error(a_uiLine, "instruction modifier in a vertex program");

  // Operands, separated by commas
  SysVector<std::string> aOperands;
  std::string oRest = Trim(a_rText.substr(uiNameEnd));
  if (!oRest.empty())
  {
    size_t uiStart = 0;
    for (;;)
    {
      size_t uiComma = oRest.find(',', uiStart);
      std::string oOperand = Trim(oRest.substr(uiStart, uiComma == std::string::npos ? std::string::npos : uiComma - uiStart));
      // Catches a doubled comma as well as one at the start or end: "mov r0," leaves an empty
      // second operand.
      if (oOperand.empty()) return Error(a_uiLine, "empty operand");
      aOperands.push_back(oOperand);
      if (uiComma == std::string::npos) break;
      uiStart = uiComma + 1;
    }
  }

  // Handled before the instruction lookup because its operands are plain numbers, which
  // ParseSource would not accept.
  if (oName == "def")
  {
    if (aOperands.size() != 5) return Error(a_uiLine, "def takes a constant register and four numbers");
    if (bCoIssue || bSaturate || bShift) return Error(a_uiLine, "modifiers on def");
    DWORD uiDest = 0;
    if (!ParseDest(aOperands[0], a_uiLine, &uiDest)) return false;
    float aValues[4];
    for (UINT v = 0; v < 4; ++v)
      if (!ParseFloat(aOperands[v + 1], a_uiLine, &aValues[v])) return false;
    UINT uiFile = (uiDest & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT, uiNumber = uiDest & D3DSP_REGNUM_MASK;
    if (m_eKind == KIND_VERTEX)
    {
      // a vertex program's constants go to its declaration
      if (uiFile != FILE_CONST || uiNumber >= kVertexConstants || (uiDest & D3DSP_WRITEMASK_ALL) != D3DSP_WRITEMASK_ALL)
        return Error(a_uiLine, "def: the destination is a constant register c0-c%u", kVertexConstants - 1);
      // Each def adds five DWORDs: this header for one register, then the bits of its four floats.
      // D3DXAssembleShader hands them out through ppConstants, separate from the program's tokens.
      m_aConstants.push_back(D3DVSD_CONST(uiNumber, 1));
      for (float fValue : aValues)
      {
        DWORD uiBits;
        memcpy(&uiBits, &fValue, 4);
        m_aConstants.push_back(uiBits);
      }
      return true;
    }
    m_aTokenLines.resize(m_aTokens.size(), a_uiLine);
    m_aTokens.push_back(D3DSIO_DEF);
    m_aTokens.push_back(uiDest);
    for (float fValue : aValues)
    {
      DWORD uiBits;
      // Copies the bit pattern instead of converting the value: 1.0 is stored as 0x3F800000, not
      // as 1.
      memcpy(&uiBits, &fValue, 4);
      m_aTokens.push_back(uiBits);
    }
    // Entries already present keep their lines; only those for the six tokens just added are
    // filled with this one.
    m_aTokenLines.resize(m_aTokens.size(), a_uiLine);
    return true;
  }

  DWORD uiOpcode = 0;
  bool bHasDest = false;
  UINT uiSources = 0;
  // The lookup depends on kind and minor version, so a name may be known in one version and
  // unknown in another. It also tells whether a destination is expected and how many sources
  // follow.
  if (!FindInstruction(oName.c_str(), m_eKind, m_uiMinor, &uiOpcode, &bHasDest, &uiSources))
    return Error(a_uiLine, "unknown instruction '%s' in %s.1.%u", oName.c_str(), m_eKind == KIND_VERTEX ? "vs" : "ps", m_uiMinor);
  size_t uiWanted = (bHasDest ? 1 : 0) + uiSources;
  if (aOperands.size() != uiWanted) return Error(a_uiLine, "%s takes %zu operands, not %zu", oName.c_str(), uiWanted, aOperands.size());
  if (bCoIssue && m_eKind != KIND_PIXEL) return Error(a_uiLine, "co-issue in a vertex program");

  m_aTokenLines.resize(m_aTokens.size(), a_uiLine);
  m_aTokens.push_back(uiOpcode | (bCoIssue ? D3DSI_COISSUE : 0u));
  if (bHasDest)
  {
    DWORD uiDest = 0;
    if (!ParseDest(aOperands[0], a_uiLine, &uiDest)) return false;
    // The shift is a signed four-bit field. Masking keeps the low bits of a negative value, so _d2
    // (-1) is stored as 0xF and _d8 (-3) as 0xD.
    uiDest |= (bSaturate ? D3DSPDM_SATURATE : 0u) | (DWORD(iShift & 0xF) << D3DSP_DSTSHIFT_SHIFT);
    m_aTokens.push_back(uiDest);
  }
  else if (bSaturate || bShift)
    return Error(a_uiLine, "modifiers on %s", oName.c_str());
  for (UINT s = 0; s < uiSources; ++s)
  {
    DWORD uiSource = 0;
    if (!ParseSource(aOperands[(bHasDest ? 1 : 0) + s], a_uiLine, &uiSource)) return false;
    m_aTokens.push_back(uiSource);
  }
  m_aTokenLines.resize(m_aTokens.size(), a_uiLine);
  return true;
}

// Splits the text, assembles it line by line, closes the token stream and has it decoded as a
// final check. The first line that fails ends the run, so there is at most one error message.
bool Assembler::Run(const char* a_pText, size_t a_uiLength)
{
  SysVector<Line> aLines;
  UINT uiOpenComment = 0;
  // the text ends at its length or at a NUL, whichever comes first
  if (!SplitLines(a_pText, strnlen(a_pText, a_uiLength), &aLines, &uiOpenComment))
    return Error(uiOpenComment, "a comment that does not end");
  UINT uiLastLine = 1;
  for (const Line& rLine : aLines)
  {
    std::string oText = Trim(rLine.oText);
    // Updated for blank lines too, so that errors without a line of their own point at the end of
    // the text.
    uiLastLine = rLine.uiNumber;
    if (oText.empty()) continue;
    if (oText[0] == '#') return Error(rLine.uiNumber, "preprocessor directives are not supported");
    // The first line with text must be the version; after it every such line is parsed as an
    // instruction.
    if (m_eKind == KIND_ANY)
    {
      if (!ParseVersion(oText, rLine.uiNumber)) return false;
      continue;
    }
    if (!ParseInstruction(oText, rLine.uiNumber)) return false;
  }
  if (m_eKind == KIND_ANY) return Error(uiLastLine, "no version instruction (vs.1.1, ps.1.1 to ps.1.4)");
  // Vertex and pixel programs end with the same token value, so one macro serves both.
  m_aTokens.push_back(D3DVS_END());
  m_aTokenLines.push_back(uiLastLine);

  Program oProgram;
  D3D8ShaderCode::Error oError;
  // Only the verdict matters: the decoded program is dropped, and the token stream is what the
  // caller gets.
  if (!DecodeProgram(m_aTokens.data(), m_aTokens.size(), m_eKind, &oProgram, &oError))
  {
    // An index outside the table falls back to the last line.
    UINT uiLine = oError.uiToken < m_aTokenLines.size() ? m_aTokenLines[oError.uiToken] : uiLastLine;
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    return Error(uiLine, "%s", oError.oMessage.c_str());
  }
  return true;
}

}  // namespace

}  // namespace D3DX8Impl

// Gives a zero-filled buffer with one reference. The output is cleared first, so it stays null if
// the allocation fails.
HRESULT D3DXCreateBuffer(DWORD NumBytes, LPD3DXBUFFER* ppBuffer)
{
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  *ppBuffer = nullptr;
  return D3DX8Impl::MakeBuffer(nullptr, NumBytes, ppBuffer);
}

HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD Flags, LPD3DXBUFFER* ppConstants, LPD3DXBUFFER* ppCompiledShader,
                           LPD3DXBUFFER* ppCompilationErrors)
{
  // All outputs are cleared before the arguments are checked, so after any failure the caller
  // finds null rather than an old pointer. Only ppCompiledShader is required.
  if (ppConstants) *ppConstants = nullptr;
  if (ppCompiledShader) *ppCompiledShader = nullptr;
  if (ppCompilationErrors) *ppCompilationErrors = nullptr;
  if (!pSrcData || !ppCompiledShader) return D3DERR_INVALIDCALL;

  D3DX8Impl::Assembler oAssembler;
  if (!oAssembler.Run(static_cast<const char*>(pSrcData), SrcDataLen))
  {
    if (ppCompilationErrors)
    {
      const std::string& rText = oAssembler.m_oError;
      // The size includes the terminating NUL, so the buffer can be read as a C string. If it
      // cannot be allocated, that failure is returned in place of E_FAIL.
      HRESULT hResult = D3DX8Impl::MakeBuffer(rText.c_str(), DWORD(rText.size() + 1), ppCompilationErrors);
      if (FAILED(hResult)) return hResult;
    }
    return E_FAIL;
  }
  HRESULT hResult = D3DX8Impl::MakeBuffer(oAssembler.m_aTokens.data(), DWORD(oAssembler.m_aTokens.size() * sizeof(DWORD)), ppCompiledShader);
  if (FAILED(hResult)) return hResult;
  // *ppConstants stays null when the program has no vertex defs, and that is not an error.
  if (ppConstants && !oAssembler.m_aConstants.empty())
  {
    hResult = D3DX8Impl::MakeBuffer(oAssembler.m_aConstants.data(), DWORD(oAssembler.m_aConstants.size() * sizeof(DWORD)), ppConstants);
    // The shader buffer is given back as well, so a failed call leaves the caller nothing to
    // release.
    if (FAILED(hResult))
    {
      (*ppCompiledShader)->Release();
      *ppCompiledShader = nullptr;
      return hResult;
    }
  }
  return D3D_OK;
}
