// Collects what the process writes to standard output while it exists.
#pragma once

#include <string>

namespace testsupport {

class TStdoutCapture
{
public:
  TStdoutCapture();
  ~TStdoutCapture();
  TStdoutCapture(const TStdoutCapture&) = delete;
  TStdoutCapture& operator=(const TStdoutCapture&) = delete;

  // Everything written so far.
  std::string Text();

private:
  int m_iSavedFd;
  int m_iFileFd;
};

}  // namespace testsupport
