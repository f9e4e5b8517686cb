// Records the steps the game loader names while it lives (one at a time).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "GameInterface/Loader/AGameLoader.h"

namespace testsupport {

class TLoaderTrace
{
public:
  TLoaderTrace()
  {
    ms_pCurrent = this;
    AGameLoader::SetTraceCallback(&Record);
  }
  ~TLoaderTrace()
  {
    AGameLoader::SetTraceCallback(nullptr);
    ms_pCurrent = nullptr;
  }
  TLoaderTrace(const TLoaderTrace&) = delete;
  TLoaderTrace& operator=(const TLoaderTrace&) = delete;

  const std::vector<std::string>& Steps() const { return m_oSteps; }
  std::vector<std::string> Take()
  {
    std::vector<std::string> oSteps;
    oSteps.swap(m_oSteps);
    return oSteps;
  }
  void Clear() { m_oSteps.clear(); }
  int Count(const std::string& a_rStep) const { return int(std::count(m_oSteps.begin(), m_oSteps.end(), a_rStep)); }
  bool Has(const std::string& a_rStep) const { return Count(a_rStep) > 0; }
  std::string Last() const { return m_oSteps.empty() ? std::string() : m_oSteps.back(); }
  // The first step that begins with the text, or the empty string.
  std::string FirstWith(const std::string& a_rPrefix) const
  {
    for (const std::string& rStep : m_oSteps)
      if (rStep.compare(0, a_rPrefix.size(), a_rPrefix) == 0) return rStep;
    return std::string();
  }
  // True when the steps hold these, in this order (others may come between).
  bool HasInOrder(const std::vector<std::string>& a_rSteps) const
  {
    size_t uiNext = 0;
    for (const std::string& rStep : m_oSteps)
      if (uiNext < a_rSteps.size() && rStep == a_rSteps[uiNext]) uiNext++;
    return uiNext == a_rSteps.size();
  }

private:
  static void Record(const char* a_szStep)
  {
    if (ms_pCurrent) ms_pCurrent->m_oSteps.push_back(a_szStep);
  }

  std::vector<std::string> m_oSteps;
  inline static TLoaderTrace* ms_pCurrent = nullptr;
};

}  // namespace testsupport
