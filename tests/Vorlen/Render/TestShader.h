// A shader that records what it is asked to draw.
#pragma once

#include <string>
#include <vector>

#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TRenderPacket.h"
#include "Render/TShader.h"

namespace rendertest {

using namespace Vorlen;

// Writes its calls as text to a log it does not own. Shaders and materials given the same log show
// their calls in one common order.
class TTestShader : public TShader
{
public:
  explicit TTestShader(std::vector<std::string>* a_pLog = TNULL, const char* a_szName = "shader") : m_pLog(a_pLog), m_oName(a_szName) {}

  void StartFlush() override { Log("start " + m_oName); }
  void EndFlush() override { Log("end " + m_oName); }
  // Defined below, because the cast needs the complete TTestMesh.
  void Render(TRenderPacket* a_pPacket) override;
  void Flush() override { Log("flush " + m_oName); }

  void Log(const std::string& a_rText)
  {
    // Without a log the calls are silently dropped.
    if (m_pLog) m_pLog->push_back(a_rText);
  }

  std::vector<std::string>* m_pLog;
  std::string m_oName;
};

class TTestMaterial : public TMaterial
{
public:
  // The name is kept by the base class and read back through GetName for the log entries.
  explicit TTestMaterial(std::vector<std::string>* a_pLog = TNULL, const char* a_szName = "m") : m_pLog(a_pLog) { SetName(a_szName); }

  void PreRender() override
  {
    if (m_pLog) m_pLog->push_back(std::string("pre ") + GetName());
  }
  void PostRender() override
  {
    if (m_pLog) m_pLog->push_back(std::string("post ") + GetName());
  }

  std::vector<std::string>* m_pLog;
};

class TTestMesh : public TMesh
{
public:
  TTestMesh(TShader* a_pShader, TMaterial* a_pMaterial, const char* a_szName) : m_oName(a_szName)
  {
    SetOwnerShader(a_pShader);
    SetMaterial(a_pMaterial);
  }

  std::string m_oName;
};

inline void TTestShader::Render(TRenderPacket* a_pPacket)
{
  // The cast is unchecked, so packets given to this shader must carry a TTestMesh. A mesh named
  // "a" is logged as "draw a".
  Log("draw " + static_cast<TTestMesh*>(a_pPacket->GetMesh())->m_oName);
}

}  // namespace rendertest
